#pragma once
// The main window's geometry and its six status panes, worked out apart from the window so the
// numbers can be checked without one: where the panes lie for a client size, how the window grows
// on high-DPI screens, where the four buttons go and how collapsing moves them, and which bitmaps
// each button shows.

#include <array>
#include <optional>
#include <string>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "platform/ports/hot_keys.h"

namespace kivro {

// A rectangle as the platform's RECT: right and bottom are one past the last pixel.
struct BoxRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend constexpr bool operator==(BoxRect, BoxRect) = default;
};

// Pane 0 is the status line, 1 the clock, 2 games, 3 information, 4 recalibration problems, 5
// perfect games.
inline constexpr int kStatusPaneCount = 6;

// The panes' rectangles for a client area of width x height: the status line and the clock in the
// bottom strip, the four statistics panes two by two in the statistics box.
std::array<BoxRect, kStatusPaneCount> statusPaneRects(int width, int height);

// The six status texts and where they are drawn.
class StatusPanes {
  public:
    // Replaces a pane's text. A pane outside 0..5 is refused (false, nothing changes).
    bool setText(int pane, const std::string& text);
    const std::string& text(int pane) const;
    const BoxRect& rect(int pane) const;
    // Follows a new client size; a height of 0 (a minimised window) keeps the rectangles.
    void layout(int width, int height);

  private:
    std::array<std::string, kStatusPaneCount> texts_{};
    std::array<BoxRect, kStatusPaneCount> rects_{};
};

// Collapsing hides the board display and statistics: the window and the buttons move by this.
inline constexpr int kCollapseHeight = 232;

// The window's outer size on a screen whose horizontal plus vertical dots per inch are `dpiSum`,
// for a skin of `skin` pixels; nothing when the template's own size stands (below 194, i.e. 96
// DPI on both axes).
std::optional<Size> highDpiWindowSize(int dpiSum, Size skin);
// At 96 DPI the client area is the skin's size and the board display covers the skin's frame:
// the pixel sizes the template gives with its own font, kept whatever font the system
// substitutes.
inline constexpr BoxRect kDisplayRect{8, 11, 8 + 212, 11 + 177};
// The board display's place and size when the window is enlarged for high DPI.
inline constexpr BoxRect kHighDpiDisplayRect{8, 11, 8 + 220, 11 + 180};

// The four buttons' places (client pixels, 100 x 30 each) when the window is expanded.
inline constexpr int kButtonWidth = 100;
inline constexpr int kButtonHeight = 30;
inline constexpr Point kShowHintPlace{12, 236};
inline constexpr Point kPlayHintPlace{12, 267};
inline constexpr Point kAutoPlayPlace{115, 236};
inline constexpr Point kCollapsePlace{115, 267};
// The hidden status static, placed against the bottom right corner of the client area.
inline constexpr int kStatusStaticRight = 75;
inline constexpr int kStatusStaticBottom = 17;

// The bitmap resources of one button look: normal, hover, pressed, disabled.
struct ButtonFaces {
    int normal;
    int hover;
    int pressed;
    int disabled;
    friend constexpr bool operator==(ButtonFaces, ButtonFaces) = default;
};
inline constexpr ButtonFaces kAutoPlayFaces{150, 151, 152, 164};
inline constexpr ButtonFaces kStopFaces{153, 154, 155, 159};
inline constexpr ButtonFaces kPlayHintFaces{144, 145, 146, 162};
inline constexpr ButtonFaces kShowHintFaces{147, 148, 149, 163};
inline constexpr ButtonFaces kCollapseFaces{138, 139, 140, 160};
inline constexpr ButtonFaces kExpandFaces{141, 142, 143, 161};

// Which of a button's four looks is shown, first match: pressed, hover, disabled, normal. (A
// hovered disabled button lights up: hover wins.)
enum class ButtonLook { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
ButtonLook chooseButtonLook(bool pressed, bool hover, bool disabled);

// What the window's controls show in each of its states (auto-play on or off, expanded or
// collapsed).
struct ButtonStates {
    ButtonFaces autoPlay;
    ButtonFaces collapse;
    const char* collapseCaption;
    bool showHintEnabled;
    bool playHintEnabled;
};
ButtonStates buttonStates(bool autoPlayOn, bool expanded);

// The AutoPlay button's tooltip: in its STOP look how to stop at once from anywhere (the stop
// key, the cursor thrown into a corner of the screen), in its AutoPlay look what it does and
// the same ways to stop.
std::string autoPlayTip(bool autoPlayOn, HotKey stopKey);

}  // namespace kivro
