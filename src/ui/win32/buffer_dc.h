#pragma once
// One WM_PAINT drawn off screen: BeginPaint, then every drawing goes to a bitmap of the client
// size, which is copied to the window in one block when the object goes away (no flicker). The
// user paints the whole client area; the bitmap's first content is undefined.

#include <windows.h>

namespace kivro::win32 {

class CBufferDC {
  public:
    explicit CBufferDC(HWND window);
    ~CBufferDC();
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    // Where to draw: the off-screen context (the window's own when none could be made).
    HDC dc() const { return memory_ ? memory_ : paint_.hdc; }
    const RECT& clientRect() const { return client_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    RECT client_{};
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ replaced_ = nullptr;
};

}  // namespace kivro::win32
