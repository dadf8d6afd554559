/*
 * Turns a dpi value and the page-scaling verdict into percentages and a status sentence, where an
 * empty sentence means that scaling is not to blame.
 */
#include "app/scaling_status.h"

namespace kivro {

int scalingPercent(int dpi) {
    // Adding half the divisor rounds to the nearest percent: 120 dpi gives (12000 + 48) / 96 =
    // 125.
    return (dpi * 100 + kPlainDpi / 2) / kPlainDpi;
}

int plainZoomPercent(int dpi) {
    // 144 dpi gives (9600 + 72) / 144 = 67; a dpi of zero or less answers 100 instead of dividing
    // by it.
    return dpi > 0 ? (kPlainDpi * 100 + dpi / 2) / dpi : 100;
}

std::string displayScalingStatus(const DisplayScaling& display, bool hasGameWindow) {
    const std::string scaling =
        "Display scaling " + std::to_string(scalingPercent(display.dpi)) + " %: ";
    switch (display.scaling) {
        case PageScaling::DisplayCannot:
            return scaling + "set it to 100, 125, 150 or 200 %";
        case PageScaling::BrowserCannot:
            if (!hasGameWindow) return {};
            // Firefox's own setting: one device pixel per page pixel at its normal zoom.
            if (display.firefox)
                return scaling + "in Firefox's about:config set layout.css.devPixelsPerPx to 1";
            return scaling + "open the game in Chrome or set it to 100 %";
        case PageScaling::ZoomedOut:
            if (!hasGameWindow || !display.zoomedOut) return {};
            return "Searching for game area: the page zoom should be " +
                   std::to_string(plainZoomPercent(display.dpi)) +
                   " % (the browser's default zoom 100 %)";
        case PageScaling::Plain:
            break;
    }
    return {};
}

}  // namespace kivro
