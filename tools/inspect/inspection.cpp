/*
 * Runs the game reader on a still picture by showing it in a window on a fake desktop, and reports
 * what was read and why a reading failed. Each attempt builds its own desktop, window and reader,
 * lets the reader look until it finds a screen's anchor or runs out of passes, and copies the
 * results into an Inspection. When the plain attempt finds no anchor, others follow: one in which
 * the reader sees the home icon first, for overlays, then scaled pictures to detect a zoomed page.
 * The annotated picture is drawn from a finished Inspection alone, without reading again.
 */
#include "inspection.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>

#include "calibration/calibration.h"
#include "imaging/bmp_folder_resources.h"
#include "imaging/imaging_context.h"
#include "imaging/layered_resources.h"
#include "platform/fake/browser.h"
#include "platform/fake/desktop.h"
#include "platform/fake/picture_page.h"
#include "screen/game_browser.h"
#include "screen/game_layout.h"
#include "screen/game_screen.h"
#include "screen/reader_setup.h"
#include "sim/pixel_font.h"

namespace kivro::inspect {
namespace {

inline constexpr Point kWindowAt{40, 30};

// Where the window stands on the desktop: a little in from its corner, or at the corner for a
// picture as large as a desktop can be.
Point windowPlace(Size size) {
    // Half the spare room, limited to 0 up to the usual offset. A picture 20 pixels narrower than
    // kMaxImageSide stands at x = 10; one wider than that gives a negative number, which becomes
    // 0.
    return {std::clamp((kMaxImageSide - size.width) / 2, 0, kWindowAt.x),
            std::clamp((kMaxImageSide - size.height) / 2, 0, kWindowAt.y)};
}
// The game's page keeps its home icon's top-left corner this far from its right edge and top.
inline constexpr int kPageHomeIconRight = 38;
inline constexpr int kPageHomeIconTop = 40;

// Copies pixels as they are and skips those that fall outside the target, so a place partly or
// wholly off the picture is allowed: with at.x = -5, column 5 of the source lands in column 0.
void blit(const Bitmap& from, Bitmap& to, Point at) {
    for (int y = 0; y < from.height(); ++y) {
        const int ty = y + at.y;
        if (ty < 0 || ty >= to.height()) continue;
        for (int x = 0; x < from.width(); ++x) {
            const int tx = x + at.x;
            if (tx >= 0 && tx < to.width()) to.setPixel(tx, ty, from.pixel(x, y));
        }
    }
}

// The picture as a whole window.
class PictureWindow : public fake::WindowHandler {
  public:
    // Keeps a pointer, not a copy: the picture must live as long as it is the one being shown.
    explicit PictureWindow(const Bitmap& picture) : picture_(&picture) {}
    // Only changes what the next paint draws; nothing is repainted here.
    void show(const Bitmap& picture) { picture_ = &picture; }
    void paint(WindowHandle, Bitmap& image) override { blit(*picture_, image, {0, 0}); }

