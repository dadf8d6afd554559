#pragma once
// What the board display shows in the program: the board text and moves the play loop gives,
// the pictures and numbers of the screen reader, the engine and the statistics, composed into
// one picture per paint.

#include <functional>
#include <string>

#include "app/play_loop.h"
#include "base/bitmap.h"
#include "engine/engine.h"
#include "platform/ports/resources.h"
#include "screen/game_screen.h"
#include "settings/app_settings.h"
#include "ui/win32/kivro_display.h"

namespace kivro::win32 {

class BoardFeed {
  public:
    BoardFeed(const Resources& resources, const Engine& engine, const GameScreen& screen,
              const AppSettings& settings);
    void setBoardText(const std::string& text) { boardText_ = text; }
    void setMoves(const MoveList& moves) { moves_ = moves; }
    KivroDisplay::Feed feed(std::function<GameStatistics()> statistics);

  private:
    Bitmap compose(Size size) const;
    const Resources& resources_;
    const Engine& engine_;
    const GameScreen& screen_;
    const AppSettings& settings_;
    Bitmap skin_;
    std::string boardText_;
    MoveList moves_;
};

}  // namespace kivro::win32
