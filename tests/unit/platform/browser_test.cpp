// The fake browser: a page content plugged into a browser window, with the page child,
// resizing, zoom along the browser's steps at the display's scale and its Ctrl+0 reset.
#include "platform/fake/browser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kivro::test {
namespace {

using fake::Browser;
using fake::Desktop;

// A page of vertical stripes, one colour per 10 content pixels, that records what it receives.
class StripePage : public PageContent {
  public:
    // The colour tells which content column is shown: x = 25 gives 2 * 7 = 14 as red, x = 80 gives
    // 56. As 7 and 256 share no factor, colours repeat only after 256 stripes, or 2560 pixels,
    // which is wider than the pages here.
    static ColorRef stripe(int x) { return rgb((x / 10) * 7 % 256, 90, 200); }

    // The bitmap's size is what the browser asks the content to fill, so drawnSize holds content
    // pixels after zoom and scale, not the size of the page on the screen.
    void draw(Bitmap& page) override {
        drawnSize = page.size();
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.setPixel(x, y, stripe(x));
    }
    // Moves are dropped but releases are kept, so one full click adds two equal points.
    void mouse(MouseMessage message, Point point) override {
        if (message != MouseMessage::Move) clicks.push_back(point);
    }
    void key(uint16_t virtualKey, bool up) override {
        if (!up) keys.push_back(virtualKey);
    }

    Size drawnSize;
    std::vector<Point> clicks;
    std::vector<uint16_t> keys;
};

class BrowserTest : public ::testing::Test {
  protected:
    // The browser is built on the desktop and the page, so both must be declared before it; they
    // also outlive it, as members are destroyed in reverse order.
    Desktop desktop{1280, 1024};
    StripePage page_;
    Browser browser{desktop, page_, Point{100, 60}, Size{848, 600}, "Turbo 21 - Google Chrome"};

