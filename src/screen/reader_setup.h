#pragma once
// ReaderSetup: the screen reader with everything it reads through, built in one place: the
// game's templates (the built-in pictures, with a folder of recalibrated ones over them when one
// is given), the glyph table, the imaging context over the screen port, the engine's record the
// readings go into, the play flags the performer obeys, and the GameScreen over them all.
// The in-process desktop is all four ports at once and passes itself alone.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "imaging/imaging_context.h"
#include "imaging/layered_resources.h"
#include "platform/ports/clock.h"
#include "platform/ports/input_device.h"
#include "platform/ports/resources.h"
#include "platform/ports/screen_capture.h"
#include "platform/ports/window_manager.h"
#include "screen/game_screen.h"
#include "screen/play_flags.h"

namespace kivro {

class ReaderSetup {
  public:
    // `builtIn` must outlive this object, and so must `glyphTable` (the built-in table when
    // empty). `overrides`: a folder of <id>.bmp templates read before the built-in ones; none
    // when empty.
    ReaderSetup(WindowManager& windows, ScreenCapture& capture, InputDevice& input, Clock& clock,
                const Resources& builtIn, std::filesystem::path overrides = {},
                std::span<const int32_t> glyphTable = {})
        : builtIn_(builtIn),
          layered_(overrides, builtIn),
          imaging(capture, overrides.empty() ? builtIn : layered_),
          screen(windows, imaging, input, clock, inputs, flags, glyphTable) {}

    template <class Desktop>
    requires std::derived_from<Desktop, WindowManager> &&
        std::derived_from<Desktop, ScreenCapture> && std::derived_from<Desktop, InputDevice> &&
        std::derived_from<Desktop, Clock>
        ReaderSetup(Desktop& desktop, const Resources& builtIn,
                    std::filesystem::path overrides = {}, std::span<const int32_t> glyphTable = {})
        : ReaderSetup(desktop, desktop, desktop, desktop, builtIn, std::move(overrides),
                      glyphTable) {}

    ReaderSetup(const ReaderSetup&) = delete;
    ReaderSetup& operator=(const ReaderSetup&) = delete;

    // A calibration taken while the program runs: from the next search pass on, the folder's
    // pictures over the built-in ones (none: the built-in ones alone) and `glyphTable` (the
    // built-in table when empty), kept here.
    void takeTemplates(const std::filesystem::path& folder, std::vector<int32_t> glyphTable) {
        auto taken =
            folder.empty() ? nullptr : std::make_unique<LayeredResources>(folder, builtIn_);
        imaging.setResources(taken ? *taken : builtIn_);
        screen.takeLook(glyphTable);
        // The reader now holds the new table's storage and the imaging the new pictures: the
        // old ones can go.
        takenGlyphs_ = std::move(glyphTable);
        taken_ = std::move(taken);
    }

  private:
    const Resources& builtIn_;
    LayeredResources layered_;
    std::unique_ptr<LayeredResources> taken_;
    std::vector<int32_t> takenGlyphs_;

  public:
    ImagingContext imaging;
    EngineInputs inputs;
    PlayFlags flags;
    GameScreen screen;
};

}  // namespace kivro
