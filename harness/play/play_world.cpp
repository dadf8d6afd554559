#include "play_world.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "app/game_screen_adapter.h"
#include "app/learn_look.h"
#include "app/main_window_query.h"
#include "base/element.h"
#include "base/random.h"
#include "base/screen_number.h"
#include "screen/game_browser.h"

namespace kivro::play {

namespace {

std::string describe(const card& c) {
    return std::string{c.rank, c.suit};
}

std::string describe(const mainType& p) {
    std::string s;
    for (const card& c : p.hand)
        s += describe(c);
    for (const auto& column : p.columns) {
        s += '|';
        for (const card& c : column)
            s += describe(c);
    }
    return s;
}

// The cards as far as the page shows them: a card in a column is covered by the next one up to
// its rank, so only the hand and each column's last card show their suits.
bool sameCards(const mainType& read, const mainType& truth, bool bonus) {
    if (read.hand.size() != truth.hand.size()) return false;
    for (size_t i = 0; i < read.hand.size(); ++i)
        if (!sameCard(read.hand[i], truth.hand[i])) return false;
    for (int c = 0; c < kColumnCount; ++c) {
        const auto& a = read.columns[c];
        const auto& b = truth.columns[c];
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            const bool last = i + 1 == a.size() || !b[i + 1].occupiesSlot();
            if (a[i].rank != b[i].rank) return false;
            if ((last || bonus) && a[i].suit != b[i].suit) return false;
        }
    }
    return true;
}

}  // namespace

std::string readingDifferences(const ReadingSeen& read, const sim::GroundTruth& truth,
                               std::optional<Point> trueOrigin) {
    std::string wrong;
    if (read.text != truth.stateText) wrong += " text " + read.text + " vs " + truth.stateText;
    if (read.screen != truth.screen)
        wrong += " screen " + std::to_string(read.screen) + " vs " + std::to_string(truth.screen);
    // Over the intermission overlay the home icon is hidden: the reader keeps the place it last
    // saw it at (nothing is clicked there), while the truth knows where it lies now.
    if (trueOrigin && truth.screen != SCREEN_OVERLAY && read.origin != *trueOrigin)
        wrong += " origin " + std::to_string(read.origin.x) + "," + std::to_string(read.origin.y) +
                 " vs " + std::to_string(trueOrigin->x) + "," + std::to_string(trueOrigin->y);
    if (truth.screen == SCREEN_PLAY && read.text == truth.stateText) {
        if (!truth.bonus && read.twentyOnes != truth.twentyOnes)
            wrong += " 21s " + std::to_string(read.twentyOnes) + " vs " +
                     std::to_string(truth.twentyOnes);
        // A tip or a message box covers part of the board: only what shows can be read.
        const auto shows = [&](Element e) { return read.text[slot(e)] == 'X'; };
        const bool popUp =
            shows(Element::SmallBar) || shows(Element::Ok) || shows(Element::OkSecondPlace);
        if ((!truth.position.hand.empty() || truth.bonus) && !popUp &&
            !sameCards(read.position, truth.position, truth.bonus))
            wrong += " cards " + describe(read.position) + " vs " + describe(truth.position);
    }
    return wrong;
}

uint32_t positionSeed(uint32_t seed, int game, int unseen) {
    CrtRandom mix(seed * 2654435761u + static_cast<uint32_t>(game) * 40503u +
                  static_cast<uint32_t>(unseen) * 7919u);
    return static_cast<uint32_t>(mix.next()) << 15 | static_cast<uint32_t>(mix.next());
}

// Time passes for the page as it passes on the desktop: a 10-ms timer hands the simulator the
// virtual time since its last tick.
class PageClock : private fake::WindowHandler {
  public:
    PageClock(fake::Desktop& desktop, sim::SimPage& page) : desktop_(desktop), page_(page) {
        window_ = desktop.createWindow({"KivroPageClock", "", 0, Rect{0, 0, 1, 1}, 0}, this);
        last_ = desktop.tickCount();
        desktop.setTimer(window_, 1, 10);
    }
    ~PageClock() override { desktop_.destroyWindow(window_); }
    void catchUp() {
        const uint32_t now = desktop_.tickCount();
        page_.advance(static_cast<int64_t>(now - last_));
        last_ = now;
    }

  private:
    void timer(WindowHandle, uintptr_t) override { catchUp(); }
    fake::Desktop& desktop_;
    sim::SimPage& page_;
    WindowHandle window_{};
    uint32_t last_ = 0;
};

