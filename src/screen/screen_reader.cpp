/*
 * Turns the snapshot of the game window into a text with one character per element, and into cards
 * and a count for the engine. readScreenState runs the area search first, because the screen
 * number, the origin and the element rectangles used afterwards come from it. readScreen then
 * picks the reader for that screen, which matches templates through check and recognises glyphs
 * through recog_. Some readers move element rectangles in the shared GameArea between checks, so
 * the order of their steps matters. The element pictures are captured last, from the rectangles as
 * the readers left them.
 */
#include "screen/screen_reader.h"

#include <cassert>
#include <cstring>

#include "imaging/capture.h"
#include "imaging/glyph_table.h"
#include "input/input_primitives.h"
#include "resources/game_glyph_table.h"
#include "screen/game_layout.h"

namespace kivro {
namespace {

const std::string kBlankStateText(kElementCount, '.');

// check empties the whole map once it holds this many answers, so it never grows beyond 64.
inline constexpr size_t kMaxCheckAnswers = 64;

// Compares three bytes per pixel, row by row, so a width of 10 compares 30 bytes and whatever a
// row may hold beyond its pixels has no say.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), 3 * static_cast<size_t>(a.width())) != 0) return false;
    return true;
}

// A click rectangle around a found point, 15 up and down: (200, 100) with 90 and 50 gives 110, 85,
// 250, 115.
Rect recentred(Point at, int left, int right) {
    return {at.x - left, at.y - 15, at.x + right, at.y + 15};
}

}  // namespace

// The six objects are kept by reference and must outlive the reader. The state text starts blank
// at full length, so it can be indexed before the first reading.
ScreenReader::ScreenReader(GameWindow& window, GameArea& area, ImagingContext& imaging,
                           InputDevice& input, TemplateCache& templates, EngineInputs& inputs,
                           std::span<const int32_t> glyphTable)
    : window_(window),
      area_(area),
      imaging_(imaging),
      input_(input),
      templates_(templates),
      inputs_(inputs),
      recog_(imaging, glyphTable.empty() ? gameGlyphTable() : glyphTable),
      screenStateText_(kBlankStateText) {}

// The element and screen choose the templates and tolerances, while the caller chooses where to
// search, so one element's templates can be tried in another place. `at` and `templateId` are
// written only on a hit; on a miss the caller's values stay.
bool ScreenReader::check(Element position, int screen, const Rect& rect, Point* at,
                         TemplateId* templateId) {
    const ElementCheck* found = nullptr;
    // The loop does not stop at a match, so the last of several equal entries would win.
    for (const ElementCheck& c : kElementChecks)
        if (c.element == position && c.screen == screen) found = &c;
    assert(found && "an element check that the layout does not list");
    // With NDEBUG the assert is gone, and an unlisted pair reads as not shown.
    if (!found) return false;
    const ElementCheck& c = *found;

    const Bitmap& snapshot = imaging_.windowSnapshot();
    const CheckKey key{index(c.element), c.screen, rect, {snapshot.width(), snapshot.height()}};
    Bitmap pixels = cropBitmap(snapshot, rect.left, rect.top, rect.right, rect.bottom);
    auto reuse = checkAnswers_.find(key);
    // The key says only where the check looked; the pixels decide whether the stored answer still
    // holds. Misses are reused too, which spares the search for elements that stay absent.
    if (reuse != checkAnswers_.end() && samePixels(reuse->second.pixels, pixels)) {
        const CheckAnswer& a = reuse->second;
        if (a.found && at) *at = a.at;
        if (a.found && templateId) *templateId = a.templateId;
        return a.found;
    }

    CheckAnswer answer;
    {
        const ColorToleranceScope scope(imaging_, c.tolerance);
        // Templates are tried in list order and the first hit ends the search. None entries are
        // skipped, not searched for.
        for (TemplateId id : c.templates) {
            Point p;
            if (id != TemplateId::None &&
                imaging_.findTemplateInRegionFuzzy(window_.handle(), templates_.bitmap(id), p,
                                                   rect.left, rect.top, rect.right, rect.bottom,
                                                   c.mismatchPercent)) {
                // The pixels stay empty here and are moved in below, once the search is over.
                answer = {Bitmap(), true, p, id};
                break;
            }
        }
    }
    if (answer.found && at) *at = answer.at;
    if (answer.found && templateId) *templateId = answer.templateId;
    // Bounded: a window moved around leaves answers for places the game no longer is.
    if (checkAnswers_.size() >= kMaxCheckAnswers) checkAnswers_.clear();
    answer.pixels = std::move(pixels);
    const bool result = answer.found;
    // Replaces an older answer for the same place whose pixels no longer matched.
    checkAnswers_[key] = std::move(answer);
    return result;
}

