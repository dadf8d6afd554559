// "Save a picture of the game": the countdown in the status, then the game window (or the browser
// in front) saved as a BMP with the reader's report beside it, numbered in a pictures folder.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "../screen/screen_world.h"
#include "../settings/temp_folder.h"
#include "app/game_picture.h"
#include "imaging/image_files.h"
#include "sim/sim_driver.h"

namespace kivro {
namespace {

// The main window: its status panes, and the picture taker's timer routed to it.
class PictureView : public MainView, private fake::WindowHandler {
  public:
    explicit PictureView(fake::Desktop& desktop) {
        window_ = desktop.createWindow(
            {"#32770", "21 Kivro", kWsVisible, Rect{1600, 0, 1827, 328}, rgb(0, 0, 0)}, this);
    }
    // Set by PictureWorld once the picture taker exists, since the taker needs this view first;
    // until then ticks are dropped.
    GamePicture* picture = nullptr;
    std::vector<std::string> info;  // what the information pane showed, in order

    WindowHandle window() const override { return window_; }
    bool setStatusText(int pane, const std::string& text, bool) override {
        if (pane == PANE_INFO) info.push_back(text);
        return true;
    }
    void onAutoPlayChanged(bool) override {}
    void setTopmost(bool) override {}
    void playSound(const std::string&) override {}
    void openWebPage(const std::string&) override {}
    void setBoardText(const std::string&) override {}
    void setMoves(const MoveList&) override {}
    bool ownWindowActive() const override { return false; }
    bool menuOpen() const override { return false; }
    bool isOverAutoPlayButton(Point) const override { return false; }
    void releaseMouseCapture() override {}

