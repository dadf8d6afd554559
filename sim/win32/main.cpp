// turbo21-sim: the Turbo 21 simulator in a browser-like window (see browser_window.h and
// shell_options.h).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/event_log.h"
#include "sim/shell_options.h"
#include "sim/sim_page.h"
#include "sim/win32/browser_window.h"

namespace {

// WinMain is handed a single unsplit string, so the arguments come from the C runtime's __argv,
// without the program name. It can be null in a program with a wide entry point; the list is then
// empty.
std::vector<std::string> commandLineArguments() {
    std::vector<std::string> args;
    for (int i = 1; i < __argc && __argv; ++i)
        if (__argv[i]) args.emplace_back(__argv[i]);
    return args;
}

}  // namespace

// Bad options, an unwritable log and a failed window end the run; a missed play screen is only
// reported. The process must be DPI aware before create reads the display's dpi, or Windows would
// report 96.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    using namespace kivro::sim;
    const ParsedOptions parsed = parseShellOptions(commandLineArguments());
    if (!parsed.options) {
        std::fprintf(stderr, "turbo21-sim: %s\n%s", parsed.error.c_str(), shellUsage());
        return kExitBadOptions;
    }
    const ShellOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(shellUsage(), stdout);
        return 0;
    }
    // The window draws in screen pixels and scales the page itself, as a browser does.
    SetProcessDPIAware();

    EventLogFile log;
    if (!options.logPath.empty() && !log.open(options.logPath)) {
        std::fprintf(stderr, "turbo21-sim: cannot write the event log '%s'\n",
                     options.logPath.c_str());
        return kExitNoLog;
    }
    SimOptions simOptions;
    simOptions.seed = options.seed;
    simOptions.look = options.look;
    SimPage page(simOptions, options.pageSize);
    if (options.startAtPlay && !page.fastForwardToPlay())
        std::fprintf(stderr, "turbo21-sim: the simulator did not reach the play screen\n");
    // Written before the window exists, so the events of the fast-forward are logged even if
    // create fails.
    for (const SimEvent& event : page.takeNewEvents())
        log.write(event);

    // Holds references to page and log, so it is declared after them and destroyed first.
    BrowserWindow window(page, log, options.browser);
    if (!window.create(options.title, options.pageSize, showCommand)) {
        std::fprintf(stderr, "turbo21-sim: the window could not be created\n");
        return kExitNoWindow;
    }
    // After the fast-forward, whose clicks are placed for a page at 100 %.
    window.setZoom(options.zoomPercent);
    MSG msg;
    int result;
    // GetMessageA returns 0 for WM_QUIT, which the frame posts when destroyed, and -1 on an error,
    // so a test for nonzero would loop on the error.
    while ((result = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return result < 0 ? kExitNoWindow : static_cast<int>(msg.wParam);
}
