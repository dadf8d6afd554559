#pragma once
// MovePerformer: plays the engine's move lists by clicking the element rectangles of the last
// search pass, paced by the play speed, while the flags allow and the game stays in front. It
// never clicks where another window covers the game, nor once the game has left the place the
// list was read at.

#include <functional>

#include "base/geometry.h"
#include "engine/engine.h"
#include "platform/ports/clock.h"
#include "platform/ports/input_device.h"
#include "platform/ports/window_manager.h"
#include "screen/game_area.h"
#include "screen/game_window.h"
#include "screen/play_flags.h"

namespace kivro {

// Where code 25 drops the card: the engine's verdict at the moment the code is reached.
using ResultPointSource = std::function<Point()>;

class MovePerformer {
  public:
    MovePerformer(const GameWindow& window, GameArea& area, WindowManager& windows,
                  InputDevice& input, Clock& clock, const PlayFlags& flags);
    MovePerformer(const MovePerformer&) = delete;
    MovePerformer& operator=(const MovePerformer&) = delete;

    // Where code 25 drops the hand card; set once by whoever owns the engine (without it code
    // 25 clicks nothing).
    void setResultPointSource(ResultPointSource source) { resultPoint_ = std::move(source); }
    // Plays the codes in order while the flags allow; always true.
    bool performMoves(const MoveList& moves);

  private:
    bool clickTarget(const Rect& rect);

    const GameWindow& window_;
    GameArea& area_;
    WindowManager& windows_;
    InputDevice& input_;
    Clock& clock_;
    const PlayFlags& flags_;
    ResultPointSource resultPoint_;
};

}  // namespace kivro
