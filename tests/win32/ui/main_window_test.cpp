// The main window under Wine: template, menu, button looks from the screen, collapsing, the tray
// and its menu, closing, and no GDI objects lost over many paints.
#include <windows.h>
// (after windows.h)
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "../gdi_room.h"
#include "app/win32/board_feed.h"
#include "base/element.h"
#include "engine/unseen_deck.h"
#include "platform/win32/resources_win32.h"
#include "ui/display_model.h"
#include "ui_harness.h"

namespace kivro::test {
namespace {

std::string menuText(HMENU menu, UINT position) {
    char text[128] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(MainWindow, TemplateMenuAndCaption) {
    MainWindowHarness h;
    ASSERT_TRUE(h.window());
    char caption[128] = {};
    GetWindowTextA(h.window(), caption, sizeof caption);
    EXPECT_STREQ(caption, "21 Kivro 5.1 - Pogo version");
    HMENU menu = GetMenu(h.window());
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(menuText(menu, 0), "Options");
    EXPECT_EQ(menuText(menu, 1), "Rooms");
    EXPECT_EQ(menuText(menu, 2), "Help");
    const UINT options[] = {ID_PROGRAM_OPTIONS, 0, ID_REQUEST_FEATURE};
    const UINT help[] = {ID_HELP_ABOUT,        0, ID_HELP_WEBSITE,
                         ID_HELP_INSTRUCTIONS, 0, ID_HELP_SAVE_PICTURE,
                         ID_HELP_BUG_REPORT};
    HMENU o = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(o), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GetMenuItemID(o, i), options[i]);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 1), 0), static_cast<UINT>(ID_ROOMS_POGO));
    HMENU hp = GetSubMenu(menu, 2);
    ASSERT_EQ(GetMenuItemCount(hp), 7);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetMenuItemID(hp, i), help[i]);
    EXPECT_EQ(menuText(hp, 5), "Save a picture of the game");
    EXPECT_EQ(menuText(hp, 6), "&Submit a bug report");
    EXPECT_FALSE(IsWindowVisible(h.item(IDC_STATUS_STATIC)));
    EXPECT_FALSE(IsWindowVisible(h.item(IDC_TEST_BTN)));
    EXPECT_TRUE(IsWindowVisible(h.item(IDC_DISPLAY)));
    // At 96 DPI the client area is the skin, and the display covers the skin's frame.
    RECT client{};
    GetClientRect(h.window(), &client);
    EXPECT_EQ(client.right, 227);
    EXPECT_EQ(client.bottom, 328);
    const RECT display = h.dialog->itemRect(IDC_DISPLAY);
    EXPECT_EQ(display.left, 8);
    EXPECT_EQ(display.top, 11);
    EXPECT_EQ(display.right, 220);
    EXPECT_EQ(display.bottom, 188);
    // The buttons' places in pixels, and the first position at the top right of the work area.
    const RECT show = h.dialog->itemRect(IDC_SHOWHINT_BTN);
    EXPECT_EQ(show.left, 12);
    EXPECT_EQ(show.top, 236);
    EXPECT_EQ(show.right - show.left, 100);
    const RECT collapse = h.dialog->itemRect(IDC_COLLAPSE_BTN);
    EXPECT_EQ(collapse.left, 115);
    EXPECT_EQ(collapse.top, 267);
    RECT work{}, frame{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(h.window(), &frame);
    EXPECT_EQ(frame.right, work.right);
    EXPECT_EQ(frame.top, work.top);
    // The controller's first panes.
    EXPECT_EQ(h.dialog->panes().text(PANE_GAMES), "Games: 0");
    // Pane numbers outside 0..5 are refused.
    EXPECT_FALSE(h.dialog->view().setStatusText(-1, "x", true));
    EXPECT_FALSE(h.dialog->view().setStatusText(6, "x", true));
    EXPECT_TRUE(h.dialog->view().setStatusText(3, "Screen: 7:10,20", true));
}

