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
#include "base/screen_number.h"
#include "screen/template_id.h"

namespace kivro {

// --- screens ---------------------------------------------------------------------------------

inline constexpr int kAnchorSize = 19;    // anchors are 19 x 19 templates
inline constexpr int kHomeIconSize = 23;  // TemplateId::HomeIcon: a white house on dark grey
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
    TemplateId id;
    int screen;
    Point originOffset;
    int tolerance;
    int mismatchPercent;  // 0: an exact search (within the tolerance)
    bool cornerOnly;      // looked for only in the upper left quarter and around the last anchor
};

inline constexpr std::array<AnchorDef, 9> kAnchors = {{
    {TemplateId::StarAnchor, SCREEN_STAR, {0, 0}, 35, 10, true},
    {TemplateId::StarAnchorGlint, SCREEN_STAR, {0, 0}, 35, 10, true},
    {TemplateId::CircleDisc, SCREEN_CIRCLE, {0, 0}, 25, 11, false},
    {TemplateId::CircleDiscGlintA, SCREEN_CIRCLE, {0, 0}, 25, 11, false},
    {TemplateId::CircleDiscGlintB, SCREEN_CIRCLE, {0, 0}, 25, 11, false},
    {TemplateId::PanelBadge, SCREEN_PANEL, {-730, 510}, 25, 11, false},
    {TemplateId::PanelCentre, SCREEN_PANEL, {0, 0}, 25, 11, false},
    {TemplateId::PlayRing, SCREEN_PLAY, {-241, 54}, 25, 0, false},
    {TemplateId::PlayRing, SCREEN_PLAY, {-241, 54}, 25, 7, false},
}};

// --- screen elements -------------------------------------------------------------------------

// The element rectangles relative to the game origin, before any re-centring, in element order.
// Unused16, Unused23 and DropCard have a fixed window rectangle (0, 10, 0, 10) no check uses.
inline constexpr std::array<Rect, kElementCount> kElementRects = {{
    {111, 272, 158, 309},    // SmallBar
    {150, 296, 373, 345},    // Play
    {64, 382, 286, 434},     // NextOnResults
    {-553, 290, -235, 511},  // Continue
    {143, -107, 367, -53},   // LobbyBar
    {-483, 156, -199, 206},  // Unused5
    {6, 107, 153, 144},      // TitleBar
    {264, -18, 487, 37},     // LobbyPanelBar
    {-609, -60, -183, 183},  // ContinueGame
    {90, 117, 310, 209},     // Unused9
    {103, 296, 180, 344},    // Ok
    {128, 283, 188, 316},    // Unused11
    {128, 283, 188, 316},    // OkSecondPlace
    {-24, -21, 96, 24},      // Unused13
    {-53, -60, 227, 66},     // Next
    {-132, 462, -32, 496},   // DiscardBar
    {0, 10, 0, 10},          // Unused16 (fixed)
    {182, -419, 230, -381},  // Star
    {-92, 447, -75, 474},    // EmptyBoardMark
    {320, 5, 334, 19},       // Unused19
    {298, 218, 331, 247},    // CardPlaceable
    {280, -15, 319, 19},     // NewGameA
    {381, -8, 423, 25},      // NewGameB
    {0, 10, 0, 10},          // Unused23 (fixed)
    {216, 99, 253, 118},     // BonusBoard
    {0, 10, 0, 10},          // DropCard (fixed)
}};
inline constexpr bool elementRectIsFixed(Element e) {
    return e == Element::Unused16 || e == Element::Unused23 || e == Element::DropCard;
}
// The element's rectangle in window coordinates for a game origin.
inline constexpr Rect elementRect(Element e, Point origin) {
    const Rect r = kElementRects[slot(e)];
    if (elementRectIsFixed(e)) return r;
    return {origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom};
}

// Second rectangles some checks use instead of their own (relative to the origin).
inline constexpr Rect kOkSecondPlace = {234, 300, 293, 342};  // Ok and OkSecondPlace
// LobbyPanelBar on SCREEN_PANEL
inline constexpr Rect kPanelBarSecondPlace = {266, -107, 488, -53};

// One element check: the templates tried in order with one tolerance and mismatch allowance.
struct ElementCheck {
    Element element;
    int screen;
    std::array<TemplateId, 4> templates;  // TemplateId::None after the last
    int tolerance;
    int mismatchPercent;
};

