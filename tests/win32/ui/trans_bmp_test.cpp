// CTransBmp against GDI: white is left out, everything else drawn, and the stretched form at the
// bitmap's own size matches the plain one.
#include <gtest/gtest.h>

#include "platform/win32/gdi_bitmap.h"
#include "platform/win32/scoped_gdi.h"
#include "ui/win32/trans_bmp.h"

namespace kivro::test {
namespace {

using win32::CTransBmp;

// A memory context holding a 24-bit picture, read back after drawing.
struct Canvas {
    // Declared first because members are built in declaration order, and both the memory DC and
    // the bitmap are created from this one.
    win32::ScopedGetDC screen{nullptr};
    win32::ScopedCompatibleDC dc{screen.get()};
    HBITMAP bitmap;
    HGDIOBJ old;
    // The bitmap is made to match the screen's DC, since a new memory DC starts with a monochrome
    // bitmap and one made to match it would lose the colours.
    Canvas(int w, int h, COLORREF fill) : bitmap(CreateCompatibleBitmap(screen.get(), w, h)) {
        old = SelectObject(dc.get(), bitmap);
        RECT r{0, 0, w, h};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc.get(), &r, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(dc.get(), old);
        DeleteObject(bitmap);
    }
    Bitmap read() {
        // GDI calls that read a bitmap's bits, such as GetDIBits, need it out of every DC. It is
        // selected again afterwards, so drawing on the canvas can go on.
        SelectObject(dc.get(), old);
        Bitmap b = win32::readBitmap(bitmap);
        SelectObject(dc.get(), bitmap);
        return b;
    }
};

CTransBmp picture(HDC like, std::initializer_list<ColorRef> pixels, int w, int h) {
    Bitmap b(w, h);
    int i = 0;
    // Pixels are given row by row from the top: with w = 3, the fifth (i = 4) lands at column 1,
    // row 1.
    for (ColorRef c : pixels)
        b.setPixel(i % w, i / w, c), ++i;
    CTransBmp t;
    t.fromPicture(like, b);
    return t;
}

TEST(CTransBmp, WhiteIsLeftOutEverythingElseIsDrawn) {
    Canvas canvas(8, 8, RGB(10, 20, 30));
    const CTransBmp art = picture(
        canvas.dc.get(), {0xFFFFFF, 0xFEFFFF, 0x000000, 0x123456, 0xFFFFFF, 0xFFFFFE}, 3, 2);
    EXPECT_EQ(art.size().cx, 3);
    EXPECT_EQ(art.size().cy, 2);
    // Art pixel (x, y) lands at canvas (2 + x, 3 + y), so 0x123456 at (0, 1) is looked for at (2,
    // 4).
    art.drawTransparent(canvas.dc.get(), 2, 3);
    const Bitmap seen = canvas.read();
    const ColorRef ground = rgb(10, 20, 30);
    EXPECT_EQ(seen.pixel(2, 3), ground);     // white: the background stays
    EXPECT_EQ(seen.pixel(3, 3), 0xFEFFFFu);  // almost white is drawn
    EXPECT_EQ(seen.pixel(4, 3), 0x000000u);
    EXPECT_EQ(seen.pixel(2, 4), 0x123456u);
    EXPECT_EQ(seen.pixel(3, 4), ground);
    EXPECT_EQ(seen.pixel(4, 4), 0xFFFFFEu);
    EXPECT_EQ(seen.pixel(1, 3), ground);  // nothing outside the bitmap
    EXPECT_EQ(seen.pixel(5, 3), ground);
}

TEST(CTransBmp, AllWhiteChangesNothingAndStretchAtOwnSizeMatches) {
    Canvas plain(6, 6, RGB(200, 0, 0));
    Canvas stretched(6, 6, RGB(200, 0, 0));
    const CTransBmp white = picture(plain.dc.get(), {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, 2, 2);
    white.drawTransparent(plain.dc.get(), 1, 1);
    const Bitmap untouched = plain.read();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(untouched.pixel(x, y), rgb(200, 0, 0));
    }
    // The white art left the first canvas as it was filled, so both canvases still start equal
    // here.
    const CTransBmp art = picture(plain.dc.get(), {0x00FF00, 0xFFFFFF, 0x0000FF, 0x808080}, 2, 2);
    art.drawTransparent(plain.dc.get(), 2, 2);
    art.stretchDrawTransparent(stretched.dc.get(), 2, 2, 2, 2);
    const Bitmap a = plain.read();
    const Bitmap b = stretched.read();
    // The whole canvas is compared, so a stray pixel outside the 2 x 2 art would show too.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace kivro::test
