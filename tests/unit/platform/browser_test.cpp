// The fake browser: a page content plugged into a Chrome-like window, with the page child,
// resizing, zoom and its Ctrl+0 reset.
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
    static ColorRef stripe(int x) { return rgb((x / 10) * 7 % 256, 90, 200); }

    void draw(Bitmap& page) override {
        drawnSize = page.size();
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.setPixel(x, y, stripe(x));
    }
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
    Desktop desktop{1280, 1024};
    StripePage page_;
    Browser browser{desktop, page_, Point{100, 60}, Size{848, 600}, "Turbo 21 - Google Chrome"};

    void click(Point screen) {
        desktop.setCursorPos(screen);
        desktop.sendMouse(MouseEvent{0, 0, 0, kMouseLeftDown});
        desktop.sendMouse(MouseEvent{0, 0, 0, kMouseLeftUp});
    }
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
    EXPECT_EQ(page, (Rect{108, 145, 108 + 848, 145 + 600}));

    const Bitmap screen = desktop.screenImage(Rect{0, 0, 1280, 1024});
    EXPECT_EQ(screen.pixel(104, 100), fake::kBrowserFrameColor);
    EXPECT_EQ(screen.pixel(108 + 25, 145), StripePage::stripe(25));
    EXPECT_EQ(page_.drawnSize, (Size{848, 600}));
}

TEST_F(BrowserTest, ResizingKeepsThePlaceAndResizesThePagePixelForPixel) {
    const Rect before = *desktop.windowRect(browser.window());
    ASSERT_TRUE(desktop.resizeWindow(browser.window(), before.right - before.left - 157,
                                     before.bottom - before.top + 100));
    const Rect after = *desktop.windowRect(browser.window());
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(browser.pageSize(), (Size{848 - 157, 700}));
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
    EXPECT_EQ(page_.drawnSize, (Size{679, 480}));
    EXPECT_EQ(screen.pixel(108 + 100, 145 + 5), StripePage::stripe(80));
    EXPECT_NE(StripePage::stripe(80), StripePage::stripe(100));
    click(Point{108 + 100, 145 + 50});
    EXPECT_EQ(page_.clicks.front(), (Point{80, 40}));

    chord(kVkKey0);
    EXPECT_EQ(browser.zoom(), 100);
    EXPECT_EQ(browser.zoomResets(), 1);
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
    EXPECT_EQ(std::count(page_.keys.begin(), page_.keys.end(), kVkKey0), 1);
}

TEST_F(BrowserTest, KeysReachOnlyTheForegroundBrowser) {
    StripePage otherPage;
    Browser other{desktop, otherPage, Point{0, 0}, Size{500, 420}, "Other - Google Chrome"};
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
    EXPECT_EQ(screen.pixel(600, 500), StripePage::stripe(600 - 508));
    ASSERT_NE(StripePage::stripe(600 - 508), StripePage::stripe(600 - 108));
    EXPECT_EQ(desktop.windowFromPoint({600, 500}), other.page());
    desktop.setForegroundWindow(browser.window());
    EXPECT_EQ(desktop.screenImage(Rect{0, 0, 1280, 1024}).pixel(600, 500),
              StripePage::stripe(600 - 108));
}

}  // namespace
}  // namespace kivro::test
