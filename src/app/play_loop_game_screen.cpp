// The play loop over the program's own screen reader.
#include "app/play_loop.h"
#include "screen/game_screen.h"

namespace kivro {

namespace {

class GameScreenAdapter : public PlayScreen {
  public:
    explicit GameScreenAdapter(GameScreen& screen) : screen_(screen) {}

    void setMainWindow(WindowHandle window) override { screen_.setMainWindow(window); }
    bool findGame() override { return screen_.findGame(); }
    bool isGameLocated() const override { return screen_.isGameLocated(); }
    bool hasGameWindow() const override { return screen_.hasGameWindow(); }
    bool isGameInForeground() const override { return screen_.isGameInForeground(); }
    bool bringGameToFront() override { return screen_.bringGameToFront(); }
    bool zoomResetPending() const override { return screen_.zoomResetPending(); }
    bool displayScalingNot100() const override { return screen_.displayScalingNot100(); }
    std::string readScreenState() override { return screen_.readScreenState(); }
    int screenNumber() const override { return screen_.screenNumber(); }
    bool performMoves(const MoveList& moves) override { return screen_.performMoves(moves); }

  private:
    GameScreen& screen_;
};

std::unique_ptr<PlayScreen> adapt(GameScreen& screen, Engine& engine) {
    // Code 25 drops the card where the engine's last thinking run decided.
    screen.setResultPointSource([&engine] { return engine.resultPoint(); });
    return std::make_unique<GameScreenAdapter>(screen);
}

}  // namespace

PlayLoop::PlayLoop(Engine& engine, GameScreen& screen, MainView& view, WindowTimers& timers,
                   Clock& clock, InputDevice& input, WindowManager& windows, AppSettings& settings,
                   EngineInputs& inputs, PlayFlags& flags, PlayLoopOptions options)
    : PlayLoop(adapt(screen, engine), engine, view, timers, clock, input, windows, settings, inputs,
               flags, std::move(options)) {}

}  // namespace kivro
