#pragma once
// GameScreenAdapter: the program's GameScreen as the play loop's PlayScreen, call for call. A
// harness that watches the reader (every reading, every move list) derives from it and wraps
// the calls it watches.

#include <string>

#include "app/play_screen.h"
#include "screen/game_screen.h"

namespace kivro {

class GameScreenAdapter : public PlayScreen {
  public:
    explicit GameScreenAdapter(GameScreen& screen) : screen_(screen) {}

    void setMainWindow(WindowHandle window) override { screen_.setMainWindow(window); }
    bool findGame() override { return screen_.findGame(); }
    bool isGameLocated() const override { return screen_.isGameLocated(); }
    bool hasGameWindow() const override { return screen_.hasGameWindow(); }
    WindowHandle gameWindow() const override { return screen_.gameWindow(); }
    bool isGameInForeground() const override { return screen_.isGameInForeground(); }
    bool bringGameToFront() override { return screen_.bringGameToFront(); }
    bool zoomResetPending() const override { return screen_.zoomResetPending(); }
    DisplayScaling displayScaling() const override {
        const GameWindow& w = screen_.window();
        return {w.displayDpi(), w.pageScaling().scaling, w.isFirefox(), w.zoomedOut()};
    }
    std::string readScreenState() override { return screen_.readScreenState(); }
    int screenNumber() const override { return screen_.screenNumber(); }
    Point origin() const override { return screen_.getOrigin(); }
    bool performMoves(const MoveList& moves) override { return screen_.performMoves(moves); }

  protected:
    GameScreen& screen() const { return screen_; }

  private:
    GameScreen& screen_;
};

}  // namespace kivro