// Every button shows the picture of its state, as read back from the screen.
TEST(MainWindow, ButtonLooksFromTheScreen) {
    MainWindowHarness h;
    win32::Win32Resources resources;
    auto shows = [&](int id, int bitmapId) {
        InvalidateRect(h.item(id), nullptr, TRUE);
        UpdateWindow(h.item(id));
        pump(20);
        const Bitmap seen = capture(h.item(id));
        const Bitmap expected = resources.loadBitmap(static_cast<uint16_t>(bitmapId));
        if (seen.size() != expected.size()) return false;
        for (int y = 0; y < seen.height(); ++y) {
            for (int x = 0; x < seen.width(); ++x) {
                if (seen.pixel(x, y) != expected.pixel(x, y)) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(shows(IDC_AUTOPLAY_BTN, kAutoPlayFaces.normal));
    EXPECT_TRUE(shows(IDC_PLAYHINT_BTN, kPlayHintFaces.normal));
    EXPECT_TRUE(shows(IDC_SHOWHINT_BTN, kShowHintFaces.normal));
    EXPECT_TRUE(shows(IDC_COLLAPSE_BTN, kCollapseFaces.normal));
    // Pressed.
    SendMessageA(h.item(IDC_PLAYHINT_BTN), BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(shows(IDC_PLAYHINT_BTN, kPlayHintFaces.pressed));
    SendMessageA(h.item(IDC_PLAYHINT_BTN), BM_SETSTATE, FALSE, 0);
    // Hover: the mouse moves onto the button, which takes the capture; leaving gives it back.
    // (Only in an active window: activation reaches a new window in its own time under load.)
    SetForegroundWindow(h.window());
    for (int i = 0; i < 100 && GetActiveWindow() != h.window(); ++i)
        pump(20);
    ASSERT_EQ(GetActiveWindow(), h.window());
    SendMessageA(h.item(IDC_PLAYHINT_BTN), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), h.item(IDC_PLAYHINT_BTN));
    EXPECT_TRUE(shows(IDC_PLAYHINT_BTN, kPlayHintFaces.hover));
    SendMessageA(h.item(IDC_PLAYHINT_BTN), WM_MOUSEMOVE, 0, MAKELPARAM(-300, -300));
    EXPECT_NE(GetCapture(), h.item(IDC_PLAYHINT_BTN));
    EXPECT_TRUE(shows(IDC_PLAYHINT_BTN, kPlayHintFaces.normal));
    // The play loop's switch-on lets the capture go, so its cursor move and clicks reach the
    // desktop.
    SendMessageA(h.item(IDC_AUTOPLAY_BTN), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), h.item(IDC_AUTOPLAY_BTN));
    h.dialog->view().releaseMouseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(h.dialog->autoPlayButton().hover());
    // STOP and the disabled hint buttons while auto-play runs.
    h.command(IDC_AUTOPLAY_BTN);
    EXPECT_TRUE(shows(IDC_AUTOPLAY_BTN, kStopFaces.normal));
    EXPECT_TRUE(shows(IDC_PLAYHINT_BTN, kPlayHintFaces.disabled));
    EXPECT_TRUE(shows(IDC_SHOWHINT_BTN, kShowHintFaces.disabled));
    h.command(IDC_AUTOPLAY_BTN);
    EXPECT_TRUE(shows(IDC_AUTOPLAY_BTN, kAutoPlayFaces.normal));
    EXPECT_TRUE(shows(IDC_SHOWHINT_BTN, kShowHintFaces.normal));
    // Expand.
    h.command(IDC_COLLAPSE_BTN);
    EXPECT_TRUE(shows(IDC_COLLAPSE_BTN, kExpandFaces.normal));
}

// The buttons show the system's hand cursor.
TEST(MainWindow, ButtonsShowTheHand) {
    MainWindowHarness h;
    SendMessageA(h.item(IDC_AUTOPLAY_BTN), WM_SETCURSOR,
                 reinterpret_cast<WPARAM>(h.item(IDC_AUTOPLAY_BTN)),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
}

TEST(MainWindow, CollapseAndExpandTwiceRestoreEveryPosition) {
    MainWindowHarness h;
    const int ids[] = {IDC_AUTOPLAY_BTN, IDC_PLAYHINT_BTN, IDC_SHOWHINT_BTN, IDC_COLLAPSE_BTN};
    auto snapshot = [&] {
        std::vector<RECT> rects;
        RECT frame{};
        GetWindowRect(h.window(), &frame);
        rects.push_back(frame);
        for (int id : ids)
            rects.push_back(h.dialog->itemRect(id));
        return rects;
    };
    auto same = [](const std::vector<RECT>& a, const std::vector<RECT>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!EqualRect(&a[i], &b[i])) return false;
        }
        return true;
    };
    const auto first = snapshot();
    for (int round = 0; round < 2; ++round) {
        h.command(IDC_COLLAPSE_BTN);
        const auto collapsed = snapshot();
        EXPECT_EQ(collapsed[0].bottom - collapsed[0].top, first[0].bottom - first[0].top - 232);
        EXPECT_EQ(collapsed[0].left, first[0].left);
        for (size_t i = 1; i < first.size(); ++i)
            EXPECT_EQ(collapsed[i].top, first[i].top - 232);
        EXPECT_FALSE(IsWindowVisible(h.item(IDC_DISPLAY)));
        EXPECT_FALSE(IsWindowEnabled(h.item(IDC_SHOWHINT_BTN)));
        EXPECT_EQ(h.dialog->itemText(IDC_COLLAPSE_BTN), "Expand");
        if (round == 0) {
            // The collapsed window shows the skin from its row 232: its left edge, pixel for
            // pixel.
            win32::Win32Resources resources;
            const Bitmap skin = resources.loadBitmap(IDB_SKIN);
            const Bitmap seen = capture(h.window());
            int differing = 0;
            for (int y = 0; y < seen.height(); ++y) {
                differing += seen.pixel(2, y) != skin.pixel(2, y + kCollapseHeight);
            }
            EXPECT_EQ(differing, 0);
        }
        // Auto-play stopping while collapsed leaves Show Hint disabled.
        h.command(IDC_AUTOPLAY_BTN);
        h.command(IDC_AUTOPLAY_BTN);
        EXPECT_FALSE(IsWindowEnabled(h.item(IDC_SHOWHINT_BTN)));
        h.command(IDC_COLLAPSE_BTN);
        EXPECT_TRUE(same(snapshot(), first)) << "round " << round;
        EXPECT_TRUE(IsWindowVisible(h.item(IDC_DISPLAY)));
        EXPECT_TRUE(IsWindowEnabled(h.item(IDC_SHOWHINT_BTN)));
        EXPECT_EQ(h.dialog->itemText(IDC_COLLAPSE_BTN), "Collapse");
    }
}

// A status longer than the status line (what to do about the display's scaling) is cut off
// there: its whole text is the line's tooltip, which follows the line when the window collapses.
TEST(MainWindow, AStatusCutOffByTheLineIsWholeInItsTooltip) {
    MainWindowHarness h;
    ASSERT_NE(h.dialog->tooltips(), nullptr);
    // (The wide query: the narrow one gives at most 80 characters.)
    auto tip = [&] {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = h.window();
        tool.uId = 1;
        wchar_t text[300] = {};
        tool.lpszText = text;
        SendMessageW(h.dialog->tooltips(), TTM_GETTEXTW, 300, reinterpret_cast<LPARAM>(&tool));
        std::string narrow;
        for (const wchar_t* c = text; *c; ++c)
            narrow += static_cast<char>(*c);
        EXPECT_TRUE(SendMessageW(h.dialog->tooltips(), TTM_GETTOOLINFOW, 0,
                                 reinterpret_cast<LPARAM>(&tool)));
        return std::make_pair(narrow, tool.rect);
    };
    auto paneRect = [&] {
        const BoxRect& b = h.dialog->panes().rect(PANE_STATUS);
        return RECT{b.left, b.top, b.right, b.bottom};
    };
    auto sameRect = [](RECT a, RECT b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_EQ(tip().first, "") << "\"Game Not Found\" fits the line";

    const std::string scaling =
        "Display scaling 150 %: in Firefox's about:config set layout.css.devPixelsPerPx to 1";
    h.controller->view.setStatusText(PANE_STATUS, scaling, true);
    EXPECT_EQ(h.dialog->statusTipText(), scaling);
    EXPECT_EQ(tip().first, scaling);
    EXPECT_TRUE(sameRect(tip().second, paneRect()));

    h.command(IDC_COLLAPSE_BTN);
    pump();
    EXPECT_TRUE(sameRect(tip().second, paneRect())) << "the tip stayed where the line was";
    EXPECT_EQ(tip().first, scaling);

    h.controller->view.setStatusText(PANE_STATUS, "Monitoring game...", true);
    EXPECT_EQ(tip().first, "");
    EXPECT_EQ(h.dialog->statusTipText(), "");
}

// The statistics box's quarters are narrower still: a picture's countdown, a templates folder's
// problem or a stop key held elsewhere is whole in the pane's own tooltip while the pane cuts it
// off, and the tooltip goes when the text fits again.
TEST(MainWindow, EveryPaneCutOffIsWholeInItsTooltip) {
    MainWindowHarness h;
    ASSERT_NE(h.dialog->tooltips(), nullptr);
    auto tip = [&](int pane) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = h.window();
        tool.uId = static_cast<UINT_PTR>(pane) + 1;
        wchar_t text[300] = {};
        tool.lpszText = text;
        SendMessageW(h.dialog->tooltips(), TTM_GETTEXTW, 300, reinterpret_cast<LPARAM>(&tool));
        std::string narrow;
        for (const wchar_t* c = text; *c; ++c)
            narrow += static_cast<char>(*c);
        EXPECT_TRUE(SendMessageW(h.dialog->tooltips(), TTM_GETTOOLINFOW, 0,
                                 reinterpret_cast<LPARAM>(&tool)));
        const BoxRect& b = h.dialog->panes().rect(pane);
        EXPECT_EQ(tool.rect.left, b.left);
        EXPECT_EQ(tool.rect.top, b.top);
        EXPECT_EQ(tool.rect.right, b.right);
        EXPECT_EQ(tool.rect.bottom, b.bottom);
        return narrow;
    };
    const struct {
        int pane;
        const char* longText;
        const char* shortText;
    } cases[] = {
        {PANE_STATUS, "LobbyBar clicked 3 times, nothing changed: recalibrate the templates folder",
         "Playing..."},
        {PANE_GAMES, "Games: 2147483647 and a note that does not fit", "Games: 12"},
        {PANE_INFO, "Picture in 5 s: bring the game to the front", "Picture in 4 s"},
        {PANE_RECALIBRATION,
         "157.bmp: 40 x 20 pixels, the built-in picture is 47 x 38 (built-in kept)", ""},
        {PANE_PERFECT, "Perfect: 2147483647 and a note that does not fit", "Perfect: 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pane);
        h.controller->view.setStatusText(c.pane, c.longText, true);
        EXPECT_EQ(h.dialog->paneTipText(c.pane), c.longText);
        EXPECT_EQ(tip(c.pane), c.longText);
        h.controller->view.setStatusText(c.pane, c.shortText, true);
        EXPECT_EQ(h.dialog->paneTipText(c.pane), "");
        EXPECT_EQ(tip(c.pane), "");
    }
}

TEST(MainWindow, MinimiseToTrayHidesAndAddsTheIcon) {
    MainWindowHarness h;
    h.settings.minimizeToTray = true;
    SendMessageA(h.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    pump(400);
    EXPECT_FALSE(IsWindowVisible(h.window()));
    ASSERT_EQ(h.tray.count(NIM_ADD), 1);
    const NOTIFYICONDATAA& d = h.tray.calls.back().second;
    EXPECT_EQ(d.cbSize, sizeof(NOTIFYICONDATAA));
    EXPECT_EQ(d.hWnd, h.window());
    EXPECT_EQ(d.uID, 1u);
    EXPECT_EQ(d.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(d.uCallbackMessage, static_cast<UINT>(WM_USER + 25));
    EXPECT_TRUE(d.hIcon);
    EXPECT_STREQ(d.szTip, "21 Kivro");
    // The taskbar restarts: the icon is added again.
    SendMessageA(h.window(), h.dialog->taskbarCreatedMessage(), 0, 0);
    EXPECT_EQ(h.tray.count(NIM_ADD), 2);
    // A double click on the icon restores the window and removes the icon.
    SendMessageA(h.window(), WM_USER + 25, 1, WM_LBUTTONDBLCLK);
    pump(50);
    EXPECT_TRUE(IsWindowVisible(h.window()));
    EXPECT_FALSE(IsIconic(h.window()));
    EXPECT_EQ(h.tray.count(NIM_DELETE), 1);
    // Another icon id is not ours.
    SendMessageA(h.window(), WM_USER + 25, 2, WM_LBUTTONDBLCLK);
    EXPECT_EQ(h.tray.count(NIM_DELETE), 1);
}

TEST(MainWindow, FailedTrayIconShowsTheWindowAgain) {
    MainWindowHarness h;
    h.settings.minimizeToTray = true;
    h.tray.accept = false;
    SendMessageA(h.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    pump(400);
    EXPECT_EQ(h.tray.count(NIM_ADD), 1);
    EXPECT_TRUE(IsWindowVisible(h.window()));
    EXPECT_FALSE(h.dialog->trayIcon().shown());
}

TEST(MainWindow, MinimiseWithoutTrayKeepsTheTaskbarWindow) {
    MainWindowHarness h;
    h.settings.minimizeToTray = false;
    SendMessageA(h.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    pump(300);
    EXPECT_EQ(h.tray.count(NIM_ADD), 0);
    EXPECT_TRUE(IsWindowVisible(h.window()));
    ShowWindow(h.window(), SW_RESTORE);
}

// The right button on the icon opens menu 137 at the cursor; its commands act.
TEST(MainWindow, TrayMenuAndItsCommands) {
    MainWindowHarness h;
    static std::vector<std::string> items;
    items.clear();
    // Inside the menu's own loop: read the open menu, then close it.
    SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        if (HWND popup = FindWindowA("#32768", nullptr)) {
            HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                char text[64] = {};
                GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
                items.push_back(text);
            }
        }
        EndMenu();
    });
    SendMessageA(h.window(), WM_USER + 25, 1, WM_RBUTTONDOWN);
    EXPECT_EQ(items, (std::vector<std::string>{"Restore", "Options", "Exit"}));
    // Exit: the icon goes and the window closes.
    h.command(ID_APP_EXIT);
    EXPECT_GE(h.tray.count(NIM_DELETE), 1);
    EXPECT_FALSE(IsWindow(h.window()));
}

TEST(MainWindow, EnterPressesShowHintAndCommandsReachTheController) {
    MainWindowHarness h;
    h.command(IDOK);
    h.command(IDC_PLAYHINT_BTN);
    h.command(IDC_TEST_BTN);
    EXPECT_EQ(h.controller->commands,
              (std::vector<int>{IDC_SHOWHINT_BTN, IDC_PLAYHINT_BTN, IDC_TEST_BTN}));
    EXPECT_TRUE(IsWindow(h.window()));  // Enter does not end the program
    SetTimer(h.window(), 104, 10, nullptr);
    pump(60);
    KillTimer(h.window(), 104);
    ASSERT_FALSE(h.controller->timers.empty());
    EXPECT_EQ(h.controller->timers.front(), 104u);
}

TEST(MainWindow, HotKeysReachTheControllerAndTheAutoPlayTipFollowsTheLook) {
    MainWindowHarness h;
    PostMessageA(h.window(), WM_HOTKEY, 1, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'H'));
    pump(60);
    EXPECT_EQ(h.controller->hotKeys, std::vector<int>{1});

    EXPECT_EQ(h.dialog->autoPlayTipText().rfind("Play", 0), 0u) << h.dialog->autoPlayTipText();
    h.command(IDC_AUTOPLAY_BTN);
    EXPECT_EQ(h.dialog->autoPlayTipText().rfind("Stop", 0), 0u) << h.dialog->autoPlayTipText();
    EXPECT_NE(h.dialog->autoPlayTipText().find("Ctrl+Alt+H"), std::string::npos);
}

// Options from the menu: owned by the main window, whole inside the work area although the main
// window sits at the screen's right edge; Cancel tells the controller nothing.
TEST(MainWindow, OptionsFromTheMenuStayOnScreen) {
    MainWindowHarness h;
    static RECT seen;
    static HWND owner;
    seen = RECT{};
    owner = nullptr;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND dlg = FindWindowA(nullptr, "Program options");
        if (!dlg) return;
        KillTimer(nullptr, id);
        GetWindowRect(dlg, &seen);
        owner = GetWindow(dlg, GW_OWNER);
        SendMessageA(GetDlgItem(dlg, IDCANCEL), BM_CLICK, 0, 0);
    });
    h.command(ID_PROGRAM_OPTIONS);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(owner, h.window());
    EXPECT_GT(seen.right - seen.left, 0);
    EXPECT_GE(seen.left, work.left);
    EXPECT_LE(seen.right, work.right);
    EXPECT_GE(seen.top, work.top);
    EXPECT_LE(seen.bottom, work.bottom);
    EXPECT_EQ(h.controller->optionsConfirmed, 0);
    EXPECT_TRUE(h.saved.empty());
}

