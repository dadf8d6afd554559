#pragma once
// A bitmap drawn with its exactly-white pixels (0xFFFFFF) left out, so art on a white ground can
// be laid over any background. It owns its handle; it does not load bitmaps itself.

#include <windows.h>

#include "base/bitmap.h"
#include "platform/win32/scoped_gdi.h"

namespace kivro::win32 {

class CTransBmp {
  public:
    CTransBmp() = default;
    explicit CTransBmp(HBITMAP bitmap) : bitmap_(bitmap) {}

    // Takes over a bitmap (deleting the one held).
    void reset(HBITMAP bitmap = nullptr) { bitmap_.reset(bitmap); }
    // A bitmap resource of the program; false when there is none with this id.
    bool load(HINSTANCE module, int id);
    // A device-dependent copy of a picture for drawing on `like`.
    bool fromPicture(HDC like, const Bitmap& picture);
    HBITMAP handle() const { return bitmap_.get(); }
    explicit operator bool() const { return static_cast<bool>(bitmap_); }

    // (width, height); (0, 0) without a bitmap.
    SIZE size() const;
    // A new monochrome bitmap of the same size, 1 where the bitmap is white, 0 elsewhere. The
    // caller deletes it.
    HBITMAP createMask(HDC dc) const;
    void drawTransparent(HDC dc, int x, int y) const;
    void stretchDrawTransparent(HDC dc, int x, int y, int width, int height) const;

  private:
    ScopedGdiObject<HBITMAP> bitmap_;
};

}  // namespace kivro::win32