  private:
    void timer(WindowHandle, uintptr_t id) override {
        if (picture) picture->onTimer(id);
    }
    WindowHandle window_{};
};

// Read in binary, so the line ends the tests search for are the bytes on disk. A file that cannot
// be opened gives an empty string.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Members are built in this order and later ones use earlier ones: the view needs the desktop, the
// folder path needs the temporary folder, and the picture taker needs the view and the path. The
// pictures folder itself is not created here, so tests can tell whether a picture made it.
struct PictureWorld {
    test::ScreenWorld w;
    testing::TempFolder program;
    PictureView view{w.desktop};
    std::filesystem::path folder = program.path() / kPicturesFolder;
    GamePicture picture{w.desktop, w.desktop, w.desktop, view, w.screen, w.inputs, folder};
    PictureWorld() { view.picture = &picture; }
    // Starts the countdown and lets it run out.
    void takeOne() {
        picture.start();
        // Ten milliseconds past the end, so the last tick is delivered: 5 s gives 5010 ms.
        w.desktop.runFor(kPictureCountdownSeconds * 1000 + 10);
    }
};

// Brings the simulated browser to a running game first, then steps through the countdown in two
// parts to see the state just before and just after the picture.
TEST(GamePictureTest, TheGameWindowIsSavedWithTheReadersReportAfterTheCountdown) {
    PictureWorld p;
    test::SimBrowser b(p.w.desktop, sim::quietOptions(5), {120, 40});
    // A game on the play board, the page sized and the game located.
    for (int i = 0; i < 12; ++i) {
        p.w.desktop.sleep(500);
        p.w.screen.findGame();
    }
    b.sim().advance(sim::quietOptions(5).pageLoadMs);
    ASSERT_TRUE(sim::driveToPlayIdle(b.sim()));
    ASSERT_TRUE(sim::startGame(b.sim()));
    const bool found = p.w.locate(SCREEN_PLAY);
    ASSERT_TRUE(found);
    p.picture.start();
    // Runs to 4500 ms, when the last second is showing; the 510 ms further down end at 5010 ms,
    // just past the countdown.
    p.w.desktop.runFor(kPictureCountdownSeconds * 1000 - 500);
    EXPECT_FALSE(std::filesystem::exists(p.folder)) << "nothing is taken before the countdown ends";
    EXPECT_EQ(p.view.info.front(), "Picture in 5 s: bring the game to the front");
    EXPECT_EQ(p.view.info.back(), "Picture in 1 s");
    p.w.desktop.runFor(510);
    EXPECT_EQ(p.view.info.back(), "Saved game-001.bmp and .txt in the pictures folder");
    EXPECT_FALSE(p.picture.counting());

    const Rect outer = *p.w.desktop.windowRect(b.browser.window());
    const Bitmap saved = readBmpFile(p.folder / "game-001.bmp");
    EXPECT_TRUE(saved == p.w.desktop.screenImage(outer)) << "the window exactly as on screen";
    const std::string report = readText(p.folder / "game-001.txt");
    EXPECT_NE(report.find("title:    Turbo 21 - Pogo Games\n"), std::string::npos) << report;
    EXPECT_NE(report.find("located:  yes\n"), std::string::npos) << report;
    EXPECT_NE(report.find("screen:   play (7)\n"), std::string::npos) << report;
    // The simulator's own hand card is the expected value, so the report is checked against the
    // game and not against the reader.
    const card hand = b.sim().truth().position.hand.at(0);
    // Braces make a two-character string, such as 5H; with parentheses the rank would be taken as
    // a repeat count.
    EXPECT_NE(report.find("hand:     " + std::string{hand.rank, hand.suit} + "\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("why:"), std::string::npos) << report;

    // The next picture takes the next number.
    p.takeOne();
    EXPECT_TRUE(std::filesystem::exists(p.folder / "game-002.bmp"));
    EXPECT_TRUE(std::filesystem::exists(p.folder / "game-002.txt"));
}

TEST(GamePictureTest, WithNoGameTheBrowserInFrontIsSavedAndTheReportSaysSo) {
    PictureWorld p;
    const WindowHandle other = p.w.window(kChromeClass, "News - Chrome", {50, 60, 950, 760});
    p.w.window("Notepad", "notes.txt - Notepad", {0, 0, 400, 300});  // not a browser: never taken
    p.w.desktop.setForegroundWindow(p.view.window());                // our own window is in front
    p.takeOne();
    EXPECT_TRUE(readBmpFile(p.folder / "game-001.bmp") ==
                p.w.desktop.screenImage({50, 60, 950, 760}));
    const std::string report = readText(p.folder / "game-001.txt");
    EXPECT_NE(report.find("title:    News - Chrome\n"), std::string::npos) << report;
    EXPECT_NE(report.find("located:  no\n"), std::string::npos) << report;
    // Searched without a line end, so the report may say more after these words.
    EXPECT_NE(report.find("why:      the reader found no game in any window"), std::string::npos)
        << report;
    (void)other;
}

TEST(GamePictureTest, NothingToTakeOrNowhereToWriteIsSaidAndNothingIsWritten) {
    {
        PictureWorld p;
        p.w.window("Notepad", "notes.txt - Notepad", {0, 0, 400, 300});
        p.takeOne();
        EXPECT_EQ(p.view.info.back(), "No picture: no game window and no browser window found");
        EXPECT_FALSE(std::filesystem::exists(p.folder));
    }
    {
        PictureWorld p;
        p.w.window(kFirefoxClass, "Mozilla Firefox", {0, 0, 900, 700});
        // A plain file under the folder's name makes the folder impossible to create. The
        // temporary stream closes at the end of the statement, so the file exists before the
        // countdown.
        std::ofstream(p.folder) << "a file where the folder should be";
        p.takeOne();
        EXPECT_EQ(p.view.info.back(), "No picture: cannot write to the pictures folder");
    }
}

TEST(GamePictureTest, WithEveryNumberTakenThePictureWrittenLongestAgoIsReplacedWithItsReport) {
    PictureWorld p;
    p.w.window(kFirefoxClass, "Mozilla Firefox", {0, 0, 900, 700});
    std::filesystem::create_directories(p.folder);
    // 999 pictures written a minute apart in number order, but 417 first of all and 2 next.
    using Clock = std::filesystem::file_time_type::clock;
    // Two days back, so even number 999, dated 16 h 39 min later, is older than any picture taken
    // below and no new one is chosen again.
    const auto start = Clock::now() - std::chrono::hours(48);
    for (int n = 1; n <= kMaxPictureNumber; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "game-%03d", n);
        std::ofstream(p.folder / (std::string(name) + ".bmp")) << "old picture";
        std::ofstream(p.folder / (std::string(name) + ".txt")) << "old report";
        // Gives the order 417 (2 h before start), 2 (1 h before), then 1 (1 min after) and 3 (3
        // min after).
        const auto written = n == 417 ? start - std::chrono::hours(2)
                             : n == 2 ? start - std::chrono::hours(1)
                                      : start + std::chrono::minutes(n);
        // Only the picture is dated; reports keep their creation time, so the expected order rests
        // on the .bmp. It comes after both writes because a later write to the picture would renew
        // its time.
        std::filesystem::last_write_time(p.folder / (std::string(name) + ".bmp"), written);
    }
    for (const char* expected : {"game-417", "game-002", "game-001"}) {
        SCOPED_TRACE(expected);
        p.takeOne();
        EXPECT_EQ(p.view.info.back(),
                  "Saved " + std::string(expected) + ".bmp and .txt in the pictures folder");
        EXPECT_TRUE(readBmpFile(p.folder / (std::string(expected) + ".bmp")) ==
                    p.w.desktop.screenImage({0, 0, 900, 700}));
        // rfind from position 0 can match only at the start, so 0 means the old report was
        // replaced.
        EXPECT_EQ(readText(p.folder / (std::string(expected) + ".txt")).rfind("title:    ", 0), 0u);
    }
    EXPECT_EQ(readText(p.folder / "game-003.txt"), "old report");
    // 999 pictures and 999 reports make 1998 entries; a leftover temporary file would raise the
    // count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.folder),
                            std::filesystem::directory_iterator()),
              2 * kMaxPictureNumber)
        << "nothing but the pictures and their reports";
}

#ifndef _WIN32
// Writes to files stop at `bytes`, as on a disk that fills up: a write past it fails (EFBIG)
// instead of ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        // The signal is ignored before the limit drops, because its default action ends the
        // process.
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Copied so the hard limit stays as it was; an ordinary process could not raise it again.
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse, so the default action is not back while the low limit still holds.
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*handler_)(int) = SIG_DFL;
};

TEST(GamePictureTest, AWriteThatFailsPartWayLeavesNothingAndTakesNoNumber) {
    PictureWorld p;
    p.w.window(kFirefoxClass, "Mozilla Firefox", {0, 0, 900, 700});  // a picture of 1.9 MB
    {
        // The limit of 65,536 bytes is far below the picture's size, so the write fails part way.
        // The block ends it before the second try, which must succeed.
        const FileSizeLimit diskFull(64 << 10);
        p.takeOne();
    }
    EXPECT_EQ(p.view.info.back(), "No picture: cannot write to the pictures folder");
    // is_empty throws if the folder is missing, so this also shows that it was created.
    EXPECT_TRUE(std::filesystem::is_empty(p.folder)) << "no cut-off picture, no temporary file";
    p.takeOne();
    EXPECT_EQ(p.view.info.back(), "Saved game-001.bmp and .txt in the pictures folder");
}
#endif

}  // namespace
}  // namespace kivro
