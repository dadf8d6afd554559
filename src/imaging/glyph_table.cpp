#include "imaging/glyph_table.h"

namespace kivro {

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
    return 0;
}

std::vector<int32_t> describeGlyph(const Bitmap& glyph, ColorRef paper, int32_t terminator) {
    std::vector<int32_t> out;
    if (glyph.empty()) return out;
    for (int32_t y = 0; y < glyph.height(); ++y) {
        if (glyph.pixel(0, y) != paper) return {};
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
        out.push_back(kGlyphRowEnd);
    }
    out.push_back(terminator);
    return out;
}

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
    const std::vector<int32_t> d = describeGlyph(glyph, paper, glyphCodeOf(character));
    return addGlyph(d);
}

GlyphTableBuilder& GlyphTableBuilder::endFont() {
    table_.push_back(kGlyphSectionEnd);
    return *this;
}

}  // namespace kivro
