/*
 * Tests a calibration by putting its pictures through the screen reader and listing where a
 * reading departs from the typed answer. The longer readBack takes the inputs one at a time, asks
 * readerScreenOf which screen number to expect, and has readGamePicture show the picture in a
 * window of an in-process desktop and collect what the reader left behind. It then compares place,
 * elements, cards and count, and joins the differences into one line per picture. The shorter
 * readBack only prepares the templates and glyph table from a result. Pictures and templates are
 * borrowed by pointer or reference, so they must outlive the reading.
 */
#include "calibration/read_back.h"

#include <algorithm>
#include <map>

#include "base/element.h"
#include "base/screen_number.h"
#include "imaging/glyph_table.h"
#include "platform/fake/desktop.h"
#include "resources/game_glyph_table.h"
#include "screen/game_browser.h"
#include "screen/game_layout.h"
#include "screen/reader_setup.h"
#include "screen/reading_report.h"

namespace kivro::calibrate {
namespace {

// Where the browser window stands on the in-process desktop; window coordinates are picture
// coordinates wherever it stands.
constexpr Point kWindowAt{40, 30};

// Copies only the overlap of the two bitmaps, aligned at their top left corners; pixels of the
// target beyond the source keep what they had.
void blit(const Bitmap& from, Bitmap& to) {
    for (int y = 0; y < from.height() && y < to.height(); ++y)
        for (int x = 0; x < from.width() && x < to.width(); ++x)
            to.setPixel(x, y, from.pixel(x, y));
}

// The picture as a whole window (and as its page area, which paints the same pixels).
class PictureWindow : public fake::WindowHandler {
  public:
    explicit PictureWindow(const Bitmap* picture) : picture_(picture) {}
    // Changes only the pointer: the new picture appears at the next paint, and it must stay alive
    // as long as paints may come.
    void show(const Bitmap* picture) { picture_ = picture; }
    void paint(WindowHandle, Bitmap& image) override { blit(*picture_, image); }

  private:
    const Bitmap* picture_;
};

// Templates held in memory, by id.
class TemplateMap : public Resources {
  public:
    // Keeps a reference to the map, so the map must outlive this object.
    explicit TemplateMap(const std::map<TemplateId, Bitmap>& templates) : templates_(templates) {}
    Bitmap loadBitmap(uint16_t id) const override {
        // The map is keyed by TemplateId while the reader asks by resource number, hence the
        // search through the entries. The caller gets its own clone; an id that is not in the map
        // gives a default Bitmap, not an error.
        for (const auto& [tid, bitmap] : templates_)
            if (resourceId(tid) == id) return bitmap.clone();
        return {};
    }

