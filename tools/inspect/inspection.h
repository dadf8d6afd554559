#pragma once
// What the screen reader makes of a picture: the picture is put on an in-process desktop as the
// browser window (or, for a picture of the page area alone, inside a browser frame) and read by
// the program's own GameScreen, pass by pass, as the program would read it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/element.h"
#include "base/geometry.h"
#include "engine/position.h"
#include "screen/reading_report.h"

namespace kivro::inspect {

// The reading (as the program would report it) with what it was read from.
struct Inspection : ReadingReport {
    std::array<Rect, kElementCount> rects{};
    // The window as the reader saw it.
    Bitmap picture;
    // How the game was placed when no anchor of a game screen was found ("as an overlay, from
    // the home icon it dims at (x, y) ..."); empty otherwise.
    std::string placed;
};

struct InspectOptions {
    // The picture shows the page area only; it is read inside a browser frame.
    bool asPage = false;
    // Recalibration: a folder of <id>.bmp templates replacing the built-in ones of the same
    // size, and a glyph table whose fonts replace the built-in ones font by font (empty: the
    // built-in ones).
    std::filesystem::path templates;
    std::vector<int32_t> glyphTable;
};

Inspection inspectPicture(const Bitmap& picture, const InspectOptions& options);
inline Inspection inspectPicture(const Bitmap& picture, bool asPage) {
    InspectOptions options;
    options.asPage = asPage;
    return inspectPicture(picture, options);
}

// The pictures of the templates folder the reader does not take, and why, one line each.
std::vector<std::string> refusedTemplates(const InspectOptions& options);

// The reading as text, one item a line (describeReading).
inline std::string describe(const Inspection& inspection) {
    std::string text = kivro::describeReading(inspection);
    if (!inspection.placed.empty()) text += "placed:   " + inspection.placed + "\n";
    return text;
}

// The window picture with the home icon strip, the anchor, the element rectangles (shown ones
// bright), the reading rectangles and the cards read drawn on it.
Bitmap annotate(const Inspection& inspection);

}  // namespace kivro::inspect
