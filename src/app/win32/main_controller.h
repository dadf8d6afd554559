#pragma once
// What the main window hands its timers, buttons and dialog results to: the play loop in the
// program, a recorder in the window's tests.

#include <cstdint>
#include <string>

namespace kivro::win32 {

class MainController {
  public:
    virtual ~MainController() = default;
    // The end of the window's initialisation (settings, topmost, sound, first panes, timers).
    virtual void startUp() = 0;
    // False for a timer or command that is not the controller's.
    virtual bool onTimer(uintptr_t id) = 0;
    virtual bool onCommand(int id) = 0;
    // WM_HOTKEY: false for a hot key that is not the controller's.
    virtual bool onHotKey(int /*id*/) { return false; }
    // The options dialog was confirmed and has written the settings file.
    virtual void onOptionsConfirmed() = 0;
    virtual bool autoPlayOn() const = 0;
    // "Screen: n:x,y" for a bug report while the game is located, empty otherwise.
    virtual std::string bugReportInfo() const { return {}; }
    // The statistics the board display shows.
    virtual int average21s() const { return 0; }
    virtual int best21s() const { return 0; }
};

}  // namespace kivro::win32