// The main window without pixels: a dialog-sized window at the top right of the screen with an
// AutoPlay button, its status panes kept as text, its timers routed to the loop.
class HeadlessView : public MainView, private fake::WindowHandler {
  public:
    explicit HeadlessView(fake::Desktop& desktop) : desktop_(desktop) {
        const int w = 227, h = 328;
        const int right = desktop.screenMetrics().primaryWidth;
        window_ = desktop.createWindow(
            {"#32770", kMainWindowTitle, kWsVisible, Rect{right - w, 0, right, h}, rgb(0, 0, 0)},
            this);
        autoPlay_ = desktop.createChild(window_, {"Button", "AutoPlay", kWsVisible | kWsChild,
                                                  Rect{115, 236, 215, 266}, rgb(0, 0, 255)});
    }
    ~HeadlessView() override { desktop_.destroyWindow(window_); }
    void route(PlayLoop* loop) { loop_ = loop; }

    WindowHandle window() const override { return window_; }
    bool setStatusText(int pane, const std::string& text, bool) override {
        if (pane < 0 || pane >= kPaneCount) return false;
        panes[static_cast<size_t>(pane)] = text;
        return true;
    }
    void onAutoPlayChanged(bool on) override { on ? ++switchedOn : ++switchedOff; }
    void setTopmost(bool) override {}
    void playSound(const std::string&) override {}
    void openWebPage(const std::string&) override {}
    void setBoardText(const std::string&) override {}
    void setMoves(const MoveList&) override {}
    bool ownWindowActive() const override { return desktop_.foregroundWindow() == window_; }
    bool menuOpen() const override { return false; }
    bool isOverAutoPlayButton(Point screen) const override {
        return desktop_.windowFromPoint(screen) == autoPlay_;
    }

    std::array<std::string, kPaneCount> panes;
    int switchedOn = 0;
    int switchedOff = 0;

  private:
    void timer(WindowHandle, uintptr_t id) override {
        if (loop_) loop_->onTimer(id);
    }
    void hotKey(WindowHandle, int id) override {
        if (loop_) loop_->onHotKey(id);
    }
    fake::Desktop& desktop_;
    WindowHandle window_{};
    WindowHandle autoPlay_{};
    PlayLoop* loop_ = nullptr;
};

// The screen reader as the loop uses it, with every reading and every drop checked against the
// simulator.
class CheckedScreen : public GameScreenAdapter {
  public:
    CheckedScreen(PlayWorld& world, GameScreen& screen)
        : GameScreenAdapter(screen), world_(world) {}

    std::string readScreenState() override {
        world_.pageClock_->catchUp();
        const std::string text = GameScreenAdapter::readScreenState();
        // Only readings of the whole page, as the truth knows it, can be held to the game.
        if (const std::optional<bool> right = check(text)) {
            const std::vector<Contradiction> found = world_.engine_.findContradictions(text);
            if (!found.empty() && ++checks.unsure <= 3)
                note("unsure at " + std::to_string(world_.desktop_.tickCount()) + ": " +
                     kivro::describe(found.front()) + " in " +
                     describe(world_.inputs_.currentPosition));
            // A reading equal to the truth that the check refuses holds the assistant back for
            // nothing. A misread neither counts nor ends a run of them.
            if (*right && world_.config_.checkReadings) {
                if (found.empty()) {
                    heldRun_ = 0;
                } else {
                    ++checks.heldBack;
                    checks.longestHeldBack = std::max(checks.longestHeldBack, ++heldRun_);
                    if (checks.heldBack <= 3)
                        note("held back at " + std::to_string(world_.desktop_.tickCount()) + ": " +
                             kivro::describe(found.front()) + " in " +
                             describe(world_.inputs_.currentPosition));
                }
            }
        }
        return text;
    }

    // Whether the last reading equal to the truth was refused by the check.
    bool holdingBack() const { return heldRun_ > 0; }

