// Calibration as a user does it, under Wine: kivro.exe finds nothing in a game whose pixels its
// built-in pictures do not know (the simulator's second look); the user brings each screen of the
// game forward, takes a picture of it with the Help menu's "Save a picture of the game", writes
// down what each picture shows and runs kivro-calibrate.exe on the pictures folder; kivro.exe,
// started again with the templates folder beside it, plays the game.
//
// The test plays the user's part with injected clicks and mouse moves on the simulator's window.
// To know the cards it must type and where to click, it follows the game with a simulator of its
// own, given the same seed and the same clicks; after every step the window's event log must
// hold exactly the events of that twin, so the twin always shows what the window shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/random.h"
#include "desktop_driver.h"
#include "e2e_support.h"
#include "resources/resource_ids.h"
#include "screen/game_layout.h"
#include "sim/event_log.h"
#include "sim/screen_art.h"
#include "sim/sim_driver.h"
#include "sim/simulator.h"

namespace kivro::demo {
namespace {

using sim::SimOptions;
using sim::Simulator;
using sim::Stage;

constexpr int kLook = 2;
constexpr char kSimPageClass[] = "Chrome_RenderWidgetHostHWND";

// Every template a templates folder holds, by resource id.
constexpr int kTemplateIds[] = {157, 222, 225, 228, 235, 237, 243, 244, 988, 172, 175, 180, 181,
                                216, 217, 218, 219, 221, 223, 224, 226, 227, 229, 230, 238, 239,
                                240, 241, 242, 245, 246, 247, 248, 986, 987, 989, 990, 991, 992};

bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of the simulator's event log written so far (whole lines only).
std::vector<std::string> logLines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string text = fileText(path);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string kindOf(const std::string& line) {
    const size_t at = line.find("kind=");
    if (at == std::string::npos) return {};
    return line.substr(at + 5, line.find(' ', at) - at - 5);
}

// One picture and what the user says about it: a line of the answers file.
struct Shot {
    std::string picture;  // game-NNN.bmp
    std::string line;
};

// The user's tour of the game: the simulator's window driven through every screen the
// calibration needs, a picture of each. Without a desk it plays the same tour on the twin alone:
// how long a seed's tour is, before the window is opened with it.
class Tour {
  public:
    struct Desk {
        HWND sim = nullptr;
        HWND page = nullptr;
        KivroWindow kivro;
        std::string logPath, picturesFolder;
    };

    Tour(uint32_t seed, const Desk* desk) : desk_(desk), user_(seed * 7u + 3u) {
        SimOptions o;
        o.seed = seed;
        o.look = kLook;
        twin_ = Simulator(o);
    }

    const std::vector<Shot>& shots() const { return shots_; }
    int games() const { return games_; }
    const std::string& failure() const { return failure_; }
    bool failed() const { return !failure_.empty(); }

    // False (with failure()) when the tour could not be completed.
    bool run(int maxGames) {
        settle(twin_.options().pageLoadMs);
        if (!expect(Stage::Intermission)) return false;
        shootWithLit("intermission", sim::kContinueButton);
        click(sim::kContinueButton);
        settle(100);
        if (!expect(Stage::Title)) return false;
        // The disc has three looks; pictures until three different ones were taken.
        std::set<std::string> titles;
        for (int i = 0; i < 9 && titles.size() < 3 && !failed(); ++i) {
            titles.insert(shoot("title"));
            settle(170);
        }
        if (titles.size() < 3) return fail("the title's three looks were not taken");
        shoot("title", &sim::kStartButton);
        click(sim::kStartButton);
        settle(100);
        if (!twin_.truth().shows(Element::LobbyBar)) return fail("the lobby shows no long bar");
        shootWithLit("lobby", sim::kJoinBar);
        click(sim::kJoinBar);
        settle(twin_.options().lobbyLoadMs + 100);
        if (!expect(Stage::PlayIdle)) return false;
        shootWithLit("play", sim::kPlayButton);
        while (!complete() && !failed()) {
            if (games_ == maxGames) return fail("the tour did not see every screen: " + missing());
            playOneGame();
        }
        return !failed();
    }

