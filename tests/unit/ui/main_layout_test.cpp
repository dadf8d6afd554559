/*
 * Checks the rules behind the main window with plain numbers and strings, so no window is opened.
 * A client size gives six pane rectangles, and StatusPanes keeps these together with the text of
 * each pane. A DPI sum gives an optional window size. The button tests turn the states of mouse,
 * auto-play and collapse into looks, faces, captions, enabled flags and the tip.
 */
#include "ui/main_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/stop_key.h"

namespace kivro {
namespace {

TEST(StatusPanes, RectanglesFollowTheClientSize) {
    // The window's client area at 96 DPI (the skin's size) and a collapsed one.
    const auto r = statusPaneRects(227, 328);
    // The bottom stays 3 above the client height: 328 - 3 = 325 here, and 96 - 3 = 93 for the low
    // window used below.
    EXPECT_EQ(r[0], (BoxRect{9, 308, 152, 325}));
    EXPECT_EQ(r[1], (BoxRect{168, 308, 227, 323}));
    // Panes 2 to 5 form two rows of two, numbered clockwise from the upper left: 2 and 3 above,
    // then 4 at the lower right and 5 at the lower left.
    EXPECT_EQ(r[2], (BoxRect{9, 190, 111, 203}));
    EXPECT_EQ(r[3], (BoxRect{112, 190, 222, 203}));
    EXPECT_EQ(r[4], (BoxRect{112, 203, 222, 218}));
    EXPECT_EQ(r[5], (BoxRect{9, 203, 113, 218}));
    const auto c = statusPaneRects(227, 328 - kCollapseHeight);
    EXPECT_EQ(c[0].bottom, 93);  // the status line follows the bottom edge
    EXPECT_LT(c[2].top, 0);      // the statistics fall outside the client area
}

TEST(StatusPanes, RefusePanesOutsideZeroToFiveAndKeepRectanglesWhenMinimised) {
    StatusPanes panes;
    panes.layout(227, 328);
    EXPECT_TRUE(panes.setText(0, "Game Not Found"));
    EXPECT_TRUE(panes.setText(5, "Perfect: 1"));
    // -1 and 6 are the nearest numbers outside the range. Reading such a pane gives an empty
    // string, and the refused writes must leave panes 0 and 5 untouched.
    for (int bad : {-1, -100, 6, 1000}) {
        EXPECT_FALSE(panes.setText(bad, "x")) << bad;
        EXPECT_EQ(panes.text(bad), "");
    }
    EXPECT_EQ(panes.text(0), "Game Not Found");
    EXPECT_EQ(panes.text(5), "Perfect: 1");
    const BoxRect before = panes.rect(0);
    panes.layout(0, 0);  // WM_SIZE of a minimised window
    EXPECT_EQ(panes.rect(0), before);
    // A usable size after the empty one is taken up again, so restoring the window lays the panes
    // out afresh.
    panes.layout(227, 96);
    EXPECT_EQ(panes.rect(0).bottom, 93);
}

TEST(HighDpi, WindowSizeByDotsPerInch) {
    const Size skin{227, 328};
    // The sums stand on both sides of each step: 193 and 194, 241 and 242, 289 and 290. The width
    // is 233 throughout and only the height grows; up to 193 no size is returned.
    struct Case {
        int dpiSum;
        std::optional<Size> size;
    } cases[] = {
        {192, std::nullopt},   {193, std::nullopt},   {194, Size{233, 387}},
        {240, Size{233, 387}}, {241, Size{233, 387}}, {242, Size{233, 396}},
        {289, Size{233, 396}}, {290, Size{233, 455}}, {384, Size{233, 455}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(highDpiWindowSize(c.dpiSum, skin), c.size) << c.dpiSum;
    EXPECT_EQ(kHighDpiDisplayRect.right - kHighDpiDisplayRect.left, 220);
    EXPECT_EQ(kHighDpiDisplayRect.bottom - kHighDpiDisplayRect.top, 180);
}

TEST(Buttons, LookPrecedenceIsPressedHoverDisabledNormal) {
    EXPECT_EQ(chooseButtonLook(false, false, false), ButtonLook::Normal);
    EXPECT_EQ(chooseButtonLook(false, true, false), ButtonLook::Hover);
    EXPECT_EQ(chooseButtonLook(true, true, true), ButtonLook::Pressed);
    EXPECT_EQ(chooseButtonLook(false, false, true), ButtonLook::Disabled);
    EXPECT_EQ(chooseButtonLook(false, true, true), ButtonLook::Hover);  // hover wins
}

TEST(Buttons, TheAutoPlayTipNamesTheStopKeyAndTheCornerInBothLooks) {
    for (const bool on : {false, true}) {
        // A second chord beside the default shows that the tip is built from the key passed in.
        for (const HotKey key : {kDefaultStopKey, HotKey{kModShift, 0x7B}}) {
            const std::string tip = autoPlayTip(on, key);
            EXPECT_NE(tip.find(hotKeyText(key)), std::string::npos) << tip;
            EXPECT_NE(tip.find("corner"), std::string::npos) << tip;
            // rfind with position 0 can match only at the start, so this is a "begins with" test.
            // The first word is what a click would do next: "Stop" while auto-play is on.
            EXPECT_EQ(tip.rfind(on ? "Stop" : "Play", 0), 0u) << tip;
        }
    }
}

TEST(Buttons, StatesOfTheWindow) {
    const ButtonStates offExpanded = buttonStates(false, true);
    EXPECT_EQ(offExpanded.autoPlay, kAutoPlayFaces);
    EXPECT_EQ(offExpanded.collapse, kCollapseFaces);
    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare the pointers.
    EXPECT_STREQ(offExpanded.collapseCaption, "Collapse");
    EXPECT_TRUE(offExpanded.showHintEnabled);
    EXPECT_TRUE(offExpanded.playHintEnabled);
    const ButtonStates on = buttonStates(true, true);
    EXPECT_EQ(on.autoPlay, kStopFaces);
    EXPECT_FALSE(on.showHintEnabled);
    EXPECT_FALSE(on.playHintEnabled);
    // Collapsed: Show Hint stays disabled even when auto-play stops.
    const ButtonStates collapsed = buttonStates(false, false);
    EXPECT_EQ(collapsed.collapse, kExpandFaces);
    EXPECT_STREQ(collapsed.collapseCaption, "Expand");
    EXPECT_FALSE(collapsed.showHintEnabled);
    EXPECT_TRUE(collapsed.playHintEnabled);
}

}  // namespace
}  // namespace kivro