  private:
    const Bitmap* picture_;
};

// Gives two characters, rank then suit, such as "AS", or "--" for a card that takes no slot.
std::string cardText(const card& c) {
    if (!c.occupiesSlot()) return "--";
    return std::string{c.rank, c.suit};
}

// One complete attempt with a reader that knows nothing from earlier ones. primeHomeIcon is for
// page mode and overlayHomeIcon, the centre of the dimmed icon, for window mode; both show the
// reader the home icon before the real picture, since what it has seen stays with it for the later
// passes.
Inspection readWith(const Bitmap& picture, const InspectOptions& options,
                    bool primeHomeIcon = false, std::optional<Point> overlayHomeIcon = {}) {
    const bool asPage = options.asPage;
    Inspection out;
    // In page mode the picture is only the page, so room is added for the window around it: a page
    // of 1000 x 700 is placed as a window of 1016 x 793.
    const int extraW = asPage ? 16 : 0, extraH = asPage ? 93 : 0;
    const Point windowAt = windowPlace({picture.width() + extraW, picture.height() + extraH});
    // At least 1920 x 1080, and larger when the window with its offset on both sides needs it: a
    // window 2000 wide at x = 40 asks for 2080. kMaxImageSide limits both sides.
    fake::Desktop desktop(
        std::min(kMaxImageSide, std::max(1920, picture.width() + extraW + 2 * windowAt.x)),
        std::min(kMaxImageSide, std::max(1080, picture.height() + extraH + 2 * windowAt.y)));
    BmpFolderResources builtIn(KIVRO_GAME_TEMPLATES_DIR);
    ReaderSetup reader(desktop, builtIn, options.templates, options.glyphTable);
    GameScreen& screen = reader.screen;
    ImagingContext& imaging = reader.imaging;
    const EngineInputs& inputs = reader.inputs;

    // Both ways of showing the picture are set up, but only one is attached to a window below. The
    // page gets its own clone, while paint points to the caller's picture.
    PicturePage page(picture.clone());
    PictureWindow paint(picture);
    // Declared outside the branch so that the browser lives through all the readings below.
    std::unique_ptr<fake::Browser> browser;
    WindowHandle window = kNoWindow;
    if (asPage) {
        browser = std::make_unique<fake::Browser>(
            desktop, page, windowAt, Size{picture.width(), picture.height()}, "Turbo 21 - Pogo");
        window = browser->window();
    } else {
        fake::WindowSpec spec;
        spec.className = kChromeClass;
        spec.title = "Turbo 21 - Pogo";
        spec.rect = {windowAt.x, windowAt.y, windowAt.x + picture.width(),
                     windowAt.y + picture.height()};
        window = desktop.createWindow(spec, &paint);
        // A page area of the size the browser is sized to, so that the reader leaves the
        // window as it is and may fall back on the page's home icon.
        fake::WindowSpec child;
        child.className = kChromePageClass;
        child.style = kWsVisible | kWsChild;
        child.rect = {0, 0, kGamePageSize.width, kGamePageSize.height};
        child.background = rgb(255, 255, 255);
        // The child shares the handler of its parent, so a later paint.show() changes what both
        // draw.
        desktop.createChild(window, child, &paint);
    }
    // Measured on the window and not on the picture, because in page mode the two differ in size.
    // Without a rectangle candidate is false.
    const std::optional<Rect> outer = desktop.windowRect(window);
    out.candidate =
        outer && couldShowTheGame({outer->right - outer->left, outer->bottom - outer->top});
    if (primeHomeIcon) {
        // An overlay hides the page's home icon; the program has seen the icon before the
        // overlay came, which this pass stands for.
        page.setCornerPicture(imaging.loadTemplate(resourceId(TemplateId::HomeIcon)),
                              kPageHomeIconRight, kPageHomeIconTop);
        screen.readScreenState();
        screen.readScreenState();
        // An empty bitmap takes the icon away again, so the passes below see the picture as it was
        // given while the reader keeps what it learned.
        page.setCornerPicture(Bitmap(), kPageHomeIconRight, kPageHomeIconTop);
    }
    Bitmap primed;
    if (overlayHomeIcon && !asPage) {
        // The same: the page's home icon where the overlay now dims it.
        primed = picture.clone();
        const Bitmap icon = imaging.loadTemplate(resourceId(TemplateId::HomeIcon));
        // overlayHomeIcon is a centre and blit wants the top-left corner, so half the icon's size
        // is taken off: for an icon 24 pixels wide at x = 500 the copy starts at 488.
        blit(icon, primed,
             {overlayHomeIcon->x - icon.width() / 2, overlayHomeIcon->y - icon.height() / 2});
        paint.show(primed);
        screen.readScreenState();
        screen.readScreenState();
        // Back to the real picture before the counted passes; otherwise the result would describe
        // the copy with the icon pasted in.
        paint.show(picture);
    }
    bool anchored = false;
    // The reader may need several looks, so it gets up to eight and stops at the first that finds
    // an anchor. out.passes holds the number used, without the priming looks above.
    for (int pass = 0; pass < 8; ++pass) {
        screen.readScreenState();
        ++out.passes;
        // Being located is not enough: SCREEN_PAGE and SCREEN_OVERLAY also count as located but do
        // not count as an anchor found, so for them the loop runs through all eight passes.
        anchored = screen.isGameLocated() && screen.screenNumber() != SCREEN_PAGE &&
                   screen.screenNumber() != SCREEN_OVERLAY;
        if (anchored) break;
    }
    out.located = screen.isGameLocated();
    out.anchorFound = anchored;
    // The screen number is reported as 0 unless the game was located, so callers should look at
    // located first.
    out.screen = out.located ? screen.screenNumber() : 0;
    out.origin = screen.getOrigin();
    out.text = screen.screenStateText();
    out.position = inputs.currentPosition;
    out.bonus = out.text[slot(Element::BonusBoard)] == 'X';
    out.twentyOnes = inputs.game21s.load();
    out.homeIconFound = screen.area().homeIconFound();
    out.homeIconPoint = screen.area().homeIconPoint();
    out.anchorPoint = screen.area().anchorPoint();
    out.rects = screen.elementRects();
    // Cloned because the desktop, the reader and its imaging end with this function, while the
    // Inspection goes on to the caller.
    out.picture = imaging.windowSnapshot().clone();
    // Without a snapshot (a window too small to be taken for the game, or too large to be
    // captured whole) the picture stands for it: the window shows it pixel for pixel.
    if (out.picture.empty()) out.picture = picture.clone();
    if (outer) out.window = {outer->right - outer->left, outer->bottom - outer->top};
    // Kept last, as it is handed the Inspection with the fields above already filled in.
    explainReading(out);
    return out;
}

// Nearest-neighbour scaling by num / den.
Bitmap scaled(const Bitmap& from, int num, int den) {
    // Whole-number division rounds down, which also keeps the source inside its bounds: 1000
    // pixels by 100 / 125 give 800, and the last column, 799, reads column 998.
    Bitmap out(from.width() * num / den, from.height() * num / den);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, from.pixel(x * den / num, y * den / num));
    return out;
}

// Draws an outline one pixel thick with right and bottom included. Points outside the image are
// skipped one by one, so a rectangle that is partly outside still shows the rest of its edges.
void frame(Bitmap& image, const Rect& r, ColorRef color) {
    for (int x = r.left; x <= r.right; ++x)
        for (int y : {r.top, r.bottom})
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
                image.setPixel(x, y, color);
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x : {r.left, r.right})
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
                image.setPixel(x, y, color);
}

