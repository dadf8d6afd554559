// The real kivro.exe on a display of KIVRO_TEST_DPI dots per inch (125 % or 150 % display
// scaling), seen from outside: the window enlarged by the high-DPI rule for the skin it carries,
// the board display at its high-DPI place, the buttons where they are at any resolution and
// nothing of them or of the status line cut off by the smaller client area the larger frame
// leaves.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "desktop_driver.h"
#include "resources/resource_ids.h"
#include "ui/main_layout.h"

#ifndef KIVRO_TEST_DPI
#error "KIVRO_TEST_DPI: the display resolution the test runs at"
#endif

namespace kivro::demo {
namespace {

constexpr DWORD kStartMs = 30000;

std::string describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.left < inner.right && inner.top < inner.bottom;
}

RECT toRect(const BoxRect& b) {
    return {b.left, b.top, b.right, b.bottom};
}

// The skin's size as the program's own resource gives it: the bitmap's header in the
// executable, so the test follows the art the program is built with.
std::optional<Size> skinSize(const std::string& exe) {
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return std::nullopt;
    std::optional<Size> size;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDB_SKIN), MAKEINTRESOURCEA(2))) {
        const auto* header =
            static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
        if (header && SizeofResource(module, found) >= sizeof *header)
            size =
                Size{header->biWidth, header->biHeight < 0 ? -header->biHeight : header->biHeight};
    }
    FreeLibrary(module);
    return size;
}

// A child window's rectangle in its parent's client coordinates.
RECT childRect(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class HighDpiWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The window's geometry in the screen's own pixels, the ones kivro (DPI-aware by its
        // manifest) lays it out in, not scaled back to 96 dpi for this process.
        SetProcessDPIAware();
    }

    void SetUp() override {
        folder = tempFolder() + "kivro-high-dpi-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder.c_str(), nullptr);
        exe = folder + "\\kivro.exe";
        ASSERT_TRUE(CopyFileA(windowsPath(KIVRO_EXE).c_str(), exe.c_str(), FALSE)) << KIVRO_EXE;
        ASSERT_TRUE(writeSettings(folder, 0, 1, false));
        ASSERT_TRUE(kivro.start(exe, {}, folder));
        window = kivro.findWindow(kKivroTitle, {}, kStartMs);
        ASSERT_TRUE(window) << "kivro shows no window";
        // Let it finish its start-up (the layout comes with WM_INITDIALOG, the panes after).
        waitFor([] { return false; }, 500);
    }

    void TearDown() override { kivro.stop(); }

    std::string folder, exe;
    Program kivro;
    HWND window = nullptr;
};

TEST_F(HighDpiWindow, LaidOutByTheHighDpiRules) {
    // The display really runs at the resolution this program was built for; otherwise the rest
    // would check the 96 dpi layout, or another.
    int dpiX = 0, dpiY = 0;
    {
        HDC screen = GetDC(nullptr);
        dpiX = GetDeviceCaps(screen, LOGPIXELSX);
        dpiY = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    ASSERT_EQ(dpiX, KIVRO_TEST_DPI);
    ASSERT_EQ(dpiY, KIVRO_TEST_DPI);

    const std::optional<Size> skin = skinSize(exe);
    ASSERT_TRUE(skin) << "no skin bitmap in " << exe;
    const std::optional<Size> expected = highDpiWindowSize(dpiX + dpiY, *skin);
    ASSERT_TRUE(expected) << "no high-DPI size at " << dpiX + dpiY;

    // The rule's width, and its height for a menu bar of one row: a wrapped menu bar (its larger
    // font in the narrow window) grows the window by its extra rows, so the client area is what
    // the rule means.
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT client{};
    GetClientRect(window, &client);
    RECT oneRow{};
    AdjustWindowRectEx(&oneRow, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    EXPECT_EQ(frame.right - frame.left, expected->width) << describe(frame);
    EXPECT_GE(frame.bottom - frame.top, expected->height) << describe(frame);
    EXPECT_EQ(client.bottom, expected->height - (oneRow.bottom - oneRow.top))
        << "client " << describe(client) << ", window " << describe(frame);

    const RECT display = childRect(window, GetDlgItem(window, IDC_DISPLAY));
    const RECT highDpiDisplay = toRect(kHighDpiDisplayRect);
    EXPECT_TRUE(EqualRect(&display, &highDpiDisplay)) << describe(display);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, IDC_DISPLAY)));

    const struct {
        const char* name;
        int id;
        Point at;
    } buttons[] = {{"Show Hint", IDC_SHOWHINT_BTN, kShowHintPlace},
                   {"Play Hint", IDC_PLAYHINT_BTN, kPlayHintPlace},
                   {"AutoPlay", IDC_AUTOPLAY_BTN, kAutoPlayPlace},
                   {"Collapse", IDC_COLLAPSE_BTN, kCollapsePlace}};
    // The status line runs along the bottom of the client area: below every button, and inside.
    const RECT status = toRect(statusPaneRects(client.right, client.bottom)[0]);
    EXPECT_TRUE(inside(status, client)) << describe(status) << " in " << describe(client);
    for (const auto& b : buttons) {
        const RECT r = childRect(window, GetDlgItem(window, b.id));
        const RECT place{b.at.x, b.at.y, b.at.x + kButtonWidth, b.at.y + kButtonHeight};
        EXPECT_TRUE(EqualRect(&r, &place)) << b.name << " at " << describe(r);
        EXPECT_TRUE(inside(r, client))
            << b.name << " " << describe(r) << " cut off by " << describe(client);
        EXPECT_GE(status.top, r.bottom) << b.name << " covers the status line " << describe(status);
    }
    // The hidden status static keeps to the client area's bottom right corner.
    const RECT statusStatic = childRect(window, GetDlgItem(window, IDC_STATUS_STATIC));
    EXPECT_EQ(statusStatic.left, client.right - kStatusStaticRight) << describe(statusStatic);
    EXPECT_EQ(statusStatic.top, client.bottom - kStatusStaticBottom) << describe(statusStatic);
    EXPECT_TRUE(inside(statusStatic, client)) << describe(statusStatic);
}

}  // namespace
}  // namespace kivro::demo
