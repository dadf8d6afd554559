#pragma once
// Where the game puts things: the game screens and their anchors, the 26 screen elements with
// the templates that recognise them, and the rectangles in which cards and the count of 21s are
// read. Everything here is relative to the game origin of the screen showing; rectangles are
// inclusive on all four sides. The screen reader, the simulator that stands in for the game and
// the tools that cut templates from pictures all read these tables.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "base/element.h"
#include "base/geometry.h"

namespace kivro {

// --- screens ---------------------------------------------------------------------------------

inline constexpr int SCREEN_STAR = 1;      // end of a game: results with NEXT
inline constexpr int SCREEN_CIRCLE = 3;    // title
inline constexpr int SCREEN_PANEL = 5;     // lobby
inline constexpr int SCREEN_PLAY = 7;      // the play board (and the bonus round)
inline constexpr int SCREEN_PAGE = 11;     // the page without the game: only the home icon
inline constexpr int SCREEN_OVERLAY = 12;  // an overlay that hides the page's home icon

inline constexpr int kAnchorSize = 19;   // anchors are 19 x 19 templates
inline constexpr int kHomeIconId = 988;  // 23 x 23, a white house on dark grey
inline constexpr int kHomeIconSize = 23;
inline constexpr int kHomeIconTolerance = 45;
inline constexpr int kHomeIconMismatch = 15;
// The home icon is looked for in the right-most 60 columns of the window, 70 to 375 rows from
// its top (window coordinates, w = window width): (w - 60, 70, w, 375).
inline constexpr int kHomeIconStripWidth = 60;
inline constexpr int kHomeIconStripTop = 70;
inline constexpr int kHomeIconStripBottom = 375;

// An anchor template and what it says: screen `screen` with its origin at the anchor's centre
// plus `originOffset`. Listed in the order the search tries them.
struct AnchorDef {
    int id;
    int screen;
    Point originOffset;
    int tolerance;
    int mismatchPercent;  // 0: an exact search (within the tolerance)
    bool cornerOnly;      // looked for only in the upper left quarter and around the last anchor
};

inline constexpr std::array<AnchorDef, 9> kAnchors = {{
    {243, SCREEN_STAR, {0, 0}, 35, 10, true},
    {244, SCREEN_STAR, {0, 0}, 35, 10, true},
    {228, SCREEN_CIRCLE, {0, 0}, 25, 11, false},
    {235, SCREEN_CIRCLE, {0, 0}, 25, 11, false},
    {237, SCREEN_CIRCLE, {0, 0}, 25, 11, false},
    {225, SCREEN_PANEL, {-730, 510}, 25, 11, false},
    {222, SCREEN_PANEL, {0, 0}, 25, 11, false},
    {157, SCREEN_PLAY, {-241, 54}, 25, 0, false},
    {157, SCREEN_PLAY, {-241, 54}, 25, 7, false},
}};

// --- screen elements -------------------------------------------------------------------------

// Element rectangle i relative to the game origin, before any re-centring. Entries 16, 23 and 25
// are fixed window rectangles (0, 10, 0, 10) that no check uses.
inline constexpr std::array<Rect, kElementCount> kElementRects = {{
    {111, 272, 158, 309},    // 0
    {150, 296, 373, 345},    // 1
    {64, 382, 286, 434},     // 2
    {-553, 290, -235, 511},  // 3
    {143, -107, 367, -53},   // 4
    {-483, 156, -199, 206},  // 5
    {6, 107, 153, 144},      // 6
    {264, -18, 487, 37},     // 7
    {-609, -60, -183, 183},  // 8
    {90, 117, 310, 209},     // 9
    {103, 296, 180, 344},    // 10
    {128, 283, 188, 316},    // 11
    {128, 283, 188, 316},    // 12
    {-24, -21, 96, 24},      // 13
    {-53, -60, 227, 66},     // 14
    {-132, 462, -32, 496},   // 15
    {0, 10, 0, 10},          // 16 (fixed)
    {182, -419, 230, -381},  // 17
    {-92, 447, -75, 474},    // 18
    {320, 5, 334, 19},       // 19
    {298, 218, 331, 247},    // 20
    {280, -15, 319, 19},     // 21
    {381, -8, 423, 25},      // 22
    {0, 10, 0, 10},          // 23 (fixed)
    {216, 99, 253, 118},     // 24
    {0, 10, 0, 10},          // 25 (fixed)
}};
inline constexpr bool elementRectIsFixed(int i) {
    return i == 16 || i == 23 || i == 25;
}
// Element rectangle i in window coordinates for a game origin.
inline constexpr Rect elementRect(int i, Point origin) {
    const Rect r = kElementRects[static_cast<size_t>(i)];
    if (elementRectIsFixed(i)) return r;
    return {origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom};
}

// Second rectangles some checks use instead of their own (relative to the origin).
inline constexpr Rect kOkSecondPlace = {234, 300, 293, 342};         // positions 10 and 12
inline constexpr Rect kPanelBarSecondPlace = {266, -107, 488, -53};  // position 7 on screen 5

// One element check: the templates tried in order with one tolerance and mismatch allowance.
struct ElementCheck {
    int position;
    int screen;
    std::array<int, 4> templates;  // 0 after the last
    int tolerance;
    int mismatchPercent;
};

inline constexpr std::array<ElementCheck, 18> kElementChecks = {{
    {0, SCREEN_PLAY, {172, 175, 0, 0}, 35, 11},
    {1, SCREEN_PLAY, {247, 248, 0, 0}, 55, 20},
    {3, SCREEN_OVERLAY, {987, 986, 0, 0}, 55, 20},
    {4, SCREEN_PANEL, {240, 241, 0, 0}, 40, 11},
    {6, SCREEN_CIRCLE, {229, 230, 238, 239}, 35, 11},
    {7, SCREEN_PANEL, {223, 224, 0, 0}, 40, 11},
    {8, SCREEN_OVERLAY, {991, 992, 989, 990}, 55, 20},
    {10, SCREEN_PLAY, {217, 242, 0, 0}, 65, 20},
    {12, SCREEN_PLAY, {217, 242, 0, 0}, 65, 20},
    {14, SCREEN_STAR, {245, 246, 0, 0}, 55, 20},
    {14, SCREEN_PANEL, {223, 224, 0, 0}, 40, 11},
    {15, SCREEN_PLAY, {218, 227, 0, 0}, 35, 11},
    {17, SCREEN_PANEL, {226, 0, 0, 0}, 65, 11},
    {18, SCREEN_PLAY, {221, 0, 0, 0}, 25, 11},
    {20, SCREEN_PLAY, {219, 0, 0, 0}, 25, 11},
    {21, SCREEN_PLAY, {180, 0, 0, 0}, 25, 11},
    {22, SCREEN_PLAY, {181, 0, 0, 0}, 25, 11},
    {24, SCREEN_PLAY, {216, 0, 0, 0}, 25, 25},
}};

// --- reading rectangles ----------------------------------------------------------------------

// A card slot: its rank above, its suit below (both inclusive, relative to the origin).
struct SlotRects {
    Rect rank;
    Rect suit;
};

inline constexpr int kBoardSlots = 4;  // slots read per column of the play board
inline constexpr int kBonusRows = 4;   // rows of the bonus board
inline constexpr int kBonusSlots = 3;  // cards per bonus row

// Play board, column c (0..3), slot s (0..3, top to bottom).
inline constexpr SlotRects boardSlot(int c, int s) {
    const int left = 7 + 169 * c, right = 32 + 169 * c, base = 241 + 30 * s;
    return {{left, base - 22, right, base}, {left, base, right, base + 22}};
}
// The card in hand.
inline constexpr SlotRects kHandSlot = {{263, -24, 288, -2}, {263, -2, 288, 20}};
// Bonus board, row r (0..3), slot s (0..2, left to right).
inline constexpr SlotRects bonusSlot(int r, int s) {
    const int top = r < 2 ? 131 : 306;
    const int left = 15 + 261 * (r % 2) + 30 * s;
    return {{left, top, left + 25, top + 22}, {left, top + 22, left + 25, top + 44}};
}
// The count of 21s made in the current game.
inline constexpr Rect kCount21sRect = {16, -31, 55, -14};
// Pictures kept for the display.
inline constexpr Rect kBoardImageRect = {3, 108, 636, 283};
inline constexpr Rect kBonusImageRect = {7, 119, 450, 449};

inline constexpr Rect offsetRect(const Rect& r, Point by) {
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// --- inks ------------------------------------------------------------------------------------
// COLORREF values (0x00BBGGRR).

inline constexpr uint32_t kBlackCardInk = 0x1F1311;
inline constexpr uint32_t kRedCardInk = 0x0404BA;
inline constexpr uint32_t kCardPaper = 0xFFFFFF;
inline constexpr int kCardInkTolerance = 25;
inline constexpr uint32_t kCount21sInk = 0x262F3F;
inline constexpr int kCount21sTolerance = 50;

}  // namespace kivro
