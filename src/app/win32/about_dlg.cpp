/*
 * Runs the About dialog from its messages: initialisation makes the fonts and fills the notices,
 * painting draws the two link labels, and the cursor and click messages test the same rectangles
 * the labels are drawn in. A click on a label goes out through the UrlOpener, which is held by
 * reference and must outlive the dialog.
 */
#include "app/win32/about_dlg.h"

#include <windowsx.h>

namespace kivro::win32 {

CAboutDlg::CAboutDlg(UrlOpener& urls, HINSTANCE module)
    : Dialog(IDD_ABOUTBOX, module), urls_(urls) {}

void CAboutDlg::paint() {
    const ScopedPaint paint(window());
    HDC dc = paint.dc();
    if (!dc) return;
    {
        ScopedSelectObject font(dc, linkFont_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 255));
        RECT web = websiteSpot();
        RECT support = supportSpot();
        DrawTextA(dc, kWebsiteLabel, -1, &web, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        DrawTextA(dc, kSupportLabel, -1, &support, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
}

INT_PTR CAboutDlg::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            centreOnOwner(window());
            noticeFont_.reset(CreateFontA(11, 5, 0, 0, 200, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0,
                                          0, PROOF_QUALITY, 0, "Arial"));
            // Copying the dialog's own font and changing one field keeps the links in its face and
            // size.
            LOGFONTA lf{};
            GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window(), WM_GETFONT, 0, 0)), sizeof lf,
                       &lf);
            lf.lfUnderline = TRUE;
            linkFont_.reset(CreateFontIndirectA(&lf));
            // WM_SETFONT does not pass ownership, so noticeFont_ has to live as long as the two
            // controls use it.
            SendMessageA(item(IDC_ABOUT_WARNING), WM_SETFONT,
                         reinterpret_cast<WPARAM>(noticeFont_.get()), FALSE);
            SendMessageA(item(IDC_ABOUT_TRADEMARK), WM_SETFONT,
                         reinterpret_cast<WPARAM>(noticeFont_.get()), FALSE);
            setItemText(IDC_ABOUT_WARNING, kAboutWarning);
            setItemText(IDC_ABOUT_TRADEMARK, kAboutTrademark);
            return TRUE;
        }
        case WM_PAINT:
            paint();
            return TRUE;
        case WM_SETCURSOR: {
            // WM_SETCURSOR carries no pointer position, so it is fetched in screen coordinates and
            // converted to the client coordinates of the hot spots.
            POINT p{};
            GetCursorPos(&p);
            ScreenToClient(window(), &p);
            const RECT web = websiteSpot();
            const RECT support = supportSpot();
            if (PtInRect(&web, p) || PtInRect(&support, p)) {
                SetCursor(LoadCursorA(nullptr, IDC_HAND));
                // Ends the cursor handling here; the default handling would put the ordinary
                // cursor back over the hand.
                return result(TRUE);
            }
            return FALSE;
        }
        case WM_LBUTTONDOWN: {
            const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const RECT web = websiteSpot();
            const RECT support = supportSpot();
            if (PtInRect(&web, p)) {
                urls_.open(kWebsiteUrl);
            } else if (PtInRect(&support, p)) {
                urls_.open(kSupportUrl);
            }
            return TRUE;
        }
        case WM_COMMAND:
            // Escape arrives as IDCANCEL, so it closes the dialog too.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                endDialog(LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace kivro::win32
