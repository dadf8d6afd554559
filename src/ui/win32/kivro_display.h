#pragma once
// The board display: the main window's static 1009, subclassed. Its picture (skin, element
// picture or board miniature, unseen cards, gem) is composed by platform-free code into a Bitmap;
// this control only copies that picture to the screen in one block and writes the statistics'
// texts over it with the platform's font. It never erases its background separately, so the
// frequent repaints do not flicker.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "platform/win32/scoped_gdi.h"
#include "platform/win32/ui/subclass.h"

namespace kivro::win32 {

class KivroDisplay : public Subclass {
  public:
    // What is shown: the composed picture for the control's size (called once per paint), and
    // the statistics. The texts are drawn only while a board text is shown.
    struct Text {
        POINT at;
        std::string text;
    };
    struct Feed {
        // The picture for the control's size (called once per paint).
        std::function<Bitmap(Size)> compose;
        // The texts written over it in white; none while no board text is shown.
        std::function<std::vector<Text>()> texts;
    };

    KivroDisplay() = default;
    void setFeed(Feed feed) { feed_ = std::move(feed); }
    // Binds the static and gives it the statistics' font.
    bool bind(HWND control);
    ~KivroDisplay() override;
    // Repaints the control (the board text or the moves changed).
    void refresh();
    int paintCount() const { return paints_; }

  protected:
    LRESULT onSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void paint();
    Feed feed_;
    ScopedGdiObject<HFONT> font_;
    int paints_ = 0;
};

}  // namespace kivro::win32
