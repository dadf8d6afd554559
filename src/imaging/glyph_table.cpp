/*
 * Builds, merges and checks glyph tables, flat lists of numbers in which each font section is a
 * three-value header, its glyphs and an end marker. A glyph is a series of rows, each a list of
 * alternating paper and ink run lengths closed by a row end, followed by a negative character
 * code. cutGlyphs cuts glyphs out of a picture with a blank column on both sides, the shape
 * describeGlyph and checkGlyphTable expect. GlyphTableBuilder puts sections together without
 * checking them; checkGlyphTable does that on the finished list.
 */
#include "imaging/glyph_table.h"

#include <algorithm>

#include "imaging/capture.h"
#include "imaging/matching.h"

namespace kivro {

// Digits 1 to 9 are coded -1 to -9 and other printable characters as their negated ASCII code: -3
// gives '3' and -65 gives 'A'. Codes without a character give '.', which is also the result for a
// real full stop (-46).
char glyphCodeToChar(int32_t code) {
    if (code == kGlyphCodeZero) return '0';
    if (code >= -9 && code <= -1) return static_cast<char>('0' - code);
    if (code < -9 && code >= -126 && -code >= 32) return static_cast<char>(-code);
    return '.';
}

int32_t glyphCodeOf(char c) {
    if (c == '0') return kGlyphCodeZero;
    if (c >= '1' && c <= '9') return -(c - '0');
    if (c >= 32 && c <= 126) return -static_cast<int32_t>(c);
    // 0 is no usable terminator, since checkGlyphTable takes only a negative value as the
    // character code.
    return 0;
}

// The first run counts paper. A row of 2 paper, 3 ink and 1 paper pixels gives 2, 3, 1; a blank
// row gives one run of the full width. A row that starts with ink would give a leading 0.
void appendRowRuns(const Bitmap& glyph, int32_t y, ColorRef paper, std::vector<int32_t>& out) {
    bool ink = false;
    int32_t run = 0;
    for (int32_t x = 0; x < glyph.width(); ++x) {
        const bool pixelInk = glyph.pixel(x, y) != paper;
        if (pixelInk != ink) {
            out.push_back(run);
            run = 0;
            ink = pixelInk;
        }
        ++run;
    }
    out.push_back(run);
}

std::vector<int32_t> describeGlyph(const Bitmap& glyph, ColorRef paper, int32_t terminator) {
    std::vector<int32_t> out;
    if (glyph.empty()) return out;
    for (int32_t y = 0; y < glyph.height(); ++y) {
        // Ink in the first column would produce a run of 0, which reads as a row end, so the whole
        // glyph is refused with an empty result.
        if (glyph.pixel(0, y) != paper) return {};
        appendRowRuns(glyph, y, paper, out);
        out.push_back(kGlyphRowEnd);
    }
    out.push_back(terminator);
    return out;
}

namespace {

// A font section: where its header starts and one past its end marker.
struct FontSection {
    int32_t fontId;
    size_t begin;
    size_t end;
};

// The sections back to back from the table's start, up to the first that is cut short.
std::vector<FontSection> fontSections(std::span<const int32_t> table) {
    std::vector<FontSection> sections;
    // Four values are the least a section can have, three for the header and one for the end
    // marker. end is at most the table's size, so the subtraction cannot wrap.
    for (size_t at = 0; table.size() - at >= 4;) {
        // A section ends at the first end marker after its three header values.
        const auto marker = std::find(table.begin() + static_cast<std::ptrdiff_t>(at + 3),
                                      table.end(), kGlyphSectionEnd);
        if (marker == table.end()) break;
        const size_t end = static_cast<size_t>(marker - table.begin()) + 1;
        sections.push_back({table[at], at, end});
        at = end;
    }
    return sections;
}

}  // namespace

std::optional<size_t> findFontSection(std::span<const int32_t> table, int32_t fontId) {
    for (const FontSection& s : fontSections(table))
        if (s.fontId == fontId) return s.begin;
    return std::nullopt;
}

// Keeps the order of base, swaps in replacements by font id, then appends fonts that base lacks.
// With fonts 1, 2 in base and 2, 3 in replacements, the result is 1, the new 2, then 3.
std::vector<int32_t> replaceFontSections(std::span<const int32_t> base,
                                         std::span<const int32_t> replacements) {
    const std::vector<FontSection> own = fontSections(replacements);
    auto firstOf = [&own](int32_t fontId) {
        return std::find_if(own.begin(), own.end(),
                            [fontId](const FontSection& s) { return s.fontId == fontId; });
    };
    std::vector<int32_t> out;
    auto append = [&out](std::span<const int32_t> from, const FontSection& s) {
        out.insert(out.end(), from.begin() + static_cast<std::ptrdiff_t>(s.begin),
                   from.begin() + static_cast<std::ptrdiff_t>(s.end));
    };
    const std::vector<FontSection> builtIn = fontSections(base);
    for (const FontSection& s : builtIn) {
        const auto replacement = firstOf(s.fontId);
        if (replacement != own.end())
            append(replacements, *replacement);
        else
            append(base, s);
    }
    for (auto s = own.begin(); s != own.end(); ++s) {
        const bool inBase = std::any_of(builtIn.begin(), builtIn.end(), [&](const FontSection& b) {
            return b.fontId == s->fontId;
        });
        // Of several new sections with the same id only the first is appended, matching the choice
        // made for replaced fonts.
        if (!inBase && firstOf(s->fontId) == s) append(replacements, *s);
    }
    return out;
}

std::vector<Bitmap> cutGlyphs(const Bitmap& picture, const Rect& rect, ColorRef ink, ColorRef paper,
                              int tolerance) {
    std::vector<Bitmap> glyphs;
    // The rectangle is inclusive, so a right or bottom equal to the picture's size is already
    // outside.
    if (rect.left < 0 || rect.top < 0 || rect.right >= picture.width() ||
        rect.bottom >= picture.height())
        return glyphs;
    const Bitmap region = cropBitmap(picture, rect.left, rect.top, rect.right, rect.bottom);
    Bitmap two;
    isolateColor(region, ink, paper, two, tolerance);
    const int w = two.width(), h = two.height();
    auto inked = [&](int x) {
        for (int y = 0; y < h; ++y)
            if (two.pixel(x, y) == ink) return true;
        return false;
    };
    // With ink in columns 2 to 4 of a region, s is 1 and e is 5, so the cut glyph has a paper
    // column at each end.
    int from = 0;
    while (true) {
        // The reader's cut: a blank column before the glyph, the first blank column after it.
        int s = -1;
        bool blankSeen = false;
        for (int x = std::max(0, from); x < w; ++x) {
            if (!inked(x)) {
                // Ink that touches the region's left edge has no blank column before it and is
                // skipped.
                blankSeen = true;
            } else if (blankSeen) {
                s = x - 1;
                break;
            }
        }
        if (s < 0) break;
        int e = -1;
        for (int x = s + 1; x < w; ++x)
            if (!inked(x)) {
                e = x;
                break;
            }
        // A glyph that runs into the right edge has no closing blank column and is left out.
        if (e < 0) break;
        Point top, bottom;
        // The two searches supply the crop's first and last row, so blank rows above and below the
        // glyph are cut off.
        findColorPixel(two, ink, top, s, 0, e, h - 1, 1, 0, false, 0);
        findColorPixel(two, ink, bottom, s, 0, e, h - 1, 1, 1, false, 0);
        glyphs.push_back(cropBitmap(two, s, top.y, e, bottom.y));
        // Column e is blank and may also be the blank before the next glyph, so one column of
        // space is enough to separate two glyphs.
        from = e;
    }
    return glyphs;
}

// Walks the table once and stops at the first problem, reporting its index. An example of a valid
// glyph is 1, 3, 1, 0, 2, 1, 2, 0, -1: two rows of width 5 for the character '1'.
bool checkGlyphTable(std::span<const int32_t> table, std::string* problem) {
    auto fail = [problem](size_t at, const std::string& what) {
        if (problem) *problem = "at " + std::to_string(at) + ": " + what;
        return false;
    };
    size_t at = 0;
    while (at < table.size()) {
        // Also guarantees that the reads up to table[at + 3] below stay inside the table.
        if (table.size() - at < 4) return fail(at, "section header cut short");
        if (table[at] <= 0 || table[at] == kGlyphSectionEnd) return fail(at, "bad font id");
        if (table[at + 2] != 0) return fail(at + 2, "reserved value is not 0");
        // A section that can never name a character would silently read nothing in its font.
        const std::string font = "font " + std::to_string(table[at]);
        if (table[at + 1] > kBestGlyphScore)
            return fail(at + 1, font + ": minimum score " + std::to_string(table[at + 1]) +
                                    " above 100, which no glyph reaches");
        if (table[at + 3] == kGlyphSectionEnd) return fail(at, font + " without glyphs");
        at += 3;
        while (true) {
            if (at >= table.size()) return fail(at, "section without end marker");
            if (table[at] == kGlyphSectionEnd) {
                ++at;
                break;
            }
            const size_t glyphStart = at;
            int64_t width = -1;
            int rows = 0;
            while (true) {
                // One row: runs up to its 0.
                size_t runs = 0;
                int64_t rowWidth = 0;
                while (at < table.size() && table[at] > 0 && table[at] != kGlyphSectionEnd) {
                    rowWidth += table[at++];
                    ++runs;
                }
                if (at >= table.size()) return fail(at, "glyph cut short");
                // A negative value ends the glyph only at the start of a row, after at least one
                // complete row.
                if (table[at] < 0) {
                    if (runs != 0) return fail(at, "row without its 0");
                    if (rows == 0) return fail(glyphStart, "glyph without rows");
                    ++at;  // the character code
                    break;
                }
                if (table[at] != kGlyphRowEnd) return fail(at, "unexpected value in a row");
                // Runs alternate from paper, so an odd count means that the row also ends in
                // paper.
                if (runs % 2 == 0) return fail(at, "row with an even number of runs");
                if (width != -1 && rowWidth != width) return fail(at, "rows of unequal width");
                width = rowWidth;
                ++rows;
                ++at;
            }
        }
    }
    return true;
}

// Calls must come as beginFont, the glyphs, then endFont; the order is not checked here.
GlyphTableBuilder& GlyphTableBuilder::beginFont(int32_t fontId, int32_t minimumScore) {
    table_.insert(table_.end(), {fontId, minimumScore, 0});
    return *this;
}

GlyphTableBuilder& GlyphTableBuilder::addGlyph(std::span<const int32_t> description) {
    table_.insert(table_.end(), description.begin(), description.end());
    return *this;
}

GlyphTableBuilder& GlyphTableBuilder::addGlyph(const Bitmap& glyph, ColorRef paper,
                                               char character) {
    // An empty glyph, or one with ink in its first column, has an empty description and adds
    // nothing to the table.
    const std::vector<int32_t> d = describeGlyph(glyph, paper, glyphCodeOf(character));
    return addGlyph(d);
}

GlyphTableBuilder& GlyphTableBuilder::endFont() {
    // Without this marker the next font's header would be read as part of this section.
    table_.push_back(kGlyphSectionEnd);
    return *this;
}

}  // namespace kivro
