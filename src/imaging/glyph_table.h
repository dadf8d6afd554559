#pragma once
// The glyph table: the fonts TextRecog reads, as run-length descriptions of their glyphs.
//
// A glyph description lists the glyph's rows from top to bottom. A row is a list of positive run
// lengths alternating paper, ink, paper, ... that begins and ends with a paper run (glyphs are
// cut with one blank column on each side), followed by 0. After the last row comes the glyph's
// terminator: the character code in the table, -1 in a scanned glyph.
//
// Character codes: -9999 is '0', -1 .. -9 are '1' .. '9', any other code below -9 is the
// character whose code is its absolute value (-65 'A', -84 'T', ...).
//
// The table is a sequence of font sections, each: fontId, minimum score, 0 (reserved), the glyph
// descriptions back to back, and the end marker 2000.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace kivro {

inline constexpr int32_t kFontNumbers = 20010;  // numbers in white or dark grey
inline constexpr int32_t kFontCardRank = 2004;  // the rank of a card ('T' is ten)
inline constexpr int32_t kFontCardSuit = 2006;  // S, C, H, D
inline constexpr int32_t kFontCount21s = 2005;  // the count of 21s in the current game
inline constexpr int32_t kGlyphSectionEnd = 2000;
inline constexpr int32_t kGlyphRowEnd = 0;
inline constexpr int32_t kScannedGlyphEnd = -1;
inline constexpr int32_t kGlyphCodeZero = -9999;
inline constexpr int32_t kDefaultMinimumScore = 65;
// The score of a scanned glyph identical to a table glyph; no glyph scores more.
inline constexpr int32_t kBestGlyphScore = 100;

// The character of a table code; '.' for a code that names no printable character.
char glyphCodeToChar(int32_t code);
// The table code of a character (the inverse of glyphCodeToChar); 0 when it has none.
int32_t glyphCodeOf(char c);

// Appends the runs of row y of a glyph image, alternating paper and ink and starting with paper
// (a row that begins with ink starts with a paper run of 0): pixels exactly equal to `paper` are
// paper, all others ink.
void appendRowRuns(const Bitmap& glyph, int32_t y, ColorRef paper, std::vector<int32_t>& out);

// The description of a glyph image: pixels exactly equal to `paper` are paper, all others ink.
// Ends with `terminator`. Empty when the image is empty or a row begins with ink (the table
// format has no way to say so).
std::vector<int32_t> describeGlyph(const Bitmap& glyph, ColorRef paper,
                                   int32_t terminator = kScannedGlyphEnd);

// Checks a whole table against the format: sections of fontId, minimum score, 0, glyphs and
// 2000, back to back up to the table's end; every glyph has at least one row and a character
// code below 0; every row has an odd number of positive runs (paper first and last) and all rows
// of a glyph have the same width. A section must also be able to read: it has a glyph, and its
// minimum score is one a glyph can reach. On a fault, `problem` (when given) says where.
bool checkGlyphTable(std::span<const int32_t> table, std::string* problem = nullptr);

// The index of the header of `fontId`'s first section, found by walking the section headers
// (a font id among the glyph values is not a section); none when the table has no such section
// or its sections stop making sense before it.
std::optional<size_t> findFontSection(std::span<const int32_t> table, int32_t fontId);

// `base` with each of its font sections that `replacements` also has taken from `replacements`,
// in base's order, followed by the sections of fonts only `replacements` has. A font given twice
// counts with its first section, as a reading takes it. Both tables pass checkGlyphTable.
std::vector<int32_t> replaceFontSections(std::span<const int32_t> base,
                                         std::span<const int32_t> replacements);

// The glyphs the text reader cuts from a rectangle of a picture (ink within `tolerance` of
// `ink`, everything else `paper`): a glyph starts after a blank column and ends at the next one,
// and is cut to its inked rows with one blank column on each side; in reading order. None for a
// rectangle not wholly inside the picture.
std::vector<Bitmap> cutGlyphs(const Bitmap& picture, const Rect& rect, ColorRef ink, ColorRef paper,
                              int tolerance);

// Builds a table section by section, e.g. from glyph images cut out of pictures of the game.
class GlyphTableBuilder {
  public:
    GlyphTableBuilder& beginFont(int32_t fontId, int32_t minimumScore = kDefaultMinimumScore);
    // A description as describeGlyph makes it, ending with the character code.
    GlyphTableBuilder& addGlyph(std::span<const int32_t> description);
    GlyphTableBuilder& addGlyph(const Bitmap& glyph, ColorRef paper, char character);
    GlyphTableBuilder& endFont();
    const std::vector<int32_t>& table() const { return table_; }

  private:
    std::vector<int32_t> table_;
};

}  // namespace kivro
