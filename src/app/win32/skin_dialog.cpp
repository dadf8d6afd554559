/*
 * Gives a dialog a bitmap background, picture buttons and status text panes. A derived window
 * calls initSkin() once its controls exist and passes its messages to onSkinMessage(), which
 * paints, lays out the panes and routes button drawing. The expanded_ flag ties the parts
 * together: toggling it changes the window's height, the row where the background starts and the
 * collapse button's face.
 */
#include "app/win32/skin_dialog.h"

#include "platform/win32/scoped_gdi.h"
#include "resources/resource_ids.h"

namespace kivro::win32 {

HFONT createStatusFont(const char* face, int points, bool bold, bool italic) {
    // Points become pixels at a fixed 96 dpi, so 10 points give 960 / 72, rounded to 13. The minus
    // sign asks for character height rather than cell height.
    return CreateFontA(-MulDiv(points, 96, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                       italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0,
                       face);
}

CSkinDialog::CSkinDialog(int templateId, int skinBitmapId, HINSTANCE module)
    : Dialog(templateId, module), skin_(LoadBitmapA(module, MAKEINTRESOURCEA(skinBitmapId))) {}

bool CSkinDialog::setStatusText(int pane, const std::string& text, bool redraw) {
    if (!panes_.setText(pane, text)) return false;
    // With redraw off, or before the window exists, the text is stored and appears at the next
    // paint. Otherwise only the pane's rectangle is invalidated, and painting lays the skin over
    // the old text before drawing the new.
    if (redraw && window()) {
        const BoxRect& b = panes_.rect(pane);
        RECT r{b.left, b.top, b.right, b.bottom};
        InvalidateRect(window(), &r, TRUE);
    }
    return true;
}

HFONT CSkinDialog::statusFont() {
    if (!statusFont_) statusFont_.reset(createStatusFont("Arial", 10, false, false));
    return statusFont_.get();
}

bool CSkinDialog::statusTextCut(int pane) {
    const std::string& text = panes_.text(pane);
    if (text.empty() || !window()) return false;
    const ScopedGetDC dc(window());
    if (!dc.get()) return false;
    // A fresh DC starts with the system's default font, so the font paintSkin() uses is selected
    // first; otherwise the measured width would not be the drawn one.
    const ScopedSelectObject font(dc.get(), statusFont());
    SIZE size{};
    if (!GetTextExtentPoint32A(dc.get(), text.c_str(), static_cast<int>(text.size()), &size))
        return false;
    const BoxRect& b = panes_.rect(pane);
    // Text exactly as wide as its pane still counts as fitting.
    return size.cx > b.right - b.left;
}

void CSkinDialog::initSkin() {
    expanded_ = true;
    GetClientRect(window(), &client_);
    panes_.layout(client_.right, client_.bottom);
    // Bound first, then given their pictures; loading the pictures clears the default button's
    // starting hover, so Show Hint never looks lit while it is disabled.
    autoPlay_.bind(item(IDC_AUTOPLAY_BTN));
    playHint_.bind(item(IDC_PLAYHINT_BTN));
    showHint_.bind(item(IDC_SHOWHINT_BTN));
    collapse_.bind(item(IDC_COLLAPSE_BTN));
    autoPlay_.loadBitmaps(module(), kAutoPlayFaces);
    playHint_.loadBitmaps(module(), kPlayHintFaces);
    showHint_.loadBitmaps(module(), kShowHintFaces);
    collapse_.loadBitmaps(module(), kCollapseFaces);
}

void CSkinDialog::onAutoPlayChanged(bool on) {
    const ButtonStates s = buttonStates(on, expanded_);
    autoPlay_.loadBitmaps(module(), s.autoPlay);
    enableItem(IDC_SHOWHINT_BTN, s.showHintEnabled);
    enableItem(IDC_PLAYHINT_BTN, s.playHintEnabled);
    // This flushes a paint already pending; the full invalidation after it is served by the next
    // WM_PAINT.
    UpdateWindow(window());
    InvalidateRect(window(), nullptr, TRUE);
}

void CSkinDialog::onExpandChanged(bool expanded) {
    collapse_.loadBitmaps(module(), expanded ? kCollapseFaces : kExpandFaces);
    UpdateWindow(window());
    InvalidateRect(window(), nullptr, TRUE);
}

void CSkinDialog::toggleExpanded(bool autoPlayOn) {
    RECT frame{};
    GetWindowRect(window(), &frame);
    const int ids[4] = {IDC_AUTOPLAY_BTN, IDC_PLAYHINT_BTN, IDC_SHOWHINT_BTN, IDC_COLLAPSE_BTN};
    // The same shift moves the buttons and changes the window's height, so the buttons keep their
    // distance from the bottom edge.
    const int shift = expanded_ ? -collapseHeight_ : collapseHeight_;
    for (int id : ids) {
        const RECT r = itemRect(id);
        MoveWindow(item(id), r.left, r.top + shift, r.right - r.left, r.bottom - r.top, TRUE);
    }
    showItem(IDC_DISPLAY, !expanded_);
    // The resize sends WM_SIZE, through which onSkinMessage() lays out the panes for the new
    // height.
    MoveWindow(window(), frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top + shift, TRUE);
    // Flipped only now because the steps above work from the old state. A paint during the moves
    // still sees that state, and the full invalidation in onExpandChanged() replaces it.
    expanded_ = !expanded_;
    setItemText(IDC_COLLAPSE_BTN, expanded_ ? "Collapse" : "Expand");
    // Show Hint needs both the expanded window, where the display control is visible, and
    // auto-play off.
    enableItem(IDC_SHOWHINT_BTN, expanded_ && !autoPlayOn);
    onExpandChanged(expanded_);
}

CBitmapBtn* CSkinDialog::buttonFor(int id) {
    switch (id) {
        case IDC_AUTOPLAY_BTN:
            return &autoPlay_;
        case IDC_PLAYHINT_BTN:
            return &playHint_;
        case IDC_SHOWHINT_BTN:
            return &showHint_;
        case IDC_COLLAPSE_BTN:
            return &collapse_;
        default:
            return nullptr;
    }
}

void CSkinDialog::paintSkin() {
    const ScopedPaint paint(window());
    HDC dc = paint.dc();
    if (!dc) return;
    GetClientRect(window(), &client_);
    {
        ScopedCompatibleDC memory(dc);
        ScopedSelectObject select(memory.get(), skin_.get());
        // When collapsed, copying starts collapseHeight_ rows down the bitmap, so the art under
        // the buttons moves up by as much as they did.
        BitBlt(dc, 0, 0, client_.right, client_.bottom, memory.get(), 0,
               expanded_ ? 0 : collapseHeight_, SRCCOPY);
    }
    {
        ScopedSelectObject font(dc, statusFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        for (int pane = 0; pane < kStatusPaneCount; ++pane) {
            const BoxRect& b = panes_.rect(pane);
            RECT r{b.left, b.top, b.right, b.bottom};
            const std::string& text = panes_.text(pane);
            // DrawTextA clips to the rectangle, so a text too wide loses its end; statusTextCut()
            // detects that case.
            DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE);
        }
    }
}

INT_PTR CSkinDialog::onSkinMessage(UINT message, WPARAM, LPARAM lParam, bool& handled) {
    // Set ahead for the cases that return; each break leads to the reset at the end. WM_SIZE
    // returns FALSE and still counts as handled.
    handled = true;
    switch (message) {
        case WM_PAINT:
            if (IsIconic(window())) break;  // the derived window draws its icon
            paintSkin();
            return TRUE;
        case WM_ERASEBKGND:
            // paintSkin() copies the skin over the client area itself, so a separate erase would
            // only add flicker.
            return result(0);
        case WM_SIZE:
            // Minimising reports a height of zero; skipping it keeps the last real layout.
            if (HIWORD(lParam) > 0) {
                panes_.layout(LOWORD(lParam), HIWORD(lParam));
                GetClientRect(window(), &client_);
            }
            return FALSE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // A null item or an id other than the four buttons' ends as unhandled, which leaves it
            // to the caller.
            if (CBitmapBtn* b = item ? buttonFor(static_cast<int>(item->CtlID)) : nullptr) {
                b->drawItem(*item);
                return result(TRUE);
            }
            break;
        }
        default:
            break;
    }
    handled = false;
    return FALSE;
}

}  // namespace kivro::win32