inline constexpr std::array<ElementCheck, 18> kElementChecks = {{
    {Element::SmallBar, SCREEN_PLAY, {TemplateId::SmallBar, TemplateId::SmallBarLit}, 35, 11},
    {Element::Play, SCREEN_PLAY, {TemplateId::Play, TemplateId::PlayLit}, 55, 20},
    {Element::Continue, SCREEN_OVERLAY, {TemplateId::Continue, TemplateId::ContinueLit}, 55, 20},
    {Element::LobbyBar, SCREEN_PANEL, {TemplateId::LobbyBar, TemplateId::LobbyBarLit}, 40, 11},
    {Element::TitleBar,
     SCREEN_CIRCLE,
     {TemplateId::TitleBarLeft, TemplateId::TitleBarLeftLit, TemplateId::TitleBarRight,
      TemplateId::TitleBarRightLit},
     35,
     11},
    {Element::LobbyPanelBar, SCREEN_PANEL, {TemplateId::PanelBar, TemplateId::PanelBarLit}, 40, 11},
    {Element::ContinueGame,
     SCREEN_OVERLAY,
     {TemplateId::ContinueGame, TemplateId::ContinueGameLit, TemplateId::BackToGame,
      TemplateId::BackToGameLit},
     55,
     20},
    {Element::Ok, SCREEN_PLAY, {TemplateId::Ok, TemplateId::OkLit}, 65, 20},
    {Element::OkSecondPlace, SCREEN_PLAY, {TemplateId::Ok, TemplateId::OkLit}, 65, 20},
    {Element::Next, SCREEN_STAR, {TemplateId::Next, TemplateId::NextLit}, 55, 20},
    {Element::Next, SCREEN_PANEL, {TemplateId::PanelBar, TemplateId::PanelBarLit}, 40, 11},
    {Element::DiscardBar, SCREEN_PLAY, {TemplateId::DiscardBar, TemplateId::DiscardBarLit}, 35, 11},
    {Element::Star, SCREEN_PANEL, {TemplateId::LobbyStar}, 65, 11},
    {Element::EmptyBoardMark, SCREEN_PLAY, {TemplateId::EmptyBoardIcon}, 25, 11},
    {Element::CardPlaceable, SCREEN_PLAY, {TemplateId::ReadyMark}, 25, 11},
    {Element::NewGameA, SCREEN_PLAY, {TemplateId::NewGamePatchA}, 25, 11},
    {Element::NewGameB, SCREEN_PLAY, {TemplateId::NewGamePatchB}, 25, 11},
    {Element::BonusBoard, SCREEN_PLAY, {TemplateId::BonusMark}, 25, 25},
}};

// --- where the templates are cut ----------------------------------------------------------

// Each template is the picture of one rectangle of one screen, relative to that screen's origin
// (for the overlays and the page without the game: the home icon's centre). Anchors are cut
// around their centre, so the anchor found there gives this origin back; an element's template
// lies inside the element's rectangle. Cutting these from screenshots of the game is how the
// templates are made again for a game whose pictures differ.
struct TemplatePlace {
    TemplateId id;
    Rect rect;
};

inline constexpr std::array<TemplatePlace, 40> kTemplatePlaces = {{
    {TemplateId::HomeIcon, {-11, -11, 11, 11}},
    {TemplateId::Continue, {-432, 393, -357, 406}},
    {TemplateId::ContinueLit, {-436, 401, -352, 408}},
    {TemplateId::ContinueGame, {-417, 146, -340, 154}},
    {TemplateId::ContinueGameLit, {-422, 146, -340, 153}},
    {TemplateId::BackToGame, {-437, 146, -356, 154}},
    {TemplateId::BackToGameLit, {-438, 146, -356, 154}},
    {TemplateId::CircleDisc, {-9, -9, 9, 9}},
    {TemplateId::CircleDiscGlintA, {-9, -9, 9, 9}},
    {TemplateId::CircleDiscGlintB, {-9, -9, 9, 9}},
    {TemplateId::TitleBarLeft, {10, 108, 19, 143}},
    {TemplateId::TitleBarLeftLit, {10, 108, 19, 143}},
    {TemplateId::TitleBarRight, {125, 108, 141, 143}},
    {TemplateId::TitleBarRightLit, {125, 108, 141, 143}},
    {TemplateId::PanelBadge, {721, -519, 739, -501}},
    {TemplateId::PanelCentre, {-9, -9, 9, 9}},
    {TemplateId::LobbyBar, {150, -87, 363, -76}},
    {TemplateId::LobbyBarLit, {150, -87, 363, -76}},
    {TemplateId::PanelBar, {366, -13, 385, 32}},
    {TemplateId::PanelBarLit, {366, -13, 385, 32}},
    {TemplateId::LobbyStar, {198, -408, 214, -392}},
    {TemplateId::PlayRing, {232, -63, 250, -45}},
    {TemplateId::Play, {222, 312, 296, 328}},
    {TemplateId::PlayLit, {222, 312, 296, 328}},
    {TemplateId::NewGamePatchA, {302, -7, 317, 6}},
    {TemplateId::NewGamePatchB, {389, -3, 414, 15}},
    {TemplateId::EmptyBoardIcon, {-88, 452, -78, 466}},
    {TemplateId::ReadyMark, {312, 226, 317, 236}},
    {TemplateId::DiscardBar, {-126, 475, -40, 484}},
    {TemplateId::DiscardBarLit, {-126, 475, -40, 484}},
    {TemplateId::SmallBar, {129, 288, 139, 293}},
    {TemplateId::SmallBarLit, {129, 288, 139, 293}},
    {TemplateId::Ok, {123, 310, 159, 331}},
    {TemplateId::OkLit, {123, 310, 159, 331}},
    {TemplateId::BonusMark, {226, 105, 242, 110}},
    {TemplateId::StarAnchor, {-9, -9, 9, 9}},
    {TemplateId::StarAnchorGlint, {-9, -9, 9, 9}},
    {TemplateId::Next, {137, 399, 211, 415}},
    {TemplateId::NextLit, {137, 399, 211, 415}},
    {TemplateId::None, {}},  // ends the list
}};

inline constexpr Rect templatePlace(TemplateId id) {
    for (const TemplatePlace& p : kTemplatePlaces)
        if (p.id == id) return p.rect;
    return {};
}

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
