#pragma once
// SimPage: the Turbo 21 simulator as a browser page. It draws the simulator's page at the size
// of the page area it is given, passes the page's mouse messages and keys on, and lets time pass
// only when advance() is called, so a window shell (or the in-process browser) decides the clock.
//
// Zoom belongs to the simulator here: Ctrl+0, Ctrl+Plus and Ctrl+Minus that reach the page
// change the simulator's zoom. A host that zooms by itself (like the in-process browser) keeps
// those chords for itself, and the page then stays at 100 %.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/page_content.h"
#include "sim/simulator.h"

namespace kivro::sim {

class SimPage : public PageContent {
  public:
    explicit SimPage(SimOptions options = {}, Size pageSize = {848, 600});

    // PageContent: draws the page at page.size() (the simulator's page size follows it); left
    // button messages make presses and clicks, moves make hovering; other buttons do nothing.
    void draw(Bitmap& page) override;
    void mouse(MouseMessage message, Point point) override;
    // Keys with Ctrl held as far as this page has seen the Ctrl key go down and up.
    void key(uint16_t virtualKey, bool up) override;

    // A key press with the Ctrl state the host knows (e.g. from the keyboard state).
    void keyDown(uint16_t virtualKey, bool ctrl);
    // Forget a held Ctrl (the page lost the keyboard focus and will not see its release).
    void releaseKeys() { ctrlDown_ = false; }

    // Time passes; negative or zero amounts are ignored.
    void advance(int64_t ms);
    // The page area's size, e.g. when the host's page window is resized.
    void resize(Size pageSize);

    // From the page loading to a fresh game on the play screen with a card in hand that may be
    // placed at once: the screens clicked through, pop-ups closed, the deal waited out. False
    // when the simulator did not arrive there.
    bool fastForwardToPlay();

    Simulator& simulator() { return sim_; }
    const Simulator& simulator() const { return sim_; }

    // Events the simulator logged since the last call, in order.
    std::vector<SimEvent> takeNewEvents();

  private:
    Simulator sim_;
    bool ctrlDown_ = false;
    size_t eventsTaken_ = 0;
};

}  // namespace kivro::sim
