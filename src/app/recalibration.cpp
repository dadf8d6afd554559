/*
 * Works out which templates folder and glyph table the reader should use, and the text saying what
 * was refused. The program's own route takes a missing folder as normal and hands a present one to
 * the stricter loader, where one bad picture or glyph file does not stop the rest from being used.
 */
#include "app/recalibration.h"

#include "imaging/glyph_table.h"
#include "imaging/glyph_table_file.h"
#include "imaging/layered_resources.h"
#include "resources/game_glyph_table.h"

namespace kivro {

Recalibration loadRecalibration(const std::filesystem::path& programFolder,
                                const Resources& builtIn) {
    // With an error_code a failed query does not throw; it counts as no folder.
    std::error_code error;
    const std::filesystem::path folder = programFolder / kTemplatesFolder;
    if (!std::filesystem::is_directory(folder, error)) return {};
    return loadTemplatesFolder(folder, builtIn);
}

Recalibration loadTemplatesFolder(const std::filesystem::path& folder, const Resources& builtIn) {
    Recalibration r;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        r.problem = "Recalibration: no folder " + folder.string();
        return r;
    }
    r.templates = folder;
    std::vector<std::string> problems = LayeredResources(folder, builtIn).refusedPictures();
    for (std::string& p : problems)
        p += " (built-in kept)";
    const std::filesystem::path glyphs = folder / kGlyphFile;
    if (std::filesystem::exists(glyphs, error)) {
        std::string why;
        if (auto table = readGlyphTableFile(glyphs, &why))
            r.glyphTable = replaceFontSections(gameGlyphTable(), *table);
        else
            problems.push_back(std::string(kGlyphFile) + ": " + why + "; built-in glyphs kept");
    }
    // Problems a and b give "Recalibration: a; b"; with none the text stays empty.
    for (const std::string& p : problems)
        r.problem += (r.problem.empty() ? "Recalibration: " : "; ") + p;
    return r;
}

}  // namespace kivro
