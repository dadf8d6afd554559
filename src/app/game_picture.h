#pragma once
// "Save a picture of the game": after a short countdown in the status (time to bring the game
// forward and to hold the mouse over a button for its lit look), the game window the reader
// chose, or with no game found the browser window in front, is saved as a BMP in a "pictures"
// folder beside the program, with a text report of what the reader sees in it and why the game
// is or is not found (the words kivro-inspect uses). The status says where both went. These
// pictures are what a user recalibrates from.

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/main_view.h"
#include "engine/engine.h"
#include "platform/ports/screen_capture.h"
#include "platform/ports/window_manager.h"
#include "platform/ports/window_timers.h"
#include "screen/game_screen.h"

namespace kivro {

inline constexpr char kPicturesFolder[] = "pictures";
// A main-window timer id, beside the play loop's (play_loop.h lists them all).
inline constexpr uintptr_t IDT_GAME_PICTURE = 120;
inline constexpr int kPictureCountdownSeconds = 5;
// The pictures of a folder are numbered game-001 .. game-999; then the number of the picture
// written longest ago is reused, and its report with it.
inline constexpr int kMaxPictureNumber = 999;

class GamePicture {
  public:
    GamePicture(WindowManager& windows, ScreenCapture& capture, WindowTimers& timers,
                MainView& view, const GameScreen& screen, const EngineInputs& inputs,
                std::filesystem::path folder)
        : windows_(windows),
          capture_(capture),
          timers_(timers),
          view_(view),
          screen_(screen),
          inputs_(inputs),
          folder_(std::move(folder)) {}
    ~GamePicture();
    GamePicture(const GamePicture&) = delete;
    GamePicture& operator=(const GamePicture&) = delete;

    // Starts the countdown (again, when one runs).
    void start();
    // The countdown's timer: false for any other id.
    bool onTimer(uintptr_t id);
    bool counting() const { return secondsLeft_ > 0; }

  private:
    void take();
    WindowHandle chooseWindow() const;
    void say(const std::string& text);

    WindowManager& windows_;
    ScreenCapture& capture_;
    WindowTimers& timers_;
    MainView& view_;
    const GameScreen& screen_;
    const EngineInputs& inputs_;
    std::filesystem::path folder_;
    int secondsLeft_ = 0;
};

}  // namespace kivro
