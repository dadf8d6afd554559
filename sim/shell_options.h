#pragma once
// The command line of turbo21-sim:
//
//   --seed N         the simulator's seed (0 .. 4294967295; default 1)
//   --zoom P         the page zoom at start, in percent (25 .. 500; default 100)
//   --browser B      chrome or firefox: the window's classes and zoom steps (default chrome)
//   --size WxH       the page area in pixels (200x150 .. 4000x3000; default 848x600)
//   --log FILE       write every simulator event to FILE, one line each, as it happens
//   --title TEXT     the window title (default "Turbo 21 - Pogo Games")
//   --look L         the game's pixels, 1 or 2 (SimOptions::look; default 1)
//   --start-at-play  open on a fresh game on the play screen, a card in hand
//   --help           print this summary
//
// Options may also be written --name=value. Anything else is an error with a message; the
// program then ends with kExitBadOptions and shows no window.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "platform/fake/page_view.h"

namespace kivro::sim {

inline constexpr int kExitBadOptions = 2;
inline constexpr int kExitNoLog = 3;
inline constexpr int kExitNoWindow = 4;

inline constexpr char kDefaultTitle[] = "Turbo 21 - Pogo Games";

struct ShellOptions {
    uint32_t seed = 1;
    int zoomPercent = 100;
    fake::BrowserKind browser = fake::BrowserKind::Chrome;
    Size pageSize{848, 600};
    std::string logPath;  // empty: no log
    std::string title = kDefaultTitle;
    bool startAtPlay = false;
    int look = 1;
    bool help = false;
};

struct ParsedOptions {
    std::optional<ShellOptions> options;  // none when the command line is wrong
    std::string error;                    // what was wrong
};

// The arguments after the program name.
ParsedOptions parseShellOptions(const std::vector<std::string>& args);

// The summary above, for --help and after an error.
const char* shellUsage();

}  // namespace kivro::sim
