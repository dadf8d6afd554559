/*
 * Binds a Dialog object to a window made from a template and lets the derived class handle its
 * messages. Both creation methods pass the object as the creation parameter; dialogProc stores it
 * at WM_INITDIALOG, forwards messages to onMessage and parts the two at WM_NCDESTROY. The item
 * methods need that binding, so they are of use from WM_INITDIALOG until the window is gone. The
 * modal_ flag, set before creation, decides how the window is closed later.
 */
#include "platform/win32/ui/dialog.h"

#include <vector>

namespace kivro::win32 {

void centreOnOwner(HWND window) {
    RECT frame{};
    if (!GetWindowRect(window, &frame)) return;
    HWND owner = GetWindow(window, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTOPRIMARY),
                         &monitor)) {
        return;
    }
    const RECT work = monitor.rcWork;
    RECT around = work;
    // A hidden or minimized owner gives no useful place to centre on, so the work area stands in
    // for it.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    // With an owner from 1800 to 2000, a dialog 400 wide and a work area ending at 1920, x starts
    // as 1700 and is pulled back to 1520.
    int x = (around.left + around.right - w) / 2;
    int y = (around.top + around.bottom - h) / 2;
    if (x + w > work.right) x = work.right - w;
    if (y + h > work.bottom) y = work.bottom - h;
    // Left and top are checked last and so win: a dialog larger than the work area keeps its title
    // bar in reach.
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Dialog::~Dialog() {
    // A modeless window outliving its object would call into freed memory.
    if (window_ && !modal_) {
        // The derived part is already destroyed here, so the pointer is cleared first: dialogProc
        // then ignores the messages DestroyWindow sends instead of calling onMessage.
        SetWindowLongPtrA(window_, DWLP_USER, 0);
        DestroyWindow(window_);
    }
}

INT_PTR Dialog::runModal(HWND owner) {
    modal_ = true;
    const INT_PTR r = DialogBoxParamA(module_, MAKEINTRESOURCEA(templateId_), owner, dialogProc,
                                      reinterpret_cast<LPARAM>(this));
    window_ = nullptr;
    return r;
}

bool Dialog::createModeless(HWND owner) {
    modal_ = false;
    // The handle is not stored here, because dialogProc has already set window_ during
    // WM_INITDIALOG, inside this call.
    HWND w = CreateDialogParamA(module_, MAKEINTRESOURCEA(templateId_), owner, dialogProc,
                                reinterpret_cast<LPARAM>(this));
    return w != nullptr;
}

void Dialog::destroy() {
    if (window_ && !modal_) DestroyWindow(window_);
}

void Dialog::endDialog(INT_PTR result) {
    if (!window_) return;
    if (modal_) {
        // EndDialog only marks the dialog to close after the current handler returns, while
        // DestroyWindow below has window_ cleared before it returns.
        EndDialog(window_, result);
    } else {
        DestroyWindow(window_);
    }
}

std::string Dialog::itemText(int id) const {
    HWND control = item(id);
    if (!control) return {};
    const int length = GetWindowTextLengthA(control);
    std::vector<char> buffer(static_cast<size_t>(length) + 2, '\0');
    const int got = GetWindowTextA(control, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<size_t>(got > 0 ? got : 0));
}

void Dialog::setItemText(int id, const std::string& text) const {
    SetDlgItemTextA(window_, id, text.c_str());
}

bool Dialog::isChecked(int id) const {
    return IsDlgButtonChecked(window_, id) == BST_CHECKED;
}

void Dialog::setChecked(int id, bool checked) const {
    CheckDlgButton(window_, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void Dialog::enableItem(int id, bool enabled) const {
    if (HWND control = item(id)) EnableWindow(control, enabled ? TRUE : FALSE);
}

void Dialog::showItem(int id, bool shown) const {
    if (HWND control = item(id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

RECT Dialog::itemRect(int id) const {
    RECT r{};
    if (HWND control = item(id)) {
        GetWindowRect(control, &r);
        // A null source means screen coordinates; the two points are the rectangle's corners,
        // converted in place.
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

INT_PTR Dialog::result(LRESULT value) const {
    SetWindowLongPtrA(window_, DWLP_MSGRESULT, value);
    return TRUE;
}

INT_PTR CALLBACK Dialog::dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        self->window_ = hwnd;
    } else {
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    }
    // Messages before WM_INITDIALOG (WM_SETFONT, sizing) get the default handling.
    if (!self) return FALSE;
    const INT_PTR r = self->onMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // onMessage has seen this last message with window_ still valid; from here on the object
        // holds no dead handle.
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        self->window_ = nullptr;
    }
    return r;
}

}  // namespace kivro::win32
