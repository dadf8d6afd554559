/*
 * Turns a host's page messages into simulator calls and hands the simulator's log out in pieces.
 * key() follows Ctrl from its own presses and releases, while keyDown() takes the Ctrl state from
 * the caller. Drawing first brings the simulator's page size in line with the bitmap.
 */
#include "sim/sim_page.h"

#include <algorithm>
#include <limits>

#include "sim/sim_driver.h"

namespace kivro::sim {
namespace {

constexpr uint16_t kVkControl = 0x11;
constexpr uint16_t kVkLeftControl = 0xA2;
constexpr uint16_t kVkRightControl = 0xA3;

bool isControl(uint16_t virtualKey) {
    return virtualKey == kVkControl || virtualKey == kVkLeftControl ||
           virtualKey == kVkRightControl;
}

}  // namespace

SimPage::SimPage(SimOptions options, Size pageSize) : sim_(options) {
    resize(pageSize);
}

void SimPage::draw(Bitmap& page) {
    if (page.empty()) return;
    resize(page.size());
    sim_.render(page);
}

void SimPage::mouse(MouseMessage message, Point point) {
    switch (message) {
        case MouseMessage::Move:
            sim_.mouseMove(point);
            break;
        case MouseMessage::LeftDown:
            sim_.mouseDown(point);
            break;
        case MouseMessage::LeftUp:
            sim_.mouseUp(point);
            break;
        default:
            break;
    }
}

void SimPage::key(uint16_t virtualKey, bool up) {
    if (isControl(virtualKey)) {
        ctrlDown_ = !up;
        return;
    }
    if (!up) sim_.keyDown(virtualKey, ctrlDown_);
}

void SimPage::keyDown(uint16_t virtualKey, bool ctrl) {
    if (isControl(virtualKey)) return;
    sim_.keyDown(virtualKey, ctrl);
}

void SimPage::advance(int64_t ms) {
    // Simulator::advance takes an int, so a longer span goes in as several steps.
    constexpr int64_t kMaxStep = std::numeric_limits<int>::max();
    while (ms > 0) {
        const int64_t step = std::min(ms, kMaxStep);
        sim_.advance(static_cast<int>(step));
        ms -= step;
    }
}

void SimPage::resize(Size pageSize) {
    // An empty size, as from a collapsed window, leaves the last usable one in place.
    if (pageSize.width <= 0 || pageSize.height <= 0) return;
    if (pageSize != sim_.pageSize()) sim_.setPageSize(pageSize);
}

bool SimPage::fastForwardToPlay() {
    if (!startGame(sim_)) return false;
    dismissPopups(sim_);
    // Closing a message box starts the deal wait over, so dealMs passes again before the card is
    // checked.
    sim_.advance(sim_.options().dealMs);
    const GroundTruth truth = sim_.truth();
    return truth.stage == Stage::Playing && truth.shows(Element::CardPlaceable);
}

std::vector<SimEvent> SimPage::takeNewEvents() {
    const auto& all = sim_.events();
    // The log only grows, so the count already taken is the index of the first new event.
    std::vector<SimEvent> out(all.begin() + static_cast<std::ptrdiff_t>(eventsTaken_), all.end());
    eventsTaken_ = all.size();
    return out;
}

}  // namespace kivro::sim
