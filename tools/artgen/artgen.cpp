#include "tools/artgen/artgen.h"

#include <cstring>
#include <fstream>
#include <string>

#include "imaging/image_files.h"
#include "sim/painter.h"

namespace kivro::artgen {

namespace {

std::vector<uint8_t> bmp24(const Bitmap& b) {
    DibImage image;
    image.createFromBitmap(b);
    return encodeBmp(image);
}

constexpr char kRankOrder[] = "AKQJT98765432";

}  // namespace

std::map<std::string, std::vector<uint8_t>> artFiles() {
    std::map<std::string, std::vector<uint8_t>> files;
    const auto ui = [&files](int id, std::vector<uint8_t> bytes) {
        files["ui/" + std::to_string(id) + ".bmp"] = std::move(bytes);
    };
    ui(156, bmp24(skin()));
    for (const ButtonFace& face : buttonFaces())
        ui(face.id, bmp24(buttonFace(face)));
    ui(158, bmp24(gem()));
    ui(165, bmp24(markSquare()));
    const char suits[] = {'S', 'H', 'D', 'C'};  // 182 spade, 183 heart, 184 diamond, 185 club
    for (int i = 0; i < 4; ++i)
        ui(182 + i, bmp24(suit(suits[i])));
    for (int i = 0; i < 13; ++i) {
        ui(186 + i, encodeBmp(rank(kRankOrder[i], false)));
        ui(199 + i, encodeBmp(rank(kRankOrder[i], true)));
    }
    ui(212, bmp24(cardBlank(false)));
    ui(213, bmp24(cardBlank(true)));
    files["icons/128.ico"] = encodeIco(programIcon());
    files["icons/133.ico"] = encodeIco({playIcon()});
    files["icons/134.ico"] = encodeIco({folderIcon()});
    return files;
}

bool writeArt(const std::filesystem::path& resources, std::string* problem) {
    for (const auto& [name, bytes] : artFiles()) {
        const std::filesystem::path path = resources / name;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            if (problem) *problem = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

// --- the contact sheet -----------------------------------------------------------------------

namespace {

void blit(Bitmap& to, const Bitmap& from, int x, int y, int scale = 1) {
    for (int sy = 0; sy < from.height() * scale; ++sy)
        for (int sx = 0; sx < from.width() * scale; ++sx)
            to.setPixel(x + sx, y + sy, from.pixel(sx / scale, sy / scale));
}

// The art over a background, with its exactly-white pixels left out as the display draws it.
void blitTransparent(Bitmap& to, const Bitmap& from, int x, int y, int scale) {
    for (int sy = 0; sy < from.height() * scale; ++sy)
        for (int sx = 0; sx < from.width() * scale; ++sx) {
            const ColorRef c = from.pixel(sx / scale, sy / scale);
            if (c != rgb(255, 255, 255)) to.setPixel(x + sx, y + sy, c);
        }
}

Bitmap faceById(uint16_t id) {
    for (const ButtonFace& f : buttonFaces())
        if (f.id == id) return buttonFace(f);
    return {};
}

// The client area as the window puts it together: the skin and the four buttons in the given
// looks, from skin row `fromRow` (232 when collapsed).
Bitmap window(const std::vector<uint16_t>& faces, int fromRow) {
    const Bitmap s = skin();
    Bitmap w(s.width(), s.height() - fromRow);
    for (int y = 0; y < w.height(); ++y)
        std::memcpy(w.row(y), s.row(y + fromRow), 3 * static_cast<size_t>(w.width()));
    for (uint16_t id : faces)
        for (const ButtonFace& f : buttonFaces())
            if (f.id == id) blit(w, buttonFace(f), f.place.x, f.place.y - fromRow);
    return w;
}

}  // namespace

Bitmap contactSheet() {
    constexpr ColorRef kPaper = rgb(236, 238, 242), kInk = rgb(60, 66, 78);
    Bitmap sheet(1400, 1010);
    sheet.fill(kPaper);
    sim::Painter p(sheet, {0, 0}, {0, 0, sheet.width() - 1, sheet.height() - 1});
    const auto label = [&](const char* text, int x, int y) { p.caption(text, x, y, 9, 10, kInk); };

    // The window, expanded (Show Hint hovered, as the default button starts) and collapsed,
    // twice the size.
    label("WINDOW 2X", 20, 14);
    blit(sheet, window({148, 144, 150, 138}, 0), 20, 34, 2);
    label("COLLAPSED, AUTOPLAY ON", 20, 34 + 656 + 16);
    blit(sheet, window({163, 162, 153, 141}, kCollapseRow), 20, 34 + 656 + 36, 2);

    // Every face, twice the size: one row per caption, one column per look.
    const int fx = 510;
    label("BUTTON FACES 2X: NORMAL, HOVER, PRESSED, DISABLED", fx, 14);
    const uint16_t rows[6][4] = {{150, 151, 152, 164}, {153, 154, 155, 159}, {147, 148, 149, 163},
                                 {144, 145, 146, 162}, {138, 139, 140, 160}, {141, 142, 143, 161}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            blit(sheet, faceById(rows[r][c]), fx + c * 216, 34 + r * 70, 2);

    // The card art four times the size, on the display's dark glass and as a fanned row.
    const int cy = 470;
    label("CARD ART 4X", fx, cy - 20);
    Bitmap glass(880, 150);
    glass.fill(rgb(16, 24, 37));
    const char suits[] = {'S', 'H', 'D', 'C'};
    for (int i = 0; i < 4; ++i)
        blitTransparent(glass, suit(suits[i]), 10 + i * 44, 10, 4);
    blitTransparent(glass, gem(), 200, 10, 4);
    blitTransparent(glass, markSquare(), 310, 12, 4);
    blitTransparent(glass, cardBlank(false), 410, 10, 4);
    blitTransparent(glass, cardBlank(true), 480, 10, 4);
    blit(sheet, glass, fx, cy);
    // Every rank in both colours, on its card, as the display fans them (11 pixels apart).
    Bitmap fan(13 * 11 + 6, 2 * 26 + 6);
    fan.fill(rgb(16, 24, 37));
    for (int red = 0; red < 2; ++red)
        for (int i = 0; i < 13; ++i) {
            const int x = 4 + 11 * i, y = 4 + 26 * red;
            blitTransparent(fan, cardBlank(false), x - 2, y - 2, 1);
            blitTransparent(fan, rank(kRankOrder[i], red).toBitmap(), x, y, 1);
            blitTransparent(fan, suit(red ? (i % 2 ? 'D' : 'H') : (i % 2 ? 'C' : 'S')), x + 1,
                            y + 13, 1);
        }
    blit(sheet, fan, fx, cy + 160, 4);

    // The icons at their sizes and four times the size, on light and dark.
    const int iy = 470 + 160 + 58 * 4 + 20;
    label("ICONS 128 133 134", fx, iy - 4);
    int x = fx;
    for (const IconImage& icon :
         {programIcon()[0], programIcon()[1], programIcon()[2], playIcon(), folderIcon()}) {
        const int k = icon.size <= 16 ? 4 : 2;
        blit(sheet, flatten(icon, kPaper), x, iy + 14, k);
        blit(sheet, flatten(icon, rgb(40, 44, 52)), x + icon.size * k + 4, iy + 14, k);
        x += 2 * icon.size * k + 20;
    }
    return sheet;
}

}  // namespace kivro::artgen
