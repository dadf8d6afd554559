#include "app/play_loop.h"

#include <cstdio>
#include <ctime>

#include "base/element.h"
#include "base/random.h"
#include "base/screen_number.h"
#include "input/input_primitives.h"
#include "screen/play_flags.h"

namespace kivro {

namespace {

constexpr int kWindowTextChars = 256;

// The end-of-game screen shows its next-game button.
bool gameOver(const std::string& text) {
    return text.size() > slot(Element::Next) && text[slot(Element::Next)] == 'X';
}

bool validPoint(Point p) {
    return p.x > -1 && p.y > -1;
}

// The hand card may still be dropped: the reading shows the play board (or the bonus board)
// with the card placeable and nothing that must be clicked first (a message box, a tip, the
// end of the game).
bool dropStillFits(const std::string& text, int screenNumber) {
    if (screenNumber != SCREEN_PLAY || text.size() != static_cast<size_t>(kElementCount))
        return false;
    for (int i = 0; i <= index(kLastClickable); ++i)
        if (text[static_cast<size_t>(i)] == 'X') return false;
    return text[slot(Element::CardPlaceable)] == 'X' || text[slot(Element::BonusBoard)] == 'X';
}

}  // namespace

uint32_t playTimeLimitMs(int playTime) {
    static constexpr uint32_t kHours[] = {1, 2, 4, 8, 16, 24};
    if (!playTimeLimitChosen(playTime)) return 0;
    return kHours[playTime] * 3'600'000u;
}

std::string stoppedByKeyText(HotKey key) {
    return "Stopped: " + hotKeyText(key);
}

std::string stopKeyTakenText(HotKey key) {
    return hotKeyText(key) + " in use";
}

bool inMonitorCorner(Point p, const Rect& m, int reach) {
    if (p.x < m.left || p.x >= m.right || p.y < m.top || p.y >= m.bottom) return false;
    const bool atSide = p.x - m.left <= reach || m.right - 1 - p.x <= reach;
    const bool atEnd = p.y - m.top <= reach || m.bottom - 1 - p.y <= reach;
    return atSide && atEnd;
}

std::string formatElapsed(uint32_t ms) {
    const uint32_t seconds = ms / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", (seconds / 3600) % 24, (seconds / 60) % 60,
                  seconds % 60);
    return text;
}

PlayLoop::PlayLoop(Engine& engine, PlayScreen& screen, MainView& view, WindowTimers& timers,
                   Clock& clock, InputDevice& input, WindowManager& windows, AppSettings& settings,
                   EngineInputs& inputs, PlayFlags& flags, PlayLoopOptions options)
    : engine_(engine),
      screen_(screen),
      view_(view),
      timers_(timers),
      clock_(clock),
      input_(input),
      windows_(windows),
      settings_(settings),
      inputs_(inputs),
      flags_(flags),
      options_(std::move(options)) {
    flags_.beforeEachCode = [this] { cornerWatch(); };
    flags_.afterEachClick = [this](int code) { onClicked(code); };
}

PlayLoop::PlayLoop(std::unique_ptr<PlayScreen> owned, Engine& engine, MainView& view,
                   WindowTimers& timers, Clock& clock, InputDevice& input, WindowManager& windows,
                   AppSettings& settings, EngineInputs& inputs, PlayFlags& flags,
                   PlayLoopOptions options)
    : ownedScreen_(std::move(owned)),
      engine_(engine),
      screen_(*ownedScreen_),
      view_(view),
      timers_(timers),
      clock_(clock),
      input_(input),
      windows_(windows),
      settings_(settings),
      inputs_(inputs),
      flags_(flags),
      options_(std::move(options)) {
    flags_.beforeEachCode = [this] { cornerWatch(); };
    flags_.afterEachClick = [this](int code) { onClicked(code); };
}

PlayLoop::~PlayLoop() {
    flags_.beforeEachCode = nullptr;
    flags_.afterEachClick = nullptr;
    unregisterStopKey();
}

bool PlayLoop::autoPlayOn() const {
    return flags_.autoPlayOn;
}

