/*
 * Runs the page as a state machine: stage_ says which screen is up, and clicks and elapsed time
 * move it on through show(), which logs each change. mouseUp makes a click of a press and release,
 * handleClick tests it against the stage's rectangles relative to origin(), and clickPlay takes
 * over for the board and the bonus round. A placement goes through afterPlacement, and the last
 * one leads to endGame and the results, perhaps by way of a bonus round. truth() derives the
 * expected reading from the same fields.
 */
#include "sim/simulator.h"

#include <algorithm>
#include <array>

#include "screen/game_layout.h"
#include "sim/screen_art.h"

namespace kivro::sim {

namespace {

// Must stay in ascending order: the zoom keys search it by bisection, and its ends are the zoom
// limits.
constexpr std::array<int, 17> kZoomSteps = {25,  33,  50,  67,  75,  80,  90,  100, 110,
                                            125, 150, 175, 200, 250, 300, 400, 500};

Point relative(Point p, Point origin) {
    return {p.x - origin.x, p.y - origin.y};
}

}  // namespace

int lobbyFigure(int table) {
    static constexpr int kFigures[5] = {1029, 3847, 5612, 7390, 8456};
    return kFigures[std::clamp(table, 0, 4)];
}

// Stays within 10000 to 99999, and the unsigned arithmetic may wrap for large seeds. Seed 1 with
// one game started gives 112648 % 90000 = 22648, so deal 32648.
int Simulator::dealNumber() const {
    return 10000 +
           static_cast<int>(
               (options_.seed * 7919u + static_cast<uint32_t>(gamesStarted_) * 104729u) % 90000u);
}

Simulator::Simulator(SimOptions options) : options_(options), random_(options.seed) {
    // The first stage is set by its initializer and not by show(), so its event is logged here.
    note(SimEventKind::StageShown, -1, 0);
}

// Stamps the event with the present time and stage, so the order of log() and show() matters: a
// click logged before show() carries the stage it was made on.
void Simulator::log(SimEvent e) {
    e.timeMs = now_;
    e.stage = stage_;
    events_.push_back(e);
}

void Simulator::note(SimEventKind kind, int index, int count, card which, GameFigures figures) {
    SimEvent e;
    e.kind = kind;
    e.index = index;
    e.count = count;
    e.which = which;
    e.figures = figures;
    log(e);
}

// Draws a number even for a chance of 0. All chances share one generator, so adding, dropping or
// moving a call changes what later calls get for the same seed.
bool Simulator::chance(int perMille) {
    return random_.next() % 1000 < perMille;
}

void Simulator::show(Stage s) {
    stage_ = s;
    stageSince_ = now_;
    note(SimEventKind::StageShown, -1, 0);
}

void Simulator::advance(int ms) {
    if (ms <= 0) return;
    now_ += ms;
    const int64_t in = now_ - stageSince_;
    // One check is enough however large ms is, because no stage entered from here is left by time
    // alone; each waits for a click.
    switch (stage_) {
        case Stage::PageLoading:
            if (in >= options_.pageLoadMs) show(Stage::Intermission);
            break;
        case Stage::LobbyLoading:
            if (in >= options_.lobbyLoadMs) show(Stage::PlayIdle);
            break;
        case Stage::Transition:
            if (in >= options_.transitionMs)
                show(overlayPending_ ? Stage::ReturnOverlay : Stage::LobbyReturn);
            break;
        case Stage::Playing:
            // finishAt_ is -1 while the game is still going, so time alone cannot end it.
            if (finishAt_ >= 0 && now_ >= finishAt_) endGame();
            break;
        default:
            break;
    }
}

Point Simulator::homeIconCentre() const {
    // The icon keeps its distance from the right edge of the unzoomed layout: a page 848 wide at
    // 200 % is laid out 424 wide. Dividing by zoom_ relies on setZoomPercent keeping it at 25 or
    // more.
    const int layoutWidth = pageSize_.width * 100 / zoom_;
    return {layoutWidth - kHomeIconRightInset + kHomeIconSize / 2,
            kHomeIconTop + kHomeIconSize / 2};
}

Point Simulator::origin() const {
    switch (stage_) {
        case Stage::Title:
            return kCircleOrigin;
        case Stage::Lobby:
        case Stage::LobbyLoading:
        case Stage::LobbyReturn:
            return kPanelOrigin;
        case Stage::PlayIdle:
        case Stage::Playing:
        case Stage::Bonus:
            return kPlayOrigin;
        case Stage::Results:
            return kStarOrigin;
        default:
            // The loading, transition and overlay stages have no game origin of their own and are
            // measured from the home icon.
            return homeIconCentre();
    }
}

Point Simulator::unzoom(Point p) const {
    return {p.x * 100 / zoom_, p.y * 100 / zoom_};
}

bool Simulator::hovering(const Rect& artRect) const {
    // A negative x means that no pointer position is known yet.
    if (mouse_.x < 0) return false;
    return artRect.contains(relative(unzoom(mouse_), origin()));
}

void Simulator::setZoomPercent(int percent) {
    percent = std::clamp(percent, kZoomSteps.front(), kZoomSteps.back());
    // An unchanged zoom logs nothing, so Ctrl+0 at 100 % leaves no event.
    if (percent == zoom_) return;
    zoom_ = percent;
    note(SimEventKind::ZoomChanged, -1, zoom_);
}

void Simulator::noteBrowserZoom(int percent) {
    // zoom_ is left alone, so clicks and layout still go by the page's own zoom.
    note(SimEventKind::ZoomChanged, -1, percent);
}

void Simulator::keyDown(int key, bool ctrl) {
    if (!ctrl) return;
    if (key == kKeyZero || key == kKeyNumpadZero) {
        setZoomPercent(100);
    } else if (key == kKeyPlus || key == kKeyAdd) {
        // The first step above the present zoom, which need not be a step itself: 100 goes to 110,
        // and so does 105. At 500 there is none and nothing happens.
        const auto it = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
        if (it != kZoomSteps.end()) setZoomPercent(*it);
    } else if (key == kKeyMinus || key == kKeySubtract) {
        // Finds the first step not below the present zoom and takes the one before it: 100 goes to
        // 90, and 105 goes to 100. At 25 nothing happens.
        const auto it = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
        if (it != kZoomSteps.begin()) setZoomPercent(*(it - 1));
    }
}

void Simulator::mouseMove(Point p) {
    mouse_ = p;
}

void Simulator::mouseDown(Point p) {
    mouse_ = p;
    buttonDown_ = true;
    downAt_ = p;
}

void Simulator::mouseUp(Point p) {
    mouse_ = p;
    // A release whose press the page did not see is no click.
    if (!buttonDown_) return;
    buttonDown_ = false;
    // The distance is in page pixels as shown, before the zoom is taken out. A drag returns
    // without logging a Click event.
    if (std::abs(p.x - downAt_.x) > 4 || std::abs(p.y - downAt_.y) > 4) return;  // a drag
    handleClick(unzoom(p), p);
}

void Simulator::click(Point p) {
    mouseMove(p);
    mouseDown(p);
    mouseUp(p);
}

// Each click is logged once, before any change of stage. A click that hits nothing falls through
// to the last log() with the target still Nothing.
void Simulator::handleClick(Point u, Point page) {
    SimEvent e;
    e.kind = SimEventKind::Click;
    e.target = ClickTarget::Nothing;
    e.point = page;
    const Point r = relative(u, origin());
    // The game takes a click anywhere in the rectangle the reader knows for the element (its
    // place on this screen), even where the drawn button is slimmer.
    auto hitIn = [&](const Rect& art, Element element, const Rect& place) {
        // A hit also fills in the event, so callers can log it straight away and the lobby can
        // tell from it which bar was clicked.
        if (!art.contains(r) && !place.contains(r)) return false;
        e.target = ClickTarget::Element;
        e.element = index(element);
        return true;
    };
    auto hit = [&](const Rect& art, Element element) {
        // r is already relative to the screen's origin, so the element's rectangle is asked for at
        // 0,0.
        return hitIn(art, element, elementRect(element, Point{0, 0}));
    };
    // The overlays' buttons: the reader centres its rectangle (31 rows tall) on the caption it
    // found, so it may reach a row or two past the drawn button.
    auto around = [](const Rect& art) {
        return Rect{art.left - 2, art.top - 2, art.right + 2, art.bottom + 2};
    };
    switch (stage_) {
        case Stage::Intermission:
            if (hitIn(kContinueButton, Element::Continue, around(kContinueButton))) {
                log(e);
                show(Stage::Title);
                return;
            }
            break;
        case Stage::Title:
            if (hit(kStartButton, Element::TitleBar)) {
                log(e);
                // Settled once on leaving the title, so the button keeps its place for the whole
                // stay in the lobby.
                lobbySecondPlace_ = chance(options_.secondPlaceChance);
                show(Stage::Lobby);
                return;
            }
            break;
        case Stage::Lobby:
            // Only the bar in the place now showing reacts; a click where the other would be is
            // logged as Nothing.
            if ((!lobbySecondPlace_ && hit(kJoinBar, Element::LobbyBar)) ||
                (lobbySecondPlace_ &&
                 hitIn(kGoBarSecond, Element::LobbyPanelBar, kPanelBarSecondPlace))) {
                log(e);
                // The long bar goes through the loading stage, while the button in the second
                // place opens the play screen at once.
                show(e.element == index(Element::LobbyBar) ? Stage::LobbyLoading : Stage::PlayIdle);
                return;
            }
            break;
        case Stage::LobbyReturn:
            if (hit(kGoBar, Element::LobbyPanelBar)) {
                log(e);
                show(Stage::PlayIdle);
                return;
            }
            break;
        case Stage::PlayIdle:
            if (hit(kPlayButton, Element::Play)) {
                log(e);
                startGame();
                return;
            }
            break;
        case Stage::Playing:
        case Stage::Bonus:
            clickPlay(r, e);
            return;
        case Stage::Results:
            if (hitIn(kNextButton, Element::Next,
                      elementRect(Element::NextOnResults, Point{0, 0}))) {
                log(e);
                // Both chances are drawn now, whether or not an overlay follows. advance() reads
                // overlayPending_ when the transition runs out.
                overlayPending_ = chance(options_.overlayChance);
                returnWithBack_ = chance(500);
                show(Stage::Transition);
                return;
            }
            break;
        case Stage::ReturnOverlay:
            if (hitIn(kReturnButton, Element::ContinueGame, around(kReturnButton))) {
                log(e);
                show(Stage::LobbyReturn);
                return;
            }
            break;
        default:
            break;
    }
    log(e);
}

// Handles its own logging on every path, since handleClick returns right after it. The tests run
// from what blocks the board to the board itself: bonus round, finished board, message box, tip,
// then the discard bar and the columns.
void Simulator::clickPlay(Point r, SimEvent& e) {
    const Rect discardPlace = elementRect(Element::DiscardBar, Point{0, 0});
    if (stage_ == Stage::Bonus) {
        if (kDiscardBar.contains(r) || discardPlace.contains(r)) {
            e.target = ClickTarget::Element;
            e.element = index(Element::DiscardBar);
            log(e);
            endBonus();
            return;
        }
        for (int row = 0; row < kBonusRowCount; ++row) {
            // A row without cards is passed over, so clicking it is logged as Nothing and does not
            // count as a miss.
            if (!bonusRowArea(row).contains(r) || bonus_.rows()[static_cast<size_t>(row)].empty())
                continue;
            e.target = ClickTarget::BonusRow;
            e.index = row;
            log(e);
            // Collecting goes on until no 21 is left; a single wrong row ends the round.
            if (bonus_.collect(row)) {
                note(SimEventKind::BonusCollected, row, 0);
                if (!bonus_.anyTwentyOneLeft()) endBonus();
            } else {
                note(SimEventKind::BonusMissed, row, 0);
                endBonus();
            }
            return;
        }
        log(e);
        return;
    }
    // The finished board takes no more clicks.
    if (game_.over()) {
        log(e);
        return;
    }
    // A message box or a tip takes every click until it is closed.
    if (message_ != 0) {
        // message_ picks which of the two places counts, so a click on the other place leaves the
        // box open.
        if ((message_ == 1 ? kOkFirst : kOkSecond).contains(r) ||
            (message_ == 1 ? elementRect(Element::Ok, Point{0, 0}) : kOkSecondPlace).contains(r)) {
            e.target = ClickTarget::Element;
            e.element = index(message_ == 1 ? Element::Ok : Element::OkSecondPlace);
            message_ = 0;
            // Closing a box starts the deal wait again: with dealMs 300, a box closed at 5000
            // holds the card back until 5300. Closing a tip adds no such wait.
            readyAt_ = now_ + options_.dealMs;
        }
        log(e);
        return;
    }
    if (tip_) {
        if (kTipPanel.contains(r) || elementRect(Element::SmallBar, Point{0, 0}).contains(r)) {
            e.target = ClickTarget::Element;
            e.element = index(Element::SmallBar);
            tip_ = false;
        }
        log(e);
        return;
    }
    if (kDiscardBar.contains(r) || discardPlace.contains(r)) {
        e.target = ClickTarget::Element;
        e.element = index(Element::DiscardBar);
        log(e);
        // The card is logged before discard() can change the hand.
        note(SimEventKind::Discard, -1, 0, *game_.hand());
        game_.discard();
        afterPlacement();
        return;
    }
    for (int c = 0; c < kColumns; ++c) {
        if (!columnLane(c).contains(r)) continue;
        // A click during the deal is logged as Ignored with its column and places nothing. At
        // exactly readyAt_ the card is accepted.
        if (now_ < readyAt_) {
            e.target = ClickTarget::Ignored;
            e.index = c;
            log(e);
            return;
        }
        e.target = ClickTarget::Column;
        e.index = c;
        log(e);
        // Copied before place() is called, so the event names the card that was played and not its
        // successor.
        const card placed = *game_.hand();
        note(SimEventKind::CardPlaced, c, 0, placed);
        const Outcome o = game_.place(c);
        // Other outcomes add no event beyond CardPlaced.
        if (o == Outcome::TwentyOne)
            note(SimEventKind::TwentyOne, c, 0);
        else if (o == Outcome::FiveCardClear)
            note(SimEventKind::FiveCardClear, c, 0);
        else if (o == Outcome::Bust)
            note(SimEventKind::Bust, c, 0);
        fresh_ = false;
        afterPlacement();
        return;
    }
    log(e);
}

void Simulator::startGame() {
    // gamesStarted_ is used before it is raised, so the first game starts from the seed term alone
    // and each later one is shifted. The same seed thus repeats the same series of games.
    game_.start(options_.seed * 2654435761u + 1000003u * static_cast<uint32_t>(gamesStarted_));
    ++gamesStarted_;
    gameActive_ = true;
    fresh_ = true;
    message_ = 0;
    tip_ = chance(options_.tipChance);
    // The deal wait runs on under a tip, so closing the tip late leaves nothing more to wait for.
    readyAt_ = now_ + options_.dealMs;
    // Comes before the two events below so that they carry the Playing stage.
    show(Stage::Playing);
    note(SimEventKind::GameStarted, -1, 0);
    if (tip_) note(SimEventKind::TipShown, -1, 0);
}

void Simulator::afterPlacement() {
    readyAt_ = now_ + options_.dealMs;
    if (game_.over()) {
        // Like the game, the finished board (its last 21 counted) shows for a moment first.
        finishAt_ = now_ + options_.finishMs;
        // With no finish time the game ends within the click itself, without waiting for
        // advance().
        if (options_.finishMs <= 0) endGame();
        return;
    }
    // Reached only while the game goes on, so no box covers a finished board. The second draw
    // splits the boxes evenly between the two places.
    if (chance(options_.messageChance)) {
        message_ = chance(500) ? 2 : 1;
        note(SimEventKind::MessageShown, message_, 0);
    }
}

bool Simulator::cardPlaceable() const {
    return game_.hand() && now_ >= readyAt_ && !tip_ && message_ == 0;
}

void Simulator::endGame() {
    // Must be cleared, or the next game would end at the first advance() after its start.
    finishAt_ = -1;
    // Logged before show(), so the event carries the Playing stage along with the final figures.
    note(SimEventKind::GameEnded, -1, 0, card(), game_.figures());
    ++gamesFinished_;
    message_ = 0;
    tip_ = false;
    if (chance(options_.bonusChance)) {
        // gamesStarted_ has already counted this game, so its first bonus round is dealt with a
        // factor of 1.
        bonus_.deal(options_.seed * 40503u + 7919u * static_cast<uint32_t>(gamesStarted_));
        show(Stage::Bonus);
        note(SimEventKind::BonusStarted, -1, 0);
    } else {
        // With a bonus round the flag stays set until endBonus() clears it.
        gameActive_ = false;
        show(Stage::Results);
    }
}

void Simulator::endBonus() {
    note(SimEventKind::BonusEnded, -1, bonus_.collected());
    gameActive_ = false;
    show(Stage::Results);
}

GroundTruth Simulator::truth() const {
    GroundTruth t;
    t.stage = stage_;
    t.origin = origin();
    // One character per element; mark() overwrites the element's own position with X.
    t.stateText.assign(kElementCount, '.');
    t.zoomPercent = zoom_;
    t.gamesFinished = gamesFinished_;
    t.figures = game_.figures();
    auto mark = [&t](Element e) { t.stateText[slot(e)] = 'X'; };
    const Point o = t.origin;
    auto centreOf = [o](const Rect& r) { return offsetRect(r, o).centre(); };
    switch (stage_) {
        case Stage::PageLoading:
        case Stage::Transition:
            t.screen = SCREEN_PAGE;
            break;
        case Stage::Intermission:
            t.screen = SCREEN_OVERLAY;
            mark(Element::Continue);
            break;
        case Stage::ReturnOverlay:
            t.screen = SCREEN_OVERLAY;
            mark(Element::ContinueGame);
            break;
        case Stage::Title:
            t.screen = SCREEN_CIRCLE;
            mark(Element::TitleBar);
            break;
        case Stage::Lobby:
            t.screen = SCREEN_PANEL;
            // Follows the same flag as the click test, so the element reported is the one that
            // reacts.
            mark(lobbySecondPlace_ ? Element::LobbyPanelBar : Element::LobbyBar);
            break;
        case Stage::LobbyLoading:
            t.screen = SCREEN_PANEL;
            break;
        case Stage::LobbyReturn:
            t.screen = SCREEN_PANEL;
            mark(Element::LobbyPanelBar);
            mark(Element::Next);
            mark(Element::Star);
            break;
        case Stage::Results:
            t.screen = SCREEN_STAR;
            mark(Element::Next);
            break;
        case Stage::PlayIdle:
        case Stage::Playing: {
            t.screen = SCREEN_PLAY;
            const bool playing = stage_ == Stage::Playing;
            if (!playing) mark(Element::Play);
            if (playing) {
                mark(Element::DiscardBar);
                // The three new-game marks come and go together.
                if (fresh_) {
                    mark(Element::EmptyBoardMark);
                    mark(Element::NewGameA);
                    mark(Element::NewGameB);
                }
                if (tip_) mark(Element::SmallBar);
                if (message_ == 1) mark(Element::Ok);
                if (message_ == 2) mark(Element::OkSecondPlace);
                if (cardPlaceable()) mark(Element::CardPlaceable);
                t.twentyOnes = game_.figures().twentyOnes;
            }
            // Stays an empty card before PLAY or when no card is in hand, yet is still pushed with
            // its centre, so the hand has one entry in both stages.
            card hand;
            if (playing && game_.hand()) hand = *game_.hand();
            const Point hc = centreOf(kHandSlot.rank);
            hand.x = hc.x;
            hand.y = hc.y;
            t.position.hand.push_back(hand);
            for (int c = 0; c < kColumns; ++c)
                for (int s = 0; s < kBoardSlots; ++s) {
                    card slot;
                    const auto& col = game_.columns()[static_cast<size_t>(c)];
                    // Slots past the end of the column are pushed as empty cards, so each column
                    // has kBoardSlots entries; a column of two cards fills slots 0 and 1.
                    if (playing && s < static_cast<int>(col.size()))
                        slot = col[static_cast<size_t>(s)];
                    const Point sc = centreOf(boardSlot(c, s).rank);
                    // The position is set after the card is copied in, so the slot's own centre is
                    // what counts.
                    slot.x = sc.x;
                    slot.y = sc.y;
                    t.position.columns[static_cast<size_t>(c)].push_back(slot);
                }
            break;
        }
        case Stage::Bonus:
            t.screen = SCREEN_PLAY;
            t.bonus = true;
            mark(Element::DiscardBar);
            mark(Element::BonusBoard);
            t.twentyOnes = game_.figures().twentyOnes;
            for (int r = 0; r < kBonusRowCount; ++r)
                for (int s = 0; s < kBonusSlots; ++s) {
                    card slot;
                    const auto& row = bonus_.rows()[static_cast<size_t>(r)];
                    if (s < static_cast<int>(row.size())) slot = row[static_cast<size_t>(s)];
                    const Point sc = centreOf(bonusSlot(r, s).rank);
                    slot.x = sc.x;
                    slot.y = sc.y;
                    // Bonus rows are stored in the columns of the position, one row to a column,
                    // and no hand is pushed.
                    t.position.columns[static_cast<size_t>(r)].push_back(slot);
                }
            break;
    }
    return t;
}

}  // namespace kivro::sim