  private:
    void playOneGame() {
        ++games_;
        click(sim::kPlayButton);
        settle(twin_.options().dealMs + 100);
        if (!expect(Stage::Playing)) return;
        if (twin_.tipShowing() && !tip_) {
            shootWithLit("tip", sim::kTipPanel);
            tip_ = true;
        }
        dismissPopups();
        if (!newGame_) {
            shoot("new-game", nullptr, true);
            shoot("new-game", &sim::kDiscardBar);
            newGame_ = true;
        }
        while (twin_.stage() == Stage::Playing && !failed()) {
            if (twin_.messageShowing() == 1 && !message_) {
                shootWithLit("message", sim::kOkFirst);
                message_ = true;
            }
            dismissPopups();
            if (twin_.stage() != Stage::Playing) break;
            if (!twin_.game().hand()) {
                // The finished board shows for a moment.
                settle(100);
                continue;
            }
            if (worthAPicture()) shoot("board", nullptr, true);
            const int column = sim::chooseColumn(twin_.game());
            if (column < 0)
                click(sim::kDiscardBar);
            else
                click(boardSlot(column, 0).rank);
            settle(twin_.options().dealMs + 100);
        }
        if (twin_.stage() == Stage::Bonus) {
            if (!bonus_) shoot("bonus", nullptr, true);
            bonus_ = true;
            click(sim::kDiscardBar);
            settle(twin_.options().finishMs + 100);
        }
        if (!expect(Stage::Results)) return;
        if (!results_) {
            // The star has two looks.
            std::set<std::string> looks;
            for (int i = 0; i < 6 && looks.size() < 2 && !failed(); ++i) {
                looks.insert(shoot("results"));
                settle(170);
            }
            if (looks.size() < 2) fail("the results star's two looks were not taken");
            shoot("results", &sim::kNextButton);
            results_ = true;
        }
        if (!page_) {
            // The page without the game shows only while the results give way to the lobby:
            // NEXT is clicked in the countdown's last second.
            shootPage();
            page_ = true;
        } else {
            click(sim::kNextButton);
        }
        settle(twin_.options().transitionMs + 100);
        if (twin_.stage() == Stage::ReturnOverlay) {
            const bool back = twin_.returnSaysBack();
            bool& taken = back ? back_ : continue_;
            if (!taken) shootWithLit(back ? "back-to-game" : "continue-game", sim::kReturnButton);
            taken = true;
            click(sim::kReturnButton);
            settle(100);
        }
        if (!expect(Stage::LobbyReturn)) return;
        if (!lobbyStar_) shootWithLit("lobby-star", sim::kGoBar);
        lobbyStar_ = true;
        click(sim::kGoBar);
        settle(100);
        expect(Stage::PlayIdle);
    }

    bool complete() const {
        return tip_ && message_ && bonus_ && back_ && continue_ && lobbyStar_ && page_ &&
               seenInHand_.size() == 13 && seenOnBoard_.size() == 13 && seenDigits_.size() == 10;
    }

    std::string missing() const {
        std::string m;
        const std::pair<bool, const char*> screens[] = {
            {tip_, "tip"},           {message_, "message"},        {bonus_, "bonus"},
            {back_, "back-to-game"}, {continue_, "continue-game"}, {lobbyStar_, "lobby-star"},
            {page_, "page"}};
        for (const auto& [seen, name] : screens)
            if (!seen) m += std::string(name) + " ";
        m += std::to_string(seenInHand_.size()) + " ranks in hand, " +
             std::to_string(seenOnBoard_.size()) + " on the board, " +
             std::to_string(seenDigits_.size()) + " digits";
        return m;
    }

    bool worthAPicture() const {
        if (!seenInHand_.count(twin_.game().hand()->rank)) return true;
        for (char d : std::to_string(twin_.truth().twentyOnes))
            if (!seenDigits_.count(d)) return true;
        for (const auto& column : twin_.game().columns())
            for (const card& c : column)
                if (!seenOnBoard_.count(c.rank)) return true;
        return false;
    }

