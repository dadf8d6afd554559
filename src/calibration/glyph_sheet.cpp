/*
 * Finds the cards and the count of 21s in pictures of the board and the bonus round, cuts their
 * glyphs, and groups equal shapes so that a person labels a shape once for many cards. Cutting
 * gives a numbered sheet, which can be drawn as a picture and written out as a text file for
 * labels. The labels read back are checked against the sheet, and reading the glyph numbers
 * through them fills in the answers' cards and counts. Glyph numbers tie these steps together, so
 * labels belong to one sheet, known by its fingerprint; labels for a different sheet are carried
 * over by shape.
 */
#include "calibration/glyph_sheet.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "imaging/capture.h"
#include "imaging/glyph_table.h"
#include "imaging/matching.h"
#include "screen/game_layout.h"

namespace kivro::calibrate {

namespace {

// This order fixes both the numbering in `finish` and the order of the rows in `drawGlyphSheet`.
// Changing it renumbers glyphs and changes fingerprints, so label files already written no longer
// match.
constexpr std::array<GlyphKind, 4> kKinds = {GlyphKind::Rank, GlyphKind::Suit, GlyphKind::SuitTop,
                                             GlyphKind::Digit};

// Anything but the exact red card ink counts as black here, so pass the ink that was tested for,
// not a pixel's colour from a picture.
bool redInk(ColorRef ink) {
    return ink == kRedCardInk;
}

// The ink test's result over the rectangle, cut to the rows and columns with ink; empty without
// ink or for a rectangle not wholly inside the picture.
Bitmap inkOnly(const Bitmap& picture, const Rect& r, ColorRef ink, int tolerance) {
    // `right` and `bottom` are inclusive, so a rectangle whose `right` equals the picture's width
    // is already one column outside.
    if (r.empty() || r.left < 0 || r.top < 0 || r.right >= picture.width() ||
        r.bottom >= picture.height())
        return {};
    Bitmap two;
    if (!isolateColor(cropBitmap(picture, r.left, r.top, r.right, r.bottom), ink, kCardPaper, two,
                      tolerance))
        return {};
    // Starts inside out, so the first ink pixel sets all four sides and later ones only widen the
    // box.
    Rect box{two.width(), two.height(), -1, -1};
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x)
            if (two.pixel(x, y) == ink)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
    return cropBitmap(two, box.left, box.top, box.right, box.bottom);
}

// Whether `top` (cut to its ink) is exactly the first rows of `whole` (a glyph cut to its
// inked rows), cut to their ink: a covered card shows the top of the suit it shows whole when
// no card lies on it.
bool isTopOf(const Bitmap& top, const Bitmap& whole, ColorRef ink) {
    if (top.height() > whole.height()) return false;
    // The first rows of a suit are often narrower than the suit, while `top` was cut to its own
    // ink, so the columns are cut again here. If a 9-wide suit has ink only in column 4 of its
    // first two rows, a top 1 wide and 2 high matches. The mask already has exact colours, hence
    // tolerance 0.
    const Bitmap rows = inkOnly(whole, {0, 0, whole.width() - 1, top.height() - 1}, ink, 0);
    if (rows.width() != top.width() || rows.height() != top.height()) return false;
    for (int y = 0; y < top.height(); ++y)
        for (int x = 0; x < top.width(); ++x)
            if ((rows.pixel(x, y) == ink) != (top.pixel(x, y) == ink)) return false;
    return true;
}

// The key of a glyph: its kind, its mask and, for the top of a covered suit, its ink: a spade's
// top and a diamond's top can be the same few rows, told apart only by colour. Whole suits and
// ranks are read by their mask alone, so a mask means one character whatever its ink.
std::string keyOf(GlyphKind kind, ColorRef ink, const Bitmap& glyph) {
    std::string key;
    key.push_back(static_cast<char>('0' + static_cast<int>(kind)));
    key += kind == GlyphKind::SuitTop ? (redInk(ink) ? 'r' : 'b') : '-';
    // Without the size, a 2x3 and a 3x2 glyph with the same run of marks would share a key.
    key += std::to_string(glyph.width()) + "x" + std::to_string(glyph.height()) + ":";
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            key.push_back(glyph.pixel(x, y) == ink ? '#' : '.');
    return key;
}

// Cuts glyphs from one picture at its origin and groups them across pictures.
class Collector {
  public:
    // The glyph numbers of what the rectangle (relative to the origin) shows at the ink.
    std::vector<int> take(const Bitmap& picture, Point origin, const Rect& rect, ColorRef ink,
                          int tolerance, GlyphKind kind, const std::string& name,
                          const std::string& place) {
        std::vector<int> numbers;
        if (kind == GlyphKind::SuitTop) {
            // No reading cuts it, and its few rows may fall apart into pieces at blank columns:
            // all its ink is one picture for the person.
            if (Bitmap g = inkOnly(picture, offsetRect(rect, origin), ink, tolerance); !g.empty())
                numbers.push_back(
                    group(std::move(g), ink, kind, {name, place, offsetRect(rect, origin)}));
            return numbers;
        }
        // One rectangle may hold several glyphs: a count of 12 gives two numbers. Each glyph's
        // place is the rectangle it was read in, not its own box.
        for (Bitmap& g : cutGlyphs(picture, offsetRect(rect, origin), ink, kCardPaper, tolerance))
            numbers.push_back(
                group(std::move(g), ink, kind, {name, place, offsetRect(rect, origin)}));
        return numbers;
    }

