#pragma once
// The sizes of the program's own bitmaps (the UI art), by id range: what the windows are laid out
// for. The test of the built resources and the release checker both hold the executable to it.

#include "resources/resource_ids.h"

namespace kivro {

struct BitmapSizes {
    int first, last;    // ids, inclusive
    int width, height;  // pixels
    int bits;           // bits per pixel; 0: any depth
};

inline constexpr BitmapSizes kUiBitmapSizes[] = {
    {IDB_COLLAPSE_NORMAL, IDB_STOP_PRESSED, 100, 30, 0},     // button faces
    {IDB_SKIN, IDB_SKIN, 227, 328, 0},                       // the main window's skin
    {IDB_GEM, IDB_GEM, 23, 23, 0},                           // the gem
    {IDB_STOP_DISABLED, IDB_AUTOPLAY_DISABLED, 100, 30, 0},  // disabled button faces
    {IDB_SMALL_MARK, IDB_SMALL_MARK, 20, 20, 0},             // the small mark
    {IDB_SUIT_SPADE, IDB_SUIT_CLUB, 9, 9, 0},                // suits
    {IDB_RANK_FIRST, IDB_RANK_LAST, 11, 12, 4},              // ranks, 16 colours
    {IDB_CARD_BLANK, IDB_CARD_BLANK_YELLOW, 15, 26, 0},      // blank cards
};

}  // namespace kivro
