// kivro-inspect: what the screen reader sees in a screenshot.
//
//   kivro-inspect [--page] [--templates DIR] [--glyphs FILE] FILE [--annotate OUT.png]
//
// FILE is a PNG or BMP picture of the browser window (or of the whole screen); with --page it is
// a picture of the page area alone and is read inside a browser frame. The program prints whether
// the game is located (and if not, why), the screen, the origin, the screen-state text with the
// element names, the hand, the board or the bonus board and the count of 21s. --annotate writes
// the picture with what was looked at and what was read drawn on it. --templates and --glyphs
// read with recalibrated templates (a folder of <id>.bmp) and glyph fonts (a text file), as the
// program does when they lie beside it, and say which pictures of the folder are not taken.

#include <cstdio>
#include <string>

#include "imaging/glyph_table.h"
#include "imaging/glyph_table_file.h"
#include "inspection.h"
#include "lib/png/png_file.h"
#include "resources/game_glyph_table.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: kivro-inspect [--page] [--templates DIR] [--glyphs FILE] FILE "
                 "[--annotate OUT.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file, annotateTo;
    kivro::inspect::InspectOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--page") {
            options.asPage = true;
        } else if (arg == "--templates" && i + 1 < argc) {
            options.templates = argv[++i];
        } else if (arg == "--glyphs" && i + 1 < argc) {
            std::string problem;
            const auto table = kivro::readGlyphTableFile(argv[++i], &problem);
            if (!table) {
                std::fprintf(stderr, "%s: %s\n", argv[i], problem.c_str());
                return 1;
            }
            // The fonts the file gives replace the built-in ones; the others stay.
            options.glyphTable = kivro::replaceFontSections(kivro::gameGlyphTable(), *table);
        } else if (arg == "--annotate" && i + 1 < argc) {
            annotateTo = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
            file = arg;
        } else {
            return usage();
        }
    }
    if (file.empty()) return usage();
    std::string why;
    const kivro::Bitmap picture = kivro::readPicture(file, &why);
    if (picture.empty()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
        return 1;
    }
    for (const std::string& refused : kivro::inspect::refusedTemplates(options))
        std::printf("not taken: %s (built-in kept)\n", refused.c_str());
    const kivro::inspect::Inspection r = kivro::inspect::inspectPicture(picture, options);
    std::fputs(kivro::inspect::describe(r).c_str(), stdout);
    if (!annotateTo.empty() && !kivro::writePngFile(annotateTo, kivro::inspect::annotate(r))) {
        std::fprintf(stderr, "cannot write %s\n", annotateTo.c_str());
        return 1;
    }
    return 0;
}