void PlayLoop::setTimer(uintptr_t id, uint32_t ms) {
    timers_.setTimer(view_.window(), id, ms);
}

void PlayLoop::killTimer(uintptr_t id) {
    timers_.killTimer(view_.window(), id);
}

uint32_t PlayLoop::stepMs() const {
    return static_cast<uint32_t>(settings_.playSpeed) * kPlaySpeedStepMs;
}

void PlayLoop::syncFlags() {
    flags_.alwaysPlayAgain = settings_.alwaysPlayAgain && !state_.playTimeLimitReached;
    flags_.playSpeed = settings_.playSpeed;
    inputs_.playStyle = settings_.playStyle;
}

// --- start-up and options ---

void PlayLoop::startUp() {
    threadRandom().seed(options_.randomSeed ? options_.randomSeed()
                                            : static_cast<uint32_t>(std::time(nullptr)));
    if (options_.loadSettings)
        options_.loadSettings(settings_);
    else
        loadSettings(settings_);
    syncFlags();
    view_.setTopmost(settings_.alwaysOnTop);
    if (settings_.playSoundOnStart && !settings_.soundFile.empty()) {
        const std::string folder =
            options_.programFolder ? options_.programFolder() : programFolder();
        view_.playSound(resolveProgramPath(folder, settings_.soundFile));
    }
    state_.elapsedClockEnabled = false;
    state_.readyForStep = true;
    view_.setStatusText(PANE_GAMES, "Games: " + std::to_string(stats_.games), true);
    view_.setStatusText(PANE_PERFECT, "Perfect: " + std::to_string(stats_.perfectGames), true);
    screen_.setMainWindow(view_.window());
    setTimer(IDT_MONITOR, kMonitorMs);
    setTimer(IDT_ENABLE_CLOCK, kEnableClockMs);
}

void PlayLoop::onOptionsConfirmed() {
    if (options_.loadSettings)
        options_.loadSettings(settings_);
    else
        loadSettings(settings_);
    // A play-time limit that has fired stays in force until auto-play is next switched, while a
    // limit is still chosen: the file's "always play again" must not undo it. With no limit
    // chosen ("Never Stop") there is none to enforce.
    if (!playTimeLimitChosen(settings_.playTime)) state_.playTimeLimitReached = false;
    syncFlags();
    view_.setTopmost(settings_.alwaysOnTop);
    engine_.markOptionsChanged();
}

// --- commands ---

bool PlayLoop::onCommand(int id) {
    switch (id) {
        case IDC_AUTOPLAY_BTN:
            toggleAutoPlay();
            return true;
        case IDC_SHOWHINT_BTN:
            showHint();
            return true;
        case IDC_PLAYHINT_BTN:
            playHint();
            return true;
        case IDC_TEST_BTN:
            return true;  // the hidden test button does nothing
        default:
            return false;
    }
}

bool PlayLoop::onHotKey(int id) {
    if (id != kStopHotKeyId) return false;
    // A press queued before auto-play stopped by other means finds it off: nothing to do.
    if (flags_.autoPlayOn)
        stopNow(stoppedByKeyText(state_.stopKeyRegistered.value_or(settings_.stopKey)));
    return true;
}

// --- stop now ---

void PlayLoop::stopNow(const std::string& why) {
    toggleAutoPlay();
    state_.stoppedText = why;
    view_.setStatusText(PANE_STATUS, why, true);
}

void PlayLoop::registerStopKey() {
    if (!options_.hotKeys || state_.stopKeyRegistered) return;
    const HotKey key = settings_.stopKey;
    if (options_.hotKeys->registerHotKey(view_.window(), kStopHotKeyId, key)) {
        state_.stopKeyRegistered = key;
        if (state_.stopKeyFailureShown) view_.setStatusText(PANE_INFO, " ", true);
        state_.stopKeyFailureShown = false;
    } else if (!state_.stopKeyFailureShown) {
        // Another program holds the chord: said once; play goes on (STOP, the corner and the
        // held button still stop it).
        view_.setStatusText(PANE_INFO, stopKeyTakenText(key), true);
        state_.stopKeyFailureShown = true;
    }
}

