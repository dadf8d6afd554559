/*
 * Sets up off-screen painting in steps, each depending on the one before. A step that fails leaves
 * selected_ empty, which makes dc() hand out the window's own context and the destructor skip the
 * copy.
 */
#include "ui/win32/buffer_dc.h"

namespace kivro::win32 {

CBufferDC::CBufferDC(HWND window) : paint_(window) {
    if (!paint_.dc()) return;
    GetClientRect(window, &client_);
    const int w = client_.right - client_.left;
    const int h = client_.bottom - client_.top;
    if (w <= 0 || h <= 0) return;
    memory_.emplace(paint_.dc());
    if (!memory_->get()) return;
    bitmap_.reset(CreateCompatibleBitmap(paint_.dc(), w, h));
    if (!bitmap_) return;
    selected_.emplace(memory_->get(), bitmap_.get());
    if (!selected_->ok()) selected_.reset();
}

// The copy has to run in this body: the members are destroyed after it, and until then the bitmap
// is still selected and the paint still open.
CBufferDC::~CBufferDC() {
    if (!selected_) return;
    BitBlt(paint_.dc(), client_.left, client_.top, client_.right - client_.left,
           client_.bottom - client_.top, memory_->get(), 0, 0, SRCCOPY);
}

}  // namespace kivro::win32
