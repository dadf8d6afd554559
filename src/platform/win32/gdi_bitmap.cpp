/*
 * Copies a GDI bitmap into an owned 24-bit image. A top-down header describes the image's own
 * buffer, GetDIBits converts the pixels straight into it, and the row padding is zeroed last.
 */
#include "platform/win32/gdi_bitmap.h"

#include <cstring>

#include "platform/win32/scoped_gdi.h"

namespace kivro::win32 {

BITMAPINFO topDown24(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: rows top first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

void clearRowPadding(Bitmap& image) {
    const size_t used = 3 * static_cast<size_t>(image.width());
    // A row 5 pixels wide uses 15 bytes, so with a 16-byte stride one byte is cleared; at 4 pixels
    // the 12 bytes fill the stride and nothing is touched.
    if (used == image.rowStride()) return;
    for (int32_t y = 0; y < image.height(); ++y)
        std::memset(image.row(y) + used, 0, image.rowStride() - used);
}

Bitmap readBitmap(HBITMAP bitmap) {
    if (!bitmap) return {};
    BITMAP header = {};
    if (GetObjectA(bitmap, sizeof header, &header) != sizeof header) return {};
    Bitmap out(header.bmWidth, header.bmHeight);
    if (out.empty()) return {};
    BITMAPINFO info = topDown24(out.width(), out.height());
    const ScopedGetDC screen(nullptr);
    if (!screen.get()) return {};
    const int rows = GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(out.height()), out.data(),
                               &info, DIB_RGB_COLORS);
    // A short count means some rows were never filled, so the partial image is dropped.
    if (rows != out.height()) return {};
    clearRowPadding(out);
    return out;
}

}  // namespace kivro::win32