void PlayLoop::unregisterStopKey() {
    if (!options_.hotKeys || !state_.stopKeyRegistered) return;
    options_.hotKeys->unregisterHotKey(view_.window(), kStopHotKeyId);
    state_.stopKeyRegistered.reset();
}

Rect PlayLoop::gameMonitor() const {
    if (const std::optional<Rect> m = windows_.monitorRect(screen_.gameWindow())) return *m;
    // No game window (auto-play stops at the next step tick): the primary monitor.
    const ScreenMetrics metrics = input_.screenMetrics();
    return Rect{0, 0, metrics.primaryWidth, metrics.primaryHeight};
}

void PlayLoop::cornerWatch() {
    if (!flags_.autoPlayOn) return;
    const std::optional<Point> cursor = input_.cursorPos();
    if (!cursor) return;
    if (state_.ownCursor) {
        if (pointDistance(cursor->x, cursor->y, state_.ownCursor->x, state_.ownCursor->y) <=
            static_cast<float>(kCornerReach))
            return;
        state_.ownCursor.reset();  // the user has moved it since
    }
    if (inMonitorCorner(*cursor, gameMonitor())) stopNow(kTextStoppedByCorner);
}

void PlayLoop::toggleAutoPlay() {
    if (!flags_.autoPlayOn && !screen_.findGame()) return;
    flags_.autoPlayOn = !flags_.autoPlayOn;
    const bool on = flags_.autoPlayOn;

    state_.stoppedText.clear();
    state_.ownCursor.reset();
    noChange_.reset();
    // A button that captured the mouse for its hover look lets go before anything is clicked,
    // for Play Hint as for AutoPlay: the injected clicks must reach the game.
    if (on) view_.releaseMouseCapture();
    if (on && !flags_.playOneHint) {
        // Out of the way of the game, which may sit under the button just pressed.
        if (const auto cursor = input_.cursorPos()) {
            const Point lifted{cursor->x, cursor->y - kSwitchOnCursorLift};
            input_.setCursorPos(lifted);
            // Wherever that is (a corner, perhaps), it is our move, not the user's throw.
            state_.ownCursor = input_.cursorPos().value_or(lifted);
        }
    }
    if (!on) flags_.playOneHint = false;
    if (on)
        registerStopKey();
    else
        unregisterStopKey();

    if (on)
        setTimer(IDT_AUTOPLAY_STEP, kFirstStepMs);
    else
        killTimer(IDT_AUTOPLAY_STEP);

    if (on)
        startPlayTimeLimit();
    else
        killTimer(IDT_PLAY_TIME_LIMIT);

    if (on) {
        state_.autoPlayStartTick = clock_.tickCount();
        setTimer(IDT_ELAPSED_CLOCK, kElapsedClockMs);
    } else {
        killTimer(IDT_ELAPSED_CLOCK);
    }

    if (playTimeLimitChosen(settings_.playTime)) {
        settings_.alwaysPlayAgain = true;
        state_.playTimeLimitReached = false;
    }
    syncFlags();

    if (on && !screen_.isGameInForeground()) screen_.bringGameToFront();

    if (on)
        setTimer(IDT_KEEP_GAME_IN_FRONT, kKeepInFrontMs);
    else
        killTimer(IDT_KEEP_GAME_IN_FRONT);

    view_.onAutoPlayChanged(on);
}

void PlayLoop::playHint() {
    if (!screen_.isGameLocated() || flags_.autoPlayOn || !state_.readyForStep) return;
    state_.playHintStartTick = clock_.tickCount();
    flags_.playOneHint = true;
    toggleAutoPlay();
    // The toggle's own search may fail although the game was located a moment ago; a one-hint
    // flag left behind would turn the next AutoPlay press into a one-hint run.
    if (!flags_.autoPlayOn) flags_.playOneHint = false;
}

