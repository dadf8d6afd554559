#pragma once
// The read-back: every picture of a calibration read with the new templates and glyph fonts
// through the reader the play loop uses (GameScreen over an in-process desktop whose one browser
// window shows the picture), and compared with what the person said of it. A folder whose
// pictures do not read back as they were named would misread the game: it is never written.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "calibration/calibration.h"
#include "engine/position.h"
#include "platform/ports/resources.h"

namespace kivro::calibrate {

// What the reader makes of one picture of the browser window.
struct PictureReading {
    bool located = false;
    int screen = 0;  // the reader's screen number (1, 3, 5, 7, 11 the page, 12 an overlay)
    Point origin;    // picture coordinates
    std::string text;
    mainType position;
    bool bonus = false;
    int twentyOnes = 0;
};

// Reads `picture` as the game's browser window with `templates` (every template id) and
// `glyphTable` (the whole table; the built-in one when empty). `homeIconSeenAt`: where the page
// showed its home icon before (an overlay hides it; the reader places an overlay there).
PictureReading readGamePicture(const Bitmap& picture, const Resources& templates,
                               std::span<const int32_t> glyphTable,
                               std::optional<Point> homeIconSeenAt = std::nullopt);

// The reader's screen number for a screen the person names.
int readerScreenOf(Screen s);

// Every picture of `inputs` read with `templates` and `glyphTable`, against what its answer says
// and the origin `origins` gives it: one line per picture that differs, naming the picture and
// the difference ("lobby-3.png: read as screen 7 at (40, 610), named lobby (screen 5) at ...").
// Empty when every picture reads as named.
std::vector<std::string> readBack(const std::vector<Input>& inputs,
                                  const std::map<std::string, Point>& origins,
                                  const Resources& templates, std::span<const int32_t> glyphTable);

// The same with a calibration's own templates and glyph fonts (the fonts it gives over the
// built-in table, as the program takes a templates folder).
std::vector<std::string> readBack(const std::vector<Input>& inputs, const Result& result);

}  // namespace kivro::calibrate
