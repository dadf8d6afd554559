#pragma once
// kivro-artgen: the program's own artwork, drawn from code so that it can be changed in one
// place and rebuilt byte for byte: the main window's skin, the faces of its four buttons in
// every look, the card art and the gem of the board display, and the program's icons.
//
// Everything is laid out around the main window's client area at 96 DPI (227 x 328): the board
// display sits at (8, 11), the statistics panes in the beige box below it, the four 100 x 30
// buttons at Show Hint (12, 236), Play Hint (12, 267), AutoPlay (115, 236) and Collapse
// (115, 267), the status panes in the strip at the bottom. A collapsed window shows the skin
// from row 232 down, so the button bed begins there.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "imaging/dib_image.h"

namespace kivro::artgen {

inline constexpr Size kSkinSize = {227, 328};
// Where the board display lies over the skin (its picture starts with the skin from here).
inline constexpr Rect kDisplayRect = {8, 11, 219, 187};
inline constexpr int kCollapseRow = 232;
inline constexpr Size kButtonSize = {100, 30};

enum class ButtonLook { Normal, Hover, Pressed, Disabled };

struct ButtonFace {
    uint16_t id;
    const char* caption;
    ButtonLook look;
    Point place;  // top-left of the button in the skin
};
// The 24 faces: 138-155 in threes (normal, hover, pressed) and the disabled 159-164.
const std::vector<ButtonFace>& buttonFaces();

Bitmap skin();
Bitmap buttonFace(const ButtonFace& face);
Bitmap gem();                     // 158
Bitmap markSquare();              // 165
Bitmap suit(char s);              // 182-185
DibImage rank(char r, bool red);  // 186-211, 4 bits per pixel
Bitmap cardBlank(bool yellow);    // 212, 213

// An icon image with an alpha channel: 4 bytes per pixel (blue, green, red, alpha), top row
// first.
struct IconImage {
    int size = 0;
    std::vector<uint8_t> bgra;
};
std::vector<IconImage> programIcon();  // 128: 16, 32 and 48 pixels
IconImage playIcon();                  // 133
IconImage folderIcon();                // 134
// An .ico file of the images (32-bit with alpha, and the AND mask older readers use).
std::vector<uint8_t> encodeIco(const std::vector<IconImage>& images);
// The image drawn over `background`, for looking at it.
Bitmap flatten(const IconImage& icon, ColorRef background);

// Every file, by path under the resources folder ("ui/156.bmp", "icons/128.ico").
std::map<std::string, std::vector<uint8_t>> artFiles();
// Writes them; false (and why in `problem`) on a write failure.
bool writeArt(const std::filesystem::path& resources, std::string* problem = nullptr);

// One picture of all the art: the window as the skin and faces put it together (expanded and
// collapsed), every face, the card art enlarged, the icons.
Bitmap contactSheet();

}  // namespace kivro::artgen
