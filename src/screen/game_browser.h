#pragma once
// What the reader relies on from the browsers that show the game, and the windows that are never
// taken for the game. The game's pace is in game_pacing.h.

#include <array>
#include <cstdint>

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

}  // namespace kivro