// Writes text to the right from its top-left point. Each glyph is drawn on a black box one pixel
// larger on every side, so the text stays readable on any background.
void label(Bitmap& image, std::string_view text, Point at, ColorRef ink) {
    int x = at.x;
    for (char c : text) {
        // The caption font has capitals only.
        const sim::Glyph& g =
            sim::captionGlyph(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        // Starts at -1 and goes one past the glyph to cover that border.
        for (int gy = -1; gy <= g.height(); ++gy)
            for (int gx = -1; gx <= g.width(); ++gx) {
                const int px = x + gx, py = at.y + gy;
                if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
                // The bounds are tested first, so g.ink is asked only about pixels inside the
                // glyph and the border comes out black.
                const bool ink_ =
                    gx >= 0 && gy >= 0 && gx < g.width() && gy < g.height() && g.ink(gx, gy);
                image.setPixel(px, py, ink_ ? ink : rgb(0, 0, 0));
            }
        // The gap of one pixel is shared by neighbouring boxes: a glyph 5 wide at x = 10 covers 9
        // to 15, and the next, at 16, starts its box at 15. As that column is black for both, no
        // ink is overwritten.
        x += g.width() + 1;
    }
}

}  // namespace

// Tries the plain reading first and returns it when an anchor was found or the picture is empty.
// An attempt with the home icon shown first replaces it only if the game was then located; the
// scaled attempts never replace it and only add advice to why.
Inspection inspectPicture(const Bitmap& picture, const InspectOptions& options) {
    const bool asPage = options.asPage;
    Inspection out = readWith(picture, options);
    if (out.anchorFound || picture.empty()) return out;
    if (asPage && !out.homeIconFound) {
        // Tried only if the plain reading saw no home icon, as a visible icon needs no such help.
        // If this attempt does not locate the game either, it is dropped and the scaled readings
        // follow.
        Inspection primed = readWith(picture, options, true);
        if (primed.located) {
            primed.placed =
                "as an overlay, from the page's home icon at (" +
                std::to_string(primed.homeIconPoint.x) + ", " +
                std::to_string(primed.homeIconPoint.y) +
                "), which it hides (the program places it so once it has seen the page's home "
                "icon in this window)";
            return primed;
        }
    }
    if (!asPage && !out.homeIconFound) {
        // An overlay dims the home icon below the reader's tolerance; where the dimmed icon is,
        // the program saw the page's icon before the overlay came.
        const BmpFolderResources builtIn(KIVRO_GAME_TEMPLATES_DIR);
        // The caller's templates are laid over the built-in ones, so the search uses the caller's
        // home icon where there is one.
        const LayeredResources templates(options.templates, builtIn);
        const Bitmap icon = templates.loadBitmap(resourceId(TemplateId::HomeIcon));
        if (const auto at = calibrate::findDimmedHomeIcon(picture, icon)) {
            Inspection primed = readWith(picture, options, false, at);
            if (primed.located) {
                primed.placed = "as an overlay, from the home icon it dims at (" +
                                std::to_string(at->x) + ", " + std::to_string(at->y) +
                                ") (the program places it so once it has seen the page's home "
                                "icon there)";
                // The reasons noted for this reading are dropped, and placed alone tells how it
                // came about. The page branch above leaves its reasons in place.
                primed.why.clear();
                return primed;
            }
        }
    }
    // A page drawn larger than the templates (zoom, or display scaling): read it scaled back.
    for (int zoom : {110, 125, 150, 175, 200, 90, 80, 75, 67}) {
        // zoom is the supposed size of the page in percent, so the picture is scaled by 100 /
        // zoom: at 125 a width of 1250 becomes 1000, at 80 a width of 800 becomes 1000.
        const Inspection z = readWith(scaled(picture, 100, zoom), options);
        // The first zoom that gives an anchor ends the search, so the order of the list decides
        // when several would do. The scaled reading itself is discarded; out still describes the
        // picture at its own size.
        if (z.anchorFound) {
            out.why.push_back("the page reads at about " + std::to_string(zoom) +
                              " % of the game's size: reset the browser's zoom (Ctrl+0) and let "
                              "kivro zoom the page out itself: at 125 % and 200 % display "
                              "scaling (Chrome, Firefox) and 150 % (Chrome) it brings the page "
                              "to one screen pixel per page pixel; otherwise set the display "
                              "scaling to 100 %");
            break;
        }
    }
    return out;
}