    bool fail(const std::string& why) {
        if (failure_.empty()) failure_ = why + " (game " + std::to_string(games_) + ")";
        return false;
    }
    bool expect(Stage s) {
        if (twin_.stage() == s) return true;
        return fail("stage " + std::to_string(static_cast<int>(twin_.stage())) + " where stage " +
                    std::to_string(static_cast<int>(s)) + " was expected");
    }

    // --- the window ---

    POINT screenPoint(Point page) const {
        POINT p{page.x, page.y};
        ClientToScreen(desk_->page, &p);
        return p;
    }
    // Picture (window) coordinates of a page point.
    Point picturePoint(Point page) const {
        RECT w;
        GetWindowRect(desk_->sim, &w);
        const POINT s = screenPoint(page);
        return {s.x - w.left, s.y - w.top};
    }
    void mouseAway() {
        if (desk_) injectMoveTo(screenPoint({2, 2}));
    }

    void click(const Rect& art) { click(sim::artCentre(twin_, art)); }
    void click(Point page) {
        if (failed()) return;
        twin_.click(page);
        if (desk_) {
            injectClick(screenPoint(page));
            mouseAway();
        }
    }
    void dismissPopups() {
        const sim::GroundTruth truth = twin_.truth();
        if (truth.shows(Element::Ok)) click(sim::kOkFirst);
        if (truth.shows(Element::OkSecondPlace)) click(sim::kOkSecond);
        if (twin_.truth().shows(Element::SmallBar)) click(sim::kTipCloseBar);
        if (truth.shows(Element::Ok) || truth.shows(Element::OkSecondPlace) ||
            truth.shows(Element::SmallBar))
            settle(twin_.options().dealMs + 100);
    }

    // Time passes for both; then the window's log must hold the twin's events. The window's
    // clock runs on while the test works, so its timed changes (a finished board giving way,
    // a transition ending) may come first: the twin's clock then catches up.
    void settle(int ms) {
        if (failed()) return;
        twin_.advance(ms);
        if (!desk_) return;
        waitFor([] { return false; }, static_cast<DWORD>(ms + 150));
        std::vector<std::string> lines;
        int caughtUp = 0;
        waitFor(
            [&] {
                lines = logLines(desk_->logPath);
                while (lines.size() > twin_.events().size() && caughtUp < 5000) {
                    twin_.advance(50);
                    caughtUp += 50;
                }
                return lines.size() == twin_.events().size();
            },
            5000);
        const size_t want = twin_.events().size();
        if (lines.size() != want) {
            fail("the window logged " + std::to_string(lines.size()) + " events, its twin " +
                 std::to_string(want) + (lines.empty() ? "" : "; last: " + lines.back()));
            return;
        }
        for (size_t i = 0; i < want; ++i)
            if (kindOf(lines[i]) != sim::eventKindName(twin_.events()[i].kind)) {
                fail("event " + std::to_string(i) + " differs from the twin's: " + lines[i]);
                return;
            }
    }

    // --- pictures ---

    // The menu command, as the Help menu sends it; the picture's name once it is saved.
    // `lastSecond` runs when the countdown shows its last second.
    std::string savePicture(const std::function<void()>& lastSecond = {}) {
        SetForegroundWindow(desk_->sim);
        PostMessageA(desk_->kivro.handle(), WM_COMMAND, MAKEWPARAM(ID_HELP_SAVE_PICTURE, 0), 0);
        if (!waitFor([&] { return desk_->kivro.pane(3).rfind("Picture in ", 0) == 0; }, 10000)) {
            fail("no countdown: " + desk_->kivro.pane(3));
            return {};
        }
        if (lastSecond) {
            if (!waitFor([&] { return desk_->kivro.pane(3) == "Picture in 1 s"; }, 10000)) {
                fail("no last second: " + desk_->kivro.pane(3));
                return {};
            }
            lastSecond();
        }
        std::string said;
        const bool saved = waitFor(
            [&] {
                said = desk_->kivro.pane(3);
                return said.rfind("Saved game-", 0) == 0 &&
                       said.find(".bmp and .txt") != std::string::npos;
            },
            15000);
        if (!saved) {
            fail("no picture saved: " + said);
            return {};
        }
        return said.substr(6, said.find(".bmp") - 6 + 4);
    }

