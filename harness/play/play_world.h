#pragma once
// PlayWorld: the whole assistant in one process, playing the simulator. A fake desktop with a
// Chrome-like browser showing the simulator's page, the real screen reader, engine, move
// performer and play loop, and a headless main window; nothing moves but the loop's timers on
// the virtual clock. Around it the checks: each reading compared with the simulator's truth,
// each click the simulator logged compared with what the engine chose, games counted against
// games finished, buttons left down.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_view.h"
#include "app/play_loop.h"
#include "app/play_screen.h"
#include "app/recalibration.h"
#include "engine/engine.h"
#include "imaging/bmp_folder_resources.h"
#include "perturb.h"
#include "platform/fake/browser.h"
#include "platform/fake/desktop.h"
#include "screen/game_screen.h"
#include "screen/play_flags.h"
#include "screen/reader_setup.h"
#include "settings/app_settings.h"
#include "sim/sim_page.h"
#include "virtual_thinking.h"

namespace kivro::play {

struct PlayConfig {
    int style = 0;
    uint32_t seed = 1;
    int playSpeed = 1;
    uint32_t budgetMs = 10;
    bool quiet = false;  // the simulator without tips, message boxes, bonus rounds and overlays
    int look = 1;        // the simulator's look (SimOptions::look)
    // A calibrated templates folder (<id>.bmp, glyphs.txt) over the built-in pictures and fonts;
    // none when empty. Anything in it the reader refuses ends the run with what and why.
    std::filesystem::path templates;
    Perturbation perturb;       // applied to every captured frame
    bool checkReadings = true;  // the engine's reading check (off: to measure what it prevents)
    // The display's resolution (96: 100 % scaling). At another, the browser draws the page
    // larger until the assistant zooms it out: the game is then already open at play, and the
    // browser in front, as a user has it (an overlay over a page never seen whole is not read).
    int dpi = 96;
};

// One thinking run's seed, from the engine's own view of the game: the game's number and how
// many cards it has not seen yet. The same position of the same game gets the same seed in
// every tool, however many runs came before it.
uint32_t positionSeed(uint32_t seed, int game, int unseen);

// What the checks found.
struct Checks {
    long readings = 0;  // readings with the game located, compared with the truth
    // Of those, readings that differ from the truth: in the screen, the origin, the state text,
    // the cards or the count of 21s.
    long misreads = 0;
    long unlocated = 0;    // readings without the game located (covered, zoomed, moved ...)
    long searching = 0;    // readings of the page alone while the anchor search goes round
    long cut = 0;          // readings while the page area is too small for the whole game
    long covered = 0;      // readings while another window lies over part of the page
    long clicks = 0;       // clicks the simulator logged
    long wrongClicks = 0;  // on nothing, on something that did not react, on another column
    long drops = 0;        // card drops the performer was asked for
    long unsure = 0;       // readings that contradict the game (whether or not acted on)
    // Drops and discards decided on cards the board does not show whose clicks landed: wrong
    // cards acted on (a list the performer refused is not).
    long wrongDecisions = 0;
    long userMoves = 0;  // cards the user placed because the assistant stood still
    // Readings equal to the truth that the reading check refused, the longest run of them (a
    // misread between two neither counts nor ends it), and the games in which the user placed a
    // card while the last reading equal to the truth was refused.
    long heldBack = 0;
    long longestHeldBack = 0;
    long gamesHeldForTheUser = 0;
    bool buttonLeftDown = false;
    std::vector<std::string> notes;  // the first few faults found, for the report
};

// A reading as the reader made it, to compare with the simulator's truth.
struct ReadingSeen {
    int screen = 0;
    Point origin;  // window coordinates
    std::string text;
    mainType position;
    int twentyOnes = 0;
};

// How a reading differs from the truth, "" when it does not: the screen, the state text, the
// origin (the truth's, `trueOrigin`, in the same window coordinates; not compared when the page
// is drawn scaled, nor over the overlay that hides the home icon), and with the state text right on
// the play screen the count of 21s and the cards as far as the page shows them.
std::string readingDifferences(const ReadingSeen& read, const sim::GroundTruth& truth,
                               std::optional<Point> trueOrigin);

// A finished game as the simulator played it.
struct GameRecord {
    int twentyOnes = 0;
    int fiveCardClears = 0;
    int busts = 0;
    int discards = 0;
    bool bonus = false;
    int bonusCollected = 0;
    std::vector<card> deck;
};

class HeadlessView;
class CheckedScreen;
class PageClock;

class PlayWorld {
  public:
    explicit PlayWorld(const PlayConfig& config);
    ~PlayWorld();
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    // Start-up, then AutoPlay pressed as a user would, as soon as the game is found.
    void start();
    // A templates folder taken while the assistant runs (the look learned in the wizard); the
    // status text it gives.
    std::string takeLearnedLook(const std::filesystem::path& folder);
    // Runs the virtual clock for `ms`.
    void run(uint32_t ms);
    // Presses AutoPlay until auto-play runs (the game must be found); false if it never did.
    bool switchOn(uint32_t withinMs = 20'000);

    fake::Desktop& desktop() { return desktop_; }
    fake::Browser& browser() { return *browser_; }
    sim::Simulator& sim() { return page_.simulator(); }
    PlayLoop& loop() { return *loop_; }
    GameScreen& screen() { return screen_; }
    Engine& engine() { return engine_; }
    AppSettings& settings() { return settings_; }
    AppSettings& fileSettings() { return fileSettings_; }
    const PlayFlags& flags() const { return flags_; }
    // The reader's results as the engine reads them.
    EngineInputs& inputs() { return inputs_; }
    const EngineInputs& inputs() const { return inputs_; }
    HeadlessView& view() { return *view_; }
    const std::string& statusText() const;
    WindowHandle mainWindow() const;

    // The browser closed, and a new one opened on the same page at the same place.
    void closeBrowser();
    void reopenBrowser();
    bool browserOpen() const { return browser_ != nullptr; }
    // A visible window in front of the browser lies over part of its page.
    bool pageCovered() const;
    // Where the truth's game origin lies in the browser window; nothing while the page is drawn
    // scaled.
    std::optional<Point> trueOrigin(const sim::GroundTruth& truth) const;

    // Reads the simulator's new events: finished games and clicks (checked).
    void collectEvents();
    const std::vector<GameRecord>& games() const { return games_; }
    int gamesFinished() const { return sim().truth().gamesFinished; }
    Checks checks() const;
    Checks& checkState();
    // The user places the hand card (on the first column it does not bust) when a card could
    // have been placed for `patienceMs` without a click from the assistant; true if so.
    bool userStepsIn(uint32_t patienceMs);
    // Suspends the reading checks while the user's hand is on the mouse (the reader then
    // answers its previous reading by design).
    void setUserHolding(bool holding) { userHolding_ = holding; }
    bool userHolding() const { return userHolding_; }

  private:
    const sim::Simulator& sim() const { return page_.simulator(); }
    friend class CheckedScreen;

    PlayConfig config_;
    fake::Desktop desktop_;
    BmpFolderResources templates_;
    Recalibration recalibration_;
    PerturbedCapture capture_;
    ReaderSetup reader_;
    EngineInputs& inputs_ = reader_.inputs;
    PlayFlags& flags_ = reader_.flags;
    GameScreen& screen_ = reader_.screen;
    AppSettings settings_;
    AppSettings fileSettings_;
    sim::SimPage page_;
    std::unique_ptr<fake::Browser> browser_;
    Point browserAt_{100, 50};
    std::unique_ptr<PageClock> pageClock_;
    VirtualThinking thinking_;
    Engine engine_;
    std::unique_ptr<HeadlessView> view_;
    std::unique_ptr<CheckedScreen> checked_;
    std::unique_ptr<PlayLoop> loop_;

    size_t eventsSeen_ = 0;
    std::vector<GameRecord> games_;
    GameRecord current_;
    std::vector<int> expectedColumns_;  // the engine's choice for each drop, oldest first
    bool userHolding_ = false;
    uint32_t lastClickTick_ = 0;
    int lastGameHeld_ = -1;
};

}  // namespace kivro::play