    // Numbered in kind order, then in the order first seen; `pictures` renumbered alike.
    GlyphSheet finish(std::vector<SheetPicture> pictures) {
        GlyphSheet sheet;
        // Maps the order of sighting to sheet numbers: if a suit, a rank and another suit were
        // seen in that order, positions 0, 1, 2 become 2, 1, 3.
        std::vector<int> renumber(glyphs_.size(), 0);
        for (GlyphKind k : kKinds)
            for (size_t i = 0; i < glyphs_.size(); ++i)
                if (glyphs_[i].kind == k) {
                    renumber[i] = static_cast<int>(sheet.glyphs.size()) + 1;
                    sheet.glyphs.push_back(std::move(glyphs_[i]));
                    sheet.glyphs.back().number = renumber[i];
                }
        // Must run exactly once on each list, since a second pass would take the new numbers for
        // old positions.
        auto fix = [&](std::vector<int>& v) {
            for (int& n : v)
                n = renumber[static_cast<size_t>(n)];
        };
        for (SheetPicture& p : pictures) {
            for (auto& column : p.columns)
                for (SheetCard& c : column) {
                    fix(c.rank);
                    fix(c.suit);
                }
            if (p.hand) {
                fix(p.hand->rank);
                fix(p.hand->suit);
            }
            if (p.count) fix(*p.count);
        }
        sheet.pictures = std::move(pictures);
        // Has to follow the renumbering because `topOf` keeps final numbers. Several whole suits
        // can match one top, for instance when a spade and a club begin with the same rows;
        // `labelOf` settles that case.
        for (SheetGlyph& top : sheet.glyphs) {
            if (top.kind != GlyphKind::SuitTop) continue;
            for (const SheetGlyph& whole : sheet.glyphs)
                if (whole.kind == GlyphKind::Suit && whole.ink == top.ink &&
                    isTopOf(top.mask, whole.mask, top.ink))
                    top.topOf.push_back(whole.number);
        }
        return sheet;
    }

  private:
    int group(Bitmap glyph, ColorRef ink, GlyphKind kind, GlyphPlace where) {
        // The key is taken before the mask is moved away. A glyph met again only adds a place, so
        // the ink kept is that of the first sighting, even for a rank later seen in the other
        // colour.
        const std::string key = keyOf(kind, ink, glyph);
        auto [it, fresh] = index_.try_emplace(key, static_cast<int>(glyphs_.size()));
        if (fresh) {
            SheetGlyph g;
            g.kind = kind;
            g.ink = ink;
            g.mask = std::move(glyph);
            glyphs_.push_back(std::move(g));
        }
        glyphs_[static_cast<size_t>(it->second)].seen.push_back(std::move(where));
        return it->second;
    }

