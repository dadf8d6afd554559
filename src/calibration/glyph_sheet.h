#pragma once
// The glyph sheet: instead of typing the cards of every board picture, the person types each
// distinct glyph once.
//
// From the pictures of new-game, board and bonus screens, with each picture's game origin known,
// every rank, suit and count-of-21s digit is cut where the reader reads it and with the reader's
// ink test (cutGlyphs). Which slots hold a card is found from the picture itself. Identical
// glyphs (the same two-colour mask) are grouped, so each appears once on the sheet with where it
// was seen. The labels the person gives the sheet's glyphs then fill each picture's Answer
// (columns, hand, count of 21s) as if its cards had been typed.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "calibration/calibration.h"

namespace kivro::calibrate {

// The glyphs of different fonts or different cuts are kept apart.
enum class GlyphKind {
    Rank,     // a card's rank (board, hand, bonus round)
    Suit,     // a whole suit: the last card of a column, the hand, the bonus round
    SuitTop,  // the top of the suit of a card covered by the next one: only a few rows show
    Digit,    // a digit of the count of 21s
};
std::string_view glyphKindName(GlyphKind k);  // "rank", "suit", "suit-top", "digit"
// The characters a glyph of the kind may be labelled with.
std::string_view glyphKindCharacters(GlyphKind k);

// Where a glyph was seen: the picture, the place on it ("column 2 card 3", "the card in hand",
// "row 1 card 2", "the count of 21s") and the rectangle it was cut from (picture coordinates).
struct GlyphPlace {
    std::string picture;
    std::string place;
    Rect rect;
};

struct SheetGlyph {
    int number = 0;  // 1, 2, ... as on the sheet; the labels name glyphs by it
    GlyphKind kind = GlyphKind::Rank;
    ColorRef ink = 0;  // the ink it was cut with (a red suit is H or D, a black one S or C)
    Bitmap mask;       // as cut: exactly `ink` on exactly white paper
    std::vector<GlyphPlace> seen;
    // A suit top: the whole suits of its ink whose top rows it is exactly. Left without a label
    // of its own, it takes theirs (when they agree), so only a top no whole suit explains needs
    // a key.
    std::vector<int> topOf;
};

// A card as the sheet sees it: the numbers of the glyphs of its rank and of its suit.
struct SheetCard {
    std::vector<int> rank;
    std::vector<int> suit;
};

// One picture's cards as glyph numbers.
struct SheetPicture {
    std::string picture;
    Screen screen = Screen::Board;
    // Board: the four columns top to bottom; bonus: the four rows left to right.
    std::array<std::vector<SheetCard>, 4> columns;
    std::optional<SheetCard> hand;          // board and new-game, when a card is in hand
    std::optional<std::vector<int>> count;  // board and new-game: the digits of the count
};

struct GlyphSheet {
    std::vector<SheetGlyph> glyphs;  // in number order: ranks, suits, suit tops, digits
    std::vector<SheetPicture> pictures;
    std::vector<std::string> notes;  // pictures left off the sheet, and why
    // Names the sheet's glyphs and their order, so labels made for another sheet are told apart.
    uint32_t fingerprint() const;
    const SheetGlyph* glyph(int number) const;
};

// The sheet of the new-game, board and bonus pictures among `inputs` (lit looks too), each at
// its origin in `origins` (by picture name, as calibrate() gives them); a picture without an
// origin is left off and noted. What the answers say of cards is not looked at.
GlyphSheet cutGlyphSheet(const std::vector<Input>& inputs,
                         const std::map<std::string, Point>& origins);

// A picture of the sheet for a person to label: each glyph enlarged in its ink (as large as its
// cell allows, up to 8 times; a card's rank about 4 times), its number above it. Each kind starts
// a row of its own; the cells' frames tell the kinds apart (ranks grey, suits blue, suit tops
// green, digits orange).
Bitmap drawGlyphSheet(const GlyphSheet& sheet);

// What each glyph shows, by glyph number.
using GlyphLabels = std::map<int, char>;

// Whether `c` (a ten as 'T'; lower case taken) can label the glyph; a reason when not (a red
// glyph labelled as a black suit, say).
bool labelFits(const SheetGlyph& glyph, char c, std::string* why);

// The labels file: a line "sheet <fingerprint>", then one line per glyph "<number> <kind>
// [<character>]" ('#' starts a comment, the character may be left out: not labelled yet).
// formatLabels writes it for the sheet, with the labels given, and where each glyph was seen
// first as a comment. parseLabels reads it back: a problem per faulty line, for labels made for
// another sheet, for a number the sheet does not have or of another kind, and for a character
// that cannot label its glyph.
std::string formatLabels(const GlyphSheet& sheet, const GlyphLabels& labels = {});
GlyphLabels parseLabels(std::string_view text, const GlyphSheet& sheet,
                        std::vector<std::string>* problems);

// The character the glyph stands for: its own label when it fits, else for a suit top the label
// its whole suits agree on; nullopt with `why` otherwise.
std::optional<char> labelOf(const GlyphSheet& sheet, const GlyphLabels& labels, int number,
                            std::string* why);

// The labels of one sheet for another (cut from more pictures, say: its numbers differ), glyph
// by glyph; glyphs the other sheet does not have are dropped.
GlyphLabels carryLabels(const GlyphSheet& from, const GlyphLabels& labels, const GlyphSheet& to);

// Fills the answers of the sheet's pictures among `inputs` from the labels: the columns (or the
// bonus round's rows), the card in hand and the count of 21s, exactly as a person would type
// them. Each of the three is left untyped when one of its glyphs has no label that fits, and
// `untyped` names the picture, the place and the glyph. Answers of other pictures are left as
// they are.
void fillAnswers(const GlyphSheet& sheet, const GlyphLabels& labels, std::vector<Input>& inputs,
                 std::vector<std::string>* untyped);

}  // namespace kivro::calibrate
