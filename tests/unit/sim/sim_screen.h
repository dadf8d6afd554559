#pragma once
// The simulator's page in a browser on the in-process desktop, read by the program's screen
// reader (GameScreen) as the assistant reads it: pass after pass until the screen is found, so a
// changed screen takes the passes of the search's rotation.

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "imaging/bmp_folder_resources.h"
#include "platform/fake/browser.h"
#include "platform/fake/desktop.h"
#include "platform/fake/picture_page.h"
#include "screen/game_browser.h"
#include "screen/game_layout.h"
#include "screen/game_screen.h"
#include "screen/reader_setup.h"
#include "sim/simulator.h"

namespace kivro::test {

// Window coordinates are page coordinates plus this (the browser's left frame, tab strip and
// toolbar).
inline constexpr Point kPageOffset{fake::BrowserFrame{}.left, fake::BrowserFrame{}.top};

inline Point toWindow(Point page) {
    return {page.x + kPageOffset.x, page.y + kPageOffset.y};
}

struct Reading {
    int screen = 0;  // 0: not located
    Point origin;    // window coordinates
    std::string text = std::string(kElementCount, '.');
    // Element rectangles after the reading moved some of them (second places, re-centring).
    std::array<Rect, kElementCount> rects{};
};

class SimScreen {
  public:
    SimScreen() : browser_(desktop_, page_, {40, 30}, kGamePageSize, "Turbo 21 - Pogo Games") {}

    // Shows the simulator's page as it is now, in a page area of its size. A browser whose page
    // is not 848 x 600 is shown maximised, which the reader measures but does not resize.
    void capture(const sim::Simulator& s) { capture(s, s.render()); }
    // The simulator's page as `picture` shows it (a rendering of it, altered).
    void capture(const sim::Simulator& s, Bitmap picture) {
        page_.setPicture(std::move(picture));
        const Size size = s.pageSize();
        const fake::BrowserFrame f = browser_.frame();
        desktop_.setWindowRect(browser_.window(), {40, 30, 40 + f.left + size.width + f.right,
                                                   30 + f.top + size.height + f.bottom});
        desktop_.setStyle(browser_.window(),
                          size == kGamePageSize ? kWsVisible : kWsVisible | kWsMaximize);
    }

    Reading readScreen() {
        Reading r;
        bool located = false;
        for (int pass = 0; pass < 8; ++pass) {
            screen_.readScreenState();
            located = screen_.isGameLocated();
            if (located && screen_.screenNumber() != SCREEN_PAGE &&
                screen_.screenNumber() != SCREEN_OVERLAY)
                break;
        }
        if (!located) return r;
        r.screen = screen_.screenNumber();
        r.origin = screen_.getOrigin();
        r.text = screen_.screenStateText();
        r.rects = screen_.elementRects();
        return r;
    }

    GameScreen& screen() { return screen_; }
    const EngineInputs& inputs() const { return inputs_; }

  private:
    fake::Desktop desktop_{1920, 1080};
    BmpFolderResources templates_{KIVRO_GAME_TEMPLATES_DIR};
    ReaderSetup reader_{desktop_, templates_};
    GameScreen& screen_ = reader_.screen;
    const EngineInputs& inputs_ = reader_.inputs;
    PicturePage page_;
    fake::Browser browser_;
};

}  // namespace kivro::test
