#pragma once
// The About dialog (template 100): the program's name and rights, our web site and support
// addresses drawn in blue over two hidden statics whose rectangles are hot spots (the hand cursor
// over them, a click opens the page), and the warning and trademark notices in a small font.

#include <windows.h>

#include "platform/win32/scoped_gdi.h"
#include "platform/win32/ui/dialog.h"
#include "resources/resource_ids.h"
#include "ui/support.h"

namespace kivro::win32 {

inline constexpr const char* kAboutWarning =
    "Warning: 21 Kivro reads the game from the screen and clicks for you. Use it where the "
    "game's rules allow it; you alone answer for how you use it. It comes with no warranty.";
inline constexpr const char* kAboutTrademark =
    "Pogo and Turbo 21 are trademarks of their owners. 21 Kivro is an independent program and "
    "is not made, endorsed or supported by them.";

class CAboutDlg : public Dialog {
  public:
    explicit CAboutDlg(UrlOpener& urls, HINSTANCE module = GetModuleHandleA(nullptr));

    // The hot spots' rectangles in client coordinates.
    RECT websiteSpot() const { return itemRect(IDC_ABOUT_WEBSITE_SPOT); }
    RECT supportSpot() const { return itemRect(IDC_ABOUT_SUPPORT_SPOT); }

  protected:
    INT_PTR onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void paint();
    UrlOpener& urls_;
    ScopedGdiObject<HFONT> noticeFont_;  // made once with the window, deleted with it
    ScopedGdiObject<HFONT> linkFont_;
};

}  // namespace kivro::win32
