#include "imaging/text_recog.h"

#include <algorithm>

#include "imaging/capture.h"
#include "imaging/glyph_table.h"
#include "imaging/matching.h"

namespace kivro {
namespace {

// A glyph as rows of runs whose kinds alternate starting with paper; a row that begins with ink
// starts with an empty paper run, so the kinds are always known from the position.
using GlyphRows = std::vector<std::vector<int32_t>>;

GlyphRows scanGlyph(const Bitmap& glyph, ColorRef paper) {
    GlyphRows rows(static_cast<size_t>(glyph.height()));
    for (int32_t y = 0; y < glyph.height(); ++y)
        appendRowRuns(glyph, y, paper, rows[static_cast<size_t>(y)]);
    return rows;
}

// One table glyph from `at`: rows up to its (negative) character code. `at` moves past it.
// False at the section end, at a malformed entry or at the end of the table.
bool parseTableGlyph(std::span<const int32_t> table, size_t& at, GlyphRows& rows, int32_t& code) {
    rows.clear();
    if (at >= table.size() || table[at] == kGlyphSectionEnd) return false;
    std::vector<int32_t> row;
    while (at < table.size()) {
        const int32_t v = table[at++];
        if (v < 0) {
            code = v;
            return true;
        }
        if (v == kGlyphRowEnd) {
            rows.push_back(std::move(row));
            row.clear();
        } else if (v == kGlyphSectionEnd) {
            return false;
        } else {
            row.push_back(v);
        }
    }
    return false;
}

int64_t inkOf(const GlyphRows& rows) {
    int64_t ink = 0;
    for (const auto& row : rows)
        for (size_t i = 1; i < row.size(); i += 2)
            ink += row[i];
    return ink;
}

// Ink positions two rows share: a merge of their run lists.
int64_t rowOverlap(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    int64_t overlap = 0;
    size_t ia = 0, ib = 0;
    int64_t ra = a.empty() ? 0 : a[0], rb = b.empty() ? 0 : b[0];
    while (ia < a.size() && ib < b.size()) {
        if (ra == 0) {
            if (++ia < a.size()) ra = a[ia];
            continue;
        }
        if (rb == 0) {
            if (++ib < b.size()) rb = b[ib];
            continue;
        }
        const int64_t take = std::min(ra, rb);
        if ((ia % 2 == 1) && (ib % 2 == 1)) overlap += take;
        ra -= take;
        rb -= take;
    }
    return overlap;
}

int score(const GlyphRows& scanned, int64_t scannedInk, const GlyphRows& table) {
    const int64_t tableInk = inkOf(table);
    const int64_t most = std::max(scannedInk, tableInk);
    if (most == 0) return 0;
    int64_t overlap = 0;
    for (size_t r = 0; r < std::min(scanned.size(), table.size()); ++r)
        overlap += rowOverlap(scanned[r], table[r]);
    // Single precision on purpose: the minimum score is defined with this rounding.
    const float ratio = static_cast<float>(overlap) / static_cast<float>(most);
    return static_cast<int>(ratio * 100.0f);
}

}  // namespace

TextRecog::TextRecog(ImagingContext& imaging, std::span<const int32_t> glyphTable)
    : imaging_(imaging), table_(glyphTable) {}

void TextRecog::init(WindowHandle window, int32_t originX, int32_t originY, int32_t fontId) {
    window_ = window;
    originX_ = originX;
    originY_ = originY;
    fontId_ = fontId;
}

std::string TextRecog::readText(int left, int top, int right, int bottom, ColorRef ink,
                                ColorRef paper, int tolerance) const {
    std::string result;
    const Bitmap region = imaging_.captureRegion(window_, left, top, right, bottom);
    if (region.empty()) return result;
    const int w = region.width();
    const int h = region.height();
    Bitmap twoColour;
    isolateColor(region, ink, paper, twoColour, tolerance);

    int from = 0;
    for (;;) {
        const int s = findGlyphStart(twoColour, w, h, from, ink);
        if (s == -1) break;
        const int e = findGlyphEnd(twoColour, w, h, s + 1, ink);
        if (e == -1) break;
        // The rows holding ink between the glyph's borders, the region's last row not searched.
        Point topInk, bottomInk;
        imaging_.findColorPixel(twoColour, ink, topInk, s, 0, e, h - 1, 1, 0, false);
        imaging_.findColorPixel(twoColour, ink, bottomInk, s, 0, e, h - 1, 1, 1, false);
        const Bitmap glyph = cropBitmap(twoColour, s, topInk.y, e, bottomInk.y);
        result.push_back(classifyGlyph(glyph, paper));
        // The blank column e is the right border of this glyph and may be the left border of
        // the next one.
        from = e;
    }
    return result;
}

int TextRecog::findGlyphStart(const Bitmap& twoColour, int width, int height, int from,
                              ColorRef ink) const {
    width = std::min(width, twoColour.width());
    height = std::min(height, twoColour.height());
    auto inked = [&](int x) {
        for (int y = 0; y < height; ++y)
            if (twoColour.pixel(x, y) == ink) return true;
        return false;
    };
    bool blankSeen = false;
    for (int x = std::max(from, 0); x < width; ++x) {
        if (!inked(x)) {
            blankSeen = true;
        } else if (blankSeen) {
            return x - 1;
        }
    }
    return -1;
}

int TextRecog::findGlyphEnd(const Bitmap& twoColour, int width, int height, int from,
                            ColorRef ink) const {
    width = std::min(width, twoColour.width());
    height = std::min(height, twoColour.height());
    for (int x = std::max(from, 0); x < width; ++x) {
        bool inked = false;
        for (int y = 0; y < height && !inked; ++y)
            inked = twoColour.pixel(x, y) == ink;
        if (!inked) return x;
    }
    return -1;
}

int TextRecog::scoreGlyph(const Bitmap& glyph, ColorRef paper,
                          std::span<const int32_t> tableDescription) {
    const GlyphRows scanned = scanGlyph(glyph, paper);
    GlyphRows table;
    int32_t code = 0;
    size_t at = 0;
    if (!parseTableGlyph(tableDescription, at, table, code)) table.clear();
    return score(scanned, inkOf(scanned), table);
}

char TextRecog::classifyGlyph(const Bitmap& glyph, ColorRef paper) const {
    const std::optional<size_t> section = findFontSection(table_, fontId_);
    if (!section) return '.';
    const size_t i = *section;
    const int32_t minimumScore = table_[i + 1];

    const GlyphRows scanned = scanGlyph(glyph, paper);
    const int64_t scannedInk = inkOf(scanned);
    char best = '.';
    int bestScore = -1;
    GlyphRows candidate;
    int32_t code = 0;
    for (size_t at = i + 3; parseTableGlyph(table_, at, candidate, code);) {
        const int s = score(scanned, scannedInk, candidate);
        if (s >= minimumScore && s > bestScore) {
            best = glyphCodeToChar(code);
            bestScore = s;
        }
    }
    return best;
}

int TextRecog::toNumber(std::string_view text) {
    int value = 0;
    for (char c : text) {
        // Wraps like the unsigned arithmetic it stands for, instead of overflowing, on texts
        // with more digits than an int holds.
        if (c >= '0' && c <= '9')
            value = static_cast<int>(static_cast<unsigned>(value) * 10u +
                                     static_cast<unsigned>(c - '0'));
    }
    if (!text.empty() && text.front() == '-')
        value = static_cast<int>(0u - static_cast<unsigned>(value));
    return value;
}

}  // namespace kivro
