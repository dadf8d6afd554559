#include "app/recalibration.h"

#include "imaging/glyph_table_file.h"

namespace kivro {

Recalibration loadRecalibration(const std::filesystem::path& programFolder) {
    Recalibration r;
    std::error_code error;
    const std::filesystem::path folder = programFolder / kTemplatesFolder;
    if (!std::filesystem::is_directory(folder, error)) return r;
    r.templates = folder;
    const std::filesystem::path glyphs = folder / kGlyphFile;
    if (!std::filesystem::exists(glyphs, error)) return r;
    std::string why;
    if (auto table = readGlyphTableFile(glyphs, &why))
        r.glyphTable = std::move(*table);
    else
        r.problem = std::string(kGlyphFile) + ": " + why + "; built-in glyphs kept";
    return r;
}

}  // namespace kivro
