/*
 * Draws a bitmap with its white pixels left transparent. A drawing builds a one-bit mask from the
 * bitmap, copies the background into a work bitmap, combines the three there and copies the result
 * back in one block. The mask is made anew for each drawing, so it cannot fall behind a changed
 * bitmap. Plain and stretched drawing share this path and differ only in the copy function.
 */
#include "ui/win32/trans_bmp.h"

#include "platform/win32/gdi_bitmap.h"
#include "platform/win32/scoped_gdi.h"

namespace kivro::win32 {

bool CTransBmp::load(HINSTANCE module, int id) {
    reset(LoadBitmapA(module, MAKEINTRESOURCEA(id)));
    return static_cast<bool>(bitmap_);
}

bool CTransBmp::fromPicture(HDC like, const Bitmap& picture) {
    // The old bitmap is dropped first, so a failure below does not leave an outdated picture in
    // place.
    reset();
    if (picture.empty()) return false;
    // The colour format follows the context passed in. A newly created memory context holds a
    // one-bit bitmap and would give a monochrome copy.
    HBITMAP b = CreateCompatibleBitmap(like, picture.width(), picture.height());
    if (!b) return false;
    BITMAPINFO info = topDown24(picture.width(), picture.height());
    SetDIBits(like, b, 0, static_cast<UINT>(picture.height()), picture.data(), &info,
              DIB_RGB_COLORS);
    reset(b);
    return true;
}

SIZE CTransBmp::size() const {
    // The zeroed size stands for no bitmap; createMask and draw both stop on it.
    BITMAP info{};
    if (!bitmap_ || !GetObjectA(bitmap_.get(), sizeof info, &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// The caller owns the returned bitmap and has to delete it. Both selections end on return, which
// leaves the mask and the source free to be selected elsewhere.
HBITMAP CTransBmp::createMask(HDC dc) const {
    const SIZE s = size();
    if (s.cx <= 0 || s.cy <= 0) return nullptr;
    HBITMAP mask = CreateBitmap(s.cx, s.cy, 1, 1, nullptr);
    if (!mask) return nullptr;
    ScopedCompatibleDC source(dc);
    ScopedCompatibleDC target(dc);
    ScopedSelectObject sourceBitmap(source.get(), bitmap_.get());
    ScopedSelectObject targetBitmap(target.get(), mask);
    // Colour to monochrome: pixels of the source's background colour become 1.
    SetBkColor(source.get(), RGB(255, 255, 255));
    // The match is exact: (255, 255, 255) gives 1, while (255, 255, 254) gives 0 and is drawn as
    // an opaque pixel.
    BitBlt(target.get(), 0, 0, s.cx, s.cy, source.get(), 0, 0, SRCCOPY);
    return mask;
}

namespace {

// The XOR / AND / XOR combination into `work` (already holding the background): where the mask
// is 1 the background stays, elsewhere the bitmap replaces it.
void combine(HDC work, HDC art, HDC mask, int width, int height, SIZE source, bool stretch) {
    // A one-bit source is expanded with these colours: 1 becomes white, which AND leaves
    // unchanged, and 0 becomes black, which AND clears.
    SetBkColor(work, RGB(255, 255, 255));
    SetTextColor(work, RGB(0, 0, 0));
    if (stretch) {
        SetStretchBltMode(work, HALFTONE);
        // HALFTONE calls for the brush origin to be set again after the mode, or the brush may be
        // misaligned.
        SetBrushOrgEx(work, 0, 0, nullptr);
        StretchBlt(work, 0, 0, width, height, art, 0, 0, source.cx, source.cy, SRCINVERT);
        StretchBlt(work, 0, 0, width, height, mask, 0, 0, source.cx, source.cy, SRCAND);
        StretchBlt(work, 0, 0, width, height, art, 0, 0, source.cx, source.cy, SRCINVERT);
    } else {
        // For a background of 0x30 and art of 0x50, XOR gives 0x60, the 0 mask clears it and the
        // second XOR leaves 0x50. White art, 0xFF, gives 0xCF, which the mask keeps, and the
        // second XOR restores 0x30.
        BitBlt(work, 0, 0, width, height, art, 0, 0, SRCINVERT);
        BitBlt(work, 0, 0, width, height, mask, 0, 0, SRCAND);
        BitBlt(work, 0, 0, width, height, art, 0, 0, SRCINVERT);
    }
}

void draw(const CTransBmp& bmp, HDC dc, int x, int y, int width, int height, bool stretch) {
    const SIZE s = bmp.size();
    // Negative sizes are refused too, so this path does not mirror a bitmap.
    if (s.cx <= 0 || s.cy <= 0 || width <= 0 || height <= 0) return;
    ScopedGdiObject<HBITMAP> mask(bmp.createMask(dc));
    ScopedGdiObject<HBITMAP> workBitmap(CreateCompatibleBitmap(dc, width, height));
    // Checked before the target is touched: if either bitmap is unavailable, the background stays
    // as it was.
    if (!mask.get() || !workBitmap.get()) return;
    ScopedCompatibleDC work(dc);
    ScopedCompatibleDC art(dc);
    ScopedCompatibleDC maskDc(dc);
    // Locals are destroyed in reverse order, so the selections end first, then the contexts, then
    // the bitmaps. A bitmap still selected into a context could not be deleted.
    ScopedSelectObject selectWork(work.get(), workBitmap.get());
    ScopedSelectObject selectArt(art.get(), bmp.handle());
    ScopedSelectObject selectMask(maskDc.get(), mask.get());
    // The background is read from dc itself, so whatever lies beneath has to be drawn before this
    // call.
    BitBlt(work.get(), 0, 0, width, height, dc, x, y, SRCCOPY);
    combine(work.get(), art.get(), maskDc.get(), width, height, s, stretch);
    // The target changes in this one copy, so the inverted colours of the steps between are not
    // seen.
    BitBlt(dc, x, y, width, height, work.get(), 0, 0, SRCCOPY);
}

}  // namespace

// Passing the bitmap's own size gives a copy without scaling; an empty bitmap gives 0 by 0 and
// draws nothing.
void CTransBmp::drawTransparent(HDC dc, int x, int y) const {
    const SIZE s = size();
    draw(*this, dc, x, y, s.cx, s.cy, false);
}

void CTransBmp::stretchDrawTransparent(HDC dc, int x, int y, int width, int height) const {
    draw(*this, dc, x, y, width, height, true);
}

}  // namespace kivro::win32