    // The button events carry no coordinates and act at the cursor, which is why it has to be
    // placed first.
    void click(Point screen) {
        desktop.setCursorPos(screen);
        desktop.sendMouse(MouseEvent{0, 0, 0, kMouseLeftDown});
        desktop.sendMouse(MouseEvent{0, 0, 0, kMouseLeftUp});
    }
    // The key goes down and up while Ctrl is held, and Ctrl is released last, so the next chord
    // starts with no key down.
    void chord(uint16_t key) {
        desktop.sendKey(KeyEvent{kVkControl, 0, 0});
        desktop.sendKey(KeyEvent{key, 0, 0});
        desktop.sendKey(KeyEvent{key, 0, kKeyUp});
        desktop.sendKey(KeyEvent{kVkControl, 0, kKeyUp});
    }
};

TEST_F(BrowserTest, IsAChromeWindowWithAPageChildInsideItsFrame) {
    EXPECT_EQ(desktop.className(browser.window(), 100), "Chrome_WidgetWin_1");
    EXPECT_EQ(desktop.windowText(browser.window(), 250), "Turbo 21 - Google Chrome");
    ASSERT_EQ(desktop.childWindows(browser.window()), (std::vector<WindowHandle>{browser.page()}));
    EXPECT_EQ(desktop.className(browser.page(), 100), "Chrome_RenderWidgetHostHWND");
    const Rect page = *desktop.windowRect(browser.page());
    // The size passed to the browser is the page's, not the window's. The frame adds 8 pixels on
    // the left and 85 on top, which puts the page of a window at (100, 60) at (108, 145).
    EXPECT_EQ(page, (Rect{108, 145, 108 + 848, 145 + 600}));

    const Bitmap screen = desktop.screenImage(Rect{0, 0, 1280, 1024});
    EXPECT_EQ(screen.pixel(104, 100), fake::kBrowserFrameColor);
    EXPECT_EQ(screen.pixel(108 + 25, 145), StripePage::stripe(25));
    EXPECT_EQ(page_.drawnSize, (Size{848, 600}));
}

TEST_F(BrowserTest, ResizingKeepsThePlaceAndResizesThePagePixelForPixel) {
    const Rect before = *desktop.windowRect(browser.window());
    // The new size is that of the outer window. The frame keeps its width, so the page changes by
    // the same amounts: 848 - 157 = 691 and 600 + 100 = 700.
    ASSERT_TRUE(desktop.resizeWindow(browser.window(), before.right - before.left - 157,
                                     before.bottom - before.top + 100));
    const Rect after = *desktop.windowRect(browser.window());
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(browser.pageSize(), (Size{848 - 157, 700}));
    // The image is not needed; composing the screen is what makes the page draw and record its new
    // size.
    desktop.screenImage(Rect{0, 0, 1280, 1024});
    EXPECT_EQ(page_.drawnSize, (Size{691, 700}));
}

TEST_F(BrowserTest, ClicksOnThePageReachTheContentInPagePixels) {
    click(Point{108 + 30, 145 + 40});
    click(Point{104, 100});  // on the frame: not the page's
    EXPECT_EQ(page_.clicks, (std::vector<Point>{{30, 40}, {30, 40}}));  // press and release
}

TEST_F(BrowserTest, ZoomScalesThePageAndCtrlZeroResetsIt) {
    desktop.setForegroundWindow(browser.window());
    desktop.setFocus(browser.page());  // as in Chrome, the page has the keyboard focus
    chord(fake::kVkOemPlus);
    EXPECT_EQ(browser.zoom(), 110);
    chord(fake::kVkOemPlus);
    EXPECT_EQ(browser.zoom(), 125);

    // At 125 % the page shows 679 x 480 content pixels; page pixel 100 shows content pixel 80.
    const Bitmap screen = desktop.screenImage(Rect{0, 0, 1280, 1024});
    // The content size rounds up so that the page is filled to its edge: 848 / 1.25 = 678.4 gives
    // 679, and 600 / 1.25 is exactly 480.
    EXPECT_EQ(page_.drawnSize, (Size{679, 480}));
    EXPECT_EQ(screen.pixel(108 + 100, 145 + 5), StripePage::stripe(80));
    // Guards the check above: if both columns had the same colour, a page drawn without zoom would
    // pass as well.
    EXPECT_NE(StripePage::stripe(80), StripePage::stripe(100));
    // Page point (100, 50) divided by 1.25 is content point (80, 40), so input is scaled back by
    // the same factor as the drawing.
    click(Point{108 + 100, 145 + 50});
    EXPECT_EQ(page_.clicks.front(), (Point{80, 40}));

    chord(kVkKey0);
    EXPECT_EQ(browser.zoom(), 100);
    EXPECT_EQ(browser.zoomResets(), 1);
    // Values outside the range are clamped to its ends, 25 and 500, rather than refused.
    browser.setZoom(0);
    EXPECT_EQ(browser.zoom(), 25);
    browser.setZoom(900);
    EXPECT_EQ(browser.zoom(), 500);
    chord(kVkKey0);
    chord(fake::kVkOemMinus);
    EXPECT_EQ(browser.zoom(), 90);
    // Keys without Ctrl are the page's.
    desktop.sendKey(KeyEvent{kVkKey0, 0, 0});
    desktop.sendKey(KeyEvent{kVkKey0, 0, kKeyUp});
    EXPECT_EQ(browser.zoom(), 90);
    // One press in total: the browser kept the zero key of the two Ctrl+0 chords for itself, and
    // only the plain press came through.
    EXPECT_EQ(std::count(page_.keys.begin(), page_.keys.end(), kVkKey0), 1);
}

TEST(BrowserZoom, KeypadKeysStepAlongEachBrowsersOwnLevels) {
    struct Case {
        fake::BrowserKind kind;
        const char* windowClass;
        // The lowest level stands twice at the end of each list, to show that a further press
        // there changes nothing.
        std::vector<int> down;  // zoom after each keypad minus from 100 %
    } cases[] = {
        {fake::BrowserKind::Chrome, "Chrome_WidgetWin_1", {90, 80, 75, 67, 50, 33, 25, 25}},
        {fake::BrowserKind::Firefox, "MozillaWindowClass", {90, 80, 67, 50, 30, 30}},
    };
    for (const Case& c : cases) {
        Desktop desktop{1280, 1024};
        StripePage page;
        Browser browser{desktop, page, Point{0, 0}, Size{400, 300}, "Turbo 21", {}, c.kind};
        EXPECT_EQ(desktop.className(browser.window(), 100), c.windowClass);
        desktop.setForegroundWindow(browser.window());
        const auto chord = [&](uint16_t key) {
            for (KeyEvent e : {KeyEvent{kVkControl, 0, 0}, KeyEvent{key, 0, 0},
                               KeyEvent{key, 0, kKeyUp}, KeyEvent{kVkControl, 0, kKeyUp}})
                desktop.sendKey(e);
        };
        std::vector<int> down;
        for (size_t i = 0; i < c.down.size(); ++i) {
            chord(kVkSubtract);
            down.push_back(browser.zoom());
        }
        EXPECT_EQ(down, c.down) << c.windowClass;
        chord(kVkAdd);
        // The last two entries are the same lowest level, so the third from the end is the one
        // above it: 33 for Chrome and 50 for Firefox. Stepping up must retrace the browser's own
        // levels.
        EXPECT_EQ(browser.zoom(), c.down[c.down.size() - 3]) << c.windowClass;
        chord(kVkKey0);
        EXPECT_EQ(browser.zoom(), 100) << c.windowClass;
    }
}

TEST(BrowserZoom, TheDisplayScaleTimesTheZoomDrawsPixelForPixelOnlyWhenItIsOne) {
    // The page scale is dpi / 96 times the zoom, so 120 dpi is 1.25 and two presses, to 80 %,
    // bring it to 1. Four presses at 144 dpi show 67 % in Chrome, yet the case is exact, so that
    // level has to act as two thirds and not as 0.67.
    struct Case {
        int dpi;
        fake::BrowserKind kind;
        int presses;
        Size drawn;  // the content a 848 x 600 page shows
        bool exact;
        Point click;  // where a click at page point (400, 300) reaches the content
    } cases[] = {
        {96, fake::BrowserKind::Chrome, 0, {848, 600}, true, {400, 300}},
        {120, fake::BrowserKind::Chrome, 0, {679, 480}, false, {320, 240}},
        {120, fake::BrowserKind::Chrome, 2, {848, 600}, true, {400, 300}},
        {144, fake::BrowserKind::Chrome, 4, {848, 600}, true, {400, 300}},
        {192, fake::BrowserKind::Chrome, 5, {848, 600}, true, {400, 300}},
        // Firefox's 67 % x 1.5 = 1.005
        {144, fake::BrowserKind::Firefox, 3, {844, 598}, false, {398, 298}},
        {192, fake::BrowserKind::Firefox, 4, {848, 600}, true, {400, 300}},
    };
    for (const Case& c : cases) {
        Desktop desktop{1280, 1024};
        desktop.setDisplayDpi(c.dpi);
        StripePage page;
        Browser browser{desktop, page, Point{0, 0}, Size{848, 600}, "Turbo 21", {}, c.kind};
        desktop.setForegroundWindow(browser.window());
        for (int i = 0; i < c.presses; ++i) {
            desktop.sendKey(KeyEvent{kVkControl, 0, 0});
            desktop.sendKey(KeyEvent{kVkSubtract, 0, 0});
            desktop.sendKey(KeyEvent{kVkSubtract, 0, kKeyUp});
            desktop.sendKey(KeyEvent{kVkControl, 0, kKeyUp});
        }
        const Bitmap screen = desktop.screenImage(Rect{0, 0, 1280, 1024});
        const std::string what = std::to_string(c.dpi) + " dpi, " + std::to_string(c.presses);
        EXPECT_EQ(page.drawnSize, c.drawn) << what;
        // The browser sits at (0, 0), so this is just the frame's left and top thickness.
        const Point at{8, 85};  // the page's top-left corner
        // The first flag stays true while each column shows its own stripe; the second turns true
        // once a column has a colour that no stripe has. Picking the nearest pixel would shift
        // stripes without mixing them, so both are needed to tell the two kinds of scaling apart.
        bool same = true, blended = false;
        for (int x = 0; x < 848; ++x) {
            const ColorRef shown = screen.pixel(at.x + x, at.y + 10);
            same = same && shown == StripePage::stripe(x);
            bool anyStripe = false;
            for (int s = 0; s < 900; s += 10)
                anyStripe = anyStripe || shown == StripePage::stripe(s);
            blended = blended || !anyStripe;
        }
        EXPECT_EQ(same, c.exact) << what;
        EXPECT_EQ(blended, !c.exact) << what << ": resampled smoothly, not to the nearest pixel";
        // A click reaches the content at the page scale.
        desktop.setCursorPos({at.x + 400, at.y + 300});
        desktop.sendMouse(MouseEvent{0, 0, 0, kMouseLeftDown});
        ASSERT_FALSE(page.clicks.empty()) << what;
        EXPECT_EQ(page.clicks.back(), c.click) << what;
    }
}

TEST_F(BrowserTest, KeysReachOnlyTheForegroundBrowser) {
    StripePage otherPage;
    Browser other{desktop, otherPage, Point{0, 0}, Size{500, 420}, "Other - Google Chrome"};
    // Both start away from 100 %, so a reset that went to the wrong browser, or to both, would
    // show.
    browser.setZoom(150);
    other.setZoom(150);
    desktop.setForegroundWindow(other.window());
    chord(kVkKey0);
    EXPECT_EQ(other.zoom(), 100);
    EXPECT_EQ(browser.zoom(), 150);
}

TEST_F(BrowserTest, ACoveredPageIsCoveredOnScreen) {
    StripePage otherPage;
    Browser other{desktop, otherPage, Point{500, 300}, Size{500, 420}, "Other - Google Chrome"};
    const Bitmap screen = desktop.screenImage(Rect{0, 0, 1280, 1024});
    // The second browser's page starts at x = 500 + 8 = 508, so the point shows its column 92,
    // while the first browser's page has column 492 there.
    EXPECT_EQ(screen.pixel(600, 500), StripePage::stripe(600 - 508));
    ASSERT_NE(StripePage::stripe(600 - 508), StripePage::stripe(600 - 108));
    EXPECT_EQ(desktop.windowFromPoint({600, 500}), other.page());
    // Activation raises the window, so the same screen point now shows the other page.
    desktop.setForegroundWindow(browser.window());
    EXPECT_EQ(desktop.screenImage(Rect{0, 0, 1280, 1024}).pixel(600, 500),
              StripePage::stripe(600 - 108));
}

}  // namespace
}  // namespace kivro::test
