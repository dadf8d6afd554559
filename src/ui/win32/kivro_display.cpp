/*
 * Paints the board control from the callbacks of its feed. A paint message asks for a picture of
 * the client size, copies it into an off-screen buffer, writes the texts over it, and the buffer
 * reaches the window when it goes out of scope. Either callback may be unset: without a picture
 * the panel is black, without texts the picture stands alone.
 */
#include "ui/win32/kivro_display.h"

#include <string>

#include "platform/win32/gdi_bitmap.h"
#include "platform/win32/scoped_gdi.h"
#include "ui/win32/buffer_dc.h"

namespace kivro::win32 {

KivroDisplay::~KivroDisplay() {
    detach();
}

bool KivroDisplay::bind(HWND control) {
    // A small bold face reads well in white on the dark panel (a memory context's own font is
    // the large system font).
    if (!font_) {
        // The negative height asks for characters 13 units high; a positive one would count the
        // internal leading too.
        font_.reset(CreateFontA(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                PROOF_QUALITY, 0, "Arial"));
    }
    return attach(control);
}

void KivroDisplay::refresh() {
    if (window()) InvalidateRect(window(), nullptr, TRUE);
}

void KivroDisplay::paint() {
    ++paints_;
    // Created before any early return, because its BeginPaint validates the update region;
    // otherwise Windows would keep sending WM_PAINT.
    CBufferDC buffer(window());
    HDC dc = buffer.dc();
    const RECT& client = buffer.clientRect();
    const Size size{client.right - client.left, client.bottom - client.top};
    if (size.width <= 0 || size.height <= 0) return;
    Bitmap picture = feed_.compose ? feed_.compose(size) : Bitmap{};
    if (picture.empty()) {
        // The whole area must be filled here, since the buffer's bitmap starts with undefined
        // content.
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else {
        BITMAPINFO info = topDown24(picture.width(), picture.height());
        // The picture is copied pixel for pixel, not scaled, so it has to be composed for exactly
        // the size passed above.
        SetDIBitsToDevice(
            dc, 0, 0, static_cast<DWORD>(picture.width()), static_cast<DWORD>(picture.height()), 0,
            0, 0, static_cast<UINT>(picture.height()), picture.data(), &info, DIB_RGB_COLORS);
    }
    if (!feed_.texts) return;
    const std::vector<Text> texts = feed_.texts();
    if (texts.empty()) return;
    // Declared after the buffer and so destroyed before it: the old font is back in the context
    // before the buffer is copied and released.
    ScopedSelectObject font(dc, font_.get());
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    for (const Text& t : texts) {
        TextOutA(dc, t.at.x, t.at.y, t.text.c_str(), static_cast<int>(t.text.size()));
    }
}

LRESULT KivroDisplay::onSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 0;
        default:
            return defaultProc(message, wParam, lParam);
    }
}

}  // namespace kivro::win32
