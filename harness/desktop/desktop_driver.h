#pragma once
// Drives 21 Kivro and turbo21-sim from outside, as a user and an observer would: starts both
// programs, finds their windows, presses kivro's buttons with injected clicks, follows the
// simulator's event log (the game's truth), asks kivro what its panes and statistics show, and
// photographs the desktop. The end-to-end tests and the demo (kivro-demo) are built on it.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_query.h"

namespace kivro::demo {

// kivro's main window by its title, and the items of its answer to the query message.
inline constexpr const char* kKivroTitle = kMainWindowTitle;
using kivro::kQueryAutoPlayOn;
using kivro::kQueryAverage21s;
using kivro::kQueryBest21s;

// A path for CreateProcess and the file functions: a path from the root, as the build gives it on
// a Unix host running Wine, is the same file on Wine's drive Z:.
std::string windowsPath(std::string path);
std::string folderOf(const std::string& path);
std::string tempFolder();

// Dispatches this thread's messages until `done` holds or `ms` have passed; the final `done`.
bool waitFor(const std::function<bool()>& done, DWORD ms);

// One started program. Closed politely (WM_CLOSE to its top-level windows) and, failing that,
// ended when the object goes.
class Program {
  public:
    Program() = default;
    ~Program() { stop(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool start(const std::string& exe, const std::vector<std::string>& args,
               const std::string& workingFolder = {});
    bool running() const;
    // WM_CLOSE to the program's windows, then waits up to `ms`; ends it by force after that.
    // True when it ended by itself.
    bool stop(DWORD ms = 5000);
    DWORD processId() const { return process_.dwProcessId; }
    HANDLE process() const { return process_.hProcess; }
    std::optional<DWORD> exitCode() const;
    // A visible top-level window of this process with `title` (and `className` when given).
    HWND findWindow(const std::string& title, const std::string& className, DWORD ms) const;
    // The process's CPU time (kernel + user) in milliseconds.
    double cpuMs() const;

  private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// The simulator's event log, read as it grows.
struct SimTruth {
    int gamesEnded = 0;
    std::vector<int> twentyOnes;  // per finished game
    int clicks = 0;
    int wrongClicks = 0;  // clicks on nothing, or on something that does not react now
    std::vector<std::string> wrongClickLines;
    int cardsPlaced = 0;
    int bonusRounds = 0;
    std::vector<int> zooms;  // each zoom the page was set to, in percent, in order

    double average21s() const;
    int best21s() const;
    int perfectGames() const;  // 18 21s
};

class SimLog {
  public:
    explicit SimLog(std::string path) : path_(std::move(path)) {}
    // Reads what was appended since the last call.
    const SimTruth& update();
    const SimTruth& truth() const { return truth_; }
    const std::string& path() const { return path_; }

  private:
    void take(const std::string& line);
    std::string path_;
    uint64_t offset_ = 0;
    std::string partial_;
    SimTruth truth_;
};

// kivro's main window seen from outside.
class KivroWindow {
  public:
    explicit KivroWindow(HWND window = nullptr) : window_(window) {}
    HWND handle() const { return window_; }
    bool valid() const { return window_ && IsWindow(window_); }
    HWND button(int id) const { return GetDlgItem(window_, id); }
    // A user's click on a button: the cursor moved onto its centre, the left button pressed and
    // released (injected).
    bool clickButton(int id) const;
    // Asks kivro for one of its texts (a status pane 0..5, or a kQuery item); empty on no answer.
    std::string query(int item) const;
    std::string pane(int index) const { return query(index); }

  private:
    HWND window_;
};

// Waits until kivro's status pane shows `text` and keeps showing it for `holdMs`; false when
// that has not happened within `ms`.
bool waitForSteady(const KivroWindow& window, const std::string& text, DWORD holdMs, DWORD ms);

// A left click at a screen point, injected; the cursor is left there.
bool injectClick(POINT at);
// The user's hand moving the mouse to a screen point: one absolute move, injected.
bool injectMoveTo(POINT at);
// A chord as a user types it: the keys pressed in order and released in reverse, injected.
bool injectChord(const std::vector<WORD>& keys);
bool leftButtonDown();

// The display's resolution in dots per inch (96 at 100 % scaling), as a dpi-aware program sees
// it.
int displayDpi();

// The whole desktop as a 24-bit bottom-up BMP file.
bool saveDesktopBmp(const std::string& path);

// A Marvolt.ini for a run: the play style, speed, always on top off so the game stays visible.
bool writeSettings(const std::string& folder, int playStyle, int playSpeed, bool alwaysOnTop);

}  // namespace kivro::demo
