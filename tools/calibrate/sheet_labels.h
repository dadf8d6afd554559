#pragma once
// kivro-calibrate's glyph sheet: the cards of the board pictures from the labels a person gives
// each distinct glyph once, in place of cards typed in the answers file.

#include <filesystem>
#include <optional>
#include <vector>

#include "calibration/calibration.h"

namespace kivro::calibrate {

// The lines --help shows for the options.
extern const char* const kSheetUsage;

// With --labels LABELS [--sheet SHEET]. Without a LABELS file yet: writes the sheet's picture
// (SHEET, or LABELS with .png) and LABELS as a template to fill, and gives exit code 1. With one:
// fills the cards of the new-game, board and bonus pictures among `inputs` from it (cards typed
// in the answers file are replaced) and gives nullopt, so the calibration goes on; exit code 2
// for a faulty labels file. `sheet` empty: the sheet's picture is written only with the template.
// `pictures`: the folder of the pictures, none of which the sheet may overwrite.
std::optional<int> takeSheetLabels(std::vector<Input>& inputs, const std::filesystem::path& labels,
                                   const std::filesystem::path& sheet,
                                   const std::filesystem::path& pictures);

}  // namespace kivro::calibrate
