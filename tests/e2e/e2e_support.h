#pragma once
// What the end-to-end tests share: the main window's buttons, how long kivro and the simulator
// may take to show their windows and find the game, the simulator window's names, a fresh
// folder for each run's kivro.exe, settings and logs, and the checks of a game played.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "desktop_driver.h"
#include "resources/resource_ids.h"

namespace kivro::demo {

constexpr int kAutoPlay = IDC_AUTOPLAY_BTN;
constexpr int kShowHint = IDC_SHOWHINT_BTN;
constexpr int kPlayHint = IDC_PLAYHINT_BTN;
constexpr DWORD kStartMs = 30000;
constexpr DWORD kFoundMs = 20000;
constexpr char kSimTitle[] = "Turbo 21 - Pogo Games";
constexpr char kSimClass[] = "Chrome_WidgetWin_1";

// A new, empty folder in the temporary folder, named after `name`.
inline std::string uniqueFolder(const char* name) {
    static int made = 0;
    std::string folder = tempFolder() + name + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(++made) + "-" + std::to_string(GetTickCount64());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Switches auto-play off as the keyboard's press of the button does (a click injected while kivro
// plays could race with one of its own: it moves the cursor away and back around each click) and
// says whether the window shows it off within 5 s.
inline bool switchAutoPlayOff(const KivroWindow& window) {
    PostMessageA(window.handle(), WM_COMMAND, MAKEWPARAM(kAutoPlay, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window.button(kAutoPlay)));
    return waitFor([&] { return window.query(kQueryAutoPlayOn) == "0"; }, 5000);
}

// None of kivro's clicks landed where the page had nothing to click.
inline void expectNoWrongClick(const SimTruth& truth) {
    EXPECT_EQ(truth.wrongClicks, 0);
    for (const std::string& line : truth.wrongClickLines)
        ADD_FAILURE() << "wrong click: " << line;
}

// No wrong click, and kivro's games, perfect games and best 21s are the simulator's. (kivro counts
// the 21s it read on the play board, the finished board's last one among them.)
inline void expectNoWrongClickAndCountsAsTheSimulator(const KivroWindow& window,
                                                      const SimTruth& truth) {
    expectNoWrongClick(truth);
    EXPECT_EQ(window.pane(2), "Games: " + std::to_string(truth.gamesEnded));
    EXPECT_EQ(window.pane(5), "Perfect: " + std::to_string(truth.perfectGames()));
    EXPECT_EQ(std::atoi(window.query(kQueryBest21s).c_str()), truth.best21s());
}

}  // namespace kivro::demo
