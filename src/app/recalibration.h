#pragma once
// Recalibration without a new program: the game's real pictures can differ from the ones built
// in, so a "templates" folder beside the program, when present, replaces template pictures id by
// id (<id>.bmp) and the glyph table ("glyphs.txt", the table's text form). A glyph file that is
// not a valid table is reported and the built-in table kept; a missing one is no problem.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kivro {

inline constexpr char kTemplatesFolder[] = "templates";
inline constexpr char kGlyphFile[] = "glyphs.txt";

struct Recalibration {
    std::filesystem::path templates;  // the folder; empty when there is none
    std::vector<int32_t> glyphTable;  // empty: the built-in table
    std::string problem;              // what was wrong with the glyph file, for the status
};

Recalibration loadRecalibration(const std::filesystem::path& programFolder);

}  // namespace kivro
