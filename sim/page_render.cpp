// Drawing the page: the web page around the game, the game's screens, the side bar with the
// home icon, the overlays, and the zoom.

#include <algorithm>
#include <string>

#include "screen/game_layout.h"
#include "sim/painter.h"
#include "sim/pixel_font.h"
#include "sim/screen_art.h"
#include "sim/simulator.h"

namespace kivro::sim {

namespace {

constexpr ColorRef kWhite = rgb(255, 255, 255);
constexpr ColorRef kPageGrey = rgb(236, 238, 242);
constexpr ColorRef kDarkText = rgb(50, 52, 58);
constexpr ColorRef kCardEdge = rgb(150, 152, 164);

// The colours of one look of the game. The card inks and the count's ink are the same in every
// look (game_layout.h); everything else may differ.
struct Palette {
    // The Top and Bottom fields of a pair are the two ends of a vertical gradient.
    ColorRef sideBarTop, sideBarBottom, iconGround;
    ColorRef loadingTop, loadingBottom;
    ColorRef feltTop, feltBottom, lane, laneBed, laneBedBottom, totalBox, handWell, deckTop,
        deckBottom, discardTop, discardBottom, bonusTop, bonusBottom;
    ColorRef headerTop, headerBottom;
    ColorRef backTop, backBottom;  // title and results
    ColorRef resultsTop, resultsBottom;
    ColorRef lobbyTop, lobbyBottom, lobbyBarTop, lobbyBarBottom, trophyTop, trophyBottom;
    ColorRef gold, goldBright;
    ColorRef countBox;
    ColorRef startTop, startBottom, joinTop, joinBottom, goTop, goBottom, playTop, playBottom,
        okTop, okBottom, overlayTop, overlayBottom, discardBarTop, discardBarBottom;
    // Passed to shade() for both ends of the gradient: the first look has 1.28 and lightens, the
    // second has 0.72 and darkens.
    double litFactor;  // a button's shades with the mouse over it
    ColorRef readyTop, readyBottom, bonusMarkTop, bonusMarkBottom;
    ColorRef closeBar, closeBarLit, closeLight, closeLightLit, closeDark, closeDarkLit;
    // Plain numbers and not a ColorRef, because texture() adds its noise to each channel before it
    // builds the colour.
    int patchRed, patchGreen, patchBlue;  // the fresh game's textured patches
    ColorRef freshFrame, freshTop, freshMiddle, freshBottom;
};

// The initialisers must keep the order of the fields in Palette, as C++ demands of designated
// initialisers. A field left out would quietly become 0 instead of failing to compile, so a new
// field needs a value in both looks.
constexpr Palette kLookOne = {
    .sideBarTop = rgb(26, 27, 31),
    .sideBarBottom = rgb(20, 21, 25),
    .iconGround = rgb(88, 90, 96),
    .loadingTop = rgb(28, 34, 48),
    .loadingBottom = rgb(12, 16, 26),
    .feltTop = rgb(26, 94, 70),
    .feltBottom = rgb(16, 66, 50),
    .lane = rgb(20, 78, 58),
    .laneBed = rgb(34, 104, 80),
    .laneBedBottom = rgb(30, 96, 74),
    .totalBox = rgb(10, 40, 30),
    .handWell = rgb(12, 52, 38),
    .deckTop = rgb(18, 48, 92),
    .deckBottom = rgb(12, 34, 70),
    .discardTop = rgb(12, 52, 38),
    .discardBottom = rgb(10, 44, 32),
    .bonusTop = rgb(18, 60, 46),
    .bonusBottom = rgb(14, 50, 38),
    .headerTop = rgb(46, 118, 206),
    .headerBottom = rgb(22, 72, 156),
    .backTop = rgb(44, 104, 196),
    .backBottom = rgb(18, 52, 128),
    .resultsTop = rgb(24, 70, 150),
    .resultsBottom = rgb(16, 50, 120),
    .lobbyTop = rgb(14, 66, 70),
    .lobbyBottom = rgb(8, 44, 48),
    .lobbyBarTop = rgb(24, 90, 96),
    .lobbyBarBottom = rgb(16, 70, 76),
    .trophyTop = rgb(20, 86, 92),
    .trophyBottom = rgb(14, 70, 76),
    .gold = rgb(255, 200, 40),
    .goldBright = rgb(255, 232, 120),
    .countBox = kWhite,
    .startTop = rgb(255, 224, 70),
    .startBottom = rgb(226, 160, 16),
    .joinTop = rgb(170, 222, 252),
    .joinBottom = rgb(92, 170, 232),
    .goTop = rgb(100, 170, 246),
    .goBottom = rgb(18, 58, 150),
    .playTop = rgb(140, 204, 255),
    .playBottom = rgb(70, 140, 240),
    .okTop = rgb(24, 44, 170),
    .okBottom = rgb(10, 20, 124),
    .overlayTop = rgb(60, 170, 80),
    .overlayBottom = rgb(20, 110, 40),
    .discardBarTop = rgb(150, 210, 250),
    .discardBarBottom = rgb(96, 170, 232),
    .litFactor = 1.28,
    .readyTop = rgb(255, 156, 30),
    .readyBottom = rgb(240, 120, 10),
    .bonusMarkTop = rgb(255, 150, 30),
    .bonusMarkBottom = rgb(238, 116, 8),
    .closeBar = rgb(118, 120, 128),
    .closeBarLit = rgb(150, 152, 160),
    .closeLight = rgb(180, 182, 188),
    .closeLightLit = rgb(212, 214, 220),
    .closeDark = rgb(50, 52, 60),
    .closeDarkLit = rgb(70, 72, 80),
    .patchRed = 70,
    .patchGreen = 70,
    .patchBlue = 70,
    .freshFrame = rgb(40, 40, 48),
    .freshTop = rgb(220, 40, 40),
    .freshMiddle = rgb(40, 90, 220),
    .freshBottom = kWhite,
};

// The second look: a wine-red table under an amber header, violet title and results, an olive
// lobby, buttons in other hues that darken under the mouse.
constexpr Palette kLookTwo = {
    .sideBarTop = rgb(40, 26, 70),
    .sideBarBottom = rgb(30, 18, 56),
    .iconGround = rgb(210, 120, 40),
    .loadingTop = rgb(52, 30, 40),
    .loadingBottom = rgb(26, 12, 20),
    .feltTop = rgb(104, 28, 52),
    .feltBottom = rgb(70, 16, 36),
    .lane = rgb(88, 22, 44),
    .laneBed = rgb(124, 44, 70),
    .laneBedBottom = rgb(114, 38, 62),
    .totalBox = rgb(46, 8, 20),
    .handWell = rgb(58, 12, 28),
    .deckTop = rgb(92, 60, 18),
    .deckBottom = rgb(70, 44, 10),
    .discardTop = rgb(58, 12, 28),
    .discardBottom = rgb(48, 8, 22),
    .bonusTop = rgb(76, 22, 42),
    .bonusBottom = rgb(62, 16, 34),
    .headerTop = rgb(214, 130, 30),
    .headerBottom = rgb(160, 84, 12),
    .backTop = rgb(96, 50, 150),
    .backBottom = rgb(50, 20, 92),
    .resultsTop = rgb(110, 64, 170),
    .resultsBottom = rgb(76, 36, 128),
    .lobbyTop = rgb(86, 88, 28),
    .lobbyBottom = rgb(54, 56, 14),
    .lobbyBarTop = rgb(120, 110, 40),
    .lobbyBarBottom = rgb(96, 88, 26),
    .trophyTop = rgb(100, 100, 34),
    .trophyBottom = rgb(80, 80, 24),
    .gold = rgb(90, 230, 255),
    .goldBright = rgb(200, 250, 255),
    .countBox = rgb(255, 246, 196),
    .startTop = rgb(250, 120, 200),
    .startBottom = rgb(196, 40, 130),
    .joinTop = rgb(255, 196, 130),
    .joinBottom = rgb(232, 128, 44),
    .goTop = rgb(96, 236, 206),
    .goBottom = rgb(16, 128, 110),
    .playTop = rgb(150, 236, 130),
    .playBottom = rgb(40, 150, 60),
    .okTop = rgb(40, 200, 250),
    .okBottom = rgb(10, 120, 200),
    .overlayTop = rgb(70, 110, 236),
    .overlayBottom = rgb(24, 44, 170),
    .discardBarTop = rgb(252, 180, 200),
    .discardBarBottom = rgb(222, 96, 132),
    .litFactor = 0.72,
    .readyTop = rgb(40, 226, 255),
    .readyBottom = rgb(14, 170, 220),
    .bonusMarkTop = rgb(170, 255, 70),
    .bonusMarkBottom = rgb(100, 200, 20),
    .closeBar = rgb(60, 110, 200),
    .closeBarLit = rgb(30, 70, 150),
    .closeLight = rgb(140, 180, 250),
    .closeLightLit = rgb(90, 130, 210),
    .closeDark = rgb(10, 30, 80),
    .closeDarkLit = rgb(4, 16, 50),
    .patchRed = 120,
    .patchGreen = 84,
    .patchBlue = 40,
    .freshFrame = rgb(20, 60, 20),
    .freshTop = rgb(250, 220, 30),
    .freshMiddle = rgb(30, 30, 30),
    .freshBottom = rgb(60, 200, 90),
};

bool redSuit(char suit) {
    return suit == 'H' || suit == 'D';
}
ColorRef inkOf(char suit) {
    return redSuit(suit) ? kRedCardInk : kBlackCardInk;
}

// A button: rounded, two shades of a gradient.
void button(Painter& p, const Rect& r, ColorRef top, ColorRef bottom, bool lit, double litFactor,
            int radius = 6) {
    // Unlit buttons use a factor of 1.0. Only the face takes the factor; the rim keeps its shade
    // under the mouse.
    const double f = lit ? litFactor : 1.0;
    // The rim is one pixel larger on each side and goes down first, so the face painted next
    // leaves just its edge showing. The rectangle a caller passes is therefore the face, without
    // the rim.
    p.roundRect({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, radius + 1, shade(bottom, 0.6),
                shade(bottom, 0.5));
    p.roundRect(r, radius, shade(top, f), shade(bottom, f));
}

// Digits of a number in a number size, left-aligned at (x, y), one blank column between them.
void number(Painter& p, int value, int x, int y, DigitSize size, ColorRef ink, int look = 1) {
    for (char d : std::to_string(value)) {
        const Glyph& g = digitGlyph(d, size, look);
        p.glyph(g, x, y, ink);
        // The gap depends on the size: digits of Count21s stand two columns apart, the others one.
        // numberWidth has to advance in the same way.
        x += g.width() + (size == DigitSize::Count21s ? 2 : 1);
    }
}
// Adds up the same steps as number() and takes off the gap after the last digit: two Medium digits
// 6 pixels wide give 7 + 7 - 1 = 13. If the spacing in number() changes without this one, the
// column totals drift off centre.
int numberWidth(int value, DigitSize size) {
    int w = 0;
    for (char d : std::to_string(value))
        w += digitGlyph(d, size).width() + (size == DigitSize::Count21s ? 2 : 1);
    return w - 1;
}

// A card's face: white with a grey edge, the rank over the suit at its top-left corner.
void cardFace(Painter& p, const Rect& r, const card& c, RankFace face, int indexLeft, int rankTop,
              int suitTop, bool bigPip, int look) {
    // The grey rectangle reaches one pixel past the face on each side, and the face painted over
    // it turns it into an edge.
    p.roundRect({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, 5, kCardEdge, kCardEdge);
    p.roundRect(r, 4, kWhite, rgb(246, 246, 250));
    const ColorRef ink = inkOf(c.suit);
    p.glyph(rankGlyph(c.rank, face, look), indexLeft, rankTop, ink, 1, 5);
    p.glyph(suitGlyph(c.suit, look), indexLeft, suitTop, ink, 1, 5);
    // The large suit sits at a different distance from the left in each look. drawColumns asks for
    // it on the last card of a column, and the hand and the bonus rows do without it.
    if (bigPip) {
        const Glyph& s = suitGlyph(c.suit, look);
        p.glyph(s, r.left + (look == 2 ? 40 : 44), r.top + 40, ink, 2, 5);
    }
}

}  // namespace

// Draws one frame of the page from the simulator's present state, without changing that state. It
// is made for a single draw() call and keeps references to the simulator and the bitmap, so both
// must outlive it. Each stage method works in coordinates relative to an origin of its own from
// the layout constants, and the same constants serve for drawing a button and for asking whether
// the mouse is over it.
class StagePainter {
  public:
    // A look option other than 2 is drawn as the first look.
    StagePainter(const Simulator& sim, Bitmap& page, Size layout)
        : sim_(sim),
          page_(page),
          layout_(layout),
          look_(sim.options_.look == 2 ? 2 : 1),
          c_(look_ == 2 ? kLookTwo : kLookOne) {}

    // Paints from back to front, so the order of the steps matters: ground and frame, then the
    // stage, then the side bar, and last the overlay, which dims what is already there.
    void draw() {
        page_.fill(kPageGrey);
        Painter whole(page_, {0, 0}, {0, 0, layout_.width - 1, layout_.height - 1});
        drawPageChrome(whole);
        // Four stages share the loading picture as their background. Intermission and
        // ReturnOverlay get their panel later, once the side bar has been drawn.
        switch (sim_.stage_) {
            case Stage::PageLoading:
            case Stage::Intermission:
            case Stage::Transition:
            case Stage::ReturnOverlay:
                drawLoadingArea();
                break;
            case Stage::Title:
                drawTitle();
                break;
            case Stage::Lobby:
            case Stage::LobbyLoading:
            case Stage::LobbyReturn:
                drawLobby();
                break;
            case Stage::PlayIdle:
            case Stage::Playing:
            case Stage::Bonus:
                drawPlay();
                break;
            case Stage::Results:
                drawResults();
                break;
        }
        drawSideBar(whole);
        // Has to come after drawSideBar, or the side bar would stay bright beside a dimmed page.
        if (sim_.stage_ == Stage::Intermission || sim_.stage_ == Stage::ReturnOverlay)
            drawOverlay(whole);
    }

  private:
    // A painter for one screen of the game. The shapes are given relative to origin, while
    // kGameArea is in page coordinates. Methods that fill the whole game therefore shift it by the
    // negated origin: with an origin at x = 400, a left edge at page x 10 becomes -390.
    Painter area(Point origin) const { return Painter(page_, origin, kGameArea); }
    // Takes the rectangle in the coordinates the button is drawn with, not in page coordinates.
    bool lit(const Rect& r) const { return sim_.hovering(r); }
    // The time in ms since the present stage began. The loading dots and the progress bar start
    // from it, so they begin afresh with each stage.
    int64_t since() const { return sim_.now_ - sim_.stageSince_; }

    void drawPageChrome(Painter& p) {
        // A site header strip and a footer line outside the game.
        p.fillRect({0, 0, layout_.width - 1, 3}, rgb(70, 130, 220));
        // One pixel larger than the game on each side. The stage drawn afterwards covers the
        // middle and leaves a thin frame.
        p.fillRect(
            {kGameArea.left - 1, kGameArea.top - 1, kGameArea.right + 1, kGameArea.bottom + 1},
            rgb(200, 204, 212));
    }

    void drawSideBar(Painter& p) {
        // The bar hangs on the right edge of the layout, so it moves when the page width or the
        // zoom changes.
        const int left = layout_.width - kSideBarWidth;
        p.gradientV({left, 0, layout_.width - 1, layout_.height - 1}, c_.sideBarTop,
                    c_.sideBarBottom);
        // The icon is placed from the right edge as well. Its own drawing stays in the coordinates
        // 0 to 22, whatever the page width is.
        const Point icon{layout_.width - kHomeIconRightInset, kHomeIconTop};
        Painter q(page_, icon, {0, 0, layout_.width - 1, layout_.height - 1});
        if (look_ == 2) {
            drawHomeIconTwo(q);
        } else {
            drawHomeIconOne(q);
        }
        // Further icons of the site: a chat bubble and a gear-like disc.
        Painter r(page_, {layout_.width - kHomeIconRightInset, 90},
                  {0, 0, layout_.width - 1, layout_.height - 1});
        // This painter starts at page y 90, so the two tiles cover rows 90 to 112 and 130 to 152.
        r.roundRect({0, 0, 22, 22}, 4, c_.iconGround, c_.iconGround);
        r.roundRect({4, 5, 18, 15}, 3, rgb(120, 180, 255), rgb(120, 180, 255));
        r.roundRect({0, 40, 22, 62}, 4, c_.iconGround, c_.iconGround);
        r.ring(11, 51, 7, 3.5, rgb(200, 200, 200));
    }

    void drawHomeIconOne(Painter& q) {
        // A house drawn in thin white lines with a filled door.
        q.roundRect({0, 0, 22, 22}, 4, c_.iconGround, c_.iconGround);
        // Starts and stops short of the ends so that the rounded corners of the tile stay as they
        // are.
        for (int i = 3; i <= 19; ++i) {  // a light bevel along the top and the left
            q.set(i, 0, rgb(196, 198, 204));
            q.set(0, i, rgb(196, 198, 204));
        }
        // The two slopes of the roof start at (3, 11) and (19, 11) and meet at the ridge in (11,
        // 3) when i is 8.
        for (int i = 0; i <= 8; ++i) {
            q.set(3 + i, 11 - i, kWhite);
            q.set(19 - i, 11 - i, kWhite);
        }
        for (int y = 11; y <= 19; ++y) {
            q.set(5, y, kWhite);
            q.set(17, y, kWhite);
        }
        for (int x = 5; x <= 17; ++x)
            q.set(x, 19, kWhite);
        q.fillRect({10, 14, 12, 18}, kWhite);
        q.fillRect({7, 13, 8, 14}, kWhite);
        q.fillRect({14, 13, 15, 14}, kWhite);
    }

    // The second look's home icon: a dark filled house on an amber tile.
    void drawHomeIconTwo(Painter& q) {
        q.roundRect({0, 0, 22, 22}, 5, c_.iconGround, shade(c_.iconGround, 0.85));
        const ColorRef house = rgb(48, 20, 12);
        // The corners are given in fractions of a pixel: 11.5 is the middle of pixel 11, the
        // centre column of a tile that runs from 0 to 22.
        q.polygon({{11.5, 3.0}, {20.0, 11.5}, {3.0, 11.5}}, house);
        q.fillRect({6, 11, 16, 19}, house);
        // The door is cut out by painting it in the colour of the tile, so it has to follow the
        // house.
        q.fillRect({10, 14, 12, 19}, c_.iconGround);
    }

    void drawLoadingArea() {
        Painter p = area({kGameArea.left, kGameArea.top});
        p.gradientV({0, 0, kGameArea.width() - 1, kGameArea.height() - 1}, c_.loadingTop,
                    c_.loadingBottom);
        // One more dot each 300 ms, then back to none: 950 ms gives three dots, 1250 ms gives 4 %
        // 4 = 0.
        const int dots = static_cast<int>(since() / 300 % 4);
        // Placed by its left end and not centred, so the word stands still while the dots come and
        // go.
        p.caption("LOADING" + std::string(static_cast<size_t>(dots), '.'), 330, 280, 10, 12,
                  rgb(150, 160, 180));
    }

    void drawTitle() {
        Painter p = area(kCircleOrigin);
        const Point o = kCircleOrigin;
        p.gradientV(offsetRect(kGameArea, {-o.x, -o.y}), c_.backTop, c_.backBottom, 2);
        p.captionCentred("TURBO 21", 79, -110, 30, 36, kWhite);
        p.captionCentred("MAKE 21 - CLEAR THE COLUMNS", 79, -55, 11, 12, rgb(200, 220, 255));
        // The disc, in one of three looks as it pulses.
        static constexpr ColorRef kDisc[3] = {rgb(212, 216, 222), rgb(230, 233, 238),
                                              rgb(196, 200, 208)};
        // Counts from the simulator's clock and not from the start of the stage, so the title can
        // open on any of the three shades. With glintMs at 400, a clock of 1000 gives 2 % 3 = 2,
        // the third shade. glintMs is a divisor here and in drawResults and must not be 0.
        const int frame = static_cast<int>(sim_.now_ / sim_.options_.glintMs % 3);
        if (look_ == 2) {
            // A diamond in one of three shades of cyan, with a dark core.
            static constexpr ColorRef kDiamond[3] = {rgb(90, 230, 255), rgb(170, 245, 255),
                                                     rgb(40, 190, 230)};
            // Reaches from -8 to 9 because the middle of pixel 0 lies at 0.5, which centres the
            // diamond on the pixel at kCircleOrigin.
            p.polygon({{0.5, -8.0}, {9.0, 0.5}, {0.5, 9.0}, {-8.0, 0.5}}, kDiamond[frame]);
            p.fillRect({-1, -1, 1, 1}, rgb(30, 10, 60));
        } else {
            p.disc(0, 0, 7.6, kDisc[frame]);
            p.disc(-1.5, -1.5, 2.5, shade(kDisc[frame], 1.1));
        }
        const bool l = lit(kStartButton);
        button(p, kStartButton, c_.startTop, c_.startBottom, l, c_.litFactor, 8);
        p.captionCentred("START", 79, 125.5, 14, 14, rgb(90, 50, 10));
    }

    void drawLobby() {
        Painter p = area(kPanelOrigin);
        const Point o = kPanelOrigin;
        p.gradientV(offsetRect(kGameArea, {-o.x, -o.y}), c_.lobbyTop, c_.lobbyBottom, 2);
        // Top bar with the menu badge.
        p.gradientV({-30, -545, 753, -495}, c_.lobbyBarTop, c_.lobbyBarBottom);
        p.caption("TURBO 21 LOBBY", 10, -527, 14, 16, kWhite);
        if (look_ == 2) {
            // A chequered badge in a dark frame.
            const Rect& b = kStripedBadge;
            // The fill is the dark frame. The loops below start one pixel inside and stop one
            // pixel short, so a border one pixel wide remains. The squares are 3 pixels wide:
            // offset (4, 1) gives 1 + 0, odd and light, and offset (4, 4) gives 1 + 1, even and
            // red.
            p.fillRect(b, rgb(20, 16, 8));
            for (int y = b.top + 1; y < b.bottom; ++y)
                for (int x = b.left + 1; x < b.right; ++x)
                    p.set(x, y,
                          ((x - b.left - 1) / 3 + (y - b.top - 1) / 3) % 2 ? rgb(250, 250, 240)
                                                                           : rgb(220, 60, 40));
        } else {
            // This blue shows between the stripes and through the gaps in them. The stripes lie 3
            // pixels apart, and each pixel row whose offset plus 2 * i divides by 4 stays blue:
            // offsets 4, 8 and so on in the first stripe, 2, 6 and so on in the second.
            p.fillRect(kStripedBadge, rgb(46, 108, 210));
            // Stripes of dashes, the dashes of neighbouring stripes staggered.
            for (int x = kStripedBadge.left + 2, i = 0; x < kStripedBadge.right - 1; x += 3, ++i)
                for (int y = kStripedBadge.top + 2; y <= kStripedBadge.bottom - 2; ++y)
                    if ((y - kStripedBadge.top + 2 * i) % 4 != 0) p.set(x, y, rgb(12, 22, 44));
        }
        // Trophy box with the star of a finished game.
        p.roundRect({150, -430, 560, -370}, 6, c_.trophyTop, c_.trophyBottom);
        p.caption("LAST GAME", 240, -407, 11, 12, rgb(190, 220, 220));
        // The star and the count appear just on the way back from a game; in the other two lobby
        // stages the box holds its label alone.
        if (sim_.stage_ == Stage::LobbyReturn) {
            if (look_ == 2) {
                cross(p, 206, -400, c_.gold);
            } else {
                p.star(206, -400, 8.4, 3.5, c_.gold);
            }
            number(p, sim_.game_.figures().twentyOnes, 370, -405, DigitSize::Medium, kWhite);
        }
        // Tables: light rows with dark figures.
        p.roundRect({150, -350, 560, -150}, 6, rgb(226, 232, 234), rgb(210, 218, 220));
        // Five rows 38 pixels apart, from -338 to -186, which fits the panel ending at -150. A
        // sixth row at -148 would fall outside it.
        for (int i = 0; i < 5; ++i) {
            const int y = -338 + 38 * i;
            p.caption("TABLE " + std::to_string(i + 1), 170, y, 9, 10, kDarkText);
            number(p, lobbyFigure(i), 400, y, DigitSize::Small, kDarkText);
        }
        // The lobby shows one of three controls: the join bar in Lobby, the progress bar in
        // LobbyLoading, or the play bar further down. lobbySecondPlace_ swaps the join bar for the
        // play bar, so the two conditions on it have to stay opposites.
        if (sim_.stage_ == Stage::Lobby && !sim_.lobbySecondPlace_) {
            p.caption("JOIN A TABLE", 150, -125, 10, 12, kWhite);
            button(p, kJoinBar, c_.joinTop, c_.joinBottom, lit(kJoinBar), c_.litFactor, 7);
        }
        if (sim_.stage_ == Stage::LobbyLoading) {
            p.caption("LOADING TABLE", 150, -125, 10, 12, kWhite);
            // The bar grows to 217 pixels over lobbyLoadMs: 500 ms of 2000 give 500 * 217 / 2000 =
            // 54. The minimum stops it at full width if the stage lasts longer, and the maximum
            // keeps a load time of 0 from being a divisor.
            const int w = static_cast<int>(
                std::min<int64_t>(217, since() * 217 / std::max(1, sim_.options_.lobbyLoadMs)));
            p.roundRect(kJoinBar, 7, rgb(30, 60, 60), rgb(30, 60, 60));
            // At a width of 0 the right edge would lie left of the left one.
            if (w > 0)
                p.fillRect(
                    {kJoinBar.left, kJoinBar.top + 3, kJoinBar.left + w - 1, kJoinBar.bottom - 3},
                    rgb(60, 180, 80));
        }
        // Stays null when there is no play bar to show. The arrow and the caption are placed from
        // this rectangle, so they follow the bar to either of its two places.
        const Rect* go = nullptr;
        if (sim_.stage_ == Stage::LobbyReturn) go = &kGoBar;
        if (sim_.stage_ == Stage::Lobby && sim_.lobbySecondPlace_) go = &kGoBarSecond;
        if (go) {
            button(p, *go, c_.goTop, c_.goBottom, lit(*go), c_.litFactor, 5);
            p.polygon({{go->left + 7.0, go->top + 17.0},
                       {go->left + 15.0, go->top + 24.0},
                       {go->left + 7.0, go->top + 31.0}},
                      kWhite);
            p.caption("PLAY", go->right + 10, go->top + 18, 10, 12, kWhite);
        }
        if (look_ == 2) {
            // The room badge: a light square with a dark one inside.
            p.fillRect({-7, -7, 7, 7}, rgb(236, 220, 120));
            p.fillRect({-3, -3, 3, 3}, rgb(40, 36, 10));
        } else {
            // The room badge: a grey arc over dark red.
            p.disc(0, 0, 8.6, rgb(124, 18, 26));
            p.ring(0, 0, 8.6, 6.4, rgb(168, 172, 178));
            // Wipes the lower part of the ring with the lobby's ground colour to leave an arc. The
            // smaller disc follows because the wipe takes half of the red centre with it. Taking
            // the colour from kLookOne is the same as from c_ in this branch.
            p.fillRect({-10, 1, 10, 10}, kLookOne.lobbyBottom);
            p.disc(0, 0, 6.2, rgb(124, 18, 26));
        }
        p.caption("ROOM", 16, -6, 9, 10, rgb(190, 220, 220));
    }

    void drawPlay() {
        Painter p = area(kPlayOrigin);
        const Point o = kPlayOrigin;
        // The whole game area in this screen's coordinates. The header takes its left, top and
        // right edges from it and ends at y = -38, above the hand and the deck.
        const Rect all = offsetRect(kGameArea, {-o.x, -o.y});
        p.gradientV(all, c_.feltTop, c_.feltBottom, 2);
        // Header with the ring.
        p.gradientV({all.left, all.top, all.right, -38}, c_.headerTop, c_.headerBottom, 1);
        p.caption("TURBO 21", -120, -72, 14, 18, kWhite);
        if (look_ == 2) {
            // A light square frame around a red dot.
            p.fillRect({233, -62, 249, -46}, rgb(250, 244, 230));
            // Filling the inside with the header's lower colour turns the light square of 17
            // pixels into a frame 3 pixels wide.
            p.fillRect({236, -59, 246, -49}, c_.headerBottom);
            p.disc(241, -54, 3.2, rgb(200, 20, 30));
        } else {
            p.ring(241, -54, 8.6, 4.2, rgb(196, 200, 208));
            p.disc(241, -54, 4.2, rgb(26, 30, 38));
        }
        // Count of 21s.
        p.caption("21'S", -60, -29, 10, 12, kWhite);
        p.roundRect(kCount21sBox, 4, c_.countBox, c_.countBox);
        const bool playing = sim_.stage_ == Stage::Playing;
        const bool bonus = sim_.stage_ == Stage::Bonus;
        // Before play starts the box shows 0, whatever figures the game still holds. The count
        // stays up during the bonus round.
        const int count = playing || bonus ? sim_.game_.figures().twentyOnes : 0;
        number(p, count, 20, -29, DigitSize::Count21s, kCount21sInk, look_);
        // Hand: the card to place, and the deck beside it.
        p.roundRect({256, -30, 295, 24}, 5, c_.handWell, c_.handWell);
        // The hand can be empty while the game is on, and then the bare well drawn above is what
        // shows.
        if (playing && sim_.game_.hand())
            cardFace(p, kHandCard, *sim_.game_.hand(), RankFace::Hand, 265, -22, -1, false, look_);
        p.roundRect({298, -28, 440, 24}, 6, c_.deckTop, c_.deckBottom);
        if (playing) {
            number(p, sim_.game_.cardsLeft(), 338, -6, DigitSize::Medium, kWhite);
            // The patches lie on the deck, so they have to follow its background.
            if (sim_.fresh_) {
                texture(p, kFreshPatchA);
                texture(p, kFreshPatchB);
            }
        }
        // Discard corner.
        p.roundRect({-138, 442, -28, 494}, 6, c_.discardTop, c_.discardBottom);
        p.caption("SKIP", -70, 452, 8, 10, rgb(190, 220, 205));
        // The bar is drawn in the bonus round as well as in play, but not while the table is idle.
        // In the first look it lights up by its own factors of 1.15 and 1.2, not by litFactor.
        if (playing || bonus) {
            const bool l = lit(kDiscardBar);
            if (look_ == 2) {
                p.roundRect(kDiscardBar, 5, shade(c_.discardBarTop, l ? c_.litFactor : 1.0),
                            shade(c_.discardBarBottom, l ? c_.litFactor : 1.0));
            } else {
                p.roundRect(kDiscardBar, 5, shade(c_.discardBarTop, l ? 1.15 : 1.0),
                            shade(c_.discardBarBottom, l ? 1.2 : 1.0));
            }
        }
        if (playing && sim_.fresh_) {
            p.fillRect(kFreshIcon, c_.freshFrame);
            // One pixel in from the icon's edge, which leaves the frame showing. The bands inside
            // take four rows, six rows and whatever remains.
            const Rect in{kFreshIcon.left + 1, kFreshIcon.top + 1, kFreshIcon.right - 1,
                          kFreshIcon.bottom - 1};
            p.fillRect({in.left, in.top, in.right, in.top + 3}, c_.freshTop);
            p.fillRect({in.left, in.top + 4, in.right, in.top + 9}, c_.freshMiddle);
            p.fillRect({in.left, in.top + 10, in.right, in.bottom}, c_.freshBottom);
        }
        // The bonus round takes the place of the columns. Idle tables go the other way and get
        // empty columns.
        if (bonus) {
            drawBonus(p);
        } else {
            drawColumns(p, playing);
        }
        if (sim_.stage_ == Stage::PlayIdle) {
            button(p, kPlayButton, c_.playTop, c_.playBottom, lit(kPlayButton), c_.litFactor, 8);
            p.captionCentred("PLAY", 259.5, 320.5, 13, 13, kWhite);
        }
        // Follows cardPlaceable() and not just the stage, so during play the mark goes out
        // whenever the simulator says that no card can be placed.
        if (playing && sim_.cardPlaceable())
            p.roundRect(kReadyMark, 2, c_.readyTop, c_.readyBottom);
        // The tip and then the message come last because they lie over the table; when both are
        // up, the message is painted on top.
        if (playing && sim_.tip_) drawTip(p);
        if (playing && sim_.message_ != 0) drawMessage(p);
    }

    // The second look's star: a plus sign 17 pixels across with a dark centre.
    static void cross(Painter& p, int cx, int cy, ColorRef c) {
        p.fillRect({cx - 8, cy - 2, cx + 8, cy + 2}, c);
        p.fillRect({cx - 2, cy - 8, cx + 2, cy + 8}, c);
        p.fillRect({cx - 1, cy - 1, cx + 1, cy + 1}, rgb(60, 20, 80));
    }

    void texture(Painter& p, const Rect& r) {
        // The noise is asked for by position alone, with no time in it. Pixels where x + y divides
        // by 4 get 14 more, which gives diagonal stripes. In the first look, a noise of 5 on a
        // stripe makes v = 19 and the colour (89, 89, 91).
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const int v = positionNoise(x, y, 9) + ((x + y) % 4 == 0 ? 14 : 0);
                p.set(x, y, rgb(c_.patchRed + v, c_.patchGreen + v, c_.patchBlue + 2 + v));
            }
    }

    // Without a game in play each column still gets its lane, its card bed and a total of 0, but
    // no cards.
    void drawColumns(Painter& p, bool playing) {
        for (int c = 0; c < kColumns; ++c) {
            const Rect lane = columnLane(c);
            p.roundRect({lane.left - 3, lane.top + 12, lane.right + 3, lane.bottom}, 8, c_.lane,
                        shade(c_.lane, 0.9));
            p.roundRect({lane.left, kFirstCardTop, lane.right, kFirstCardTop + kCardHeight - 1}, 5,
                        c_.laneBed, c_.laneBedBottom);
            const auto& col = sim_.game_.columns()[static_cast<size_t>(c)];
            // The column's total above it.
            p.roundRect({lane.left + 30, 188, lane.left + 64, 209}, 5, c_.totalBox, c_.totalBox);
            const int total = playing ? cardsTotal(col) : 0;
            // 47 is the middle of the box, which runs from 30 to 64. A total 13 pixels wide starts
            // 6 to the left of it, at lane.left + 41.
            number(p, total, lane.left + 47 - numberWidth(total, DigitSize::Medium) / 2, 194,
                   DigitSize::Medium, kWhite);
            // Stands after the bed and the total, which the idle table shows too.
            if (!playing) continue;
            // Drawn from the first card on, so where two cards overlap the later one lies on top.
            // The last card gets the large suit.
            for (size_t s = 0; s < col.size(); ++s) {
                const int top = kFirstCardTop + kSlotPitch * static_cast<int>(s);
                const Rect r{lane.left, top, lane.right, top + kCardHeight - 1};
                const int left = lane.left + 6;  // = the rank rectangle's left + 2
                cardFace(p, r, col[s], RankFace::Board, left, top + 4, top + 25,
                         s + 1 == col.size(), look_);
            }
        }
    }

    void drawBonus(Painter& p) {
        p.roundRect({4, 121, 452, 446}, 10, c_.bonusTop, c_.bonusBottom);
        p.roundRect({0, 117, 456, 121}, 2, c_.gold, c_.gold);
        // Drawn in the bonus round alone; outside it drawPlay calls drawColumns and this mark is
        // missing.
        p.roundRect(kBonusMark, 2, c_.bonusMarkTop, c_.bonusMarkBottom);
        p.caption("BONUS ROUND", 260, 100, 10, 12, c_.goldBright);
        for (int r = 0; r < kBonusRowCount; ++r) {
            const Rect lane = bonusRowArea(r);
            p.roundRect({lane.left - 4, lane.top - 4, lane.right + 4, lane.bottom + 4}, 6, c_.lane,
                        c_.lane);
            // rows() needs at least kBonusRowCount entries, as the row number is used as an index
            // without a check.
            const auto& row = sim_.bonus_.rows()[static_cast<size_t>(r)];
            for (size_t s = 0; s < row.size(); ++s) {
                const SlotRects slot = bonusSlot(r, static_cast<int>(s));
                // The layout gives the places of the rank and the suit, and the card is built
                // around them: it starts 3 pixels up and left of the rank rectangle, and the glyph
                // starts 2 pixels inside that. The right and bottom edges are inclusive, hence the
                // - 1: a width of 50 from 10 ends at 59.
                const Rect card{slot.rank.left - 3, slot.rank.top - 3,
                                slot.rank.left - 3 + kBonusCardWidth - 1,
                                slot.rank.top - 3 + kBonusCardHeight - 1};
                cardFace(p, card, row[s], RankFace::Hand, slot.rank.left + 2, slot.rank.top + 2,
                         slot.suit.top + 2, false, look_);
            }
        }
    }

    void drawTip(Painter& p) {
        p.roundRect(kTipPanel, 6, rgb(252, 242, 204), rgb(240, 226, 178));
        p.frameRect(
            {kTipPanel.left + 2, kTipPanel.top + 2, kTipPanel.right - 2, kTipPanel.bottom - 2},
            rgb(200, 170, 100));
        p.caption("TIP", 46, 274, 8, 9, rgb(120, 80, 20));
        p.caption("21 CLEARS", 46, 296, 7, 8, rgb(90, 70, 40));
        // The close bar lights up when the mouse is anywhere on the tip, not just on the bar
        // itself.
        const bool l = lit(kTipPanel);
        const Rect& b = kTipCloseBar;
        p.fillRect(b, l ? c_.closeBarLit : c_.closeBar);
        for (int x = b.left; x <= b.right; ++x) {
            p.set(x, b.top, l ? c_.closeLightLit : c_.closeLight);
            p.set(x, b.bottom, l ? c_.closeDarkLit : c_.closeDark);
        }
        // The sides are drawn after the top and the bottom and so decide the corners: light at the
        // lower left, dark at the upper right.
        for (int y = b.top; y <= b.bottom; ++y) {
            p.set(b.left, y, l ? c_.closeLightLit : c_.closeLight);
            p.set(b.right, y, l ? c_.closeDarkLit : c_.closeDark);
        }
    }

    void drawMessage(Painter& p) {
        p.roundRect({kMessagePanel.left - 2, kMessagePanel.top - 2, kMessagePanel.right + 2,
                     kMessagePanel.bottom + 2},
                    8, rgb(10, 20, 40), rgb(10, 20, 40));
        p.roundRect(kMessagePanel, 7, rgb(236, 240, 248), rgb(206, 214, 230));
        // drawPlay calls this with a message other than 0. Number 1 is the first message, and any
        // other number is shown as the second.
        const bool first = sim_.message_ == 1;
        p.caption(first ? "NICE MOVE!" : "KEEP GOING!", 112, 276, 9, 11, kDarkText);
        p.caption(first ? "" : "ALMOST THERE", 112, 294, 7, 8, kDarkText);
        // The OK button has a different place in each message, so code that looks for it must know
        // which of the two is up.
        const Rect& ok = first ? kOkFirst : kOkSecond;
        button(p, ok, c_.okTop, c_.okBottom, lit(ok), c_.litFactor, 5);
        // The edges are inclusive, so the middle lies half a pixel beyond their average: a button
        // from 10 to 19 is centred at 14.5 + 0.5 = 15.
        p.captionCentred("OK", (ok.left + ok.right) / 2.0 + 0.5, (ok.top + ok.bottom) / 2.0 + 0.5,
                         11, 11, kWhite);
    }

    void drawResults() {
        Painter p = area(kStarOrigin);
        const Point o = kStarOrigin;
        p.gradientV(offsetRect(kGameArea, {-o.x, -o.y}), c_.backTop, c_.backBottom, 2);
        // Switches each glintMs: with 400, the star is plain until 399 ms on the simulator's clock
        // and bright from 400 to 799.
        const bool glint = sim_.now_ / sim_.options_.glintMs % 2 == 1;
        if (look_ == 2) {
            cross(p, 0, 0, glint ? c_.goldBright : c_.gold);
        } else {
            p.star(0, 0, 8.8, 3.7, glint ? c_.goldBright : c_.gold);
        }
        p.caption("GAME OVER", 24, -8, 16, 18, kWhite);
        const GameFigures& f = sim_.game_.figures();
        p.roundRect({-20, 60, 330, 340}, 10, c_.resultsTop, c_.resultsBottom);
        const struct {
            const char* label;
            int value;
        } rows[] = {{"21'S", f.twentyOnes},
                    {"5 CARDS", f.fiveCardClears},
                    {"BUSTS", f.busts},
                    {"BONUS", sim_.bonus_.collected()}};
        // Steps down 50 pixels a row, so the four figures stand at 84, 134, 184 and 234 and y is
        // left at 284 for the deal number. One more row would push that to 334, into the PERFECT!
        // line and the panel's lower edge.
        int y = 84;
        for (const auto& r : rows) {
            p.caption(r.label, 10, y, 11, 13, rgb(210, 225, 255));
            number(p, r.value, 220, y, DigitSize::Large, kWhite);
            y += 50;
        }
        p.caption("DEAL", 10, y, 11, 13, rgb(210, 225, 255));
        number(p, sim_.dealNumber(), 220, y, DigitSize::Large, kWhite);
        if (f.twentyOnes >= kPerfectTwentyOnes) p.caption("PERFECT!", 90, 318, 14, 16, c_.gold);
        button(p, kNextButton, c_.playTop, c_.playBottom, lit(kNextButton), c_.litFactor, 8);
        p.captionCentred("NEXT", 174.5, 407.5, 13, 13, kWhite);
    }

    // Reads the pixels back and darkens them in place, so it must run once, over a finished page.
    // The panel is painted afterwards and keeps its full colours.
    void drawOverlay(Painter& whole) {
        // Dim the whole page, the side bar with it.
        for (int y = 0; y < layout_.height; ++y)
            for (int x = 0; x < layout_.width; ++x)
                whole.set(x, y, shade(whole.get(x, y), 0.35));
        // The panels are laid out from the centre of the home icon, with negative x to its left.
        // Since the icon hangs on the right edge, the panels keep their distance from it on pages
        // of different widths.
        const Point icon = sim_.homeIconCentre();
        Painter p(page_, icon, {0, 0, layout_.width - 1, layout_.height - 1});
        // draw() calls this for two stages, so the else branch is ReturnOverlay.
        if (sim_.stage_ == Stage::Intermission) {
            p.roundRect({-610, 10, -180, 470}, 12, rgb(250, 250, 252), rgb(226, 230, 238));
            p.captionCentred("INTERMISSION", -395, 44, 16, 18, kDarkText);
            p.gradientH({-570, 80, -220, 330}, rgb(240, 120, 60), rgb(140, 60, 200), 2);
            p.captionCentred("PLAY MORE CARD GAMES", -395, 200, 13, 15, kWhite);
            const bool l = lit(kContinueButton);
            button(p, kContinueButton, c_.overlayTop, c_.overlayBottom, l, c_.litFactor, 8);
            p.captionCentred("CONTINUE", -394, 400, 9.5, 12, kWhite);
        } else {
            p.roundRect({-610, 10, -180, 200}, 12, rgb(250, 250, 252), rgb(226, 230, 238));
            p.captionCentred("WELCOME BACK", -395, 50, 14, 16, kDarkText);
            p.captionCentred("YOUR TABLE IS WAITING", -395, 90, 9, 10, kDarkText);
            const bool l = lit(kReturnButton);
            button(p, kReturnButton, c_.overlayTop, c_.overlayBottom, l, c_.litFactor, 8);
            // The caption alone depends on returnWithBack_; the button keeps its place and size.
            p.captionCentred(sim_.returnWithBack_ ? "BACK TO GAME" : "CONTINUE GAME", -396, 150, 9,
                             12, kWhite);
        }
    }

    const Simulator& sim_;
    Bitmap& page_;
    Size layout_;
    // Must stay declared before c_: members are initialised in the order of their declaration, and
    // the choice of the palette reads look_.
    int look_;
    const Palette& c_;
};

// Draws the page at 100 % for any layout size. If no bitmap of that size comes about, out is left
// empty and nothing is drawn.
void Simulator::renderUnzoomed(Bitmap& out, Size layout) const {
    out = Bitmap(layout.width, layout.height);
    if (out.empty()) return;
    StagePainter(*this, out, layout).draw();
}

void Simulator::render(Bitmap& out) const {
    // At 100 % the page is drawn straight into out, without a second bitmap or the scaling loop.
    if (zoom_ == 100) {
        renderUnzoomed(out, pageSize_);
        return;
    }
    // The page laid out for its zoomed width, then scaled (nearest pixel).
    Bitmap flat;
    // A larger zoom leaves the page less room, as in a browser: a width of 1200 at 150 % is laid
    // out as 800. Right-aligned parts such as the side bar therefore move before the scaling, not
    // just with it. The minimum of 1 keeps a tiny page from getting a size of 0.
    renderUnzoomed(flat, {std::max(1, pageSize_.width * 100 / zoom_),
                          std::max(1, pageSize_.height * 100 / zoom_)});
    out = Bitmap(pageSize_.width, pageSize_.height);
    // Walks over the target and looks up the source, so no pixel of out is left unset when it is
    // enlarged. At 150 %, columns 300, 301 and 302 read columns 200, 200 and 201. Nothing is
    // blended, so the colours stay exactly those that were drawn.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, flat.pixel(x * 100 / zoom_, y * 100 / zoom_));
}

Bitmap Simulator::render() const {
    Bitmap out;
    render(out);
    return out;
}

}  // namespace kivro::sim