    bool performMoves(const MoveList& moves) override {
        world_.pageClock_->catchUp();
        world_.collectEvents();
        // A drop or discard decided on cards the board does not show is a wrong card acted on
        // only when a click of the list lands: the performer clicks nothing while the user
        // holds the mouse button, or once the page has moved since the reading.
        const bool wrongCards =
            std::any_of(
                moves.begin(), moves.end(),
                [](int m) { return m == kMoveDropCard || m == index(Element::DiscardBar); }) &&
            !thoughtIsTheBoard();
        const std::string decided = wrongCards ? decisionText() : std::string();
        const long clicksBefore = checks.clicks;
        for (int m : moves) {
            if (m != kMoveDropCard) continue;
            ++checks.drops;
            const Point p = world_.engine_.resultPoint();
            int column = -1;
            const mainType& position = world_.inputs_.currentPosition;
            for (int c = 0; c < kColumnCount; ++c)
                if (!position.columns[c].empty() && position.columns[c].front().x == p.x &&
                    position.columns[c].front().y == p.y)
                    column = c;
            world_.expectedColumns_.push_back(column);
        }
        const bool result = GameScreenAdapter::performMoves(moves);
        world_.collectEvents();
        world_.expectedColumns_.clear();
        if (wrongCards && checks.clicks > clicksBefore) {
            ++checks.wrongDecisions;
            note(decided);
        }
        if (!world_.userHolding_ &&
            (world_.desktop_.isDown(kVkLButton) || world_.desktop_.isDown(kVkRButton)))
            checks.buttonLeftDown = true;
        return result;
    }

    void note(const std::string& what) {
        if (checks.notes.size() < 12) checks.notes.push_back(what);
    }

    Checks checks;

  private:
    // Whether the engine's last decision was made on the cards the board shows now (off the
    // play screen there is nothing to hold it to).
    bool thoughtIsTheBoard() const {
        const sim::GroundTruth truth = world_.sim().truth();
        return truth.screen != SCREEN_PLAY ||
               sameCards(world_.engine_.thoughtPosition(), truth.position, truth.bonus);
    }
    std::string decisionText() const {
        return "acted at " + std::to_string(world_.desktop_.tickCount()) + " on " +
               describe(world_.engine_.thoughtPosition()) + " vs " +
               describe(world_.sim().truth().position);
    }

    // Compares the reading with the truth: whether it equals it, nothing when it cannot be
    // compared (nothing or only part of the page to read).
    std::optional<bool> check(const std::string& text) {
        if (world_.userHolding_) return std::nullopt;
        if (!screen().isGameLocated()) {
            ++checks.unlocated;
            return std::nullopt;
        }
        // A page area smaller than the game's shows only part of it: the truth knows more
        // than the page shows.
        if (world_.browserOpen()) {
            const Size page = world_.browser().pageSize();
            if (page.width < kGamePageSize.width || page.height < kGamePageSize.height) {
                ++checks.cut;
                return std::nullopt;
            }
        }
        // Another window over the page (until the loop brings the game back to the front): the
        // screen shows less than the truth knows.
        if (world_.pageCovered()) {
            ++checks.covered;
            return std::nullopt;
        }
        const sim::GroundTruth truth = world_.sim().truth();
        // A pass searches one part of the window for the anchors; until the part that holds
        // them comes round (or while the page is zoomed), the page is known only by its home
        // icon (the page or overlay fallback, screens 11 and 12) and nothing on it is read as
        // shown, so nothing can be clicked.
        if ((screen().screenNumber() == SCREEN_PAGE || screen().screenNumber() == SCREEN_OVERLAY) &&
            text == std::string(26, '.') && truth.screen != screen().screenNumber()) {
            ++checks.searching;
            return std::nullopt;
        }
        ++checks.readings;
        const ReadingSeen read{screen().screenNumber(), origin(), text,
                               world_.inputs_.currentPosition, world_.inputs_.game21s.load()};
        const std::string wrong = readingDifferences(read, truth, world_.trueOrigin(truth));
        if (!wrong.empty()) {
            ++checks.misreads;
            note("misread at " + std::to_string(world_.desktop_.tickCount()) + ":" + wrong);
        }
        return wrong.empty();
    }

    PlayWorld& world_;
    long heldRun_ = 0;
};

