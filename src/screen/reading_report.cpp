/*
 * Gathers the screen reader's last results into one plain record and turns that record into text.
 * reportOf copies the facts from the reader and the engine's inputs, then has explainReading
 * derive the reasons from them. describeReading works from the record alone, so a caller can fill
 * in or change fields between the two steps. No state is kept between calls.
 */
#include "screen/reading_report.h"

#include <array>
#include <sstream>

#include "base/element.h"
#include "base/screen_number.h"
#include "engine/engine.h"
#include "screen/game_browser.h"
#include "screen/game_screen.h"

namespace kivro {
namespace {

std::string cardText(const card& c) {
    if (!c.occupiesSlot()) return "--";
    return std::string{c.rank, c.suit};
}

// An empty column still prints as "[]", so a column's place in the line stays its index. The line
// break is written here, not by the caller.
void putColumns(std::ostringstream& s, const mainType& position) {
    for (const auto& column : position.columns) {
        s << " [";
        for (size_t i = 0; i < column.size(); ++i)
            s << (i ? " " : "") << cardText(column[i]);
        s << "]";
    }
    s << "\n";
}

}  // namespace

// The table is indexed by position in the screen-state text, so the order of the names must follow
// the element numbers: 1 gives "Play", 25 "DropCard".
const char* elementName(int element) {
    static constexpr std::array<const char*, kElementCount> kNames = {
        "SmallBar",       "Play",          "NextOnResults", "Continue",   "LobbyBar", "Unused5",
        "TitleBar",       "LobbyPanelBar", "ContinueGame",  "Unused9",    "Ok",       "Unused11",
        "OkSecondPlace",  "Unused13",      "Next",          "DiscardBar", "Unused16", "Star",
        "EmptyBoardMark", "Unused19",      "CardPlaceable", "NewGameA",   "NewGameB", "Unused23",
        "BonusBoard",     "DropCard"};
    if (element < 0 || element >= kElementCount) return "?";
    return kNames[static_cast<size_t>(element)];
}

bool couldShowTheGame(Size window) {
    return window.width >= kMinGameWindowWidth && window.height >= kMinGameWindowHeight;
}

// Reasons are appended without clearing the list, so a second call on the same report would repeat
// them.
void explainReading(ReadingReport& r) {
    if (!r.candidate)
        r.why.push_back("the window is too small to show the game (at most 450 x 400)");
    // A page or overlay alone also counts as no anchor, so a located reading can carry this reason
    // too. A missing home icon is mentioned only along with it.
    if (!r.anchorFound) {
        r.why.push_back("no anchor of any game screen was found in the window");
        if (!r.homeIconFound)
            r.why.push_back(
                "no home icon in the window's right-most 60 columns, 70 to 375 rows from its top");
    }
}

ReadingReport reportOf(const GameScreen& screen, const EngineInputs& inputs, Size window) {
    ReadingReport r;
    r.window = window;
    r.candidate = couldShowTheGame(window);
    r.located = screen.isGameLocated();
    r.anchorFound = r.located && screen.screenNumber() != SCREEN_PAGE &&
                    screen.screenNumber() != SCREEN_OVERLAY;
    r.screen = r.located ? screen.screenNumber() : 0;
    r.origin = screen.getOrigin();
    r.text = screen.screenStateText();
    r.position = inputs.currentPosition;
    // The length is tested first because the text may be too short to hold this slot.
    r.bonus = r.text.size() > slot(Element::BonusBoard) && r.text[slot(Element::BonusBoard)] == 'X';
    r.twentyOnes = inputs.game21s.load();
    r.homeIconFound = screen.area().homeIconFound();
    r.homeIconPoint = screen.area().homeIconPoint();
    r.anchorPoint = screen.area().anchorPoint();
    // Must come after candidate, anchorFound and homeIconFound are set, as the reasons are drawn
    // from them.
    explainReading(r);
    return r;
}

std::string describeReading(const ReadingReport& r) {
    std::ostringstream s;
    s << "window:   " << r.window.width << " x " << r.window.height
      << (r.candidate ? "" : " (not a candidate)") << "\n";
    s << "located:  " << (r.located ? "yes" : "no");
    // reportOf leaves passes at 0, so the count appears only if the caller has set it.
    if (r.passes > 0) s << " after " << r.passes << " pass(es)";
    s << "\n";
    for (const std::string& why : r.why)
        s << "why:      " << why << "\n";
    s << "home:     ";
    if (r.homeIconFound)
        s << "found at (" << r.homeIconPoint.x << ", " << r.homeIconPoint.y << ")\n";
    else
        s << "not found\n";
    if (!r.located) return s.str();
    s << "screen:   " << screenName(r.screen) << "\n";
    s << "origin:   (" << r.origin.x << ", " << r.origin.y << ")\n";
    if (r.anchorFound) s << "anchor:   (" << r.anchorPoint.x << ", " << r.anchorPoint.y << ")\n";
    s << "state:    " << r.text << "\n";
    s << "shown:   ";
    bool any = false;
    // Bounded by the text as well as the element count; an 'X' at index 1 prints " Play(1)".
    for (int i = 0; i < kElementCount && static_cast<size_t>(i) < r.text.size(); ++i)
        if (r.text[static_cast<size_t>(i)] == 'X') {
            s << " " << elementName(i) << "(" << i << ")";
            any = true;
        }
    s << (any ? "\n" : " nothing\n");
    if (r.screen != SCREEN_PLAY) return s.str();
    // On the bonus board the columns replace the hand, board and 21s lines.
    if (r.bonus) {
        s << "bonus:   ";
        putColumns(s, r.position);
        return s.str();
    }
    s << "hand:     " << (r.position.hand.empty() ? "--" : cardText(r.position.hand[0])) << "\n";
    s << "board:   ";
    putColumns(s, r.position);
    s << "21s:      " << r.twentyOnes << "\n";
    return s.str();
}

}  // namespace kivro
