#pragma once
// The board display: the main window's static 1009, subclassed. Its picture (skin, element
// picture or board miniature, unseen cards, gem) is composed by platform-free code into a Bitmap;
// this control only copies that picture to the screen in one block and writes the statistics'
// texts over it with the platform's font. It never erases its background separately, so the
// frequent repaints do not flicker.

#include <windows.h>

#include <functional>
#include <string>

#include "base/bitmap.h"
#include "platform/win32/ui/subclass.h"

namespace kivro::win32 {

class KivroDisplay : public Subclass {
  public:
    // What is shown: the composed picture for the control's size (called once per paint), and
    // the statistics. The texts are drawn only while a board text is shown.
    struct Feed {
        std::function<Bitmap(Size)> compose;
        std::function<bool()> showStatistics;
        std::function<int()> average21s;
        std::function<int()> best21s;
    };

    KivroDisplay() = default;
    ~KivroDisplay() override = default;
    void setFeed(Feed feed) { feed_ = std::move(feed); }
    bool bind(HWND control) { return attach(control); }
    // Repaints the control (the board text or the moves changed).
    void refresh();
    int paintCount() const { return paints_; }

  protected:
    LRESULT onSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void paint();
    Feed feed_;
    int paints_ = 0;
};

// The statistics' places and texts, in display pixels.
inline constexpr POINT kAverageLabelAt{155, 70};
inline constexpr POINT kAverageValueAt{171, 90};
inline constexpr POINT kBestLabelAt{160, 130};
inline constexpr POINT kBestValueAt{171, 150};

}  // namespace kivro::win32
