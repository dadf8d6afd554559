#pragma once
// What the end-to-end tests share: the main window's buttons, how long kivro and the simulator
// may take to show their windows and find the game, the simulator window's names, and a fresh
// folder for each run's kivro.exe, settings and logs.

#include <windows.h>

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

}  // namespace kivro::demo
