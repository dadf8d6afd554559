/*
 * Hands a folder's templates and glyph table to the reader, which stays untouched when no
 * templates were loaded.
 */
#include "app/learn_look.h"

#include "app/recalibration.h"

namespace kivro {

std::string takeLearnedLook(ReaderSetup& reader, const std::filesystem::path& folder,
                            const Resources& builtIn) {
    // Templates and a problem can come together: the templates are still taken, but the problem
    // text replaces the success message.
    Recalibration r = loadTemplatesFolder(folder, builtIn);
    if (r.templates.empty()) return r.problem;
    reader.takeTemplates(r.templates, std::move(r.glyphTable));
    if (!r.problem.empty()) return r.problem;
    return "The game's look learned: " + r.templates.filename().string() + " taken";
}

}  // namespace kivro