    // From a glyph's key to its position in `glyphs_`. Positions stay valid because glyphs are
    // only appended until `finish`.
    std::map<std::string, int> index_;
    std::vector<SheetGlyph> glyphs_;
};

// Whether any pixel of the rectangle passes the ink test.
bool inkIn(const Bitmap& picture, Point origin, const Rect& rect, ColorRef ink, int tolerance) {
    return !inkOnly(picture, offsetRect(rect, origin), ink, tolerance).empty();
}

// The ink of the card in a slot, or none for an empty slot: the reader's order, black then red,
// and a card shows a glyph in its rank rectangle. `own`: the rows of the rank rectangle no
// other slot's rectangle reaches; the rest of it is the suit rectangle of the slot above, where
// the card above shows its whole suit when this slot is empty. A card's rank reaches these rows.
std::optional<ColorRef> cardInk(const Bitmap& picture, Point origin, const Rect& rank,
                                const std::optional<Rect>& own) {
    for (ColorRef ink : {ColorRef{kBlackCardInk}, ColorRef{kRedCardInk}}) {
        // An ink that cuts no glyph from the rank rectangle rules out that colour only; the next
        // one is still tried.
        if (cutGlyphs(picture, offsetRect(rank, origin), ink, kCardPaper, kCardInkTolerance)
                .empty())
            continue;
        // Without this test, the suit of the card above, reaching into an empty slot's rank
        // rectangle, would count as one more card.
        if (own && !inkIn(picture, origin, *own, ink, kCardInkTolerance)) continue;
        return ink;
    }
    return std::nullopt;
}

std::optional<ColorRef> boardCardInk(const Bitmap& picture, Point origin, int c, int s) {
    const SlotRects r = boardSlot(c, s);
    std::optional<Rect> own;
    // The top slot has no slot above it and needs no such test. Lower down, if the suit above ends
    // at row 40 and the rank covers rows 35 to 52, the slot's own rows are 41 to 52.
    if (s > 0)
        own = Rect{r.rank.left, boardSlot(c, s - 1).suit.bottom + 1, r.rank.right, r.rank.bottom};
    return cardInk(picture, origin, r.rank, own);
}

bool insidePicture(const Bitmap& picture, Point origin, const Rect& rect) {
    const Rect r = offsetRect(rect, origin);
    return r.left >= 0 && r.top >= 0 && r.right < picture.width() && r.bottom < picture.height();
}

// The rectangles a picture of the screen is read in, to tell whether it lies inside.
Rect readingArea(Screen s) {
    if (s == Screen::Bonus) {
        const Rect a = bonusSlot(0, 0).rank, b = bonusSlot(3, kBonusSlots - 1).suit;
        return {a.left, a.top, b.right, b.bottom};
    }
    // On a board the count and the card in hand are read as well as the columns, so the area is
    // stretched to take them in.
    const Rect a = boardSlot(0, 0).rank, b = boardSlot(3, kBoardSlots - 1).suit;
    return {std::min(a.left, kCount21sRect.left),
            std::min({a.top, kCount21sRect.top, kHandSlot.rank.top}),
            std::max(b.right, kHandSlot.rank.right), b.bottom};
}

// The 3 x 5 digits the sheet numbers its glyphs with.
constexpr std::array<const char*, 10> kDigits = {
    "####.##.##.####", ".#.##..#..#.###", "###..#####..###", "###..####..####", "#.##.####..#..#",
    "####..###..####", "####..####.####", "###..#..#..#..#", "####.#####.####", "####.####..####"};

// Both ends are inclusive and pixels outside the bitmap are skipped, so callers need not clip.
void fillRect(Bitmap& b, const Rect& r, ColorRef c) {
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (b.contains(x, y)) b.setPixel(x, y, c);
}

// `number` must not be negative, because each character of its text is used as an index into the
// digits.
void drawNumber(Bitmap& b, int number, int x, int y, int scale, ColorRef c) {
    for (char d : std::to_string(number)) {
        const char* rows = kDigits[static_cast<size_t>(d - '0')];
        // The string runs row by row, three marks to a row: i = 7 is column 1 of row 2, which at
        // scale 3 fills x+3..x+5 and y+6..y+8.
        for (int i = 0; i < 15; ++i)
            if (rows[i] == '#')
                fillRect(b,
                         {x + (i % 3) * scale, y + (i / 3) * scale, x + (i % 3 + 1) * scale - 1,
                          y + (i / 3 + 1) * scale - 1},
                         c);
        // Three columns of the digit and one blank column before the next.
        x += 4 * scale;
    }
}

ColorRef frameOf(GlyphKind k) {
    switch (k) {
        case GlyphKind::Rank:
            return rgb(128, 128, 128);
        case GlyphKind::Suit:
            return rgb(40, 90, 220);
        case GlyphKind::SuitTop:
            return rgb(30, 160, 70);
        default:
            return rgb(230, 140, 20);
    }
}

char normalised(char c) {
    // The cast matters because `toupper` is undefined for negative values, which a plain `char`
    // can hold.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

// Fixed width with leading zeros, 0x1a giving 0000001a, so fingerprints can be compared as text.
std::string hex(uint32_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4)
        s[static_cast<size_t>(i)] = digits[v & 15];
    return s;
}

}  // namespace

