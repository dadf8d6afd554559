#pragma once
// Small owners of GDI objects and device contexts: each releases what it holds when it goes out
// of scope, on every path, and cannot be copied (a copy would release twice).

#include <windows.h>

namespace kivro::win32 {

// A device context of a window, taken with `Get` and given back with ReleaseDC.
template <HDC(WINAPI* Get)(HWND)>
class ScopedWindowContext {
  public:
    explicit ScopedWindowContext(HWND window) : window_(window), dc_(Get(window)) {}
    ~ScopedWindowContext() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedWindowContext(const ScopedWindowContext&) = delete;
    ScopedWindowContext& operator=(const ScopedWindowContext&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// GetDC: the client area (a null window: the screen).
using ScopedGetDC = ScopedWindowContext<GetDC>;
// GetWindowDC: the whole window, frame included (the desktop window: the screen).
using ScopedGetWindowDC = ScopedWindowContext<GetWindowDC>;

// CreateCompatibleDC / DeleteDC.
class ScopedCompatibleDC {
  public:
    explicit ScopedCompatibleDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ~ScopedCompatibleDC() {
        if (dc_) DeleteDC(dc_);
    }
    ScopedCompatibleDC(const ScopedCompatibleDC&) = delete;
    ScopedCompatibleDC& operator=(const ScopedCompatibleDC&) = delete;
    HDC get() const { return dc_; }

  private:
    HDC dc_;
};

// A bitmap, brush, pen or font, deleted with DeleteObject.
template <typename T>
class ScopedGdiObject {
  public:
    explicit ScopedGdiObject(T object) : object_(object) {}
    ~ScopedGdiObject() {
        if (object_) DeleteObject(object_);
    }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;
    T get() const { return object_; }

  private:
    T object_;
};

// SelectObject for the scope; the previous object is selected back at its end (so the selected
// object is not in a device context when its owner deletes it).
class ScopedSelectObject {
  public:
    ScopedSelectObject(HDC dc, HGDIOBJ object)
        : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~ScopedSelectObject() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;
    bool ok() const { return previous_ && previous_ != HGDI_ERROR; }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace kivro::win32
