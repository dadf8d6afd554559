// kivro-templategen: the game's templates and glyph table cut from pictures of the game.
//
//   kivro-templategen resources <folder>   templates/<id>.bmp and glyph_table.cpp, cut from the
//                                          simulator's screens
//   kivro-templategen pictures <folder> [bmp]
//                                          one PNG per simulator screen, to look at (and a
//                                          BMP, to try cuts on)
//   kivro-templategen cut <screenshot.bmp> <id> <left> <top> <width> <height> <folder>
//                                          a template cut from a screenshot of the game
//   kivro-templategen glyphs <screenshot.bmp> <left> <top> <right> <bottom> <ink> <tolerance>
//                                          the glyphs the reader cuts from a rectangle, as
//                                          table descriptions (ink as 0xBBGGRR)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "imaging/glyph_table.h"
#include "imaging/image_files.h"
#include "tools/templategen/templategen.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: kivro-templategen resources <folder>\n"
                 "       kivro-templategen pictures <folder> [bmp]\n"
                 "       kivro-templategen cut <screenshot.bmp> <id> <left> <top> <width> "
                 "<height> <folder>\n"
                 "       kivro-templategen glyphs <screenshot.bmp> <left> <top> <right> "
                 "<bottom> <ink> <tolerance>\n");
    return 2;
}

int number(const char* s) {
    return static_cast<int>(std::strtol(s, nullptr, 0));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kivro;
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "resources" && argc == 3) {
        std::string problem;
        if (!templategen::writeResources(argv[2], &problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "pictures" && (argc == 3 || (argc == 4 && std::string(argv[3]) == "bmp"))) {
        std::filesystem::create_directories(argv[2]);
        for (const auto& [name, picture] : templategen::screenPictures()) {
            const std::filesystem::path stem = std::filesystem::path(argv[2]) / name;
            if (!writePngFile(stem.string() + ".png", picture)) return 1;
            if (argc == 4 && !writeBmpFile(stem.string() + ".bmp", picture)) return 1;
        }
        return 0;
    }
    if (command == "cut" && argc == 9) {
        const Bitmap shot = readBmpFile(std::filesystem::path(argv[2]));
        const int left = number(argv[4]), top = number(argv[5]);
        const Bitmap t = templategen::cutTemplate(
            shot, {left, top, left + number(argv[6]) - 1, top + number(argv[7]) - 1});
        if (t.empty()) return 1;
        return writeBmpFile(std::filesystem::path(argv[8]) / (std::string(argv[3]) + ".bmp"), t)
                   ? 0
                   : 1;
    }
    if (command == "glyphs" && argc == 9) {
        const Bitmap shot = readBmpFile(std::filesystem::path(argv[2]));
        const Rect r{number(argv[3]), number(argv[4]), number(argv[5]), number(argv[6])};
        const ColorRef ink = static_cast<ColorRef>(number(argv[7]));
        for (const Bitmap& g : templategen::cutGlyphs(shot, r, ink, number(argv[8]))) {
            for (int32_t v : describeGlyph(g, templategen::paperFor(ink)))
                std::printf("%d,", v);
            std::printf("\n");
        }
        return 0;
    }
    return usage();
}
