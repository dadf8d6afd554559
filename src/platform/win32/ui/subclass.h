#pragma once
// A window of a standard class (a button, a static) whose messages pass through an object first:
// SetWindowSubclass with the object as reference data. The subclass is removed on detach, on the
// object's destruction and when the window goes away, whichever comes first.

#include <windows.h>

namespace kivro::win32 {

class Subclass {
  public:
    Subclass() = default;
    virtual ~Subclass();
    Subclass(const Subclass&) = delete;
    Subclass& operator=(const Subclass&) = delete;

    // Routes the window's messages through onSubclassMessage; false when the window is none or
    // the platform refused.
    bool attach(HWND window);
    void detach();
    HWND window() const { return window_; }

  protected:
    virtual LRESULT onSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The window's own handling of a message.
    LRESULT defaultProc(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR data);
    HWND window_ = nullptr;
};

}  // namespace kivro::win32
