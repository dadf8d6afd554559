#pragma once
// One WM_PAINT drawn off screen: BeginPaint, then every drawing goes to a bitmap of the client
// size, which is copied to the window in one block when the object goes away (no flicker). The
// user paints the whole client area; the bitmap's first content is undefined.

#include <windows.h>

#include <optional>

#include "platform/win32/scoped_gdi.h"

namespace kivro::win32 {

class CBufferDC {
  public:
    explicit CBufferDC(HWND window);
    // Copies the drawing to the window; the members then give back the bitmap, the off-screen
    // context and the paint, in that order.
    ~CBufferDC();
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    // Where to draw: the off-screen context (the window's own when none could be made).
    HDC dc() const { return selected_ ? memory_->get() : paint_.dc(); }
    const RECT& clientRect() const { return client_; }

  private:
    ScopedPaint paint_;
    RECT client_{};
    std::optional<ScopedCompatibleDC> memory_;
    ScopedGdiObject<HBITMAP> bitmap_;
    std::optional<ScopedSelectObject> selected_;  // the bitmap in the off-screen context
};

}  // namespace kivro::win32