void PlayLoop::showHint() {
    if (!screen_.isGameLocated() || flags_.autoPlayOn || !state_.readyForStep) return;
    const std::string text = screen_.readScreenState();
    view_.setBoardText(text);
    updateStatistics(text);
    const MoveList moves = engine_.nextMoves(text);
    noteReadingCheck(engine_.contradictions());
    if (engine_.thinking())
        setTimer(IDT_HINT_RESULT, kResultPollMs);
    else
        view_.setMoves(moves);
}

// --- timers ---

bool PlayLoop::onTimer(uintptr_t id) {
    switch (id) {
        case IDT_MONITOR:
            onMonitorTick();
            return true;
        case IDT_AUTOPLAY_STEP:
            onStepTick();
            return true;
        case IDT_PLAY_TIME_LIMIT:
            onPlayTimeLimit();
            return true;
        case IDT_ELAPSED_CLOCK:
            onElapsedClock();
            return true;
        case IDT_ENABLE_CLOCK:
            onEnableClock();
            return true;
        case IDT_KEEP_GAME_IN_FRONT:
            onKeepInFront();
            return true;
        case IDT_HINT_RESULT:
            onHintResult();
            return true;
        case IDT_STEP_RESULT:
            onStepResult();
            return true;
        default:
            return false;
    }
}

bool PlayLoop::bugReportWindowOpen() const {
    for (WindowHandle w : windows_.topLevelWindows()) {
        if (windows_.className(w, kWindowTextChars) == kBugReportClass &&
            windows_.windowText(w, kWindowTextChars) == kBugReportTitle)
            return true;
    }
    return false;
}

void PlayLoop::onMonitorTick() {
    killTimer(IDT_MONITOR);
    if (!bugReportWindowOpen()) {
        if (screen_.isGameLocated() || screen_.findGame()) {
            monitorCycle();
        } else if (const std::string scaling =
                       displayScalingStatus(screen_.displayScaling(), screen_.hasGameWindow());
                   !scaling.empty()) {
            // The page is drawn at another scale than its pictures: no search can succeed, and
            // the zoom reset cannot help.
            view_.setStatusText(PANE_STATUS, scaling, true);
        } else if (!screen_.hasGameWindow()) {
            view_.setStatusText(PANE_STATUS, kTextGameNotFound, true);
        } else if (!screen_.isGameLocated()) {
            view_.setStatusText(
                PANE_STATUS,
                screen_.zoomResetPending() ? kTextSearchingAreaZoom : kTextSearchingArea, true);
        }
    }
    setTimer(IDT_MONITOR, kMonitorMs);
}

void PlayLoop::monitorCycle() {
    if (!flags_.autoPlayOn) {
        const std::string text = screen_.readScreenState();
        updateStatistics(text);
        view_.setBoardText(text);
        if (settings_.alwaysHint) {
            view_.setMoves(engine_.nextMoves(text));
            noteReadingCheck(engine_.contradictions());
        } else {
            // The user plays: the deal's record follows the game all the same.
            noteReadingCheck(engine_.observe(text));
        }
    }
    if (readingUnsureShown()) {
        view_.setStatusText(PANE_STATUS, kTextReadingUnsure + state_.unsure, true);
        return;
    }
    const std::string status = engine_.thinking()            ? kTextThinking
                               : flags_.autoPlayOn           ? kTextPlaying
                               : !state_.stoppedText.empty() ? state_.stoppedText
                                                             : kTextMonitoring;
    view_.setStatusText(PANE_STATUS, status, true);
}

void PlayLoop::noteReadingCheck(const std::vector<Contradiction>& found) {
    if (found.empty()) {
        state_.unsureSteps = 0;
        return;
    }
    ++state_.unsureSteps;
    state_.unsure = describe(found.front());
    if (readingUnsureShown())
        view_.setStatusText(PANE_STATUS, kTextReadingUnsure + state_.unsure, true);
}