// Searches the rectangle the area holds now, so a caller that moves the element must do so first.
void ScreenReader::checkOwn(Element position, int screen) {
    setState(position, check(position, screen, area_.elementRect(position)));
}

void ScreenReader::setState(Element position, bool shown) {
    screenStateText_[slot(position)] = shown ? 'X' : '.';
}

// Answers from the text, so it means something only after the element was checked in this pass; an
// unchecked one reads as not shown.
bool ScreenReader::shows(Element position) const {
    return screenStateText_[slot(position)] == 'X';
}

void ScreenReader::setGlyphTable(std::span<const int32_t> glyphTable) {
    recog_.setGlyphTable(glyphTable.empty() ? gameGlyphTable() : glyphTable);
}

// When no game is found the caller gets the blank text, while the stored text keeps the last
// reading.
std::string ScreenReader::readScreenState() {
    if (!area_.findGame()) return kBlankStateText;
    // A held button: the user is acting on the game; the last reading stands.
    if (isPrimaryButtonDown(input_)) return screenStateText_;
    // Elements that the current screen does not check must not keep an 'X' from the pass before.
    screenStateText_ = kBlankStateText;
    readScreen();
    storeElementImages(screenStateText_);
    return screenStateText_;
}

void ScreenReader::readScreen() {
    switch (area_.screenNumber()) {
        case SCREEN_PLAY:
            readPlayScreen();
            break;
        case SCREEN_STAR:
            readResultsScreen();
            break;
        case SCREEN_OVERLAY:
            readOverlay();
            break;
        case SCREEN_CIRCLE:
            checkOwn(Element::TitleBar, SCREEN_CIRCLE);
            break;
        case SCREEN_PANEL:
            readLobby();
            break;
        default:
            break;
    }
}

void ScreenReader::readPlayScreen() {
    const Point o = area_.origin();
    for (Element e : {Element::Play, Element::EmptyBoardMark, Element::SmallBar, Element::NewGameB,
                      Element::NewGameA, Element::BonusBoard, Element::Ok, Element::DiscardBar,
                      Element::CardPlaceable})
        checkOwn(e, SCREEN_PLAY);
    // OK has two places. When the first shows nothing, both rectangles move to the second and OK's
    // own templates are tried there; a hit is recorded under OkSecondPlace, and the character of
    // Ok stays '.'.
    if (!shows(Element::Ok)) {
        area_.setElementRect(Element::Ok, offsetRect(kOkSecondPlace, o));
        area_.setElementRect(Element::OkSecondPlace, offsetRect(kOkSecondPlace, o));
        setState(Element::OkSecondPlace,
                 check(Element::Ok, SCREEN_PLAY, area_.elementRect(Element::OkSecondPlace)));
    }
    // Both readers clear and fill the same position, so just one may run. In the bonus round the
    // count of 21s is not read and keeps its last value.
    if (shows(Element::BonusBoard)) {
        readBonusBoard();
        storeBoardImage(offsetRect(kBonusImageRect, o));
    } else {
        readBoard();
        // Relaxed order passes on the number alone; it does not publish the cards read just before
        // to another thread.
        inputs_.game21s.store(read21s(), std::memory_order_relaxed);
        storeBoardImage(offsetRect(kBoardImageRect, o));
    }
}

