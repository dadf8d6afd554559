#pragma once
// Hand-drawn pixel designs of the small art: the button captions' capitals, the card ranks and
// the card suits. Each design is rows of equal length: '#' full ink, '+' two thirds, ':' one
// third (the smoothing on curves and slopes), '.' paper. They are drawn 1:1 so that every stroke
// sits on whole pixels and stays sharp at these sizes.

#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"

namespace kivro::artgen {

struct Design {
    std::vector<std::string> rows;
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int height() const { return static_cast<int>(rows.size()); }
    // Ink coverage 0..1 at (x, y); 0 outside.
    double ink(int x, int y) const;
};

// Capitals of the button captions, 10 rows tall; a blank of 4 columns for a space.
const Design& captionLetter(char c);
// Width of a caption: letters with one column between them.
int captionWidth(std::string_view text);

// The card rank ('A', 'K', 'Q', 'J', 'T' (drawn "10"), '9' .. '2'), 10 rows, at most 8 wide (the
// ten 9).
const Design& rankDesign(char rank);
// The card suit ('S', 'H', 'D', 'C'), 9 rows, 7 wide.
const Design& suitDesign(char suit);

// Draws the design with its top-left at (x, y), mixing `ink` over the image by coverage.
void drawDesign(Bitmap& image, const Design& d, int x, int y, ColorRef ink);
// A caption from (x, y), its letters one column apart.
void drawCaption(Bitmap& image, std::string_view text, int x, int y, ColorRef ink);

}  // namespace kivro::artgen

namespace kivro::artgen {
// What is wrong with the designs (rows of unequal length, unknown marks), or empty.
std::string checkDesigns();
}  // namespace kivro::artgen