// These words are written to the labels file and compared when it is read back. They must stay
// free of spaces, since the reader splits lines at white space, and renaming one makes existing
// files fail.
std::string_view glyphKindName(GlyphKind k) {
    switch (k) {
        case GlyphKind::Rank:
            return "rank";
        case GlyphKind::Suit:
            return "suit";
        case GlyphKind::SuitTop:
            return "suit-top";
        default:
            return "digit";
    }
}

std::string_view glyphKindCharacters(GlyphKind k) {
    switch (k) {
        case GlyphKind::Rank:
            return "AKQJT98765432";
        case GlyphKind::Suit:
        case GlyphKind::SuitTop:
            return "SCHD";
        default:
            return "0123456789";
    }
}

// Order matters but places and picture names do not: the same glyphs in the same order from
// renamed pictures keep their fingerprint, while one new glyph changes it.
uint32_t GlyphSheet::fingerprint() const {
    // FNV-1a over each glyph's kind, ink and mask.
    uint32_t h = 2166136261u;
    // Feeds a value as four bytes, lowest first, so the result does not depend on the machine's
    // byte order.
    auto mix = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i, v >>= 8) {
            h ^= v & 0xff;
            h *= 16777619u;
        }
    };
    for (const SheetGlyph& g : glyphs) {
        mix(static_cast<uint32_t>(g.kind));
        mix(g.ink);
        mix(static_cast<uint32_t>(g.mask.width()));
        mix(static_cast<uint32_t>(g.mask.height()));
        for (int y = 0; y < g.mask.height(); ++y)
            for (int x = 0; x < g.mask.width(); ++x)
                mix(g.mask.pixel(x, y) == g.ink);
    }
    return h;
}

const SheetGlyph* GlyphSheet::glyph(int number) const {
    if (number < 1 || number > static_cast<int>(glyphs.size())) return nullptr;
    // Relies on `finish` having put glyph n at position n - 1; reordering `glyphs` afterwards
    // would break the lookup. The pointer lasts as long as that vector is unchanged.
    return &glyphs[static_cast<size_t>(number - 1)];
}