void ScreenReader::readResultsScreen() {
    // The place has to be copied before the check, which searches Next's own rectangle.
    area_.setElementRect(Element::Next, area_.elementRect(Element::NextOnResults));
    checkOwn(Element::Next, SCREEN_STAR);
}

// The overlay's buttons have no fixed place: a button found is clicked where it was found.
void ScreenReader::readOverlay() {
    Point at;
    TemplateId id = TemplateId::None;
    if (check(Element::Continue, SCREEN_OVERLAY, area_.elementRect(Element::Continue), &at)) {
        setState(Element::Continue, true);
        // storeElementImages skips an element that already has a picture; emptying it makes the
        // button be captured again at its new place.
        elementImages_[slot(Element::Continue)] = Bitmap();
        area_.setElementRect(Element::Continue, recentred(at, 70, 70));
    }
    if (check(Element::ContinueGame, SCREEN_OVERLAY, area_.elementRect(Element::ContinueGame), &at,
              &id)) {
        setState(Element::ContinueGame, true);
        elementImages_[slot(Element::ContinueGame)] = Bitmap();
        // Both forms are 140 wide but sit differently around the hit: at x = 300 the first spans
        // 210 to 350, the second 230 to 370.
        area_.setElementRect(Element::ContinueGame,
                             id == TemplateId::ContinueGame || id == TemplateId::ContinueGameLit
                                 ? recentred(at, 90, 50)
                                 : recentred(at, 70, 70));
    }
}

void ScreenReader::readLobby() {
    checkOwn(Element::LobbyBar, SCREEN_PANEL);
    if (!shows(Element::LobbyBar)) checkOwn(Element::LobbyPanelBar, SCREEN_PANEL);
    checkOwn(Element::Star, SCREEN_PANEL);
    // The bar's second place is looked at before the star's lobby takes the bar for
    // NEXT: a lobby with the star and the bar in its second place still ends the game.
    if (!shows(Element::LobbyPanelBar) && !shows(Element::LobbyBar)) {
        area_.setElementRect(Element::LobbyPanelBar,
                             offsetRect(kPanelBarSecondPlace, area_.origin()));
        checkOwn(Element::LobbyPanelBar, SCREEN_PANEL);
    }
    // Next takes over the bar's rectangle, whichever of the two places it was found in, and is
    // then checked there with its own templates, so it can still read as not shown.
    if (shows(Element::Star) && shows(Element::LobbyPanelBar)) {
        area_.setElementRect(Element::Next, area_.elementRect(Element::LobbyPanelBar));
        checkOwn(Element::Next, SCREEN_PANEL);
    }
}

// Tries the rank in black, then in red, and reads the suit in the ink that gave the rank. Without
// a rank the suit is not read, but the card still carries the slot's centre.
card ScreenReader::readSlot(const Rect& rankRect, const Rect& suitRect) {
    const Point centre = rankRect.centre();
    ColorRef ink = kBlackCardInk;
    char rank = readCardChar(rankRect, ink, kCardInkTolerance, kFontCardRank);
    if (rank == '.') {
        ink = kRedCardInk;
        rank = readCardChar(rankRect, ink, kCardInkTolerance, kFontCardRank);
    }
    if (rank == '.') return card('.', '.', centre.x, centre.y);
    const char suit = readCardChar(suitRect, ink, kCardInkTolerance, kFontCardSuit);
    return card(suit, rank, centre.x, centre.y);
}

