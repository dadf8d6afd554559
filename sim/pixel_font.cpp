/*
 * Turns small designs of '#' and '.' into the pictures of ranks, suits, digits and caption
 * characters that the simulator draws. Tables hold the designs, helpers double, embolden or
 * stretch them, and the public lookups return references to the finished glyphs. Tables and glyph
 * maps are function-local statics, filled on first use and constant from then on, so callers may
 * keep a returned reference. An unknown rank, suit or digit throws std::invalid_argument, whereas
 * an unknown caption character gives a blank.
 */
#include "sim/pixel_font.h"

#include <array>
#include <map>
#include <stdexcept>

namespace kivro::sim {
namespace {

using Rows = std::vector<std::string>;

// Each design pixel becomes sx x sy pixels.
Glyph scaled(const Rows& rows, int sx, int sy) {
    // Each row is widened once and then pushed sy times. With sx = sy = 2 the row "#.#" becomes
    // "##..##" twice, so a 9-row design gives 18 rows.
    Glyph g;
    for (const std::string& r : rows) {
        std::string wide;
        for (char c : r)
            wide.append(static_cast<size_t>(sx), c);
        for (int i = 0; i < sy; ++i)
            g.rows.push_back(wide);
    }
    return g;
}

// The design in bold: every ink pixel inks the one to its right too (one column wider).
Rows bold(const Rows& rows) {
    Rows out;
    for (const std::string& r : rows) {
        // The added '.' makes room for ink from the last column: x + 1 is at most r.size(), the
        // index of that new character.
        std::string line = r + ".";
        // Ink is tested in r, not in line, so added ink does not spread further: "#..#" becomes
        // "##.##". Testing line would fill everything to the right of the first ink pixel.
        for (size_t x = 0; x < r.size(); ++x)
            if (r[x] == '#') line[x + 1] = '#';
        out.push_back(line);
    }
    return out;
}

// Repeats the listed design rows and columns once more (a taller or wider cut of a design).
Glyph stretched(const Rows& rows, std::initializer_list<int> extraRows,
                std::initializer_list<int> extraCols) {
    // The lists hold indices into the design, counted from 0, not into the growing result. Rows
    // {1, 5} of a 7-row design give 0 1 1 2 3 4 5 5 6, which is 9 rows. An index outside the
    // design matches nothing.
    Glyph g;
    for (size_t y = 0; y < rows.size(); ++y) {
        std::string line;
        for (size_t x = 0; x < rows[y].size(); ++x) {
            line.push_back(rows[y][x]);
            // The copy goes in directly after its original, so strokes grow without gaps: columns
            // {0, 2} turn "#...#" into "##....#".
            for (int c : extraCols)
                if (static_cast<size_t>(c) == x) line.push_back(rows[y][x]);
        }
        g.rows.push_back(line);
        for (int r : extraRows)
            if (static_cast<size_t>(r) == y) g.rows.push_back(line);
    }
    return g;
}

// Rank designs, 9 rows, drawn twice as large. The ten is "1" and "0" touching.
const std::map<char, Rows>& boardRanks() {
    // Widths differ between ranks, from 6 columns to the 9 of 'T', but the rows of one design must
    // be equally long, because Glyph::width() measures the first row alone.
    static const std::map<char, Rows> m = {
        {'A',
         {"...#...", "..#.#..", "..#.#..", ".#...#.", ".#...#.", ".#####.", "#.....#", "#.....#",
          "#.....#"}},
        {'K',
         {"#....#", "#...#.", "#..#..", "#.#...", "##....", "#.#...", "#..#..", "#...#.",
          "#....#"}},
        {'Q',
         {".#####.", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#...#.#", "#....#.",
          ".####.#"}},
        {'J',
         {"..####", "....#.", "....#.", "....#.", "....#.", "....#.", "#...#.", "#...#.",
          ".###.."}},
        {'T',
         {".#..####.", "##.#....#", ".#.#....#", ".#.#....#", ".#.#....#", ".#.#....#", ".#.#....#",
          ".#.#....#", "###.####."}},
        {'9',
         {".####.", "#....#", "#....#", "#....#", ".#####", ".....#", ".....#", "....#.",
          ".###.."}},
        {'8',
         {".####.", "#....#", "#....#", "#....#", ".####.", "#....#", "#....#", "#....#",
          ".####."}},
        {'7',
         {"######", ".....#", "....#.", "....#.", "...#..", "...#..", "..#...", "..#...",
          "..#..."}},
        {'6',
         {"..###.", ".#....", "#.....", "#.....", "#####.", "#....#", "#....#", "#....#",
          ".####."}},
        {'5',
         {"######", "#.....", "#.....", "#####.", ".....#", ".....#", ".....#", "#....#",
          ".####."}},
        {'4',
         {"....#.", "...##.", "..#.#.", ".#..#.", "#...#.", "######", "....#.", "....#.",
          "....#."}},
        {'3',
         {".####.", "#....#", ".....#", ".....#", "..###.", ".....#", ".....#", "#....#",
          ".####."}},
        {'2',
         {".####.", "#....#", ".....#", ".....#", "....#.", "...#..", "..#...", ".#....",
          "######"}},
    };
    return m;
}

// Holds just the ranks whose hand face differs. 'A', 'J', 'T', '8' and '6' have no entry, so
// rankGlyph takes them from boardRanks(). The keys also decide what rankHasOwnHandFace answers, so
// adding or removing an entry changes both.
const std::map<char, Rows>& handRanks() {
    static const std::map<char, Rows> m = {
        {'K',
         {"#....#", "#...#.", "#..#..", "#.#...", "##....", "##....", "#.#...", "#..##.",
          "#....#"}},
        {'Q',
         {".####.", "#....#", "#....#", "#....#", "#....#", "#.#..#", "#..#.#", "#...#.",
          ".###.#"}},
        {'9',
         {".####.", "#....#", "#....#", ".#####", ".....#", ".....#", ".....#", "#....#",
          ".####."}},
        {'7',
         {"######", "#....#", "....#.", "....#.", "..####", "...#..", "..#...", "..#...",
          "..#..."}},
        {'5',
         {"######", "#.....", "#.....", ".####.", ".....#", ".....#", ".....#", "#....#",
          ".####."}},
        {'4',
         {"#...#.", "#...#.", "#...#.", "#...#.", "######", "....#.", "....#.", "....#.",
          "....#."}},
        {'3',
         {"######", "....#.", "...#..", "..##..", ".....#", ".....#", ".....#", "#....#",
          ".####."}},
        {'2',
         {".####.", "#....#", ".....#", "....#.", "...#..", "..#...", ".#....", "#.....",
          "######"}},
    };
    return m;
}

const std::map<char, Rows>& suits() {
    static const std::map<char, Rows> m = {
        {'S',
         {"....#....", "...###...", "..#####..", ".#######.", "#########", "#########", ".##.#.##.",
          "....#....", "..#####.."}},
        {'H',
         {".##...##.", "####.####", "#########", "#########", ".#######.", ".#######.", "..#####..",
          "...###...", "....#...."}},
        {'D',
         {"....#....", "...###...", "..#####..", ".#######.", "#########", ".#######.", "..#####..",
          "...###...", "....#...."}},
        {'C',
         {"...###...", "..#####..", "...###...", ".##.#.##.", "#########", ".##.#.##.", "....#....",
          "...###...", "..#####.."}},
    };
    return m;
}

// Two users share these designs: captionGlyph shows them unscaled, and digitDesign takes the
// digits other than '1' as the base of the number sizes, so redrawing a digit here changes the
// numbers too. The ' ' entry has to stay, as captionGlyph falls back to it.
const std::map<char, Rows>& captions() {
    static const std::map<char, Rows> m = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
        {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
        {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
        {':', {".....", "..#..", ".....", ".....", ".....", "..#..", "....."}},
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
        {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
        {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    };
    return m;
}

// Digits of the numbers: the caption design with its narrow '1' (three columns).
Rows digitDesign(char d) {
    // These are the middle three columns of the caption '1', whose outer columns are blank. It
    // keeps all 7 rows, so the row lists in digitGlyph fit it as well. Digits of one size
    // therefore differ in width.
    if (d == '1') return {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"};
    return captions().at(d);
}

}  // namespace

bool rankHasOwnHandFace(char rank) {
    return handRanks().count(rank) != 0;
}

// Searches the hand glyphs first when that face is asked for, then the board glyphs. All four maps
// are built on the first call, whichever face and look it wants.
const Glyph& rankGlyph(char rank, RankFace face, int look) {
    static const auto build = [](const std::map<char, Rows>& designs, bool heavy) {
        std::map<char, Glyph> out;
        // Bold comes before doubling, so the added ink is one design pixel, or two drawn ones. The
        // 9 columns of 'T' give 18 in the plain cut and (9 + 1) * 2 = 20 in bold.
        for (const auto& [c, rows] : designs)
            out[c] = scaled(heavy ? bold(rows) : rows, 2, 2);
        return out;
    };
    static const std::map<char, Glyph> board[2] = {build(boardRanks(), false),
                                                   build(boardRanks(), true)};
    static const std::map<char, Glyph> hand[2] = {build(handRanks(), false),
                                                  build(handRanks(), true)};
    const size_t l = look == 2 ? 1 : 0;
    if (face == RankFace::Hand) {
        // A miss here is normal: 'A' in the hand face falls through to the board map of the same
        // look. Only a miss there too means that the character is no rank.
        const auto it = hand[l].find(rank);
        if (it != hand[l].end()) return it->second;
    }
    const auto it = board[l].find(rank);
    if (it == board[l].end()) throw std::invalid_argument("no such rank");
    return it->second;
}

const Glyph& suitGlyph(char suit, int look) {
    static const auto build = [](bool heavy) {
        std::map<char, Glyph> out;
        for (const auto& [c, rows] : suits())
            out[c] = scaled(heavy ? bold(rows) : rows, 2, 2);
        return out;
    };
    static const std::map<char, Glyph> built[2] = {build(false), build(true)};
    // Any look other than 2 selects the plain cut; an unknown look is not an error, unlike an
    // unknown suit.
    const auto& m = built[look == 2 ? 1 : 0];
    const auto it = m.find(suit);
    if (it == m.end()) throw std::invalid_argument("no such suit");
    return it->second;
}

const Glyph& digitGlyph(char digit, DigitSize size, int look) {
    // Slots 0 to 3 follow the order of DigitSize, because the enum value serves as the index
    // below; slot 4 is the bold Count21s. Reordering or extending the enum means changing the
    // slots with it.
    static const std::array<std::map<char, Glyph>, 5> built = [] {
        std::array<std::map<char, Glyph>, 5> out;
        for (char d = '0'; d <= '9'; ++d) {
            // Every cut starts from the same 7 rows. The widths in slot order are 5, 6, 7, 10 and
            // 12 columns for most digits, and 3, 4, 5, 6 and 8 for the narrow '1'.
            const Rows rows = digitDesign(d);
            out[0][d] = stretched(rows, {1, 5}, {});                  // 9 rows
            out[1][d] = stretched(rows, {1, 3, 5}, {1});              // 10 rows, one column wider
            out[2][d] = stretched(rows, {0, 1, 2, 4, 5, 6}, {0, 2});  // 13 rows
            out[3][d] = scaled(rows, 2, 2);                           // 14 rows
            out[4][d] = scaled(bold(rows), 2, 2);                     // 14 rows, bold
        }
        return out;
    }();
    const bool heavy = look == 2 && size == DigitSize::Count21s;
    const auto& m = built[heavy ? 4 : static_cast<size_t>(size)];
    const auto it = m.find(digit);
    if (it == m.end()) throw std::invalid_argument("no such digit");
    return it->second;
}

const Glyph& captionGlyph(char c) {
    static const std::map<char, Glyph> built = [] {
        std::map<char, Glyph> out;
        for (const auto& [ch, rows] : captions())
            out[ch] = Glyph{rows};
        return out;
    }();
    // Lower-case letters have no entry, so 'a' comes out as the blank, a full 5 x 7 glyph without
    // ink that is as wide as the others.
    const auto it = built.find(c);
    return it == built.end() ? built.at(' ') : it->second;
}

}  // namespace kivro::sim
