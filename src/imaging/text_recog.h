#pragma once
// TextRecog reads a line of characters printed in one of the game's small fixed fonts: it
// reduces a rectangle of the game window to ink and paper, cuts it into glyphs at blank columns
// and classifies each glyph against one font section of the glyph table (glyph_table.h).
// An unknown glyph reads as '.'.
//
// One object serves several fonts: init() chooses the window and the font before each reading.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "imaging/imaging_context.h"
#include "platform/ports/window_handle.h"

namespace kivro {

class TextRecog {
  public:
    // `glyphTable` must outlive this object.
    TextRecog(ImagingContext& imaging, std::span<const int32_t> glyphTable);
    // The fonts from now on; the same rule as the constructor's.
    void setGlyphTable(std::span<const int32_t> glyphTable) { table_ = glyphTable; }
    virtual ~TextRecog() = default;

    void init(WindowHandle window, int32_t originX, int32_t originY, int32_t fontId);

    // The characters in the rectangle (inclusive, window coordinates), one per glyph: pixels
    // within `tolerance` of `ink` are ink, all others paper. Glyphs are cut at blank columns; a
    // glyph touching the left edge is skipped, one touching the right edge ends the reading.
    std::string readText(int left, int top, int right, int bottom, ColorRef ink, ColorRef paper,
                         int tolerance) const;

    // In a two-colour bitmap, a column is inked when one of its first `height` pixels is exactly
    // `ink`. findGlyphStart: from column `from`, skip inked columns until a blank one has been
    // seen, then return the column before the next inked one. findGlyphEnd: the first blank
    // column at or after `from`. Both give -1 when the scan reaches column width - 1 without an
    // answer. Columns and rows beyond the bitmap do not exist; a negative `from` starts at 0.
    int findGlyphStart(const Bitmap& twoColour, int width, int height, int from,
                       ColorRef ink) const;
    int findGlyphEnd(const Bitmap& twoColour, int width, int height, int from, ColorRef ink) const;

    // The character of the best-scoring glyph of the current font whose score reaches the
    // section's minimum score (the earliest of equal scores); '.' when none does or the font has
    // no section. Pixels exactly equal to `paper` are paper, all others ink.
    char classifyGlyph(const Bitmap& glyph, ColorRef paper) const;

    // The digits of `text` in order as a decimal number, other characters skipped; negative
    // when the text begins with '-'.
    static int toNumber(std::string_view text);

    // Score of a glyph against one table description: the ink positions both share, over the
    // larger ink count of the two, in percent (truncated, single precision); 0 without ink.
    static int scoreGlyph(const Bitmap& glyph, ColorRef paper,
                          std::span<const int32_t> tableDescription);

    WindowHandle window() const { return window_; }
    int32_t originX() const { return originX_; }
    int32_t originY() const { return originY_; }
    int32_t fontId() const { return fontId_; }

  private:
    ImagingContext& imaging_;
    std::span<const int32_t> table_;
    WindowHandle window_ = kNoWindow;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    int32_t fontId_ = 0;
};

}  // namespace kivro
