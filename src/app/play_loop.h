#pragma once
// PlayLoop: the assistant's main loop. It lives with the main window and runs on its thread,
// driven by the window's timers and its buttons: it watches the game every 500 ms, runs
// auto-play step by step, serves the three play buttons, enforces the play-time limit, shows the
// elapsed auto-play time, keeps the game window in front while auto-play runs (unless one of our
// own dialogs or menus is in use), stops auto-play when the user holds the mouse button down,
// presses the stop key or throws the mouse into a corner of the game's screen, and counts
// finished games.
//
// It never touches pixels or clicks itself: the screen reader reads, the move performer clicks,
// the engine decides, the window (MainView) shows. It never blocks on the engine's worker: it
// polls the thinking flag every 20 ms.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_view.h"
#include "app/play_loop_no_change.h"
#include "app/play_screen.h"
#include "base/geometry.h"
#include "base/play_speed.h"
#include "engine/engine.h"
#include "platform/ports/clock.h"
#include "platform/ports/hot_keys.h"
#include "platform/ports/input_device.h"
#include "platform/ports/window_manager.h"
#include "platform/ports/window_timers.h"
#include "resources/resource_ids.h"  // the main window's button commands the loop serves
#include "settings/app_settings.h"

namespace kivro {

class GameScreen;
struct PlayFlags;

// Timer ids on the main window.
inline constexpr uintptr_t IDT_HIDE_TO_TRAY = 103;  // the main window's own (minimise to tray)
inline constexpr uintptr_t IDT_MONITOR = 104;
inline constexpr uintptr_t IDT_AUTOPLAY_STEP = 105;
inline constexpr uintptr_t IDT_PLAY_TIME_LIMIT = 106;
inline constexpr uintptr_t IDT_ELAPSED_CLOCK = 107;
inline constexpr uintptr_t IDT_ENABLE_CLOCK = 108;
inline constexpr uintptr_t IDT_KEEP_GAME_IN_FRONT = 109;
inline constexpr uintptr_t IDT_HINT_RESULT = 110;
inline constexpr uintptr_t IDT_STEP_RESULT = 112;
// 120 is the picture countdown's, IDT_GAME_PICTURE (game_picture.h).

// Periods in milliseconds.
inline constexpr uint32_t kMonitorMs = 500;
inline constexpr uint32_t kFirstStepMs = 500;
inline constexpr uint32_t kResultPollMs = 20;
inline constexpr uint32_t kElapsedClockMs = 1000;
inline constexpr uint32_t kEnableClockMs = 60000;
inline constexpr uint32_t kKeepInFrontMs = 500;
inline constexpr uint32_t kKeepInFrontGraceMs = 3000;
inline constexpr uint32_t kHoldToStopMs = 3000;
inline constexpr float kHoldMaxMove = 15.0f;
inline constexpr uint32_t kOneHintPatienceMs = 3000;
inline constexpr int kSwitchOnCursorLift = 25;
// The stop key's id on the main window while auto-play runs.
inline constexpr int kStopHotKeyId = 1;
// The cursor within this many pixels of both edges of a corner of the game's monitor is a throw
// into that corner.
inline constexpr int kCornerReach = 2;

// The status texts.
inline constexpr char kTextGameNotFound[] = "Game Not Found";
inline constexpr char kTextSearchingArea[] = "Searching for game area";
inline constexpr char kTextSearchingAreaZoom[] = "searching for game area";
inline constexpr char kTextThinking[] = "Thinking...";
inline constexpr char kTextPlaying[] = "Playing...";
inline constexpr char kTextMonitoring[] = "Monitoring game...";
inline constexpr char kTextStoppedByCorner[] = "Stopped: mouse in corner";
// "Stopped: Ctrl+Alt+H": the stop key stopped auto-play (the status until it is switched on again).
std::string stoppedByKeyText(HotKey key);
// "Ctrl+Alt+H in use": the stop key could not be registered (information pane, said once).
std::string stopKeyTakenText(HotKey key);
// The point lies within `reach` pixels of a corner of the monitor (right and bottom exclusive).
bool inMonitorCorner(Point point, const Rect& monitor, int reach = kCornerReach);
// Followed by what the reading contradicts, once it has for kUnsureSteps steps in a row.
inline constexpr char kTextReadingUnsure[] = "Reading unsure: ";
inline constexpr int kUnsureSteps = 3;

// The companion support library's bug-report window: the monitor rests while it is open.
inline constexpr char kBugReportClass[] = "libBRDlg";
inline constexpr char kBugReportTitle[] = "Send Bug Report";

// The one-hour to one-day play-time limits, by playTime 0..5.
uint32_t playTimeLimitMs(int playTime);
// playTime chooses a limit (0..5); anything else means no limit.
inline bool playTimeLimitChosen(int playTime) {
    return 0 <= playTime && playTime < kNoPlayTimeLimit;
}
// A span of milliseconds as "%H:%M:%S", hours counted within a day.
std::string formatElapsed(uint32_t ms);

// The loop's flags and the values its watches keep between ticks. autoPlayOn and playOneHint
// live in the PlayFlags the move performer reads.
struct PlayLoopState {
    uint32_t playHintStartTick = 0;  // when Play Hint was pressed
    bool readyForStep = true;        // no step's moves are being worked out or played
    bool elapsedClockEnabled = false;
    uint32_t autoPlayStartTick = 0;  // when auto-play was last switched on
    Point stepOrigin{0, 0};          // where the game was at the step's reading
    // Mouse-hold watch.
    Point lastCursorPos{0, 0};
    uint32_t lastMoveTick = 0;
    bool lastMoveTickSet = false;
    bool buttonWasDown = false;
    // Keep-in-front: one grace period is granted before the game is brought back.
    bool foregroundGrace = false;
    // The play-time limit fired; survives a reload of the settings that still chooses a limit.
    bool playTimeLimitReached = false;
    // Stop now: the stop key held for this auto-play run, whether its failure has been said,
    // where the loop last put the cursor itself (never a throw into a corner), and why auto-play
    // was last stopped at once (the status while monitoring; empty when it was not).
    std::optional<HotKey> stopKeyRegistered;
    bool stopKeyFailureShown = false;
    std::optional<Point> ownCursor;
    std::string stoppedText;
    // Steps in a row whose reading contradicted the game, and what the last one contradicted.
    int unsureSteps = 0;
    std::string unsure;
};

struct GameStatistics {
    int games = 0;
    int perfectGames = 0;
    int gamesWithout21s = 0;
    int total21s = 0;
    int average21s = 0;
    int best21s = 0;
    // A game-end screen may be counted: cleared when one is counted, set again by a reading of
    // the play screen with the game window in front. Not before one: a program started on the
    // results or on the lobby after a game (which still shows NEXT) has not watched that game,
    // and would count it, with none of its 21s.
    bool gameOverArmed = false;
};

struct PlayLoopOptions {
    // Fills the settings record (by default from the settings file beside the program).
    std::function<void(AppSettings&)> loadSettings;
    // The folder a relative sound file name is resolved against (by default the program's).
    std::function<std::string()> programFolder;
    // The seed of the window thread's random generator at start-up (by default the time).
    std::function<uint32_t()> randomSeed;
    // Where the stop key is registered while auto-play runs; without it there is no stop key.
    HotKeys* hotKeys = nullptr;
};

class PlayLoop {
  public:
    PlayLoop(Engine& engine, PlayScreen& screen, MainView& view, WindowTimers& timers, Clock& clock,
             InputDevice& input, WindowManager& windows, AppSettings& settings,
             EngineInputs& inputs, PlayFlags& flags, PlayLoopOptions options = {});
    // The program's own screen reader.
    PlayLoop(Engine& engine, GameScreen& screen, MainView& view, WindowTimers& timers, Clock& clock,
             InputDevice& input, WindowManager& windows, AppSettings& settings,
             EngineInputs& inputs, PlayFlags& flags, PlayLoopOptions options = {});
    ~PlayLoop();
    PlayLoop(const PlayLoop&) = delete;
    PlayLoop& operator=(const PlayLoop&) = delete;

