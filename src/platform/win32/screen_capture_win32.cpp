/*
 * Copies a rectangle of a window into a Bitmap by way of a memory context and a temporary DIB
 * section. The scoped owners release the contexts and the section on each return path, and ok
 * turns true only when the blit itself succeeds. The remaining queries give the desktop window, a
 * window's outer rectangle and the screen's horizontal DPI.
 */
#include "platform/win32/screen_capture_win32.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/gdi_bitmap.h"
#include "platform/win32/scoped_gdi.h"
#include "platform/win32/window_handle_win32.h"

namespace kivro::win32 {

WindowHandle Win32ScreenCapture::desktopWindow() const {
    return fromHwnd(GetDesktopWindow());
}

std::optional<Rect> Win32ScreenCapture::windowRect(WindowHandle window) const {
    return outerRect(window);
}

Bitmap Win32ScreenCapture::copyScreen(WindowHandle window, const Rect& rect, bool& ok) {
    ok = false;
    Bitmap out(rect.width(), rect.height());
    if (out.empty() || window == kNoWindow) return out;
    const ScopedGetWindowDC source(toHwnd(window));
    if (!source.get()) return out;
    const ScopedCompatibleDC memory(source.get());
    BITMAPINFO info = topDown24(out.width(), out.height());
    void* bits = nullptr;
    // A DIB section's memory starts zeroed: parts of the rectangle off the screen stay black.
    const ScopedGdiObject<HBITMAP> dib(
        CreateDIBSection(source.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory.get() || !dib.get() || !bits) return out;
    {
        const ScopedSelectObject selected(memory.get(), dib.get());
        if (!selected.ok()) return out;
        // The rectangle counts from the window's top left corner, frame included, because the
        // source is a whole-window context.
        ok = BitBlt(memory.get(), 0, 0, out.width(), out.height(), source.get(), rect.left,
                    rect.top, SRCCOPY) != 0;
        // GDI may batch the blit, so it is flushed before the section's memory is read directly.
        GdiFlush();
    }
    std::memcpy(out.data(), bits, out.rowStride() * static_cast<size_t>(out.height()));
    clearRowPadding(out);
    return out;
}

int Win32ScreenCapture::displayDpi() const {
    const ScopedGetDC screen(nullptr);
    if (!screen.get()) return 96;
    return GetDeviceCaps(screen.get(), LOGPIXELSX);
}

}  // namespace kivro::win32
