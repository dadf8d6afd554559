#pragma once
// The glyph table of the game's fonts (numbers 20010, card ranks 2004, card suits 2006, the
// count of 21s 2005), generated into glyph_table.cpp by kivro-templategen.

#include <cstdint>
#include <span>

namespace kivro {

std::span<const int32_t> gameGlyphTable();

}  // namespace kivro
