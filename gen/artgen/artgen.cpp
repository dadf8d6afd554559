#include "gen/artgen/artgen.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "imaging/image_files.h"
#include "screen/game_layout.h"
#include "sim/painter.h"
#include "sim/sim_driver.h"
#include "sim/simulator.h"
#include "ui/display_model.h"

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

// The window during a game: the display composed by the display model from a simulated board,
// the cards still to come and the gem on the engine's drop point; auto-play on.
Bitmap playingWindow() {
    // Art straight from the generator, served as the resources port serves the files.
    struct GeneratedArt : Resources {
        std::map<std::string, std::vector<uint8_t>> files = artFiles();
        Bitmap loadBitmap(uint16_t id) const override {
            const auto it = files.find("ui/" + std::to_string(id) + ".bmp");
            DibImage image;
            if (it == files.end() || !decodeBmp(it->second, image)) return {};
            return image.toBitmap();
        }
    } art;
    sim::Simulator game(sim::quietOptions(11));
    sim::driveToPlayIdle(game);
    sim::startGame(game);
    sim::dismissPopups(game);
    for (int i = 0; i < 9; ++i)
        sim::playCard(game, sim::chooseColumn(game.game()));
    const Point origin = game.origin();
    const Rect boardRect = offsetRect(kBoardImageRect, origin);
    const Bitmap page = game.render();
    Bitmap board(boardRect.width(), boardRect.height());
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.setPixel(x, y, page.pixel(boardRect.left + x, boardRect.top + y));
    // Every card dealt so far has been seen (the hand card too).
    UnseenDeck unseen;
    const auto& deck = game.game().deck();
    for (int i = 0;
         i < sim::kDeckSize - game.game().cardsLeft() && i < static_cast<int>(deck.size()); ++i)
        unseen.markSeen(deck[static_cast<size_t>(i)]);
    // The hint: the hand card onto the column a player would choose.
    const int column = std::max(0, sim::chooseColumn(game.game()));
    const int slot =
        std::min(3, static_cast<int>(game.game().columns()[static_cast<size_t>(column)].size()));
    const Point drop = boardSlot(column, slot).rank.centre();

    DisplayModel display(art);
    display.setBoardText(std::string(kElementCount, '.'));
    display.setMoves({kMoveDropCard}, {origin.x + drop.x, origin.y + drop.y}, boardRect);
    DisplayScene scene;
    scene.boardImage = &board;
    scene.boardRect = boardRect;
    scene.unseen = &unseen;
    Bitmap shown(kDisplayRect.width(), kDisplayRect.height());
    display.compose(shown, scene);
    Bitmap w = window({163, 162, 153, 138}, 0);
    blit(w, shown, kDisplayRect.left, kDisplayRect.top);
    return w;
}

}  // namespace

Bitmap contactSheet() {
    constexpr ColorRef kPaper = rgb(236, 238, 242), kInk = rgb(60, 66, 78);
    Bitmap sheet(1420, 1180);
    sheet.fill(kPaper);
    sim::Painter p(sheet, {0, 0}, {0, 0, sheet.width() - 1, sheet.height() - 1});
    const auto label = [&](const char* text, int x, int y) { p.caption(text, x, y, 9, 10, kInk); };

    // The window twice the size: idle (Show Hint hovered, as the default button starts),
    // during a game with auto-play on, and collapsed. The texts are the window's own, not here.
    label("WINDOW 2X", 20, 14);
    blit(sheet, window({148, 144, 150, 138}, 0), 20, 34, 2);
    label("DURING A GAME, AUTOPLAY ON", 494, 14);
    blit(sheet, playingWindow(), 494, 34, 2);
    label("COLLAPSED", 968, 14);
    blit(sheet, window({147, 144, 150, 141}, kCollapseRow), 968, 34, 2);

    // The card art three times the size, on the display's dark glass and as a fanned row.
    const int ax = 968, ay = 270;
    label("CARD ART 3X", ax, ay - 20);
    Bitmap glass(452, 96);
    glass.fill(rgb(16, 24, 37));
    const char suits[] = {'S', 'H', 'D', 'C'};
    for (int i = 0; i < 4; ++i)
        blitTransparent(glass, suit(suits[i]), 8 + i * 34, 8, 3);
    blitTransparent(glass, gem(), 150, 8, 3);
    blitTransparent(glass, markSquare(), 230, 8, 3);
    blitTransparent(glass, cardBlank(false), 310, 8, 3);
    blitTransparent(glass, cardBlank(true), 370, 8, 3);
    blit(sheet, glass, ax, ay);
    // Every rank in both colours on its card, fanned 11 pixels apart as the display draws them.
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
    blit(sheet, fan, ax, ay + 110, 3);

    // Every face, twice the size: one row per caption, one column per look.
    const int fx = 20, fy = 730;
    label("BUTTON FACES 2X: NORMAL, HOVER, PRESSED, DISABLED", fx, fy - 20);
    const uint16_t rows[6][4] = {{150, 151, 152, 164}, {153, 154, 155, 159}, {147, 148, 149, 163},
                                 {144, 145, 146, 162}, {138, 139, 140, 160}, {141, 142, 143, 161}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            blit(sheet, faceById(rows[r][c]), fx + c * 216, fy + r * 70, 2);

    // The icons at four times (16 pixels) or twice (32, 48) the size, on light and dark.
    const int ix = 910, iy = 730;
    label("ICONS 128, 133, 134", ix, iy - 20);
    const std::vector<IconImage> program = programIcon();
    const IconImage icons[] = {program[0], program[1], program[2], playIcon(), folderIcon()};
    const Point at[] = {
        {ix, iy}, {ix + 160, iy}, {ix, iy + 150}, {ix, iy + 310}, {ix + 160, iy + 310}};
    for (size_t i = 0; i < std::size(icons); ++i) {
        const int k = icons[i].size <= 16 ? 4 : 2;
        blit(sheet, flatten(icons[i], kPaper), at[i].x, at[i].y, k);
        blit(sheet, flatten(icons[i], rgb(40, 44, 52)), at[i].x + icons[i].size * k + 6, at[i].y,
             k);
    }
    return sheet;
}

}  // namespace kivro::artgen
