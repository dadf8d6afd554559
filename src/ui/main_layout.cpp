/*
 * Computes the main window's pane rectangles, its enlarged size, the look of its buttons and the
 * auto-play tooltip from the values passed in. Only StatusPanes keeps state, and it holds texts
 * and rectangles apart, so setText and layout may come in either order. Until the first layout
 * with a positive height its rectangles are all zero.
 */
#include "ui/main_layout.h"

#include <cmath>

#include "settings/stop_key.h"

namespace kivro {

std::array<BoxRect, kStatusPaneCount> statusPaneRects(int w, int h) {
    // Measured from the right and bottom edges, apart from the status line's fixed left side, so
    // the panes follow the bottom right corner. For 228 x 300 the status line is {9, 280, 153,
    // 297}.
    return {{
        {9, h - 20, w - 75, h - 3},            // status line
        {w - 59, h - 20, w, h - 5},            // elapsed auto-play time
        {w - 218, h - 138, w - 116, h - 125},  // "Games: %d"
        {w - 115, h - 138, w - 5, h - 125},    // information
        {w - 115, h - 125, w - 5, h - 110},    // (unused)
        {w - 218, h - 125, w - 114, h - 110},  // "Perfect: %d"
    }};
}

bool StatusPanes::setText(int pane, const std::string& text) {
    if (pane < 0 || pane >= kStatusPaneCount) return false;
    texts_[static_cast<size_t>(pane)] = text;
    return true;
}

const std::string& StatusPanes::text(int pane) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    if (pane < 0 || pane >= kStatusPaneCount) return kNone;
    return texts_[static_cast<size_t>(pane)];
}

const BoxRect& StatusPanes::rect(int pane) const {
    static const BoxRect kNone{};
    if (pane < 0 || pane >= kStatusPaneCount) return kNone;
    return rects_[static_cast<size_t>(pane)];
}

void StatusPanes::layout(int width, int height) {
    if (height <= 0) return;
    rects_ = statusPaneRects(width, height);
}

std::optional<Size> highDpiWindowSize(int dpiSum, Size skin) {
    if (dpiSum < 194) return std::nullopt;
    // The largest threshold is tested first. A sum of 288 takes 1.21, so a 250 x 250 skin gives
    // 257 x 302, fractions cut off.
    const double f = dpiSum >= 290 ? 1.39 : dpiSum >= 242 ? 1.21 : 1.18;
    return Size{static_cast<int32_t>(std::trunc(skin.width * 1.03)),
                static_cast<int32_t>(std::trunc(skin.height * f))};
}

ButtonLook chooseButtonLook(bool pressed, bool hover, bool disabled) {
    if (pressed) return ButtonLook::Pressed;
    if (hover) return ButtonLook::Hover;
    if (disabled) return ButtonLook::Disabled;
    return ButtonLook::Normal;
}

ButtonStates buttonStates(bool autoPlayOn, bool expanded) {
    // The values fill ButtonStates by position, so their order must follow its fields. Face and
    // caption show what a click will do, not the present state: an expanded window offers
    // "Collapse".
    return {autoPlayOn ? kStopFaces : kAutoPlayFaces, expanded ? kCollapseFaces : kExpandFaces,
            expanded ? "Collapse" : "Expand", expanded && !autoPlayOn, !autoPlayOn};
}

}  // namespace kivro

namespace kivro {

std::string autoPlayTip(bool autoPlayOn, HotKey stopKey) {
    const std::string key = hotKeyText(stopKey);
    if (autoPlayOn)
        return "Stop auto-play. From anywhere at once: press " + key +
               ", or push the mouse into a corner of the game's screen.";
    return "Play game after game. To stop at once: " + key +
           ", or the mouse pushed into a corner of the screen.";
}

}  // namespace kivro
