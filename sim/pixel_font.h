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
//
// The game's second look (SimOptions::look 2) draws ranks, suits and the count of 21s in a bold
// cut of the same designs: every ink pixel doubled to its right.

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
// Look 2 draws them in bold (20 columns at most).
const Glyph& rankGlyph(char rank, RankFace face, int look = 1);
// The suit letter ('S', 'C', 'H', 'D') at its drawn size (18 x 18; look 2: 20 x 18, bold).
const Glyph& suitGlyph(char suit, int look = 1);
// A digit at one of the number sizes: Small 9 rows, Medium 10, Large 13, Count21s 14. Look 2
// draws the Count21s digits in bold; the other sizes are the same in both looks.
const Glyph& digitGlyph(char digit, DigitSize size, int look = 1);
// The 5 x 7 design of a capital letter, digit or one of " '-:!?.%/"; a blank for others.
const Glyph& captionGlyph(char c);

// Whether face `face` draws `rank` in its own way (differently from the board face).
bool rankHasOwnHandFace(char rank);

}  // namespace kivro::sim
