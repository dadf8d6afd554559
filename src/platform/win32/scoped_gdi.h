#pragma once
// Small owners of GDI objects and device contexts: each releases what it holds when it goes out
// of scope, on every path, and cannot be copied (a copy would release twice).

#include <windows.h>

namespace kivro::win32 {

// GetDC / ReleaseDC (a null window: the screen).
class ScopedGetDC {
  public:
    explicit ScopedGetDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedGetDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// GetWindowDC / ReleaseDC: the whole window, frame included.
class ScopedGetWindowDC {
  public:
    explicit ScopedGetWindowDC(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
    ~ScopedGetWindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedGetWindowDC(const ScopedGetWindowDC&) = delete;
    ScopedGetWindowDC& operator=(const ScopedGetWindowDC&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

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
