/*
 * Puts an object in front of one window's messages and hands them to onSubclassMessage, which can
 * pass them on through defaultProc.
 */
#include "platform/win32/ui/subclass.h"

#include <commctrl.h>

namespace kivro::win32 {

namespace {
constexpr UINT_PTR kSubclassId = 0x4B56;  // one subclass of ours per window
}

Subclass::~Subclass() {
    detach();
}

bool Subclass::attach(HWND window) {
    // An object serves one window at a time, so attaching again first lets go of the old one, even
    // if the new attach then fails.
    detach();
    if (!window) return false;
    if (!SetWindowSubclass(window, proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        return false;
    }
    window_ = window;
    return true;
}

void Subclass::detach() {
    if (window_) RemoveWindowSubclass(window_, proc, kSubclassId);
    window_ = nullptr;
}

LRESULT Subclass::defaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(window_, message, wParam, lParam);
}

LRESULT CALLBACK Subclass::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
    auto* self = reinterpret_cast<Subclass*>(data);
    if (message == WM_NCDESTROY) {
        // The window is going: let it finish, then forget it.
        RemoveWindowSubclass(hwnd, proc, kSubclassId);
        // onSubclassMessage does not get WM_NCDESTROY, and the call below uses hwnd because
        // window_ is already null.
        self->window_ = nullptr;
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return self->onSubclassMessage(message, wParam, lParam);
}

}  // namespace kivro::win32
