#include "app/scaling_status.h"

namespace kivro {

int scalingPercent(int dpi) {
    return (dpi * 100 + kPlainDpi / 2) / kPlainDpi;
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
        case PageScaling::Plain:
        case PageScaling::ZoomedOut:
            break;
    }
    return {};
}

}  // namespace kivro
