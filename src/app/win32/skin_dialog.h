#pragma once
// A dialog whose client area is a skin picture: it holds the main window's four picture buttons,
// the six status panes and the expanded/collapsed state, and paints the skin and the status texts
// itself. The collapsed window shows the skin from its row kCollapseHeight down, so the buttons'
// bed and the status strip stay under the buttons that moved up.

#include <windows.h>

#include <string>

#include "platform/win32/scoped_gdi.h"
#include "platform/win32/ui/dialog.h"
#include "ui/main_layout.h"
#include "ui/win32/bitmap_btn.h"

namespace kivro::win32 {

class CSkinDialog : public Dialog {
  public:
    CSkinDialog(int templateId, int skinBitmapId, HINSTANCE module = GetModuleHandleA(nullptr));

    // A pane outside 0..5 is refused (false). With redraw the pane's rectangle is repainted.
    bool setStatusText(int pane, const std::string& text, bool redraw);
    const StatusPanes& panes() const { return panes_; }
    // The pane's text is wider than its rectangle: painting cuts it off.
    bool statusTextCut(int pane);
    bool expanded() const { return expanded_; }
    int collapseHeight() const { return collapseHeight_; }

    virtual void onAutoPlayChanged(bool on);
    virtual void onExpandChanged(bool expanded);

    CBitmapBtn& autoPlayButton() { return autoPlay_; }
    CBitmapBtn& playHintButton() { return playHint_; }
    CBitmapBtn& showHintButton() { return showHint_; }
    CBitmapBtn& collapseButton() { return collapse_; }

  protected:
    // The skin's part of WM_INITDIALOG: expanded, the client rectangle, the buttons bound and
    // given their pictures.
    void initSkin();
    // Collapses an expanded window or expands a collapsed one (the Collapse button).
    void toggleExpanded(bool autoPlayOn);
    // Paint, erase, size and owner-draw messages; FALSE for the others.
    INT_PTR onSkinMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    HBITMAP skin() const { return skin_.get(); }
    void paintSkin();

  private:
    CBitmapBtn* buttonFor(int id);
    HFONT statusFont();
    CBitmapBtn autoPlay_;
    CBitmapBtn playHint_;
    CBitmapBtn showHint_;
    CBitmapBtn collapse_;
    StatusPanes panes_;
    ScopedGdiObject<HBITMAP> skin_;
    RECT client_{};
    ScopedGdiObject<HFONT> statusFont_;
    bool expanded_ = true;
    int collapseHeight_ = kCollapseHeight;
};

// The status texts' font: "Arial" 10 points at 96 dots per inch (-13 pixels), as the skin is
// drawn for that resolution.
HFONT createStatusFont(const char* face, int points, bool bold, bool italic);

}  // namespace kivro::win32