std::vector<std::string> refusedTemplates(const InspectOptions& options) {
    // Without a folder of the caller's own there is nothing that could be refused, so the built-in
    // templates are not loaded.
    if (options.templates.empty()) return {};
    const BmpFolderResources builtIn(KIVRO_GAME_TEMPLATES_DIR);
    return LayeredResources(options.templates, builtIn).refusedPictures();
}

// Draws on a clone in layers and stops where the reading stopped: the strip and home icon first,
// the anchor and elements once the game is located, and the card slots only on the play screen.
// Later layers are painted over earlier ones.
Bitmap annotate(const Inspection& r) {
    Bitmap out = r.picture.clone();
    // The index of the last column, since frame includes its right edge; the strip is measured
    // from there to the left.
    const int w = out.width() - 1;
    frame(out, {w - kHomeIconStripWidth, kHomeIconStripTop, w, kHomeIconStripBottom},
          rgb(255, 220, 0));
    if (r.homeIconFound) {
        const Point h = r.homeIconPoint;
        frame(out, {h.x - 12, h.y - 12, h.x + 12, h.y + 12}, rgb(255, 0, 255));
    }
    if (!r.located) return out;
    if (r.anchorFound) {
        const Point a = r.anchorPoint;
        frame(out, {a.x - 10, a.y - 10, a.x + 10, a.y + 10}, rgb(255, 0, 0));
        label(out, "ANCHOR", {a.x + 13, a.y - 3}, rgb(255, 80, 80));
    }
    std::vector<Point> labels;
    for (int i = 0; i < kElementCount; ++i) {
        // Elements with a fixed rectangle get no frame or name here, even when the state text
        // marks them as shown.
        if (elementRectIsFixed(static_cast<Element>(i))) continue;
        const bool shown = r.text[static_cast<size_t>(i)] == 'X';
        if (!shown) continue;
        const Rect& e = r.rects[static_cast<size_t>(i)];
        frame(out, e, rgb(0, 255, 0));
        // Elements sharing a rectangle get their names one under the other.
        Point at{e.left + 2, e.top + 2};
        // Two elements at left 100, top 50 get their names at (102, 52) and (102, 62). Only
        // exactly equal points are moved apart, so names of rectangles that nearly coincide may
        // still overlap.
        while (std::find(labels.begin(), labels.end(), at) != labels.end())
            at.y += 10;
        labels.push_back(at);
        label(out, std::to_string(i) + " " + elementName(i), at, rgb(0, 255, 0));
    }
    if (r.screen != SCREEN_PLAY) return out;
    const Point o = r.origin;
    // Slot rectangles are relative to the game's origin and are shifted by it before drawing. Rank
    // and suit are framed even for an empty slot, which shows where the reader looked; the card's
    // name is added only when there is a card.
    auto slotFrame = [&](const SlotRects& s, const card& c) {
        frame(out, offsetRect(s.rank, o), rgb(0, 200, 255));
        frame(out, offsetRect(s.suit, o), rgb(0, 120, 255));
        if (c.occupiesSlot()) {
            const Rect rr = offsetRect(s.rank, o);
            label(out, cardText(c), {rr.right + 2, rr.top}, rgb(255, 255, 0));
        }
    };
    // In the bonus round position.columns holds the rows, so the first index is a row here and a
    // column in the other branch.
    if (r.bonus) {
        for (int row = 0; row < kBonusRows; ++row)
            for (int s = 0; s < kBonusSlots; ++s) {
                const auto& col = r.position.columns[static_cast<size_t>(row)];
                // A list holds only as many cards as were read and may be shorter than the number
                // of slots; a default card stands in past its end, so the slot is framed without
                // reading outside the list.
                slotFrame(bonusSlot(row, s), static_cast<size_t>(s) < col.size()
                                                 ? col[static_cast<size_t>(s)]
                                                 : card());
            }
    } else {
        for (int c = 0; c < 4; ++c)
            for (int s = 0; s < kBoardSlots; ++s) {
                const auto& col = r.position.columns[static_cast<size_t>(c)];
                slotFrame(boardSlot(c, s), static_cast<size_t>(s) < col.size()
                                               ? col[static_cast<size_t>(s)]
                                               : card());
            }
        // The hand may be empty and is tested before its first card is taken; that is the one hand
        // card drawn.
        slotFrame(kHandSlot, r.position.hand.empty() ? card() : r.position.hand[0]);
        const Rect t = offsetRect(kCount21sRect, o);
        frame(out, t, rgb(255, 128, 0));
        // The number is the count the reader arrived at, written beside the frame so that it can
        // be compared with the digits inside it.
        label(out, "21S " + std::to_string(r.twentyOnes), {t.right + 3, t.top}, rgb(255, 128, 0));
    }
    return out;
}

}  // namespace kivro::inspect
