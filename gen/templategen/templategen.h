#pragma once
// Cutting the game's templates and glyphs from pictures of the game.
//
// The pictures come from the simulator here; the same cutting serves screenshots of the real
// game, which is how a user recalibrates the program for its look: a template is a rectangle cut
// from a screenshot, a glyph is what the text reader cuts out of a reading rectangle.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "screen/template_id.h"
#include "sim/simulator.h"

namespace kivro::templategen {

// A rectangle of `width` x `height` centred in `around` (page coordinates).
Rect centredCut(const Rect& around, int width, int height);
// The rectangle of the picture, or an empty bitmap when it does not lie inside.
Bitmap cutTemplate(const Bitmap& picture, const Rect& rect);

// Every game template, by id, cut from pictures of the simulator.
std::map<TemplateId, Bitmap> cutGameTemplates();

// The paper colour a reading of `ink` uses: white, or black for white ink.
ColorRef paperFor(ColorRef ink);

// The glyph table of the four fonts, from glyphs cut out of pictures of simulated games.
// Empty, with what is missing in `missing`, when the pictures did not show every glyph.
std::vector<int32_t> buildGlyphTable(std::string* missing = nullptr);
// The table as a C++ source file defining kivro::gameGlyphTable().
std::string glyphTableSource(const std::vector<int32_t>& table);

// The simulator's screens worth looking at, one picture each, by file stem.
std::map<std::string, Bitmap> screenPictures();

// Writes templates/<id>.bmp and glyph_table.cpp under `resources`; false on a write failure.
bool writeResources(const std::filesystem::path& resources, std::string* problem = nullptr);

}  // namespace kivro::templategen