    // The main window's initialisation: seeds the random generator, loads the settings, sets
    // topmost, plays the start-up sound, writes the first panes, publishes the main window and
    // starts the monitor and the clock-enabling timer.
    void startUp();
    // The options dialog was confirmed (it has written the file): reload and apply.
    void onOptionsConfirmed();

    // WM_TIMER: false for an id that is not the loop's (the window handles it).
    bool onTimer(uintptr_t id);
    // WM_COMMAND of a button: false for an id that is not the loop's.
    bool onCommand(int id);
    // WM_HOTKEY: false for an id that is not the loop's. The stop key stops auto-play.
    bool onHotKey(int id);
    // Stops auto-play when the user has thrown the cursor into a corner of the game's monitor
    // (not where the loop put it itself). Runs on every step tick and keep-in-front tick, and
    // before every code the move performer plays.
    void cornerWatch();

    void toggleAutoPlay();
    void playHint();
    void showHint();
    void monitorCycle();
    void autoPlayStep();
    void updateStatistics(const std::string& text);
    void startPlayTimeLimit();

    bool autoPlayOn() const;
    const PlayLoopState& state() const { return state_; }
    const GameStatistics& statistics() const { return stats_; }
    const NoChangeWatch& noChangeWatch() const { return noChange_; }

  private:
    PlayLoop(std::unique_ptr<PlayScreen> owned, Engine& engine, MainView& view,
             WindowTimers& timers, Clock& clock, InputDevice& input, WindowManager& windows,
             AppSettings& settings, EngineInputs& inputs, PlayFlags& flags,
             PlayLoopOptions options);
    void onMonitorTick();
    void onStepTick();
    void onStepResult();
    void onHintResult();
    void onPlayTimeLimit();
    void onElapsedClock();
    void onEnableClock();
    void onKeepInFront();
    // A dialog, message box, file dialog or menu of ours is open and in front.
    bool ownDialogOrMenuOpen() const;
    void mouseHoldWatch();
    // The move performer clicked a code.
    void onClicked(int code);
    void stopNow(const std::string& why);
    void registerStopKey();
    void unregisterStopKey();
    Rect gameMonitor() const;
    // Counts a step's reading that contradicted the game (or ends the count) and shows it in
    // the status once it has held kUnsureSteps steps.
    void noteReadingCheck(const std::vector<Contradiction>& found);
    bool readingUnsureShown() const { return state_.unsureSteps >= kUnsureSteps; }
    bool bugReportWindowOpen() const;
    void syncFlags();
    uint32_t stepMs() const;
    void setTimer(uintptr_t id, uint32_t ms);
    void killTimer(uintptr_t id);

    std::unique_ptr<PlayScreen> ownedScreen_;
    Engine& engine_;
    PlayScreen& screen_;
    MainView& view_;
    WindowTimers& timers_;
    Clock& clock_;
    InputDevice& input_;
    WindowManager& windows_;
    AppSettings& settings_;
    EngineInputs& inputs_;
    PlayFlags& flags_;
    PlayLoopOptions options_;
    PlayLoopState state_;
    GameStatistics stats_;
    NoChangeWatch noChange_;
};

}  // namespace kivro
