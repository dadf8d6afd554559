// The play loop over the program's own screen reader.
#include "app/game_screen_adapter.h"
#include "app/play_loop.h"
#include "screen/game_screen.h"

namespace kivro {

namespace {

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