    void shootWithLit(const char* screen, const Rect& button, bool cards = false) {
        shoot(screen, nullptr, cards);
        shoot(screen, &button);
    }

    // A picture with the mouse away (or over `hover`) and its answer: a point on the anchor up to
    // 3 pixels off, the cards as the board shows them. Returns the picture's contents (to tell
    // the looks of an anchor apart).
    std::string shoot(const std::string& screen, const Rect* hover = nullptr, bool cards = false) {
        if (failed()) return {};
        std::string name = "picture-" + std::to_string(shots_.size());
        std::string contents = name;
        if (desk_) {
            if (hover)
                injectMoveTo(screenPoint(sim::artCentre(twin_, *hover)));
            else
                mouseAway();
            name = savePicture();
            mouseAway();
            if (failed()) return {};
            contents = fileText(desk_->picturesFolder + "\\" + name);
        }
        // A picture takes a few seconds: a card dealt meanwhile may be placed after it.
        twin_.advance(1000);
        settle(0);
        record(name, screen, hover != nullptr, cards);
        return contents;
    }

    void shootPage() {
        if (failed()) return;
        std::string name = "picture-" + std::to_string(shots_.size());
        const Point next = sim::artCentre(twin_, sim::kNextButton);
        if (desk_) {
            mouseAway();
            name = savePicture([&] {
                // The page shows for 1.2 s after NEXT; the picture comes a second after the
                // countdown's last second shows: NEXT 0.4 s into it leaves room either side.
                waitFor([] { return false; }, 400);
                injectClick(screenPoint(next));
                mouseAway();
            });
        }
        twin_.click(next);
        if (failed()) return;
        record(name, "page", false, false);
    }

    void record(const std::string& name, const std::string& screen, bool lit, bool cards) {
        const Point o = twin_.origin();
        Point anchor = o;
        if (screen == "lobby" || screen == "lobby-star") anchor = {o.x + 730, o.y - 510};
        if (twin_.stage() == Stage::PlayIdle || twin_.stage() == Stage::Playing ||
            twin_.stage() == Stage::Bonus)
            anchor = {o.x + 241, o.y - 54};
        Point at = desk_ ? picturePoint(anchor) : anchor;
        at.x += static_cast<int>(user_.next() % 7) - 3;
        at.y += static_cast<int>(user_.next() % 7) - 3;
        std::string line = name + " " + screen + (lit ? "-lit " : " ") + std::to_string(at.x) +
                           " " + std::to_string(at.y);
        auto typed = [](const card& c) { return std::string{c.rank, c.suit}; };
        if (cards && twin_.stage() == Stage::Bonus) {
            for (size_t r = 0; r < 4; ++r) {
                line += " c" + std::to_string(r + 1) + "=";
                for (size_t i = 0; i < twin_.bonusRound().rows()[r].size(); ++i)
                    line += (i ? "," : "") + typed(twin_.bonusRound().rows()[r][i]);
            }
        } else if (cards) {
            for (size_t c = 0; c < 4; ++c) {
                line += " c" + std::to_string(c + 1) + "=";
                for (size_t i = 0; i < twin_.game().columns()[c].size(); ++i) {
                    const card& k = twin_.game().columns()[c][i];
                    line += (i ? "," : "") + typed(k);
                    seenOnBoard_.insert(k.rank);
                }
            }
            if (twin_.game().hand()) {
                line += " hand=" + typed(*twin_.game().hand());
                seenInHand_.insert(twin_.game().hand()->rank);
            }
            const int count = twin_.truth().twentyOnes;
            line += " 21s=" + std::to_string(count);
            for (char d : std::to_string(count))
                seenDigits_.insert(d);
        }
        shots_.push_back({name, line});
    }