GlyphSheet cutGlyphSheet(const std::vector<Input>& inputs,
                         const std::map<std::string, Point>& origins) {
    Collector collector;
    std::vector<SheetPicture> pictures;
    std::vector<std::string> notes;
    for (const Input& in : inputs) {
        const Answer& a = in.answer;
        const bool board = a.screen == Screen::NewGame || a.screen == Screen::Board;
        if (!board && a.screen != Screen::Bonus) continue;
        const auto found = origins.find(a.picture);
        if (found == origins.end()) {
            notes.push_back(a.picture + ": its game origin is not known, no glyphs from it");
            continue;
        }
        const Point o = found->second;
        const Bitmap& image = in.image;
        // Checked once for the whole area, because `inkOnly` returns nothing for a rectangle
        // outside the picture and a cut-off card would then pass for an empty slot without a note.
        if (!insidePicture(image, o, readingArea(a.screen))) {
            notes.push_back(a.picture + ": the cards lie outside the picture, no glyphs from it");
            continue;
        }
        SheetPicture p;
        p.picture = a.picture;
        p.screen = a.screen;
        // The ink found in the rank rectangle is used for the suit too. `visibleSuit` counts only
        // for a covered card, so callers pass an empty rectangle otherwise.
        auto card = [&](const SlotRects& r, ColorRef ink, bool covered, const Rect& visibleSuit,
                        const std::string& place) {
            SheetCard k;
            k.rank = collector.take(image, o, r.rank, ink, kCardInkTolerance, GlyphKind::Rank,
                                    a.picture, place);
            k.suit = covered ? collector.take(image, o, visibleSuit, ink, kCardInkTolerance,
                                              GlyphKind::SuitTop, a.picture, place)
                             : collector.take(image, o, r.suit, ink, kCardInkTolerance,
                                              GlyphKind::Suit, a.picture, place);
            return k;
        };
        if (board) {
            for (int c = 0; c < 4; ++c) {
                auto& column = p.columns[static_cast<size_t>(c)];
                std::optional<ColorRef> ink = boardCardInk(image, o, c, 0);
                // Cards are taken to lie without gaps from the top: the first empty slot ends the
                // column.
                for (int s = 0; s < kBoardSlots && ink; ++s) {
                    // Looks one slot ahead, because a card's suit is whole or only a top depending
                    // on whether another card lies on it. The last slot has none after it and
                    // counts as uncovered.
                    const std::optional<ColorRef> next =
                        s + 1 < kBoardSlots ? boardCardInk(image, o, c, s + 1) : std::nullopt;
                    // Of a covered card's suit only the rows above the next card's rank show.
                    const SlotRects r = boardSlot(c, s);
                    Rect visible = r.suit;
                    // If the next rank starts at row 60, the visible part ends at row 59; any
                    // lower and ink of the next card would get into the suit's top.
                    if (s + 1 < kBoardSlots) visible.bottom = boardSlot(c, s + 1).rank.top - 1;
                    column.push_back(
                        card(r, *ink, next.has_value(), visible,
                             "column " + std::to_string(c + 1) + " card " + std::to_string(s + 1)));
                    // The look ahead becomes the current card, so no slot is tested twice.
                    ink = next;
                }
            }
            if (const auto ink = cardInk(image, o, kHandSlot.rank, std::nullopt))
                p.hand = card(kHandSlot, *ink, false, {}, "the card in hand");
            // Set for every board picture, even when no digit was found. The empty list later
            // becomes a "no glyph" note instead of passing for a picture that shows no count.
            p.count = collector.take(image, o, kCount21sRect, kCount21sInk, kCount21sTolerance,
                                     GlyphKind::Digit, a.picture, "the count of 21s");
        } else {
            for (int r = 0; r < kBonusRows; ++r)
                for (int s = 0; s < kBonusSlots; ++s) {
                    const SlotRects rects = bonusSlot(r, s);
                    const auto ink = cardInk(image, o, rects.rank, std::nullopt);
                    // Ends this row only; the next row is still read.
                    if (!ink) break;
                    p.columns[static_cast<size_t>(r)].push_back(
                        card(rects, *ink, false, {},
                             "row " + std::to_string(r + 1) + " card " + std::to_string(s + 1)));
                }
        }
        pictures.push_back(std::move(p));
    }
    // Only now, with the last picture cut, can the glyphs be numbered by kind.
    GlyphSheet sheet = collector.finish(std::move(pictures));
    sheet.notes = std::move(notes);
    return sheet;
}

Bitmap drawGlyphSheet(const GlyphSheet& sheet) {
    constexpr int kScale = 4, kPerRow = 10, kCell = 104, kNumberHeight = 18, kMargin = 8;
    int rows = 0;
    for (GlyphKind k : kKinds) {
        const auto n = std::count_if(sheet.glyphs.begin(), sheet.glyphs.end(),
                                     [&](const SheetGlyph& g) { return g.kind == k; });
        // Rounds up per kind, since each kind starts on a new row: 13 ranks take (13 + 9) / 10 = 2
        // rows. This must agree with the way `row` advances below, or the last rows fall outside
        // the bitmap.
        rows += static_cast<int>((n + kPerRow - 1) / kPerRow);
    }
    const int width = 2 * kMargin + kPerRow * kCell;
    // At least one row, so a sheet without glyphs still gives a proper picture.
    const int height = 2 * kMargin + std::max(1, rows) * (kCell + kNumberHeight);
    Bitmap out(width, height);
    fillRect(out, {0, 0, width - 1, height - 1}, rgb(255, 255, 255));
    int row = 0;
    for (GlyphKind k : kKinds) {
        int column = 0;
        for (const SheetGlyph& g : sheet.glyphs) {
            if (g.kind != k) continue;
            // Wraps before drawing rather than after, so a kind with exactly ten glyphs does not
            // leave an empty row behind it.
            if (column == kPerRow) {
                column = 0;
                ++row;
            }
            const int left = kMargin + column * kCell,
                      top = kMargin + row * (kCell + kNumberHeight);
            drawNumber(out, g.number, left + 2, top, 3, rgb(0, 0, 0));
            const Rect frame{left, top + kNumberHeight, left + kCell - 6,
                             top + kNumberHeight + kCell - 6};
            fillRect(out, frame, frameOf(k));
            // Painting white over all but the outer two pixels turns the filled rectangle into a
            // coloured border.
            fillRect(out, {frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2},
                     rgb(255, 255, 255));
            // Centred, as large as the cell allows: the top of a covered suit is only a few
            // rows, and a spade's top differs from a club's in a pixel or two.
            const int room = frame.width() - 8;
            // The 1 keeps the division below from dividing by zero for an empty mask.
            const int side = std::max({g.mask.width(), g.mask.height(), 1});
            // Whole steps keep pixels square. A mask 20 pixels on its longer side is drawn at 4,
            // one of 11 at 8, and smaller ones stay at the cap of 8.
            const int scale = std::clamp(room / side, 1, 2 * kScale);
            const int gx = frame.left + (frame.width() - g.mask.width() * scale) / 2;
            const int gy = frame.top + (frame.height() - g.mask.height() * scale) / 2;
            for (int y = 0; y < g.mask.height(); ++y)
                for (int x = 0; x < g.mask.width(); ++x)
                    if (g.mask.pixel(x, y) == g.ink)
                        fillRect(out,
                                 {gx + x * scale, gy + y * scale, gx + (x + 1) * scale - 1,
                                  gy + (y + 1) * scale - 1},
                                 g.ink);
            ++column;
        }
        if (column > 0) ++row;
    }
    return out;
}

