#pragma once
// The game's look learned while the program runs (Help > "Learn the game's look…"): the
// templates folder the calibration wrote is read as at start-up (recalibration.h) and handed
// to the screen reader at once, so that the next search pass reads with it, without a restart.

#include <filesystem>
#include <string>

#include "platform/ports/resources.h"
#include "screen/reader_setup.h"

namespace kivro {

// Takes the folder into `reader`; `builtIn` is the program's own pictures, which the folder's
// must match in size. The answer is the status text: what was taken, and what was refused and
// why. A folder that cannot be read changes nothing.
std::string takeLearnedLook(ReaderSetup& reader, const std::filesystem::path& folder,
                            const Resources& builtIn);

}  // namespace kivro
