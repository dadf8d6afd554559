#pragma once
// A push button drawn from four pictures (normal, hover, pressed, disabled); its caption is part
// of the pictures. It lights up while the mouse is over it: the first mouse move over it takes
// the mouse capture, and the move that leaves it gives the capture back.

#include <windows.h>

#include <array>

#include "platform/win32/scoped_gdi.h"
#include "platform/win32/ui/subclass.h"
#include "ui/main_layout.h"

namespace kivro::win32 {

class CBitmapBtn : public Subclass {
  public:
    CBitmapBtn() = default;
    ~CBitmapBtn() override;

    // Binds a dialog's button: makes it owner-drawn, takes it out of the tab order and takes the
    // hand cursor. A default push button starts in the hover look, marking what Enter presses.
    bool bind(HWND button);
    // Deletes the four pictures held and loads four bitmap resources; clears hover and gives the
    // mouse capture back. A missing resource leaves that look blank.
    void loadBitmaps(HINSTANCE module, const ButtonFaces& faces);
    // The mouse is taken to be gone: hover off, the capture given back, the button redrawn.
    void leave();
    // Paints one look (the dialog forwards its WM_DRAWITEM here).
    void drawItem(const DRAWITEMSTRUCT& item) const;

    bool hover() const { return hover_; }
    // The look drawItem would choose for an item state.
    ButtonLook lookFor(UINT itemState) const;
    HBITMAP look(ButtonLook which) const { return looks_[static_cast<size_t>(which)].get(); }

  protected:
    LRESULT onSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void onMouseMove(WPARAM keys, LPARAM position);
    bool hover_ = false;
    std::array<ScopedGdiObject<HBITMAP>, 4> looks_{};
    HCURSOR handCursor_ = nullptr;  // shared system cursor: never destroyed
};

}  // namespace kivro::win32
