#pragma once
// Small owners of GDI objects and device contexts: each releases what it holds when it goes out
// of scope, on every path, and cannot be copied (a copy would release twice).

#include <windows.h>

#include <utility>

namespace kivro::win32 {

// An owned handle, freed by Free when it is replaced and when its owner goes away. Members that
// are made after their window (fonts, icons) start empty and are reset once made.
template <typename T, typename Free>
class OwnedHandle {
  public:
    OwnedHandle() = default;
    explicit OwnedHandle(T handle) : handle_(handle) {}
    ~OwnedHandle() { reset(); }
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    void reset(T handle = nullptr) {
        if (handle_ && handle_ != handle) Free{}(handle_);
        handle_ = handle;
    }
    T get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    T handle_ = nullptr;
};

struct FreeGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct FreeIcon {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct FreeMenu {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};

// A bitmap, brush, pen or font, deleted with DeleteObject.
template <typename T>
using ScopedGdiObject = OwnedHandle<T, FreeGdiObject>;
using ScopedIcon = OwnedHandle<HICON, FreeIcon>;
using ScopedMenu = OwnedHandle<HMENU, FreeMenu>;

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

// BeginPaint / EndPaint around one WM_PAINT.
class ScopedPaint {
  public:
    explicit ScopedPaint(HWND window) : window_(window) { BeginPaint(window_, &paint_); }
    ~ScopedPaint() { EndPaint(window_, &paint_); }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;
    HDC dc() const { return paint_.hdc; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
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
