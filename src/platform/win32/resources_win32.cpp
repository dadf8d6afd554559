/*
 * Loads a numbered bitmap resource and reads it with readBitmap before the scoped handle deletes
 * the GDI bitmap.
 */
#include "platform/win32/resources_win32.h"

#include "platform/win32/gdi_bitmap.h"
#include "platform/win32/scoped_gdi.h"

namespace kivro::win32 {

Bitmap Win32Resources::loadBitmap(uint16_t id) const {
    const ScopedGdiObject<HBITMAP> bitmap(LoadBitmapA(module_, MAKEINTRESOURCEA(id)));
    return readBitmap(bitmap.get());
}

}  // namespace kivro::win32