bool labelFits(const SheetGlyph& glyph, char c, std::string* why) {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    // Lower case is accepted here, so whoever stores or returns a label must put it in upper case
    // too.
    c = normalised(c);
    const std::string_view allowed = glyphKindCharacters(glyph.kind);
    if (allowed.find(c) == std::string_view::npos)
        return fail("'" + std::string(1, c) + "' is not a " +
                    std::string(glyphKindName(glyph.kind)) + " (" + std::string(allowed) + ")");
    // Ranks and digits skip the colour test: their glyphs are grouped by mask alone, so the ink
    // says nothing about the character.
    if (glyph.kind == GlyphKind::Suit || glyph.kind == GlyphKind::SuitTop) {
        const bool red = c == 'H' || c == 'D';
        if (red != redInk(glyph.ink))
            return fail(std::string("glyph ") + std::to_string(glyph.number) + " is " +
                        (redInk(glyph.ink) ? "red: H or D" : "black: S or C"));
    }
    return true;
}

// Writes what `parseLabels` reads. Everything explanatory stands after a '#', and a glyph without
// a label gets just its number and kind, which is read back as still open.
std::string formatLabels(const GlyphSheet& sheet, const GlyphLabels& labels) {
    std::ostringstream out;
    out << "# The glyph sheet's labels: after each glyph's number and kind, the character the\n"
           "# sheet's picture shows for it (ranks A K Q J T 9..2, suits S C H D, digits 0..9).\n"
           "# A suit-top is the top of a covered card's suit: red is H or D, black S or C; one\n"
           "# that is the top of a whole suit may be left empty and takes that suit's label.\n"
           "# A glyph without a character leaves the cards of its pictures untyped.\n"
        << "sheet " << hex(sheet.fingerprint()) << '\n';
    for (const SheetGlyph& g : sheet.glyphs) {
        std::string line = std::to_string(g.number) + " " + std::string(glyphKindName(g.kind));
        const auto it = labels.find(g.number);
        if (it != labels.end()) line += " " + std::string(1, it->second);
        // Pads to 16 characters so that the remarks line up; the maximum keeps `resize` from
        // cutting a longer line.
        line.resize(std::max<size_t>(line.size(), 16), ' ');
        out << line << "# seen " << g.seen.size() << (g.seen.size() == 1 ? " time" : " times");
        if (g.kind == GlyphKind::Suit || g.kind == GlyphKind::SuitTop)
            out << (redInk(g.ink) ? ", red" : ", black");
        if (!g.seen.empty()) out << ", first " << g.seen[0].picture << " " << g.seen[0].place;
        if (!g.topOf.empty()) {
            out << "; the top of";
            for (int n : g.topOf)
                out << ' ' << n;
            out << ": left empty, it takes that label";
        }
        out << '\n';
    }
    return out.str();
}

