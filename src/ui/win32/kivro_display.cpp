#include "ui/win32/kivro_display.h"

#include <string>

#include "platform/win32/gdi_bitmap.h"
#include "ui/win32/buffer_dc.h"

namespace kivro::win32 {

void KivroDisplay::refresh() {
    if (window()) InvalidateRect(window(), nullptr, TRUE);
}

void KivroDisplay::paint() {
    ++paints_;
    CBufferDC buffer(window());
    HDC dc = buffer.dc();
    const RECT& client = buffer.clientRect();
    const Size size{client.right - client.left, client.bottom - client.top};
    if (size.width <= 0 || size.height <= 0) return;
    Bitmap picture = feed_.compose ? feed_.compose(size) : Bitmap{};
    if (picture.empty()) {
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else {
        BITMAPINFO info = topDown24(picture.width(), picture.height());
        SetDIBitsToDevice(
            dc, 0, 0, static_cast<DWORD>(picture.width()), static_cast<DWORD>(picture.height()), 0,
            0, 0, static_cast<UINT>(picture.height()), picture.data(), &info, DIB_RGB_COLORS);
    }
    if (feed_.showStatistics && feed_.showStatistics()) {
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        auto text = [dc](POINT at, const std::string& s) {
            TextOutA(dc, at.x, at.y, s.c_str(), static_cast<int>(s.size()));
        };
        text(kAverageLabelAt, "Avg 21s");
        text(kAverageValueAt, std::to_string(feed_.average21s ? feed_.average21s() : 0));
        text(kBestLabelAt, "Best");
        text(kBestValueAt, std::to_string(feed_.best21s ? feed_.best21s() : 0));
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