void PlayLoop::onStepTick() {
    killTimer(IDT_AUTOPLAY_STEP);
    cornerWatch();
    if (flags_.autoPlayOn && state_.readyForStep) autoPlayStep();
    // Only a running auto-play stops here: when the step itself has just ended it, a toggle
    // would switch it on again.
    if (flags_.autoPlayOn && !screen_.hasGameWindow()) toggleAutoPlay();
    mouseHoldWatch();
    if (flags_.autoPlayOn) setTimer(IDT_AUTOPLAY_STEP, stepMs());
}

void PlayLoop::autoPlayStep() {
    const std::string text = screen_.readScreenState();
    state_.stepOrigin = screen_.origin();
    updateStatistics(text);
    view_.setBoardText(text);
    // The same element clicked again and again on a page that does not change: the reading sees
    // something the page does not have. Clicking on would only click into nothing.
    if (noChange_.read(
            {text, screen_.screenNumber(), state_.stepOrigin, inputs_.currentPosition})) {
        stopNow(noChangeText(noChange_.element()));
        return;
    }
    if (!flags_.alwaysPlayAgain && gameOver(text)) {
        toggleAutoPlay();
        return;
    }
    state_.readyForStep = false;
    // A reading that contradicts the game gets no moves: the next step reads again.
    const MoveList moves = engine_.nextMoves(text);
    noteReadingCheck(engine_.contradictions());
    if (engine_.thinking()) {
        setTimer(IDT_STEP_RESULT, kResultPollMs);
        return;
    }
    state_.readyForStep = screen_.performMoves(moves);
    if (flags_.playOneHint && flags_.autoPlayOn &&
        (!moves.empty() || clock_.tickCount() - state_.playHintStartTick >= kOneHintPatienceMs))
        toggleAutoPlay();
}

void PlayLoop::onClicked(int code) {
    // The drop's point is the engine's, decided afresh for every card: only screen elements.
    if (code != kMoveDropCard) noChange_.clicked(code);
}

void PlayLoop::onStepResult() {
    if (engine_.thinking()) return;
    killTimer(IDT_STEP_RESULT);
    // The engine decided on the reading the step took; the card is dropped only where the page
    // still shows those cards at the same place, and on a reading that still agrees with the
    // game (otherwise the next step reads again and decides afresh).
    const std::string text = screen_.readScreenState();
    const std::vector<Contradiction> found = engine_.checkReading(text);
    if (!found.empty()) noteReadingCheck(found);
    if (found.empty() && validPoint(engine_.resultPoint())) {
        cornerWatch();
        if (flags_.autoPlayOn && dropStillFits(text, screen_.screenNumber()) &&
            screen_.origin() == state_.stepOrigin &&
            samePosition(engine_.thoughtPosition(), inputs_.currentPosition))
            screen_.performMoves({kMoveDropCard});
        if (flags_.playOneHint && flags_.autoPlayOn) toggleAutoPlay();
    }
    state_.readyForStep = true;
    if (flags_.autoPlayOn) setTimer(IDT_AUTOPLAY_STEP, stepMs());
}

void PlayLoop::onHintResult() {
    if (engine_.thinking()) return;
    killTimer(IDT_HINT_RESULT);
    const std::string text = screen_.readScreenState();
    const std::vector<Contradiction> found = engine_.checkReading(text);
    if (!found.empty()) noteReadingCheck(found);
    if (found.empty() && validPoint(engine_.resultPoint())) {
        view_.setBoardText(text);
        view_.setMoves({kMoveDropCard});
    }
}

void PlayLoop::mouseHoldWatch() {
    const uint32_t now = clock_.tickCount();
    if (isPrimaryButtonDown(input_) && flags_.autoPlayOn) {
        const Point cursor = input_.cursorPos().value_or(state_.lastCursorPos);
        if (!state_.buttonWasDown || !state_.lastMoveTickSet) {
            // The hold counts from the first tick that sees the button down: ticks may be
            // seconds apart, and a press seen once is no hold.
            state_.buttonWasDown = true;
            state_.lastMoveTickSet = true;
            state_.lastCursorPos = cursor;
            state_.lastMoveTick = now;
        } else if (pointDistance(cursor.x, cursor.y, state_.lastCursorPos.x,
                                 state_.lastCursorPos.y) > kHoldMaxMove) {
            state_.lastCursorPos = cursor;
            state_.lastMoveTick = now;
        }
        if (now - state_.lastMoveTick >= kHoldToStopMs && !view_.isOverAutoPlayButton(cursor))
            toggleAutoPlay();
    } else {
        state_.buttonWasDown = false;
        state_.lastMoveTickSet = true;
        state_.lastMoveTick = now;
    }
}