PlayWorld::PlayWorld(const PlayConfig& config)
    : config_(config),
      desktop_(1920, 1080, 1000),
      templates_(KIVRO_GAME_TEMPLATES_DIR),
      recalibration_(config.templates.empty() ? Recalibration{}
                                              : loadTemplatesFolder(config.templates, templates_)),
      capture_(desktop_, config.perturb, config.seed),
      reader_(desktop_, capture_, desktop_, desktop_, templates_, recalibration_.templates,
              recalibration_.glyphTable),
      page_(
          [&] {
              sim::SimOptions o = config.quiet ? sim::quietOptions(config.seed) : sim::SimOptions{};
              o.seed = config.seed;
              o.look = config.look;
              return o;
          }(),
          kGamePageSize),
      thinking_(desktop_, 250),
      engine_(inputs_, [&] {
          EngineOptions o;
          o.budget = ThinkBudget{config.budgetMs, 30};
          o.spawn = thinking_.spawn();
          o.checkReadings = config.checkReadings;
          // The game's number as the loop counts it, and the cards the engine has not
          // seen: the same seed for the same position as in the engine's self-play.
          o.seedSource = [this] {
              return positionSeed(config_.seed, loop_ ? loop_->statistics().games : 0,
                                  engine_.unseen().unseenCount());
          };
          return o;
      }()) {
    if (!recalibration_.problem.empty()) throw std::runtime_error(recalibration_.problem);
    desktop_.setDisplayDpi(config.dpi);
    if (config.dpi != kPlainDpi && !page_.fastForwardToPlay())
        throw std::runtime_error("the simulator did not reach its play screen");
    browser_ = std::make_unique<fake::Browser>(desktop_, page_, browserAt_, kGamePageSize,
                                               "Turbo 21 - Pogo Games");
    if (config.dpi != kPlainDpi) desktop_.setForegroundWindow(browser_->window());
    pageClock_ = std::make_unique<PageClock>(desktop_, page_);
    view_ = std::make_unique<HeadlessView>(desktop_);
    checked_ = std::make_unique<CheckedScreen>(*this, screen_);
    screen_.setResultPointSource([this] { return engine_.resultPoint(); });
    fileSettings_.playSpeed = config.playSpeed;
    fileSettings_.playStyle = config.style;
    fileSettings_.alwaysOnTop = false;
    fileSettings_.alwaysHint = false;
    PlayLoopOptions options;
    options.loadSettings = [this](AppSettings& s) {
        s = fileSettings_;
        if (playTimeLimitChosen(s.playTime)) s.alwaysPlayAgain = true;
    };
    options.programFolder = [] { return std::string(); };
    options.randomSeed = [seed = config.seed] { return seed; };
    options.hotKeys = &desktop_;
    loop_ = std::make_unique<PlayLoop>(engine_, *checked_, *view_, desktop_, desktop_, desktop_,
                                       desktop_, settings_, inputs_, flags_, options);
    view_->route(loop_.get());
    desktop_.setCursorPos({1700, 700});
}

PlayWorld::~PlayWorld() {
    view_->route(nullptr);
}

WindowHandle PlayWorld::mainWindow() const {
    return view_->window();
}

std::string PlayWorld::takeLearnedLook(const std::filesystem::path& folder) {
    return kivro::takeLearnedLook(reader_, folder, templates_);
}

void PlayWorld::start() {
    loop_->startUp();
    switchOn();
}

void PlayWorld::run(uint32_t ms) {
    desktop_.runFor(ms);
    collectEvents();
}

bool PlayWorld::switchOn(uint32_t withinMs) {
    for (uint32_t t = 0; t <= withinMs; t += 500) {
        if (flags_.autoPlayOn) return true;
        loop_->onCommand(IDC_AUTOPLAY_BTN);
        if (flags_.autoPlayOn) return true;
        run(500);
    }
    return flags_.autoPlayOn;
}

bool PlayWorld::pageCovered() const {
    if (!browser_) return false;
    const std::optional<Rect> page = desktop_.windowRect(browser_->page());
    if (!page) return false;
    for (const WindowHandle w : desktop_.topLevelWindows()) {  // front first
        if (w == browser_->window()) return false;
        const std::optional<Rect> r = desktop_.windowRect(w);
        if (!desktop_.isVisible(w) || desktop_.isIconic(w) || !r) continue;
        if (r->left <= page->right && page->left <= r->right && r->top <= page->bottom &&
            page->top <= r->bottom)
            return true;
    }
    return false;
}

void PlayWorld::closeBrowser() {
    browser_.reset();
}

void PlayWorld::reopenBrowser() {
    browser_ = std::make_unique<fake::Browser>(desktop_, page_, browserAt_, kGamePageSize,
                                               "Turbo 21 - Pogo Games");
}

std::optional<Point> PlayWorld::trueOrigin(const sim::GroundTruth& truth) const {
    // Page points are window points (past the browser's frame) only where the page is drawn one
    // pixel for one.
    if (!browser_ || browser_->zoom() * config_.dpi != 100 * kPlainDpi || truth.zoomPercent != 100)
        return std::nullopt;
    return Point{truth.origin.x + browser_->frame().left, truth.origin.y + browser_->frame().top};
}