    const Desk* desk_;
    Simulator twin_;
    CrtRandom user_;
    std::vector<Shot> shots_;
    int games_ = 0;
    std::string failure_;
    bool tip_ = false, message_ = false, bonus_ = false, back_ = false, continue_ = false,
         lobbyStar_ = false, page_ = false, newGame_ = false, results_ = false;
    std::set<char> seenInHand_, seenOnBoard_, seenDigits_;
};

// The seed whose tour is shortest among the first few, the twin alone playing it.
uint32_t shortestTourSeed() {
    uint32_t best = 0;
    size_t bestCost = SIZE_MAX;
    // Seeds far apart: the C runtime's sequence starts alike for small seeds.
    for (uint32_t seed = 104729; seed <= 104729u * 60; seed += 104729) {
        Tour tour(seed, nullptr);
        if (!tour.run(12)) continue;
        const size_t cost = tour.shots().size() * 6 + static_cast<size_t>(tour.games()) * 12;
        if (cost < bestCost) {
            bestCost = cost;
            best = seed;
        }
    }
    return best;
}

// A program run to its end with its standard output in a file; its exit code.
std::optional<DWORD> runToEnd(const std::string& exe, const std::vector<std::string>& args,
                              const std::string& outputPath, DWORD ms) {
    std::string command = "\"" + windowsPath(exe) + "\"";
    for (const std::string& a : args)
        command += " \"" + a + "\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return std::nullopt;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    CloseHandle(out);
    if (!started) return std::nullopt;
    std::optional<DWORD> code;
    if (WaitForSingleObject(process.hProcess, ms) == WAIT_OBJECT_0) {
        DWORD c = 0;
        if (GetExitCodeProcess(process.hProcess, &c)) code = c;
    } else {
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

class CalibrateE2eTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (kivro.running()) {
            EXPECT_TRUE(kivro.stop()) << "kivro did not close on WM_CLOSE";
        }
        sim.stop();
        EXPECT_FALSE(leftButtonDown()) << "a mouse button was left down";
        // The pictures stay for a look after a failure.
        std::error_code ignored;
        if (!folder.empty() && !HasFailure()) std::filesystem::remove_all(folder, ignored);
        if (HasFailure()) std::printf("pictures, answers and logs: %s\n", folder.c_str());
    }

    void startKivro() {
        ASSERT_TRUE(kivro.start(exe, {}, folder));
        window = KivroWindow(kivro.findWindow(kKivroTitle, {}, kStartMs));
        ASSERT_TRUE(window.valid()) << "kivro shows no window";
    }

    // The simulator's window where kivro's does not cover it.
    void startSim(uint32_t seed, const std::string& log) {
        DeleteFileA(log.c_str());
        ASSERT_TRUE(sim.start(KIVRO_SIM_EXE, {"--seed", std::to_string(seed), "--log", log,
                                              "--look", std::to_string(kLook)}));
        simWindow = sim.findWindow(kSimTitle, kSimClass, kStartMs);
        ASSERT_NE(simWindow, nullptr);
        RECT k, s;
        GetWindowRect(window.handle(), &k);
        GetWindowRect(simWindow, &s);
        const int width = s.right - s.left;
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
        const int x = k.left >= width ? 0 : std::max(0, screenWidth - width);
        SetWindowPos(simWindow, HWND_TOP, x, 0, 0, 0, SWP_NOSIZE);
        SetForegroundWindow(simWindow);
        waitFor([] { return false; }, 500);
    }

    std::string folder, exe;
    Program sim, kivro;
    HWND simWindow = nullptr;
    KivroWindow window;
};

TEST_F(CalibrateE2eTest, PicturesFromTheMenuCalibrateKivroToAGameItDidNotKnow) {
    const uint32_t seed = shortestTourSeed();
    ASSERT_NE(seed, 0u) << "no seed shows every screen soon enough";
    folder = uniqueFolder("kivro-calibrate-e2e");
    exe = folder + "\\kivro.exe";
    ASSERT_TRUE(CopyFileA(windowsPath(KIVRO_EXE).c_str(), exe.c_str(), FALSE)) << KIVRO_EXE;
    ASSERT_TRUE(writeSettings(folder, 0, 1, false));
    ASSERT_NO_FATAL_FAILURE(startKivro());
    const std::string tourLog = folder + "\\sim-tour-log.txt";
    ASSERT_NO_FATAL_FAILURE(startSim(seed, tourLog));

    // 1. The built-in pictures find no game in the browser window, and nothing is clicked (here
    // and all through the tour: the window's log holds exactly the tour's own events).
    const auto noGame = [&] {
        const std::string status = window.pane(0);
        return status == "Searching for game area" || status == "Game Not Found";
    };
    EXPECT_TRUE(waitFor(noGame, 20000)) << window.pane(0);
    window.clickButton(kAutoPlay);
    waitFor([] { return false; }, 4000);
    EXPECT_TRUE(noGame()) << window.pane(0);
    if (window.query(kQueryAutoPlayOn) == "1")
        PostMessageA(window.handle(), WM_COMMAND, MAKEWPARAM(kAutoPlay, BN_CLICKED),
                     reinterpret_cast<LPARAM>(window.button(kAutoPlay)));
    EXPECT_TRUE(waitFor([&] { return window.query(kQueryAutoPlayOn) == "0"; }, 5000));
    for (const std::string& line : logLines(tourLog))
        EXPECT_NE(kindOf(line), "Click") << line;

    // 2. The tour: a picture of every screen through the menu command.
    Tour::Desk desk;
    desk.sim = simWindow;
    desk.page = FindWindowExA(simWindow, nullptr, kSimPageClass, nullptr);
    ASSERT_NE(desk.page, nullptr);
    desk.kivro = window;
    desk.logPath = tourLog;
    desk.picturesFolder = folder + "\\pictures";
    Tour tour(seed, &desk);
    const bool toured = tour.run(12);
    ASSERT_TRUE(toured) << tour.failure();
    std::printf("seed %u: %zu pictures taken in %d games\n", seed, tour.shots().size(),
                tour.games());
    sim.stop();
    EXPECT_TRUE(kivro.stop()) << "kivro did not close on WM_CLOSE";

    // 3. The answers, and kivro-calibrate.exe on them.
    const std::string answers = desk.picturesFolder + "\\answers.txt";
    {
        std::ofstream out(answers, std::ios::binary);
        for (const Shot& s : tour.shots())
            out << s.line << "\n";
    }
    const std::string templates = folder + "\\templates";
    const std::string output = folder + "\\calibrate-output.txt";
    const auto code = runToEnd(KIVRO_CALIBRATE_EXE,
                               {answers, "--out", templates, "--annotate", folder + "\\annotated"},
                               output, 5 * 60000);
    ASSERT_TRUE(code) << "kivro-calibrate.exe did not run to its end";
    ASSERT_EQ(*code, 0u) << fileText(output) << "\nanswers:\n" << fileText(answers);
    EXPECT_TRUE(fileExists(templates + "\\glyphs.txt"));
    for (int id : kTemplateIds)
        EXPECT_TRUE(fileExists(templates + "\\" + std::to_string(id) + ".bmp")) << id;

    // 4. kivro again, the templates folder beside it: one whole game of the second look.
    ASSERT_NO_FATAL_FAILURE(startKivro());
    const std::string playLog = folder + "\\sim-play-log.txt";
    ASSERT_NO_FATAL_FAILURE(startSim(seed + 1000, playLog));
    SimLog log(playLog);
    ASSERT_TRUE(waitForSteady(window, "Monitoring game...", 2000, 30000))
        << "status: " << window.pane(0);
    ASSERT_TRUE(window.clickButton(kAutoPlay));
    EXPECT_TRUE(waitFor([&] { return window.query(kQueryAutoPlayOn) == "1"; }, 5000));
    // One whole game, and the screens after it up to the next game's first cards: kivro counts
    // a game on its results.
    ASSERT_TRUE(waitFor([&] { return log.update().gamesEnded >= 1; }, 15 * 60000))
        << "cards placed: " << log.truth().cardsPlaced << ", status: " << window.pane(0);
    const int placedAtEnd = log.truth().cardsPlaced;
    ASSERT_TRUE(waitFor([&] { return log.update().cardsPlaced > placedAtEnd + 2; }, 3 * 60000))
        << "status: " << window.pane(0);
    EXPECT_TRUE(switchAutoPlayOff(window));
    waitFor([] { return false; }, 1500);
    expectNoWrongClickAndCountsAsTheSimulator(window, log.update());
}

}  // namespace
}  // namespace kivro::demo