bool PlayLoop::ownDialogOrMenuOpen() const {
    if (view_.menuOpen()) return true;
    // The main window itself holds nothing back: it is in front after a click on one of its
    // buttons or its title bar, and whenever one of our dialogs has closed.
    return view_.ownWindowActive() && windows_.foregroundWindow() != view_.window();
}

void PlayLoop::onKeepInFront() {
    killTimer(IDT_KEEP_GAME_IN_FRONT);
    cornerWatch();
    if (!flags_.autoPlayOn) return;
    if (screen_.isGameInForeground() || isPrimaryButtonDown(input_) || ownDialogOrMenuOpen()) {
        // Our own dialogs and menus keep the foreground: the user is working with them.
        setTimer(IDT_KEEP_GAME_IN_FRONT, kKeepInFrontMs);
    } else if (!state_.foregroundGrace) {
        state_.foregroundGrace = true;
        setTimer(IDT_KEEP_GAME_IN_FRONT, kKeepInFrontGraceMs);
    } else {
        screen_.bringGameToFront();
        state_.foregroundGrace = false;
        setTimer(IDT_KEEP_GAME_IN_FRONT, kKeepInFrontMs);
    }
}

void PlayLoop::startPlayTimeLimit() {
    if (playTimeLimitChosen(settings_.playTime))
        setTimer(IDT_PLAY_TIME_LIMIT, playTimeLimitMs(settings_.playTime));
    else if (settings_.playTime == kNoPlayTimeLimit)
        killTimer(IDT_PLAY_TIME_LIMIT);
}

void PlayLoop::onPlayTimeLimit() {
    killTimer(IDT_PLAY_TIME_LIMIT);
    // "Never Stop" was chosen since the limit was started.
    if (!playTimeLimitChosen(settings_.playTime)) return;
    // The game in progress is played to its end; its game-over screen then stops auto-play.
    state_.playTimeLimitReached = true;
    syncFlags();
}

void PlayLoop::onElapsedClock() {
    if (!state_.elapsedClockEnabled) return;
    view_.setStatusText(PANE_CLOCK, formatElapsed(clock_.tickCount() - state_.autoPlayStartTick),
                        true);
}

void PlayLoop::onEnableClock() {
    killTimer(IDT_ENABLE_CLOCK);
    state_.elapsedClockEnabled = true;
}

// --- statistics ---

void PlayLoop::updateStatistics(const std::string& text) {
    if (gameOver(text)) {
        if (!stats_.gameOverArmed) return;
        stats_.gameOverArmed = false;
        ++stats_.games;
        view_.setStatusText(PANE_GAMES, "Games: " + std::to_string(stats_.games), true);
        const int n = inputs_.game21s.load();
        if (n != 0) {
            if (n > stats_.best21s) stats_.best21s = n;
            stats_.total21s += n;
            stats_.average21s = stats_.total21s / (stats_.games - stats_.gamesWithout21s);
            if (n == 18) ++stats_.perfectGames;
        } else {
            ++stats_.gamesWithout21s;
        }
        view_.setStatusText(PANE_PERFECT, "Perfect: " + std::to_string(stats_.perfectGames), true);
        return;
    }
    // Only the play screen re-arms: the screens between one game's end and the next (the
    // transition, an overlay) would otherwise let the same game be counted twice.
    if (screen_.isGameInForeground() && screen_.screenNumber() == SCREEN_PLAY)
        stats_.gameOverArmed = true;
}

}  // namespace kivro