// Confirming Options sets the main window topmost: that must leave the game in front. A menu
// of ours open counts as in use; the main window alone does not.
TEST(MainWindow, TopmostLeavesTheForegroundAndMenusAreSeenOpen) {
    MainWindowHarness h;
    MainView& view = h.dialog->view();
    const HWND other = CreateWindowExA(0, "STATIC", "Browser stand-in", WS_POPUP | WS_VISIBLE, 100,
                                       100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    pump(100);
    ASSERT_EQ(GetForegroundWindow(), other);
    view.setTopmost(true);
    pump(100);
    EXPECT_EQ(GetForegroundWindow(), other);
    EXPECT_NE(GetWindowLongA(h.window(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    view.setTopmost(false);
    pump(100);
    EXPECT_EQ(GetWindowLongA(h.window(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    DestroyWindow(other);

    EXPECT_FALSE(view.menuOpen());
    static MainView* seenBy;
    static bool openInside;
    seenBy = &view;
    openInside = false;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        openInside = seenBy->menuOpen();
        EndMenu();
    });
    SetForegroundWindow(h.window());
    const HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "Item");
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, 200, 200, 0, h.window(), nullptr);
    DestroyMenu(menu);
    EXPECT_TRUE(openInside);
    EXPECT_FALSE(view.menuOpen());
}

TEST(MainWindow, QueryMessageAnswersWhatThePanesShow) {
    MainWindowHarness h;
    auto ask = [&](int item) -> std::string {
        const auto atom = static_cast<ATOM>(
            SendMessageA(h.window(), h.dialog->queryMessage(), static_cast<WPARAM>(item), 0));
        if (!atom) return "(none)";
        char text[256] = {};
        const UINT n = GlobalGetAtomNameA(atom, text, sizeof text);
        GlobalDeleteAtom(atom);
        return std::string(text, n);
    };
    EXPECT_EQ(ask(PANE_GAMES), "=Games: 0");
    EXPECT_EQ(ask(4), "=");
    EXPECT_EQ(ask(18), "=0");
    h.command(IDC_AUTOPLAY_BTN);
    EXPECT_EQ(ask(18), "=1");
    EXPECT_EQ(ask(16), "=0");
    EXPECT_EQ(ask(6), "(none)");
    EXPECT_EQ(ask(-1), "(none)");
}

TEST(MainWindow, MenuPagesGoThroughTheUrlOpener) {
    MainWindowHarness h;
    h.command(ID_ROOMS_POGO);
    h.command(ID_REQUEST_FEATURE);
    h.command(ID_HELP_WEBSITE);
    h.command(ID_HELP_INSTRUCTIONS);
    h.command(ID_HELP_BUG_REPORT);
    ASSERT_EQ(h.urls.opened.size(), 5u);
    EXPECT_EQ(h.urls.opened[0], "https://www.pogo.com/games/turbo-21");
    EXPECT_EQ(h.urls.opened[1], kFeatureRequestUrl);
    EXPECT_EQ(h.urls.opened[2], kForumUrl);
    EXPECT_EQ(h.urls.opened[3], kHelpUrl);
    EXPECT_EQ(h.urls.opened[4], std::string(kBugReportUrl) + "?topic=hlpmenu");
    EXPECT_EQ(h.dialog->panes().text(PANE_INFO), " ");
}

// The board display copies the model's picture to the screen pixel for pixel, and writes the
// statistics over it in white.
TEST(BoardDisplay, ShowsTheComposedPictureAndTheStatistics) {
    win32::Win32Resources resources;
    DisplayModel model(resources);
    UnseenDeck deck;
    DisplayScene scene;
    scene.unseen = &deck;
    model.setBoardText(std::string(26, '.'));
    bool withTexts = false;
    win32::KivroDisplay::Feed feed;
    feed.compose = [&](Size size) {
        Bitmap picture(size.width, size.height);
        model.compose(picture, scene);
        return picture;
    };
    feed.texts = [&] {
        return withTexts ? win32::statisticsTexts(7, 12) : std::vector<win32::KivroDisplay::Text>{};
    };
    MainWindowHarness h(feed);
    InvalidateRect(h.item(IDC_DISPLAY), nullptr, FALSE);
    UpdateWindow(h.item(IDC_DISPLAY));
    const Bitmap seen = capture(h.item(IDC_DISPLAY));
    Bitmap expected(seen.width(), seen.height());
    model.compose(expected, scene);
    ASSERT_EQ(seen.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x)
            differing += seen.pixel(x, y) != expected.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    // The statistics: white text where the picture had none.
    withTexts = true;
    InvalidateRect(h.item(IDC_DISPLAY), nullptr, FALSE);
    UpdateWindow(h.item(IDC_DISPLAY));
    const Bitmap lettered = capture(h.item(IDC_DISPLAY));
    int white = 0;
    for (int y = 70; y < 165 && y < lettered.height(); ++y) {
        for (int x = 150; x < 205 && x < lettered.width(); ++x) {
            white += lettered.pixel(x, y) == 0xFFFFFF && expected.pixel(x, y) != 0xFFFFFF;
        }
    }
    EXPECT_GT(white, 40);
}

TEST(MainWindow, NoGdiObjectLostOverManyPaintsAndToggles) {
    MainWindowHarness h;
    std::string boardText(kElementCount, '.');
    boardText[static_cast<size_t>(index(Element::SmallBar))] = 'X';  // a tip over the board
    h.dialog->view().setBoardText(boardText);
    for (int i = 0; i < 20; ++i) {  // warm up: fonts and caches made on first use
        InvalidateRect(h.window(), nullptr, TRUE);
        UpdateWindow(h.window());
    }
    const size_t before = gdiRoom();
    for (int i = 0; i < 1000; ++i) {
        h.dialog->view().setStatusText(PANE_STATUS, i % 2 ? "Playing..." : "Thinking...", true);
        h.dialog->view().onAutoPlayChanged(i % 2 == 0);
        if (i % 100 == 0) {  // collapse and expand again
            h.command(IDC_COLLAPSE_BTN);
            h.command(IDC_COLLAPSE_BTN);
        }
        RedrawWindow(h.window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    pump(20);
    EXPECT_EQ(gdiRoom(), before);
    EXPECT_GE(h.dialog->display().paintCount(), 1000);
}

}  // namespace
}  // namespace kivro::test
