#include "app/win32/talvex_dlg.h"

#include <commctrl.h>
#include <mmsystem.h>

#include "app/play_loop.h"  // the main window's timer ids, the loop's and its own
#include "app/win32/about_dlg.h"
#include "platform/win32/scoped_gdi.h"
#include "platform/win32/window_handle_win32.h"
#include "resources/resource_ids.h"
#include "ui/main_layout.h"

namespace kivro::win32 {

namespace {

// The status panes' tools in the tooltip control, pane + 1 (the status line's is 1; the
// AutoPlay button's is known by its window).
constexpr UINT_PTR paneTipId(int pane) {
    return static_cast<UINT_PTR>(pane) + 1;
}

HICON loadIcon(HINSTANCE module, int id, int size) {
    return static_cast<HICON>(
        LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// A window of this process (the main window, its dialogs, a file dialog, a menu).
bool ownsWindow(HWND window) {
    if (!window) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

}  // namespace

CTalvexDlg::CTalvexDlg(Services services, HINSTANCE module)
    : CSkinDialog(IDD_KIVRO_DIALOG, IDB_SKIN, module),
      services_(std::move(services)),
      support_(services_.urls),
      view_(*this),
      tray_(services_.tray) {
    icon_.reset(loadIcon(module, IDI_KIVRO, GetSystemMetrics(SM_CXICON)));
    smallIcon_.reset(loadIcon(module, IDI_KIVRO, GetSystemMetrics(SM_CXSMICON)));
    taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
    query_ = RegisterWindowMessageA(kQueryMessageName);
}

CTalvexDlg::~CTalvexDlg() {
    controller_.reset();
    if (tooltips_) DestroyWindow(tooltips_);
}

void CTalvexDlg::placeTopRight() {
    RECT work{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return;
    RECT frame{};
    GetWindowRect(window(), &frame);
    SetWindowPos(window(), nullptr, work.right - (frame.right - frame.left), work.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTalvexDlg::layout() {
    const struct {
        int id;
        Point at;
    } places[] = {{IDC_SHOWHINT_BTN, kShowHintPlace},
                  {IDC_PLAYHINT_BTN, kPlayHintPlace},
                  {IDC_AUTOPLAY_BTN, kAutoPlayPlace},
                  {IDC_COLLAPSE_BTN, kCollapsePlace}};
    for (const auto& p : places) {
        MoveWindow(item(p.id), p.at.x, p.at.y, kButtonWidth, kButtonHeight, TRUE);
    }
    const ScopedGetDC screen(nullptr);
    const int dpiSum =
        GetDeviceCaps(screen.get(), LOGPIXELSX) + GetDeviceCaps(screen.get(), LOGPIXELSY);
    BITMAP skinInfo{};
    if (skin()) GetObjectA(skin(), sizeof skinInfo, &skinInfo);
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(window(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(window(), GWL_EXSTYLE));
    int clientHeight = 0;  // what the window's size means for a menu bar of one row
    if (auto size = highDpiWindowSize(dpiSum, {skinInfo.bmWidth, skinInfo.bmHeight})) {
        const BoxRect d = kHighDpiDisplayRect;
        MoveWindow(item(IDC_DISPLAY), d.left, d.top, d.right - d.left, d.bottom - d.top, TRUE);
        SetWindowPos(window(), nullptr, 0, 0, size->width, size->height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT frame{};
        AdjustWindowRectEx(&frame, style, TRUE, exStyle);
        clientHeight = size->height - (frame.bottom - frame.top);
    } else if (skinInfo.bmWidth > 0) {
        // The template's size in pixels depends on the dialog font's metrics; a substituted
        // font would leave the skin short of the window. The client area is the skin.
        const BoxRect d = kDisplayRect;
        MoveWindow(item(IDC_DISPLAY), d.left, d.top, d.right - d.left, d.bottom - d.top, TRUE);
        RECT frame{0, 0, skinInfo.bmWidth, skinInfo.bmHeight};
        AdjustWindowRectEx(&frame, style, TRUE, exStyle);
        SetWindowPos(window(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        clientHeight = skinInfo.bmHeight;
    }
    // A menu bar that wraps makes the client area shorter than asked: make up for it. (The
    // larger menu font of a high-DPI screen wraps it in the narrow window; the status line would
    // then run behind the lower buttons.)
    RECT client{};
    GetClientRect(window(), &client);
    if (const int missing = clientHeight - client.bottom; clientHeight > 0 && missing != 0) {
        RECT now{};
        GetWindowRect(window(), &now);
        SetWindowPos(window(), nullptr, 0, 0, now.right - now.left, now.bottom - now.top + missing,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The hidden status static, against the bottom right corner of the final client area.
    RECT finalClient{};
    GetClientRect(window(), &finalClient);
    SetWindowPos(item(IDC_STATUS_STATIC), nullptr, finalClient.right - kStatusStaticRight,
                 finalClient.bottom - kStatusStaticBottom, 71, 14,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void CTalvexDlg::onInitDialog() {
    initSkin();
    SendMessageA(window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    SendMessageA(window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    display_.setFeed(services_.displayFeed);
    display_.bind(item(IDC_DISPLAY));
    playIcon_.reset(loadIcon(module(), IDI_PLAY_SOUND, 16));
    folderIcon_.reset(loadIcon(module(), IDI_OPEN_FOLDER, 16));
    tray_.fill(window(), smallIcon_ ? smallIcon_.get() : icon_.get(), "21 Kivro");
    layout();
    placeTopRight();
    // Enter presses Show Hint (the picture buttons are owner-drawn, so the dialog would not find
    // a default button by itself and Enter would end the program).
    SendMessageA(window(), DM_SETDEFID, IDC_SHOWHINT_BTN, 0);
    if (services_.makeController) controller_ = services_.makeController(view_);
    if (controller_) controller_->startUp();
    // After the start-up: the settings name the stop key.
    makeTooltips();
}

void CTalvexDlg::makeTooltips() {
    // No owner: Wine moves a window's owned topmost pop-ups with it when it is made topmost and
    // then inserts the window after them instead of into the topmost band, so the main window
    // would never be kept above the browser. The tooltip is destroyed with the dialog object.
    tooltips_ =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, module(), nullptr);
    if (!tooltips_) return;  // no tooltips: the window works all the same
    SendMessageA(tooltips_, TTM_SETMAXTIPWIDTH, 0, 260);
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window();
    tool.uId = reinterpret_cast<UINT_PTR>(item(IDC_AUTOPLAY_BTN));
    tool.lpszText = const_cast<char*>("");
    SendMessageA(tooltips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    // The panes are rectangles of the dialog's own client area.
    for (int pane = 0; pane < kPaneCount; ++pane) {
        TOOLINFOA status{};
        status.cbSize = sizeof status;
        status.uFlags = TTF_SUBCLASS;
        status.hwnd = window();
        status.uId = paneTipId(pane);
        status.lpszText = const_cast<char*>("");
        SendMessageA(tooltips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&status));
    }
    updateAutoPlayTip(controller_ && controller_->autoPlayOn());
    updatePaneTips();
}

const std::string& CTalvexDlg::paneTipText(int pane) const {
    static const std::string kNone;
    return pane >= 0 && pane < kPaneCount ? paneTipTexts_[static_cast<size_t>(pane)] : kNone;
}

void CTalvexDlg::updateAutoPlayTip(bool autoPlayOn) {
    autoPlayTipText_ = autoPlayTip(autoPlayOn, services_.settings.stopKey);
    if (!tooltips_) return;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = window();
    tool.uId = reinterpret_cast<UINT_PTR>(item(IDC_AUTOPLAY_BTN));
    tool.lpszText = const_cast<char*>(autoPlayTipText_.c_str());
    SendMessageA(tooltips_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void CTalvexDlg::updatePaneTip(int pane) {
    // A status such as what to do about the display's scaling is longer than the line, a
    // picture's countdown or a templates folder's problem longer than the statistics box's
    // quarter; an empty tip shows nothing.
    std::string& text = paneTipTexts_[static_cast<size_t>(pane)];
    text = statusTextCut(pane) ? panes().text(pane) : std::string();
    if (!tooltips_) return;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window();
    tool.uId = paneTipId(pane);
    const BoxRect& b = panes().rect(pane);
    tool.rect = RECT{b.left, b.top, b.right, b.bottom};
    SendMessageA(tooltips_, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    tool.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(tooltips_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void CTalvexDlg::updatePaneTips() {
    for (int pane = 0; pane < kPaneCount; ++pane)
        updatePaneTip(pane);
}

void CTalvexDlg::hideToTray() {
    ShowWindow(window(), SW_HIDE);
    hiddenInTray_ = true;
    if (!tray_.add()) restoreFromTray();  // no icon: no way back but the window itself
}

void CTalvexDlg::restoreFromTray() {
    ShowWindow(window(), SW_RESTORE);
    tray_.remove();
    hiddenInTray_ = false;
}

void CTalvexDlg::close() {
    tray_.remove();
    hiddenInTray_ = false;
    endDialog(IDCANCEL);
}

void CTalvexDlg::onTrayCallback(WPARAM id, LPARAM event) {
    if (id != kTrayIconId) return;
    if (event == WM_RBUTTONDOWN || event == WM_CONTEXTMENU) {
        POINT at{};
        GetCursorPos(&at);
        SetForegroundWindow(window());
        const ScopedMenu menu(LoadMenuA(module(), MAKEINTRESOURCEA(IDR_TRAYMENU)));
        if (!menu) return;
        TrackPopupMenu(GetSubMenu(menu.get(), 0),
                       TPM_RIGHTBUTTON | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, at.x, at.y, 0, window(),
                       nullptr);
        PostMessageA(window(), WM_NULL, 0, 0);
    } else if (event == WM_LBUTTONDBLCLK) {
        restoreFromTray();
        SetForegroundWindow(window());
    }
}

void CTalvexDlg::runOptions() {
    CProgramOptions options(services_.settings, services_.options, playIcon_.get(),
                            folderIcon_.get(), module());
    if (options.runModal(window()) == IDOK && controller_) controller_->onOptionsConfirmed();
}

void CTalvexDlg::runAbout() {
    CAboutDlg about(services_.urls, module());
    about.runModal(window());
}

void CTalvexDlg::bugReport() {
    const std::string info = controller_ ? controller_->bugReportInfo() : std::string();
    if (!info.empty()) view_.setStatusText(PANE_INFO, info, true);
    support_.bugReport("hlpmenu");
    view_.setStatusText(PANE_INFO, " ", true);
}

void CTalvexDlg::onCommand(int id) {
    switch (id) {
        case IDC_AUTOPLAY_BTN:
        case IDC_PLAYHINT_BTN:
        case IDC_SHOWHINT_BTN:
        case IDC_TEST_BTN:
            if (controller_) controller_->onCommand(id);
            break;
        case IDC_COLLAPSE_BTN:
            toggleExpanded(controller_ && controller_->autoPlayOn());
            break;
        case IDOK:
            // Enter: the default button, Show Hint, when it can be pressed.
            if (IsWindowEnabled(item(IDC_SHOWHINT_BTN)) && controller_) {
                controller_->onCommand(IDC_SHOWHINT_BTN);
            }
            break;
        case IDCANCEL:
            close();
            break;
        case ID_PROGRAM_OPTIONS:
        case ID_TRAY_OPTIONS:
            runOptions();
            break;
        case ID_REQUEST_FEATURE:
            support_.requestAFeature();
            break;
        case ID_ROOMS_POGO:
            services_.urls.open(kPogoTurbo21Url);
            break;
        case ID_HELP_ABOUT:
            runAbout();
            break;
        case ID_HELP_WEBSITE:
            support_.forum();
            break;
        case ID_HELP_INSTRUCTIONS:
            support_.helpFile();
            break;
        case ID_HELP_BUG_REPORT:
            bugReport();
            break;
        case ID_HELP_SAVE_PICTURE:
            if (controller_) controller_->onCommand(id);
            break;
        case ID_TRAY_RESTORE:
            restoreFromTray();
            break;
        case ID_APP_EXIT:
            SendMessageA(window(), WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

void CTalvexDlg::paintIcon() {
    const ScopedPaint paint(window());
    HDC dc = paint.dc();
    SendMessageA(window(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client{};
    GetClientRect(window(), &client);
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    DrawIcon(dc, (client.right - cx + 1) / 2, (client.bottom - cy + 1) / 2, icon_.get());
}

INT_PTR CTalvexDlg::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        // The taskbar came back (Explorer restarted): our icon is gone with the old one.
        if (hiddenInTray_ && !tray_.add()) restoreFromTray();
        return TRUE;
    }
    if (message == query_ && query_ != 0) {
        const auto answer = queryAnswer(panes(), controller_.get(), static_cast<int>(wParam));
        if (!answer) return result(0);
        const std::string atom = ("=" + *answer).substr(0, 255);
        return result(GlobalAddAtomA(atom.c_str()));
    }
    bool handled = false;
    switch (message) {
        case WM_INITDIALOG:
            onInitDialog();
            return TRUE;
        case WM_PAINT:
            if (IsIconic(window())) {
                paintIcon();
                return TRUE;
            }
            break;
        case WM_QUERYDRAGICON:
            return result(reinterpret_cast<LRESULT>(icon_.get()));
        case WM_TIMER:
            if (wParam == IDT_HIDE_TO_TRAY) {
                KillTimer(window(), IDT_HIDE_TO_TRAY);
                hideToTray();
                return TRUE;
            }
            if (controller_) controller_->onTimer(wParam);
            return TRUE;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE && services_.settings.minimizeToTray) {
                SetTimer(window(), IDT_HIDE_TO_TRAY, kHideToTrayMs, nullptr);
            }
            return FALSE;
        case WM_CLOSE:
            close();
            return TRUE;
        case kTrayCallbackMessage:
            onTrayCallback(wParam, lParam);
            return result(0);
        case WM_COMMAND:
            onCommand(LOWORD(wParam));
            return TRUE;
        case WM_HOTKEY:
            if (controller_) controller_->onHotKey(static_cast<int>(wParam));
            return TRUE;
        default:
            break;
    }
    const INT_PTR r = onSkinMessage(message, wParam, lParam, handled);
    if (message == WM_SIZE) updatePaneTips();  // the panes moved with the bottom edge
    return handled ? r : FALSE;
}

std::optional<std::string> queryAnswer(const StatusPanes& panes, const MainController* controller,
                                       int item) {
    if (item >= 0 && item < kStatusPaneCount) return panes.text(item);
    switch (item) {
        case kQueryAverage21s:
            return std::to_string(controller ? controller->average21s() : 0);
        case kQueryBest21s:
            return std::to_string(controller ? controller->best21s() : 0);
        case kQueryAutoPlayOn:
            return std::string(controller && controller->autoPlayOn() ? "1" : "0");
        default:
            return std::nullopt;
    }
}

// ---- MainView ----

WindowHandle CTalvexDlg::View::window() const {
    return fromHwnd(dlg_.window());
}

bool CTalvexDlg::View::setStatusText(int pane, const std::string& text, bool redraw) {
    const bool changed = dlg_.panes().text(pane) != text;
    if (!dlg_.setStatusText(pane, text, redraw)) return false;
    if (changed) dlg_.updatePaneTip(pane);
    return true;
}

void CTalvexDlg::View::onAutoPlayChanged(bool on) {
    dlg_.onAutoPlayChanged(on);
    dlg_.updateAutoPlayTip(on);
}

void CTalvexDlg::View::setTopmost(bool topmost) {
    // The z-order only: confirming Options must not take the foreground from the game.
    SetWindowPos(dlg_.window(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CTalvexDlg::View::playSound(const std::string& path) {
    // SND_NODEFAULT: a missing file plays nothing rather than the system's default sound.
    sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT);
}

void CTalvexDlg::View::openWebPage(const std::string& url) {
    dlg_.services_.urls.open(url);
}

void CTalvexDlg::View::setBoardText(const std::string& text) {
    if (dlg_.services_.boardText) dlg_.services_.boardText(text);
    dlg_.display_.refresh();
}

void CTalvexDlg::View::setMoves(const MoveList& moves) {
    if (dlg_.services_.moves) dlg_.services_.moves(moves);
    dlg_.display_.refresh();
}

bool CTalvexDlg::View::ownWindowActive() const {
    return ownsWindow(GetForegroundWindow());
}

bool CTalvexDlg::View::menuOpen() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info)) return false;
    return (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
}

bool CTalvexDlg::View::isOverAutoPlayButton(Point screen) const {
    return WindowFromPoint(POINT{screen.x, screen.y}) == dlg_.item(IDC_AUTOPLAY_BTN);
}

void CTalvexDlg::View::releaseMouseCapture() {
    for (CBitmapBtn* b : {&dlg_.autoPlayButton(), &dlg_.playHintButton(), &dlg_.showHintButton(),
                          &dlg_.collapseButton()}) {
        if (b->hover() || GetCapture() == b->window()) b->leave();
    }
}

}  // namespace kivro::win32