Checks PlayWorld::checks() const {
    Checks c = checked_->checks;
    if (desktop_.isDown(kVkLButton) && !userHolding_) c.buttonLeftDown = true;
    return c;
}

Checks& PlayWorld::checkState() {
    return checked_->checks;
}

void PlayWorld::collectEvents() {
    const auto& events = sim().events();
    for (; eventsSeen_ < events.size(); ++eventsSeen_) {
        const sim::SimEvent& e = events[eventsSeen_];
        switch (e.kind) {
            case sim::SimEventKind::GameStarted:
                current_ = GameRecord{};
                current_.deck = sim().game().deck();
                break;
            // The bonus round follows the game's end.
            case sim::SimEventKind::BonusStarted:
                if (!games_.empty()) games_.back().bonus = true;
                break;
            case sim::SimEventKind::BonusEnded:
                if (!games_.empty()) games_.back().bonusCollected = e.count;
                break;
            case sim::SimEventKind::GameEnded:
                current_.twentyOnes = e.figures.twentyOnes;
                current_.fiveCardClears = e.figures.fiveCardClears;
                current_.busts = e.figures.busts;
                current_.discards = e.figures.discards;
                games_.push_back(current_);
                break;
            case sim::SimEventKind::Click: {
                Checks& c = checked_->checks;
                ++c.clicks;
                lastClickTick_ = desktop_.tickCount();
                std::string wrong;
                if (e.target == sim::ClickTarget::Nothing) wrong = "on nothing";
                if (e.target == sim::ClickTarget::Ignored) wrong = "on something that ignored it";
                if (e.target == sim::ClickTarget::Column ||
                    e.target == sim::ClickTarget::BonusRow) {
                    if (expectedColumns_.empty()) {
                        wrong = "a drop nobody asked for";
                    } else {
                        const int expected = expectedColumns_.front();
                        expectedColumns_.erase(expectedColumns_.begin());
                        if (e.target == sim::ClickTarget::Column && expected != e.index)
                            wrong = "column " + std::to_string(e.index) + " instead of " +
                                    std::to_string(expected);
                    }
                }
                if (!wrong.empty()) {
                    ++c.wrongClicks;
                    checked_->note("wrong click at " + std::to_string(e.timeMs) + ": " + wrong +
                                   " (" + std::to_string(e.point.x) + "," +
                                   std::to_string(e.point.y) + ")");
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace kivro::play

namespace kivro::play {

bool PlayWorld::userStepsIn(uint32_t patienceMs) {
    const uint32_t now = desktop_.tickCount();
    const sim::GroundTruth truth = sim().truth();
    const bool placeable = truth.stage == sim::Stage::Playing && !truth.bonus &&
                           truth.shows(Element::CardPlaceable) && !truth.position.hand.empty() &&
                           truth.position.hand.front().isKnown();
    if (!placeable) {
        lastClickTick_ = now;  // the patience counts from the moment a card could be placed
        return false;
    }
    if (now - lastClickTick_ < patienceMs) return false;
    const card hand = truth.position.hand.front();
    int column = 0;
    for (int c = kColumnCount - 1; c >= 0; --c) {
        int total = 0, aces = 0;
        for (const card& k : truth.position.columns[static_cast<size_t>(c)]) {
            total += cardValue(k);
            aces += k.rank == 'A';
        }
        if (softTotal(total + cardValue(hand), aces + (hand.rank == 'A'), false) <= 21) column = c;
    }
    const card& slot = truth.position.columns[static_cast<size_t>(column)].front();
    expectedColumns_.push_back(column);
    sim().click({slot.x, slot.y});
    collectEvents();
    expectedColumns_.clear();
    ++checked_->checks.userMoves;
    // The assistant stood still on a board it read right: held until the user moved.
    const int game = static_cast<int>(games_.size());
    if (checked_->holdingBack() && game != lastGameHeld_) {
        ++checked_->checks.gamesHeldForTheUser;
        lastGameHeld_ = game;
    }
    --checked_->checks.clicks;  // the user's, not the assistant's
    lastClickTick_ = now;
    return true;
}

const std::string& PlayWorld::statusText() const {
    return view_->panes[PANE_STATUS];
}

}  // namespace kivro::play
