#pragma once
// Reading GDI bitmaps into the program's Bitmap (24-bit, top row first).

#include <windows.h>

#include "base/bitmap.h"

namespace kivro::win32 {

// The bitmap's pixels as 24-bit colour, whatever its own depth (GetDIBits converts, through
// the palette for indexed bitmaps). Empty when the handle is none or the read fails. The
// bitmap must not be selected into a device context.
Bitmap readBitmap(HBITMAP bitmap);

// Zeroes the bytes after each row's last pixel, which the platform may leave unset.
void clearRowPadding(Bitmap& image);

// A 24-bit top-down DIB section header of the given size, the layout of Bitmap.
BITMAPINFO topDown24(int width, int height);

}  // namespace kivro::win32
