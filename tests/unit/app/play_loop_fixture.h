#pragma once
// A play loop on the fake desktop's timers, with a scripted screen (it answers what the test
// sets), a recording main window and the real engine thinking on the virtual clock.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_view.h"
#include "app/main_window_query.h"
#include "app/play_loop.h"
#include "engine/engine.h"
#include "platform/fake/desktop.h"
#include "screen/play_flags.h"
#include "settings/app_settings.h"
#include "virtual_thinking.h"

namespace kivro::test {

// The reader's state text: one character per screen element, 'X' where the element shows.
inline std::string stateText(std::initializer_list<Element> shown) {
    std::string text(kElementCount, '.');
    for (Element e : shown)
        text[static_cast<size_t>(index(e))] = 'X';
    return text;
}
// A card that may be placed.
inline const std::string kPlayText = stateText({Element::CardPlaceable});
// The results of a finished game: PLAY (the next game) and NEXT.
inline const std::string kGameOverText = stateText({Element::Play, Element::Next});
inline const std::string kTransitionText = stateText({});

class ScriptedScreen : public PlayScreen {
  public:
    explicit ScriptedScreen(const PlayFlags& flags) : flags_(flags) {}

    bool located = true;
    bool window = true;
    bool foreground = true;
    bool searchSucceeds = true;  // what the next findGame passes answer
    bool zoomPending = false;
    DisplayScaling scaling;
    int screen = 7;
    Point originAt{300, 200};  // where the game is while located
    std::string text = kPlayText;
    WindowHandle mainWindow{};
    WindowHandle gameHandle{};  // the window gameWindow() names while `window` is set
    int findCalls = 0;
    int readCalls = 0;
    int bringCalls = 0;
    // Every list the loop asked to play, with the flags as they were.
    struct Played {
        MoveList moves;
        bool autoPlayOn;
        bool alwaysPlayAgain;
    };
    std::vector<Played> played;
    std::function<void(const MoveList&)> onPlay;
    // Each code of a list played while auto-play runs is reported as clicked, as the move
    // performer reports its clicks. Off for the scripts whose page never changes on a click.
    bool reportClicks = false;

    void setMainWindow(WindowHandle w) override { mainWindow = w; }
    bool findGame() override {
        ++findCalls;
        located = searchSucceeds;
        return located;
    }
    bool isGameLocated() const override { return located; }
    bool hasGameWindow() const override { return window; }
    WindowHandle gameWindow() const override { return window ? gameHandle : kNoWindow; }
    bool isGameInForeground() const override { return located && foreground; }
    bool bringGameToFront() override {
        ++bringCalls;
        foreground = true;
        return true;
    }
    bool zoomResetPending() const override { return zoomPending; }
    DisplayScaling displayScaling() const override { return scaling; }
    std::string readScreenState() override {
        ++readCalls;
        findGame();
        return located ? text : std::string(26, '.');
    }
    int screenNumber() const override { return screen; }
    Point origin() const override { return located ? originAt : Point{0, 0}; }
    bool performMoves(const MoveList& moves) override {
        played.push_back({moves, flags_.autoPlayOn, flags_.alwaysPlayAgain});
        if (reportClicks && flags_.autoPlayOn && flags_.afterEachClick)
            for (int code : moves)
                flags_.afterEachClick(code);
        if (onPlay) onPlay(moves);
        return true;
    }
    int playedCount(Element e) const { return playedCount(index(e)); }
    int playedCount(int code) const {
        int n = 0;
        for (const auto& p : played)
            for (int m : p.moves)
                n += m == code;
        return n;
    }

  private:
    const PlayFlags& flags_;
};

class RecordingView : public MainView, private fake::WindowHandler {
  public:
    explicit RecordingView(fake::Desktop& desktop) : desktop_(desktop) {
        window_ = desktop.createWindow(
            {"#32770", kMainWindowTitle, kWsVisible, Rect{1600, 0, 1827, 328}, rgb(0, 0, 0)}, this);
    }
    ~RecordingView() override { desktop_.destroyWindow(window_); }
    void route(PlayLoop* loop) { loop_ = loop; }