void ScreenReader::readSuitOfFirstFreeSlot(std::vector<card>& column, const Rect& suitRect,
                                           size_t slot) {
    // Goes on only for a free slot that is the first or follows an occupied one: with slots 0 to 2
    // taken and 3 free, the suit is read at 3. The slot's card must already be in the column.
    if (column[slot].occupiesSlot() || (slot > 0 && !column[slot - 1].occupiesSlot())) return;
    char suit = readCardChar(suitRect, kBlackCardInk, kCardInkTolerance, kFontCardSuit);
    if (suit == '.') suit = readCardChar(suitRect, kRedCardInk, kCardInkTolerance, kFontCardSuit);
    column[slot].suit = suit;
}

void ScreenReader::readBoard() {
    const Point o = area_.origin();
    mainType& position = inputs_.currentPosition;
    position.clear();
    // Slots go in rising order because the free-slot test looks at the card before. Clearing must
    // leave the columns empty, so that index s is the card just added.
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < kBoardSlots; ++s) {
            const SlotRects r = boardSlot(c, s);
            auto& column = position.columns[static_cast<size_t>(c)];
            column.push_back(readSlot(offsetRect(r.rank, o), offsetRect(r.suit, o)));
            readSuitOfFirstFreeSlot(column, offsetRect(r.suit, o), static_cast<size_t>(s));
        }
    // The hand gets an entry even when no card is recognised there.
    position.hand.push_back(readSlot(offsetRect(kHandSlot.rank, o), offsetRect(kHandSlot.suit, o)));
}

void ScreenReader::readBonusBoard() {
    const Point o = area_.origin();
    mainType& position = inputs_.currentPosition;
    position.clear();
    // Bonus rows are stored in the board's columns, so kBonusRows must not exceed their number.
    // The hand is not filled here.
    for (int r = 0; r < kBonusRows; ++r)
        for (int s = 0; s < kBonusSlots; ++s) {
            const SlotRects slotRects = bonusSlot(r, s);
            auto& row = position.columns[static_cast<size_t>(r)];
            row.push_back(readSlot(offsetRect(slotRects.rank, o), offsetRect(slotRects.suit, o)));
            readSuitOfFirstFreeSlot(row, offsetRect(slotRects.suit, o), static_cast<size_t>(s));
        }
}

char ScreenReader::readCardChar(const Rect& rect, ColorRef ink, int tolerance, int fontId) {
    const Point o = area_.origin();
    // Ranks, suits and the count share one recogniser with different fonts, so each read sets it
    // up anew.
    recog_.init(window_.handle(), o.x, o.y, fontId);
    const std::string text =
        recog_.readText(rect.left, rect.top, rect.right, rect.bottom, ink, kCardPaper, tolerance);
    // Dots are skipped: "..K" gives 'K', and an empty text gives '.'.
    for (char c : text)
        if (c != '.') return c;
    return '.';
}

int ScreenReader::read21s() {
    const Point o = area_.origin();
    recog_.init(window_.handle(), o.x, o.y, kFontCount21s);
    const Rect r = offsetRect(kCount21sRect, o);
    return TextRecog::toNumber(recog_.readText(r.left, r.top, r.right, r.bottom, kCount21sInk,
                                               kCardPaper, kCount21sTolerance));
}

void ScreenReader::storeBoardImage(const Rect& rect) {
    // The rectangle is kept with the picture, so that boardRect tells where boardImage was taken.
    boardRect_ = rect;
    boardImage_ =
        imaging_.captureRegion(window_.handle(), rect.left, rect.top, rect.right, rect.bottom);
}

void ScreenReader::storeElementImages(const std::string& text) {
    for (size_t i = 0; i < elementImages_.size() && i < text.size(); ++i) {
        // The first picture of an element is kept until it is emptied. Index i must mean the same
        // element in the text, the pictures and the area's rectangles.
        if (text[i] != 'X' || !elementImages_[i].empty()) continue;
        const Rect& r = area_.elementRects()[i];
        elementImages_[i] =
            imaging_.captureRegion(window_.handle(), r.left, r.top, r.right, r.bottom);
    }
}

}  // namespace kivro
