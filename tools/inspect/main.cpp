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
#include <exception>
#include <filesystem>
#include <new>
#include <string>

#include "imaging/glyph_table.h"
#include "imaging/glyph_table_file.h"
#include "inspection.h"
#include "lib/png/png_file.h"
#include "resources/game_glyph_table.h"

namespace {

void help(std::FILE* to) {
    std::fputs(
        "usage: kivro-inspect [--page] [--templates DIR] [--glyphs FILE] FILE [--annotate "
        "OUT.png]\n"
        "\n"
        "What 21 Kivro's screen reader sees in a screenshot: the picture is put on a desktop of\n"
        "its own as the browser window and read by the program's own reader, pass by pass.\n"
        "\n"
        "  FILE              a PNG or BMP picture of the browser window (or of the whole\n"
        "                    screen)\n"
        "  --page            FILE shows the page area alone; it is read inside a browser frame\n"
        "  --templates DIR   read with a recalibrated templates folder (<id>.bmp, and its\n"
        "                    glyphs.txt unless --glyphs is given), as kivro does with the\n"
        "                    'templates' folder beside it; pictures it does not take are named\n"
        "  --glyphs FILE     read cards and the count of 21s with these glyph fonts\n"
        "  --annotate OUT    the picture as PNG with the home icon strip, the anchor, the\n"
        "                    elements shown, the reading rectangles and the cards read drawn on\n"
        "                    it (never over FILE)\n"
        "  --help            this text\n"
        "\n"
        "It prints the window's size, whether the game was located (and if not, why; an overlay\n"
        "is placed from the home icon it dims, as kivro places it after seeing the page), the\n"
        "screen, the origin, the elements shown, the hand, the board or bonus board and the count\n"
        "of 21s. Exit codes: 0 read, 1 a file could not be read or written, 2 bad options, 3 the\n"
        "program failed (out of memory, a file system error).\n",
        to);
}

int usage() {
    help(stderr);
    return 2;
}

int run(int argc, char** argv) {
    std::string file, annotateTo;
    kivro::inspect::InspectOptions options;
    bool glyphsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help(stdout);
            return 0;
        } else if (arg == "--page") {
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
            glyphsGiven = true;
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
    if (!glyphsGiven && !options.templates.empty()) {
        // A templates folder brings its glyph fonts, as it does beside the program.
        const auto glyphs = options.templates / "glyphs.txt";
        std::error_code ec;
        if (std::filesystem::exists(glyphs, ec)) {
            const auto table = kivro::readGlyphTableFile(glyphs, &why);
            if (!table) {
                std::fprintf(stderr, "%s: %s\n", glyphs.string().c_str(), why.c_str());
                return 1;
            }
            options.glyphTable = kivro::replaceFontSections(kivro::gameGlyphTable(), *table);
        }
    }
    for (const std::string& refused : kivro::inspect::refusedTemplates(options))
        std::printf("not taken: %s (built-in kept)\n", refused.c_str());
    const kivro::inspect::Inspection r = kivro::inspect::inspectPicture(picture, options);
    std::fputs(kivro::inspect::describe(r).c_str(), stdout);
    if (!annotateTo.empty()) {
        std::error_code ec;
        if (std::filesystem::equivalent(annotateTo, file, ec)) {
            std::fprintf(stderr, "%s is the picture read; not written over\n", annotateTo.c_str());
            return 1;
        }
        if (!kivro::writePngFile(annotateTo, kivro::inspect::annotate(r))) {
            std::fprintf(stderr, "cannot write %s\n", annotateTo.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kivro-inspect: out of memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kivro-inspect: %s\n", e.what());
    }
    return 3;
}
