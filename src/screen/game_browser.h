#pragma once
// What the reader relies on from the browsers that show the game, and the windows that are never
// taken for the game. The game's pace is in game_pacing.h.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace kivro {

// Browser window classes (a class name containing one of them, case-sensitive).
inline constexpr char kInternetExplorerClass[] = "IEFrame";
inline constexpr char kChromeClass[] = "Chrome_WidgetWin_1";
inline constexpr char kFirefoxClass[] = "MozillaWindowClass";
inline constexpr std::array<const char*, 3> kBrowserClasses = {kInternetExplorerClass, kChromeClass,
                                                               kFirefoxClass};
// Chrome draws its page in a child window of this class.
inline constexpr char kChromePageClass[] = "Chrome_RenderWidgetHostHWND";

// The page area Chrome is sized to: the game and the home icon strip fit it at default zoom.
inline constexpr Size kGamePageSize = {848, 600};
// A too wide or too tall page is first made this much narrower than the target, then widened.
inline constexpr int kPageNarrowing = 5;
// Sizing gives up on a window after this many attempts (a size limit it never reaches would
// otherwise resize and activate it on every pass).
inline constexpr int kMaxSizingAttempts = 3;
// The page is measured again no sooner than this after the window was sized.
inline constexpr uint32_t kSizingSettleMs = 300;

// A new game window has its zoom reset once it has been in front this long.
inline constexpr uint32_t kZoomResetDelayMs = 3000;

// A browser draws a page at (dpi / 96) x its page zoom device pixels per page pixel. After the
// zoom reset, this many zoom-out steps (Ctrl with the keypad's minus, the same key on every
// layout) bring that product to exactly 1, where every picture of the reader holds:
// Chrome's 80 %, 66 2/3 % and 50 %, Firefox's 80 % and 50 %. Firefox's 67 % at 144 dpi draws at
// 1.005 and Internet Explorer has no reliable step: those have no entry.
struct ZoomOutToPlainScale {
    const char* browserClass;
    int dpi;
    int presses;
};
inline constexpr std::array<ZoomOutToPlainScale, 5> kZoomOutToPlainScale = {{
    {kChromeClass, 120, 2},
    {kChromeClass, 144, 4},
    {kChromeClass, 192, 5},
    {kFirefoxClass, 120, 2},
    {kFirefoxClass, 192, 4},
}};

// A window must be larger than this to show the game.
inline constexpr int kMinGameWindowWidth = 451;
inline constexpr int kMinGameWindowHeight = 401;
// Title and class buffers as the platform's "A" functions fill them.
inline constexpr int kTitleBufferChars = 250;
inline constexpr int kClassBufferChars = 100;

// Windows whose class name contains any of these are never the game: shell parts, docks,
// on-screen keyboards, chat and call programs, wizards, the support library's dialog.
inline constexpr std::array<const char*, 40> kIgnoredWindowClasses = {
    "ThumbnailClass",
    "Button",
    "Shell_TrayWnd",
    "Progman",
    "SysListView32",
    "SHELLDLL_DefView",
    "SysHeader",
    "CabinetWClass",
    "Desktop User Picture",
    "DV2ControlHost",
    "SideBar",
    "tooltips_class",
    "WorkerW",
    "Internet Explorer_Hidden",
    "ComboLBox",
    "ThumbnailStackClass",
    "#32770",
    "libBRDlg",
    "TCallMonitorForm",
    "HwndWrapper",
    "WindowsForms",
    "ACMON",
    "YahooBuddyMain",  // Yahoo! Messenger's contact list, its main window
    "ROCKETDOCK",
    "wndclass NumLock OSD",
    "BasicWindow",
    "TStarForm",
    "RfFloatingBar",
    "TForm1",
    "Afx:0000000000400000:0",
    "CompatWindowDesktop",
    "StartMenuSearchPane",
    "MagnifierWindow",
    "SymHTMLDialog",
    "Windows.UI.Core.CoreWindow",
    "PokkiSimpleAppClass",
    "OSKMainClass",
    "CisMainWizard",
    "OtakuSoftware",
    "Qt5QWindow",
};
// A window whose title contains this is never the game (the store app uses Chrome's class).
inline constexpr char kIgnoredTitle[] = "Microsoft Store";

// Style bit of a maximised window (GWL_STYLE).
inline constexpr uint32_t kWsMaximize = 0x01000000;

// The display resolution at which the browser's default zoom draws the page pixel for pixel.
inline constexpr int kPlainDpi = 96;

// How the page of a browser window is brought to one device pixel per page pixel at a display
// resolution.
enum class PageScaling {
    Plain,          // 96 dpi: the zoom reset alone
    ZoomedOut,      // the zoom reset, then the zoom-out steps of kZoomOutToPlainScale
    BrowserCannot,  // the browser has no exact step for this resolution, others have
    DisplayCannot,  // no browser has an exact step for this resolution
};
struct PageScalingPlan {
    PageScaling scaling = PageScaling::Plain;
    int presses = 0;  // zoom-out steps after the reset
};
// The plan for a window class (a class name containing a browser class) at `dpi`.
constexpr PageScalingPlan pageScalingPlan(std::string_view windowClass, int dpi) {
    if (dpi == kPlainDpi) return {};
    bool anyBrowser = false;
    for (const ZoomOutToPlainScale& z : kZoomOutToPlainScale) {
        if (z.dpi != dpi) continue;
        anyBrowser = true;
        if (windowClass.find(z.browserClass) != std::string_view::npos)
            return {PageScaling::ZoomedOut, z.presses};
    }
    return {anyBrowser ? PageScaling::BrowserCannot : PageScaling::DisplayCannot, 0};
}

}  // namespace kivro
