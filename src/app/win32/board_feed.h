#pragma once
// The board display as the program feeds it: the play loop's board text and moves go to the
// DisplayModel, and each paint composes the model's picture from what the screen reader, the
// engine and the settings hold at that moment, with the statistics written over it.

#include <functional>
#include <string>

#include "app/play_loop.h"
#include "engine/engine.h"
#include "platform/ports/resources.h"
#include "screen/game_screen.h"
#include "settings/app_settings.h"
#include "ui/display_model.h"
#include "ui/win32/kivro_display.h"

namespace kivro::win32 {

class BoardFeed {
  public:
    BoardFeed(const Resources& resources, const Engine& engine, const GameScreen& screen,
              const AppSettings& settings);
    void setBoardText(const std::string& text) { model_.setBoardText(text); }
    void setMoves(const MoveList& moves);
    // The control's feed; `statistics` gives the loop's figures at paint time.
    KivroDisplay::Feed feed(std::function<GameStatistics()> statistics);
    const DisplayModel& model() const { return model_; }

  private:
    DisplayScene scene() const;
    const Engine& engine_;
    const GameScreen& screen_;
    const AppSettings& settings_;
    DisplayModel model_;
};

// The model's statistics texts as the control draws them.
std::vector<KivroDisplay::Text> statisticsTexts(int average21s, int best21s);

}  // namespace kivro::win32
