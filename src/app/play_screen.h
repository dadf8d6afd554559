#pragma once
// PlayScreen: the screen reader and move performer as the play loop uses them. The program
// passes its GameScreen (through GameScreenAdapter); tests may pass a scripted screen to reach
// states the real one gives only by chance (a search that fails right after a located one).

#include <string>

#include "app/scaling_status.h"
#include "base/geometry.h"
#include "engine/engine.h"
#include "platform/ports/window_handle.h"

namespace kivro {

class PlayScreen {
  public:
    virtual ~PlayScreen() = default;

    // The main window, never taken for the game.
    virtual void setMainWindow(WindowHandle window) = 0;
    // One pass of the game search; true when the game is located.
    virtual bool findGame() = 0;
    virtual bool isGameLocated() const = 0;
    virtual bool hasGameWindow() const = 0;
    // The game's window, kNoWindow while none is known.
    virtual WindowHandle gameWindow() const = 0;
    virtual bool isGameInForeground() const = 0;
    virtual bool bringGameToFront() = 0;
    // A new game window waits for its zoom to be reset.
    virtual bool zoomResetPending() const = 0;
    // The display's scaling and whether the game window's page can be brought to one device
    // pixel per page pixel.
    virtual DisplayScaling displayScaling() const = 0;
    // One search pass and the reading: the 26-character screen-state text.
    virtual std::string readScreenState() = 0;
    // The screen number of the last located pass (7: the play screen).
    virtual int screenNumber() const = 0;
    // The game origin of the last located pass, window coordinates; (0, 0) when not located.
    virtual Point origin() const = 0;
    virtual bool performMoves(const MoveList& moves) = 0;
};

}  // namespace kivro