// A faulty line is reported and left out while the others still count, so the labels returned can
// be incomplete when `problems` has entries.
GlyphLabels parseLabels(std::string_view text, const GlyphSheet& sheet,
                        std::vector<std::string>* problems) {
    GlyphLabels labels;
    auto problem = [&](size_t line, const std::string& why) {
        if (problems) problems->push_back("line " + std::to_string(line) + ": " + why);
    };
    size_t lineNo = 0;
    // Some editors put a UTF-8 byte order mark first; left in place it would become part of the
    // first word.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        ++lineNo;
        const size_t nl = text.find('\n');
        // On a last line without a newline `nl` is `npos`, and `substr` then takes the rest of the
        // text. The cut at '#' below relies on the same behaviour.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        std::istringstream words(trimmed(line.substr(0, line.find('#'))));
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty()) continue;
        if (w[0] == "sheet") {
            // A mismatch is reported but does not stop the reading: the lines after it are still
            // matched with this sheet's numbers, so look at `problems` before using the result.
            if (w.size() != 2 || w[1] != hex(sheet.fingerprint()))
                problem(lineNo,
                        "these labels were made for another glyph sheet (other pictures): keep "
                        "them aside and label the new sheet");
            continue;
        }
        int number = 0;
        // At most six digits, so `stoi` cannot overflow. A sign or a letter makes the word no
        // number at all, and 0 is turned down by `glyph`.
        const bool numeric =
            !w[0].empty() && w[0].size() < 7 &&
            std::all_of(w[0].begin(), w[0].end(), [](char c) { return c >= '0' && c <= '9'; });
        if (numeric) number = std::stoi(w[0]);
        const SheetGlyph* g = numeric ? sheet.glyph(number) : nullptr;
        if (!g) {
            problem(lineNo, "'" + w[0] + "' is no glyph number of the sheet (1.." +
                                std::to_string(sheet.glyphs.size()) + ")");
            continue;
        }
        // The kind is repeated on the line as a check: a number that slipped to a glyph of another
        // kind is caught here.
        if (w.size() < 2 || w[1] != glyphKindName(g->kind)) {
            problem(lineNo, "glyph " + w[0] + " is a " + std::string(glyphKindName(g->kind)) +
                                " on the sheet");
            continue;
        }
        // Number and kind alone mean the glyph is not labelled yet, which is no problem at this
        // stage.
        if (w.size() == 2) continue;
        std::string c = w[2];
        // A ten may be typed as printed on the card; labels hold one character, so it becomes T
        // before the length test.
        if (g->kind == GlyphKind::Rank && c == "10") c = "T";
        if (w.size() > 3 || c.size() != 1) {
            problem(lineNo, "one character per glyph ('" + trimmed(line) + "')");
            continue;
        }
        std::string why;
        if (!labelFits(*g, c[0], &why)) {
            problem(lineNo, why);
            continue;
        }
        // The first label stays and the second is reported, even when both say the same.
        if (labels.count(number)) {
            problem(lineNo, "glyph " + w[0] + " is labelled twice");
            continue;
        }
        labels[number] = normalised(c[0]);
    }
    return labels;
}

std::optional<char> labelOf(const GlyphSheet& sheet, const GlyphLabels& labels, int number,
                            std::string* why) {
    auto fail = [&](const std::string& w) -> std::optional<char> {
        if (why) *why = "glyph " + std::to_string(number) + " has no label" + w;
        return std::nullopt;
    };
    const SheetGlyph* g = sheet.glyph(number);
    if (!g) return fail(" (no such glyph)");
    const auto it = labels.find(number);
    // A glyph's own label decides. If it does not fit, the lookup fails instead of falling back on
    // the whole suits.
    if (it != labels.end()) {
        std::string unfit;
        if (!labelFits(*g, it->second, &unfit)) return fail(" that fits (" + unfit + ")");
        return normalised(it->second);
    }
    std::optional<char> agreed;
    // Each whole suit this top could belong to must have a fitting label, and they must agree. A
    // top shared by glyph 3 labelled S and glyph 4 labelled C stays unread; with both labelled S
    // it reads S.
    for (int whole : g->topOf) {
        const auto w = labels.find(whole);
        const SheetGlyph* wg = sheet.glyph(whole);
        if (w == labels.end() || !wg || !labelFits(*wg, w->second, nullptr) ||
            (agreed && *agreed != normalised(w->second)))
            return fail(" (nor have the whole suits whose top it is, or they differ)");
        agreed = normalised(w->second);
    }
    // Reached when `topOf` is empty: for a rank, a digit, a whole suit, or a top that matches no
    // whole suit.
    if (!agreed) return fail("");
    return agreed;
}

GlyphLabels carryLabels(const GlyphSheet& from, const GlyphLabels& labels, const GlyphSheet& to) {
    std::map<std::string, int> index;
    // Numbers differ between sheets but keys do not, so the key links the two. Ranks, whole suits
    // and digits match even if their first sighting had another ink.
    for (const SheetGlyph& g : to.glyphs)
        index[keyOf(g.kind, g.ink, g.mask)] = g.number;
    GlyphLabels carried;
    for (const auto& [number, c] : labels) {
        const SheetGlyph* g = from.glyph(number);
        if (!g) continue;
        const auto it = index.find(keyOf(g->kind, g->ink, g->mask));
        // A shape the new sheet lacks loses its label. Characters are copied as they are;
        // `labelOf` checks the fit when they are used.
        if (it != index.end()) carried[it->second] = c;
    }
    return carried;
}

