/*
 * Turns a dialog's push button into a picture button that follows the mouse. Mouse and focus
 * messages change the hover flag and invalidate the button; the redraw comes back through the
 * dialog to drawItem, which picks a picture from the flag and the item state. The flag and the
 * mouse capture are separate: losing the focus clears the flag but does not release the capture. A
 * button is bound before messages can arrive here, and it draws nothing until its pictures are
 * loaded.
 */
#include "ui/win32/bitmap_btn.h"

#include <windowsx.h>

#include "platform/win32/scoped_gdi.h"

namespace kivro::win32 {

// The capture is given back before detach, while window() can still be compared with the capture's
// owner.
CBitmapBtn::~CBitmapBtn() {
    if (window() && GetCapture() == window()) ReleaseCapture();
    detach();
}

bool CBitmapBtn::bind(HWND button) {
    if (!button) return false;
    const LONG_PTR style = GetWindowLongPtrA(button, GWL_STYLE);
    // Read before the style changes below: once BS_OWNERDRAW has replaced the type bits, a default
    // push button can't be told from any other.
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) hover_ = true;
    if (!attach(button)) return false;
    // BM_SETSTYLE takes the low 16 style bits, so the type is swapped there and the button's other
    // low bits are kept.
    SendMessageA(button, BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | BS_OWNERDRAW, TRUE);
    SetWindowLongPtrA(button, GWL_STYLE, GetWindowLongPtrA(button, GWL_STYLE) & ~WS_TABSTOP);
    // The system's own hand: loading another program's executable to borrow its cursor would run
    // that program's libraries' start-up code in our process.
    handCursor_ = LoadCursorA(nullptr, IDC_HAND);
    return true;
}

void CBitmapBtn::loadBitmaps(HINSTANCE module, const ButtonFaces& faces) {
    const int ids[4] = {faces.normal, faces.hover, faces.pressed, faces.disabled};
    // The order of the ids has to match the values of ButtonLook, because look() uses the enum
    // value as the index into this array.
    for (size_t i = 0; i < 4; ++i)
        looks_[i].reset(LoadBitmapA(module, MAKEINTRESOURCEA(ids[i])));
    hover_ = false;
    if (window() && GetCapture() == window()) ReleaseCapture();
}

void CBitmapBtn::leave() {
    hover_ = false;
    if (window() && GetCapture() == window()) ReleaseCapture();
    if (window()) InvalidateRect(window(), nullptr, TRUE);
}

ButtonLook CBitmapBtn::lookFor(UINT itemState) const {
    return chooseButtonLook((itemState & ODS_SELECTED) != 0, hover_,
                            (itemState & ODS_DISABLED) != 0);
}

void CBitmapBtn::drawItem(const DRAWITEMSTRUCT& item) const {
    HBITMAP picture = look(lookFor(item.itemState));
    if (!picture) return;
    ScopedCompatibleDC memory(item.hDC);
    ScopedSelectObject select(memory.get(), picture);
    RECT client{};
    GetClientRect(item.hwndItem, &client);
    BitBlt(item.hDC, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

void CBitmapBtn::onMouseMove(WPARAM keys, LPARAM position) {
    HWND self = window();
    // A press that began elsewhere and is dragged over the button does not light it up.
    if ((keys & MK_LBUTTON) && !hover_) return;
    // Without the capture, this is the first move over the button. Taking it makes later moves
    // arrive from outside as well, which is how leaving is noticed. No hover starts while this
    // thread has no active window.
    if (GetCapture() != self) {
        if (GetActiveWindow() && GetParent(self)) {
            hover_ = true;
            SetCapture(self);
            InvalidateRect(self, nullptr, TRUE);
        }
        return;
    }
    // Under capture the position can lie left of or above the button. The signed macros keep it
    // negative: 0xFFFF reads as -1, where LOWORD would give 65535.
    POINT p{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    ClientToScreen(self, &p);
    HWND under = WindowFromPoint(p);
    if (!under || under == self) return;
    if (hover_) {
        hover_ = false;
        InvalidateRect(self, nullptr, TRUE);
    }
    // While the left button is held the capture stays, so that the button still receives the
    // release.
    if (!(keys & MK_LBUTTON)) ReleaseCapture();
}

LRESULT CBitmapBtn::onSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE: {
            const LRESULT r = defaultProc(message, wParam, lParam);
            onMouseMove(wParam, lParam);
            return r;
        }
        case WM_CAPTURECHANGED:
            // Someone else took the capture (a menu, a drag): draw again; hover stays as it was.
            if (hover_) InvalidateRect(window(), nullptr, TRUE);
            return defaultProc(message, wParam, lParam);
        case WM_KILLFOCUS: {
            const LRESULT r = defaultProc(message, wParam, lParam);
            hover_ = false;
            InvalidateRect(window(), nullptr, TRUE);
            return r;
        }
        case WM_SETCURSOR:
            if (handCursor_) {
                SetCursor(handCursor_);
                return TRUE;
            }
            return defaultProc(message, wParam, lParam);
        case WM_ERASEBKGND:
            return 0;  // the look covers the whole button
        default:
            return defaultProc(message, wParam, lParam);
    }
}

}  // namespace kivro::win32
