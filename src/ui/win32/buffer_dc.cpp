#include "ui/win32/buffer_dc.h"

namespace kivro::win32 {

CBufferDC::CBufferDC(HWND window) : window_(window) {
    BeginPaint(window_, &paint_);
    if (!paint_.hdc) return;
    GetClientRect(window_, &client_);
    const int w = client_.right - client_.left;
    const int h = client_.bottom - client_.top;
    if (w <= 0 || h <= 0) return;
    memory_ = CreateCompatibleDC(paint_.hdc);
    bitmap_ = memory_ ? CreateCompatibleBitmap(paint_.hdc, w, h) : nullptr;
    if (!bitmap_) {
        if (memory_) DeleteDC(memory_);
        memory_ = nullptr;
        return;
    }
    replaced_ = SelectObject(memory_, bitmap_);
}

CBufferDC::~CBufferDC() {
    if (memory_) {
        BitBlt(paint_.hdc, client_.left, client_.top, client_.right - client_.left,
               client_.bottom - client_.top, memory_, 0, 0, SRCCOPY);
        SelectObject(memory_, replaced_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
    }
    EndPaint(window_, &paint_);
}

}  // namespace kivro::win32
