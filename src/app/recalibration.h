#pragma once
// Recalibration without a new program: the game's real pictures can differ from the ones built
// in, so a "templates" folder beside the program, when present, replaces template pictures id by
// id (<id>.bmp) and glyph fonts font by font ("glyphs.txt", the table's text form; the fonts it
// does not give stay the built-in ones). What is not taken is said, never skipped in silence: a
// picture that cannot be read or whose size differs from the built-in one (it would shift every
// position found from it) keeps the built-in picture, and a glyph file that is not a valid table
// keeps the built-in table; a missing file is no problem.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ports/resources.h"

namespace kivro {

inline constexpr char kTemplatesFolder[] = "templates";
inline constexpr char kGlyphFile[] = "glyphs.txt";

struct Recalibration {
    std::filesystem::path templates;  // the folder; empty when there is none
    std::vector<int32_t> glyphTable;  // the whole table to read with; empty: the built-in one
    std::string problem;              // what was not taken and why, for the status; empty if all
};

// `builtIn`: the program's own pictures, which the folder's must match in size.
Recalibration loadRecalibration(const std::filesystem::path& programFolder,
                                const Resources& builtIn);
// The same for a templates folder given by its own path (a tool's option); a folder that does
// not exist is a problem here.
Recalibration loadTemplatesFolder(const std::filesystem::path& folder, const Resources& builtIn);

}  // namespace kivro