void fillAnswers(const GlyphSheet& sheet, const GlyphLabels& labels, std::vector<Input>& inputs,
                 std::vector<std::string>* untyped) {
    // The pointers refer into `sheet`, which does not change during the call. If two pictures
    // share a name, the later one is used.
    std::map<std::string, const SheetPicture*> byName;
    for (const SheetPicture& p : sheet.pictures)
        byName[p.picture] = &p;
    for (Input& in : inputs) {
        const auto found = byName.find(in.answer.picture);
        // A picture the sheet does not hold keeps what was typed for it.
        if (found == byName.end()) continue;
        const SheetPicture& p = *found->second;
        Answer& a = in.answer;
        // The text of some glyphs, or why it cannot be had.
        auto read = [&](const std::vector<int>& numbers, std::string& why) -> std::string {
            // `why` is the signal of failure, not the text, so it must be empty on entry. It stays
            // empty on success and is set for an unlabelled glyph or an empty list.
            std::string text;
            for (int n : numbers) {
                const std::optional<char> c = labelOf(sheet, labels, n, &why);
                if (!c) return {};
                text.push_back(*c);
            }
            if (numbers.empty()) why = "no glyph";
            return text;
        };
        auto typed = [&](const SheetCard& k, const std::string& place,
                         std::string& why) -> std::optional<TypedCard> {
            const std::string rank = read(k.rank, why);
            if (!why.empty()) {
                why = place + " rank: " + why;
                return std::nullopt;
            }
            const std::string suit = read(k.suit, why);
            if (!why.empty()) {
                why = place + " suit: " + why;
                return std::nullopt;
            }
            // Readable glyphs can still be too many: two rank glyphs labelled K and 7 beside an S
            // give 'K7S', which is no card.
            if (rank.size() != 1 || suit.size() != 1) {
                why = place + ": '" + rank + suit + "' is not one rank and one suit";
                return std::nullopt;
            }
            return TypedCard{rank[0], suit[0]};
        };
        auto note = [&](const std::string& what, const std::string& why) {
            if (untyped) untyped->push_back(a.picture + ": " + what + " left untyped: " + why);
        };
        // Cleared before reading, so a part that cannot be read ends up untyped instead of keeping
        // an earlier value.
        a.columns.reset();
        a.hand.reset();
        a.count21s.reset();
        const bool bonus = p.screen == Screen::Bonus;
        std::array<std::vector<TypedCard>, 4> columns;
        std::string why;
        // All four or none: the first unreadable card stops both loops and none of the columns are
        // kept, so a gap cannot pass for a shorter column. The note gives that first reason.
        for (size_t c = 0; c < 4 && why.empty(); ++c)
            for (size_t s = 0; s < p.columns[c].size() && why.empty(); ++s) {
                const auto k = typed(p.columns[c][s],
                                     (bonus ? "row " : "column ") + std::to_string(c + 1) +
                                         " card " + std::to_string(s + 1),
                                     why);
                if (k) columns[c].push_back(*k);
            }
        if (why.empty()) {
            // Four empty columns also get here and count as typed, meaning that no cards are
            // shown, unlike an unset `columns`.
            a.columns = columns;
        } else {
            note(bonus ? "the rows" : "the columns", why);
        }
        // Without a card in hand on the sheet the answer's hand stays unset and no note is made;
        // that is a normal picture.
        if (p.hand) {
            why.clear();
            if (const auto k = typed(*p.hand, "the card in hand", why)) {
                a.hand = *k;
            } else {
                note("the card in hand", why);
            }
        }
        if (p.count) {
            why.clear();
            const std::string digits = read(*p.count, why);
            // Six digits always fit an int, so `stoi` cannot throw; seven or more are noted as too
            // long. An empty text does not get this far, as `read` sets `why` for it.
            if (why.empty() && digits.size() <= 6) {
                a.count21s = std::stoi(digits);
            } else {
                note("the count of 21s", why.empty() ? "'" + digits + "' is too long" : why);
            }
        }
    }
}

}  // namespace kivro::calibrate
