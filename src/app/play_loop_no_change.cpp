/*
 * Counts clicks on one element for as long as the whole reading stays equal. A reading must reach
 * read() before the click it leads to reaches clicked(), because the click is filed under the last
 * reading.
 */
#include "app/play_loop_no_change.h"

#include "screen/reading_report.h"

namespace kivro {

bool sameScreen(const SeenScreen& a, const SeenScreen& b) {
    return a.text == b.text && a.screen == b.screen && a.origin == b.origin &&
           samePosition(a.position, b.position);
}

bool NoChangeWatch::read(const SeenScreen& now) {
    if (clickedOn_ && !sameScreen(*clickedOn_, now)) {
        clickedOn_.reset();
        element_ = -1;
        clicks_ = 0;
    }
    last_ = now;
    // The third equal click makes the next unchanged reading answer true, and stops_ rises again
    // with each further one.
    if (clicks_ < kClicksWithoutChange) return false;
    ++stops_;
    return true;
}

void NoChangeWatch::clicked(int element) {
    // No reading since the last reset means no screen to tie the click to.
    if (!last_) return;
    if (clickedOn_ && element == element_ && sameScreen(*clickedOn_, *last_)) {
        ++clicks_;
        return;
    }
    clickedOn_ = last_;
    element_ = element;
    clicks_ = 1;
}

void NoChangeWatch::reset() {
    last_.reset();
    clickedOn_.reset();
    element_ = -1;
    clicks_ = 0;
}

std::string noChangeText(int element) {
    return std::string(elementName(element)) + " clicked " + std::to_string(kClicksWithoutChange) +
           " times, nothing changed: recalibrate the templates folder";
}

}  // namespace kivro
