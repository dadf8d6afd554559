/*
 * Builds the parts of the screen reader over one shared set of ports and passes the earlier parts
 * to the later ones.
 */
#include "screen/game_screen.h"

namespace kivro {

// Construction follows the declaration order in the class: templates_ and window_ must precede
// area_, which keeps references to both.
GameScreen::GameScreen(WindowManager& windows, ImagingContext& imaging, InputDevice& input,
                       Clock& clock, EngineInputs& inputs, const PlayFlags& flags,
                       std::span<const int32_t> glyphTable)
    : imaging_(imaging),
      inputs_(inputs),
      templates_(imaging),
      window_(windows, imaging, input, clock, flags),
      area_(window_, imaging, input, templates_, inputs),
      reader_(window_, area_, imaging, input, templates_, inputs, glyphTable),
      performer_(window_, area_, windows, input, clock, flags) {}

GameScreen::~GameScreen() = default;

}  // namespace kivro