  private:
    const std::map<TemplateId, Bitmap>& templates_;
};

// What a picture of each screen shows, and what it must not show, as the screen-state text.
struct Expected {
    // Elements that must read 'X' in the text; an element in neither list is not checked.
    std::vector<Element> shown;
    std::vector<Element> absent;
};
Expected expectedOf(Screen s) {
    using E = Element;
    const std::vector<E> popups = {E::Ok, E::OkSecondPlace, E::SmallBar, E::BonusBoard};
    // Takes its first list by value, so the appending leaves the shared popups list as it was.
    auto with = [](std::vector<E> a, const std::vector<E>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    switch (s) {
        case Screen::Page:
            return {{}, {}};
        case Screen::Intermission:
            // Intermission, ContinueGame and BackToGame share one reader screen number, so these
            // two elements, swapped between the cases, are what tells an intermission from the
            // other two.
            return {{E::Continue}, {E::ContinueGame}};
        case Screen::ContinueGame:
        case Screen::BackToGame:
            return {{E::ContinueGame}, {E::Continue}};
        case Screen::Title:
            return {{E::TitleBar}, {}};
        case Screen::Lobby:
            // Both lobby pictures have the same reader screen number; the swapped bars tell them
            // apart.
            return {{E::LobbyBar}, {E::LobbyPanelBar, E::Star, E::Next}};
        case Screen::LobbyStar:
            return {{E::LobbyPanelBar, E::Star, E::Next}, {E::LobbyBar}};
        case Screen::Play:
            return {{E::Play}, popups};
        case Screen::NewGame:
            return {{E::NewGameA, E::NewGameB, E::EmptyBoardMark, E::DiscardBar},
                    with({E::Play}, popups)};
        case Screen::Board:
            return {{E::DiscardBar}, with({E::Play}, popups)};
        case Screen::Tip:
            return {{E::SmallBar}, {E::Play, E::BonusBoard}};
        case Screen::Message:
            return {{E::Ok}, {E::Play, E::BonusBoard, E::OkSecondPlace}};
        case Screen::Bonus:
            return {{E::BonusBoard}, {E::Play, E::Ok, E::OkSecondPlace, E::SmallBar}};
        case Screen::Results:
            return {{E::Next}, {}};
    }
    return {};
}

std::string pointText(Point p) {
    std::string text = "(";
    text += std::to_string(p.x);
    text += ", ";
    text += std::to_string(p.y);
    text += ")";
    return text;
}

std::string cardText(const card& c) {
    if (!c.occupiesSlot()) return "no card";
    // The braces make a string of these two characters. A rank without a suit shows a question
    // mark: rank 'T' with suit '.' gives "T?".
    return std::string{c.rank, c.suit == '.' ? '?' : c.suit};
}
std::string typedText(const TypedCard& c) {
    return std::string{c.rank, c.suit};
}

}  // namespace

// Folds the named screens into the fewer numbers the reader knows. The default takes the play
// screen with its boards, pop-ups and bonus, and would also take a Screen value added later
// without a case.
int readerScreenOf(Screen s) {
    switch (s) {
        case Screen::Page:
            return SCREEN_PAGE;
        case Screen::Intermission:
        case Screen::ContinueGame:
        case Screen::BackToGame:
            return SCREEN_OVERLAY;
        case Screen::Title:
            return SCREEN_CIRCLE;
        case Screen::Lobby:
        case Screen::LobbyStar:
            return SCREEN_PANEL;
        case Screen::Results:
            return SCREEN_STAR;
        default:
            return SCREEN_PLAY;
    }
}

PictureReading readGamePicture(const Bitmap& picture, const Resources& templates,
                               std::span<const int32_t> glyphTable,
                               std::optional<Point> homeIconSeenAt) {
    PictureReading out;
    // Without pixels there is nothing to show, so the caller gets the default reading, which
    // counts as not located.
    if (picture.empty()) return out;
    // The desktop grows with the picture so that the window fits with its margin on both sides: a
    // picture 1900 wide needs 1900 + 2 * 40 = 1980, more than the minimum of 1920.
    fake::Desktop desktop(std::max(1920, picture.width() + 2 * kWindowAt.x),
                          std::max(1080, picture.height() + 2 * kWindowAt.y));
    ReaderSetup reader(desktop, templates, {}, glyphTable);
    GameScreen& screen = reader.screen;

    PictureWindow paint(&picture);
    fake::WindowSpec spec;
    spec.className = kChromeClass;
    spec.title = "Turbo 21 - Pogo";
    spec.rect = {kWindowAt.x, kWindowAt.y, kWindowAt.x + picture.width(),
                 kWindowAt.y + picture.height()};
    const WindowHandle window = desktop.createWindow(spec, &paint);
    // A page area of the size the browser is sized to: the reader leaves the window as it is
    // and places the page and its overlays by the home icon.
    fake::WindowSpec child;
    child.className = kChromePageClass;
    child.style = kWsVisible | kWsChild;
    child.rect = {0, 0, kGamePageSize.width, kGamePageSize.height};
    desktop.createChild(window, child, &paint);

    Bitmap primed;
    if (homeIconSeenAt) {
        // The page showed its home icon here before the overlay came over it.
        primed = picture.clone();
        const Bitmap icon = templates.loadBitmap(resourceId(TemplateId::HomeIcon));
        // The point is used as the origin of the page: the icon is drawn at its template's place
        // shifted by that point, not with its corner on the point.
        const Rect at = offsetRect(templatePlace(TemplateId::HomeIcon), *homeIconSeenAt);
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (primed.contains(at.left + x, at.top + y))
                    primed.setPixel(at.left + x, at.top + y, icon.pixel(x, y));
        paint.show(&primed);
        // These passes use the same screen object as the loop below, so what it learns from the
        // stamped icon is still held when the real picture is put back.
        screen.readScreenState();
        screen.readScreenState();
        paint.show(&picture);
    }
    // Enough passes for the search to cover the whole window once, as the play loop does when
    // it has lost the game.
    for (int pass = 0; pass < 8; ++pass) {
        screen.readScreenState();
        // Stops early only for a game found on a screen other than the page or an overlay; those
        // two go through all eight passes.
        if (screen.isGameLocated() && screen.screenNumber() != SCREEN_PAGE &&
            screen.screenNumber() != SCREEN_OVERLAY)
            break;
    }
    out.located = screen.isGameLocated();
    // A game that was not found reports screen 0, whatever number the reader holds.
    out.screen = out.located ? screen.screenNumber() : 0;
    out.origin = screen.getOrigin();
    out.text = screen.screenStateText();
    out.position = reader.inputs.currentPosition;
    // The length is tested first, so a text of another size gives false instead of an index past
    // its end.
    out.bonus = out.text.size() == kElementCount && out.text[slot(Element::BonusBoard)] == 'X';
    out.twentyOnes = reader.inputs.game21s.load();
    return out;
}

std::vector<std::string> readBack(const std::vector<Input>& inputs,
                                  const std::map<std::string, Point>& origins,
                                  const Resources& templates, std::span<const int32_t> glyphTable) {
    std::vector<std::string> out;
    for (const Input& in : inputs) {
        const Answer& a = in.answer;
        const auto origin = origins.find(a.picture);
        // A picture without an origin or without pixels is passed over and adds no line to the
        // result.
        if (origin == origins.end() || in.image.empty()) continue;
        const int wantScreen = readerScreenOf(a.screen);
        // An overlay is placed where the page showed its home icon: where it was cut from.
        const bool overlay = wantScreen == SCREEN_OVERLAY;
        const PictureReading r =
            readGamePicture(in.image, templates, glyphTable,
                            overlay ? std::optional<Point>(origin->second) : std::nullopt);
        const std::string named = std::string(screenName(a.screen)) + (a.lit ? "-lit" : "");
        std::vector<std::string> differences;
        // Later comparisons run only when the earlier ones hold: a picture not found, or read as
        // another screen or at another origin, gives that one difference and not a further one for
        // its elements and cards.
        if (!r.located) {
            differences.push_back("the game is not found in it");
        } else if (r.screen != wantScreen || r.origin != origin->second) {
            differences.push_back("read as screen " + std::to_string(r.screen) + " at " +
                                  pointText(r.origin) + ", named " + named + " (screen " +
                                  std::to_string(wantScreen) + ") at " + pointText(origin->second));
        } else {
            const Expected e = expectedOf(a.screen);
            for (Element el : e.shown)
                if (r.text[slot(el)] != 'X')
                    differences.push_back(std::string(elementName(slot(el))) + " not seen");
            for (Element el : e.absent)
                if (r.text[slot(el)] == 'X')
                    differences.push_back(std::string(elementName(slot(el))) + " seen, which a " +
                                          named + " picture does not show");
            // Columns, hand and count are optional in an answer and are compared only when typed.
            // On a bonus picture the four columns stand for rows, which changes the wording and
            // the suit rule below.
            if (a.columns) {
                const bool bonus = a.screen == Screen::Bonus;
                for (size_t c = 0; c < 4; ++c) {
                    const auto& typed = (*a.columns)[c];
                    const auto& read = r.position.columns[c];
                    for (size_t i = 0; i < read.size(); ++i) {
                        const std::string where = std::string(bonus ? "row " : "column ") +
                                                  std::to_string(c + 1) + " card " +
                                                  std::to_string(i + 1);
                        // Slots past the typed cards must be empty: with two cards typed, a card
                        // read at index 2 is reported as card 3, "none typed".
                        if (i >= typed.size()) {
                            if (read[i].occupiesSlot())
                                differences.push_back(where + " read " + cardText(read[i]) +
                                                      ", none typed");
                            continue;
                        }
                        // A covered card of the board shows its rank whole, not its suit.
                        const bool suitShows = bonus || i + 1 == typed.size();
                        if (read[i].rank != typed[i].rank ||
                            (suitShows && read[i].suit != typed[i].suit))
                            differences.push_back(where + " read " + cardText(read[i]) +
                                                  ", typed " + typedText(typed[i]));
                    }
                }
            }
            if (a.hand) {
                // An empty hand becomes a default card with '.' for rank and suit, so it differs
                // from a typed card and is reported as "no card".
                const card got = r.position.hand.empty() ? card() : r.position.hand[0];
                if (got.rank != a.hand->rank || got.suit != a.hand->suit)
                    differences.push_back("the card in hand read " + cardText(got) + ", typed " +
                                          typedText(*a.hand));
            }
            // The count is left out for a bonus picture even when one was typed.
            if (a.count21s && a.screen != Screen::Bonus && r.twentyOnes != *a.count21s)
                differences.push_back("the count of 21s read " + std::to_string(r.twentyOnes) +
                                      ", typed " + std::to_string(*a.count21s));
        }
        if (differences.empty()) continue;
        std::string line = a.picture + ": read back with the new templates, ";
        // The separator goes before each difference except the first, so the line has no trailing
        // "; ".
        for (size_t i = 0; i < differences.size(); ++i)
            line += (i ? "; " : "") + differences[i];
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> readBack(const std::vector<Input>& inputs, const Result& result) {
    const TemplateMap templates(result.templates);
    // The merged table is kept in a local because the reading takes only a span of it; it must
    // live until the call below returns.
    const std::vector<int32_t> glyphs = replaceFontSections(gameGlyphTable(), result.glyphTable);
    return readBack(inputs, result.origins, templates, glyphs);
}

}  // namespace kivro::calibrate