    WindowHandle window() const override { return window_; }
    bool setStatusText(int pane, const std::string& text, bool) override {
        if (pane < 0 || pane >= kPaneCount) return false;
        panes[pane] = text;
        history[pane].push_back(text);
        return true;
    }
    void onAutoPlayChanged(bool on) override { looks.push_back(on); }
    void setTopmost(bool on) override { topmost.push_back(on); }
    void playSound(const std::string& path) override { sounds.push_back(path); }
    void openWebPage(const std::string& url) override { pages.push_back(url); }
    void setBoardText(const std::string& text) override { boardTexts.push_back(text); }
    void setMoves(const MoveList& moves) override { hints.push_back(moves); }
    bool ownWindowActive() const override { return ownActive; }
    bool menuOpen() const override { return menu; }
    bool isOverAutoPlayButton(Point) const override { return overAutoPlay; }
    void releaseMouseCapture() override { ++captureReleases; }

    std::map<int, std::string> panes;
    std::map<int, std::vector<std::string>> history;
    std::vector<bool> looks;
    std::vector<bool> topmost;
    std::vector<std::string> sounds;
    std::vector<std::string> pages;
    std::vector<std::string> boardTexts;
    std::vector<MoveList> hints;
    bool ownActive = false;
    bool menu = false;
    bool overAutoPlay = false;
    int captureReleases = 0;
    std::vector<uintptr_t> ticks;

  private:
    void timer(WindowHandle, uintptr_t id) override {
        ticks.push_back(id);
        if (loop_) loop_->onTimer(id);
    }
    void hotKey(WindowHandle, int id) override {
        if (loop_) loop_->onHotKey(id);
    }
    fake::Desktop& desktop_;
    WindowHandle window_{};
    PlayLoop* loop_ = nullptr;
};

// The whole loop on a fresh desktop. The engine's inputs show a hand card on the play screen,
// so a reading of kPlayText makes the engine think (250 virtual ms).
struct LoopWorld {
    // realThreads: thinking runs on real worker threads (as the program does) instead of the
    // virtual clock.
    explicit LoopWorld(uint32_t startTick = 1000, AppSettings file = {}, bool realThreads = false)
        : realThreads_(realThreads),
          desktop(1920, 1080, startTick),
          thinking(desktop),
          engine(inputs, engineOptions()),
          screen(flags),
          view(desktop),
          fileSettings(file),
          loop(engine, screen, view, desktop, desktop, desktop, desktop, settings, inputs, flags,
               loopOptions()) {
        inputs.screenNumber = 7;
        setHand('5');
        view.route(&loop);
        desktop.setCursorPos({700, 500});
    }
    EngineOptions engineOptions() {
        EngineOptions o;
        o.budget = ThinkBudget{10, 30};
        o.seedSource = [] { return 7u; };
        if (!realThreads_) o.spawn = thinking.spawn();
        return o;
    }
    PlayLoopOptions loopOptions() {
        PlayLoopOptions o;
        o.loadSettings = [this](AppSettings& s) {
            s = fileSettings;
            if (0 <= s.playTime && s.playTime < kNoPlayTimeLimit) s.alwaysPlayAgain = true;
        };
        o.programFolder = [] { return std::string("C:\\Kivro"); };
        o.randomSeed = [] { return 1u; };
        o.hotKeys = &desktop;
        return o;
    }
    // A fresh hand card (a new position: the engine thinks again).
    void setHand(char rank, char suit = 'H') {
        mainType p;
        p.hand = {card(suit, rank, 400, 500)};
        for (int c = 0; c < kColumnCount; ++c)
            p.columns[c] = {card('.', '.', 100 + 80 * c, 200)};
        inputs.currentPosition = p;
    }
    // Each drop of the card brings the next card into the hand: ranks 2 to 9 of one suit, then
    // of the next, so no card of the deal comes twice (as the game deals them).
    void dealOnDrop() {
        screen.onPlay = [this](const MoveList& moves) {
            if (moves.empty() || moves.front() != kMoveDropCard) return;
            if (nextRank_ == '9') nextSuit_ = kSuitCycle[(suitIndex_ = (suitIndex_ + 1) % 4)];
            nextRank_ = nextRank_ == '9' ? '2' : static_cast<char>(nextRank_ + 1);
            setHand(nextRank_, nextSuit_);
        };
    }
    uint32_t now() const { return desktop.tickCount(); }

  private:
    bool realThreads_;

  public:
    fake::Desktop desktop;
    play::VirtualThinking thinking;
    EngineInputs inputs;
    Engine engine;
    PlayFlags flags;
    AppSettings settings;
    ScriptedScreen screen;
    RecordingView view;
    AppSettings fileSettings;
    PlayLoop loop;

  private:
    static constexpr char kSuitCycle[] = "HSDC";
    char nextRank_ = '5';
    char nextSuit_ = 'H';
    int suitIndex_ = 0;
};

}  // namespace kivro::test
