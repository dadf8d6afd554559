#pragma once
// Where the simulator draws the things one clicks and the things the templates are cut from.
// Rectangles are inclusive and relative to the origin of the screen that shows them (for the
// overlays: the centre of the page's home icon); each lies inside the element rectangle of the
// element it draws.

#include "base/geometry.h"

namespace kivro::sim {

// --- the page ---
inline constexpr int kPageWidth = 848;  // the page area the assistant sizes a browser to
inline constexpr int kPageHeight = 600;
inline constexpr Rect kGameArea = {8, 8, 791, 591};  // page coordinates at 100 % zoom
inline constexpr int kSideBarWidth = 52;             // dark bar at the page's right edge
// The home icon's top-left corner: (page width - 38, 40); 23 x 23.
inline constexpr int kHomeIconRightInset = 38;
inline constexpr int kHomeIconTop = 40;

// Game origins of the screens, page coordinates at 100 % zoom.
inline constexpr Point kPlayOrigin = {153, 93};
inline constexpr Point kPanelOrigin = {38, 553};
inline constexpr Point kCircleOrigin = {328, 208};
inline constexpr Point kStarOrigin = {268, 148};

// --- play screen ---
inline constexpr int kCardWidth = 100;
inline constexpr int kCardHeight = 116;
inline constexpr int kSlotPitch = 30;      // a card covers the one above it from 30 rows down
inline constexpr int kFirstCardTop = 217;  // top edge of a column's first card
inline constexpr Rect kHandCard = {259, -27, 292, 21};
inline constexpr Rect kPlayButton = {200, 306, 319, 335};
inline constexpr Rect kTipPanel = {36, 266, 170, 316};
inline constexpr Rect kTipCloseBar = {128, 287, 140, 294};
inline constexpr Rect kMessagePanel = {96, 262, 306, 350};
inline constexpr Rect kOkFirst = {121, 308, 161, 333};
inline constexpr Rect kOkSecond = {244, 309, 284, 334};
inline constexpr Rect kReadyMark = {311, 225, 318, 237};  // the orange bar beside the columns
inline constexpr Rect kFreshPatchA = {301, -8, 318, 7};   // dark grey patches of a fresh game
inline constexpr Rect kFreshPatchB = {388, -4, 415, 16};
inline constexpr Rect kFreshIcon = {-89, 451, -77, 467};  // the new-deck icon (13 x 17)
inline constexpr Rect kDiscardBar = {-129, 473, -37, 487};
inline constexpr Rect kBonusMark = {225, 104, 243, 111};
inline constexpr Rect kAnchorRing = {232, -63, 250, -45};
inline constexpr Rect kCount21sBox = {10, -35, 62, -10};
// The column's lane: clicks anywhere on it place the hand card on that column.
inline constexpr Rect columnLane(int c) {
    return {3 + 169 * c, 200, 3 + 169 * c + kCardWidth - 1, 440};
}
// Bonus cards: 70 x 64, each covering the one to its left from 27 columns on.
inline constexpr int kBonusCardWidth = 70;
inline constexpr int kBonusCardHeight = 64;
inline constexpr Rect bonusRowArea(int r) {
    const int top = (r < 2 ? 131 : 306) - 3, left = 15 + 261 * (r % 2) - 3;
    return {left, top, left + 60 + kBonusCardWidth - 1, top + kBonusCardHeight - 1};
}

// --- title screen ---
inline constexpr Rect kStartButton = {10, 108, 149, 143};

// --- lobby ---
inline constexpr Rect kJoinBar = {148, -88, 365, -74};
inline constexpr Rect kGoBar = {365, -14, 386, 33};
inline constexpr Rect kGoBarSecond = {365, -104, 386, -57};
inline constexpr Rect kLobbyStar = {197, -409, 215, -391};  // the star's 19 x 19 box
inline constexpr Rect kStripedBadge = {721, -519, 739, -501};

// --- results ---
inline constexpr Rect kNextButton = {115, 393, 234, 422};

// --- overlays, relative to the home icon's centre ---
inline constexpr Rect kContinueButton = {-469, 385, -320, 414};
inline constexpr Rect kReturnButton = {-491, 135, -301, 164};

}  // namespace kivro::sim
