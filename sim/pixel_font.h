#pragma once
// The simulator's pixel fonts: small pictures of characters as rows of '#' (ink) and '.'
// (paper), drawn at whole-pixel scales so that a character looks the same wherever it is drawn.
//
//   - card ranks in two faces: the board face, and the face of the card in hand and of the
//     bonus cards, which draws 2, 3, 4, 5, 7, 9, K and Q differently;
//   - card suits;
//   - digits (the count of 21s, column totals and the figures of the results screen, in three
//     sizes);
//   - capitals and digits for captions, drawn smoothly at any cell size.

#include <string>
#include <vector>

namespace kivro::sim {

// A character picture: rows of equal length, '#' ink and '.' paper.
struct Glyph {
    std::vector<std::string> rows;
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int height() const { return static_cast<int>(rows.size()); }
    bool ink(int x, int y) const { return rows[y][x] == '#'; }
};

enum class RankFace { Board, Hand };
enum class DigitSize { Small, Medium, Large, Count21s };

// The rank letter ('2'..'9', 'T', 'J', 'Q', 'K', 'A') in a face, at its drawn size (18 rows).
const Glyph& rankGlyph(char rank, RankFace face);
// The suit letter ('S', 'C', 'H', 'D') at its drawn size (18 x 18).
const Glyph& suitGlyph(char suit);
// A digit at one of the number sizes: Small 9 rows, Medium 10, Large 13, Count21s 14.
const Glyph& digitGlyph(char digit, DigitSize size);
// The 5 x 7 design of a capital letter, digit or one of " '-:!?.%/"; a blank for others.
const Glyph& captionGlyph(char c);

// Whether face `face` draws `rank` in its own way (differently from the board face).
bool rankHasOwnHandFace(char rank);

}  // namespace kivro::sim
