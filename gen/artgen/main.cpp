// kivro-artgen: the program's own artwork (skin, button faces, card art, gem, icons).
//
//   kivro-artgen resources <folder>   ui/<id>.bmp and icons/<id>.ico under the resources folder
//   kivro-artgen sheet <file.png>     one picture of all the art, to look at
//   kivro-artgen zoom <file.bmp> <scale> <file.png>
//                                     a picture enlarged, to look at its pixels

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gen/artgen/artgen.h"
#include "gen/artgen/designs.h"
#include "imaging/image_files.h"
#include "lib/cli/tool_main.h"
#include "lib/png/png_file.h"

namespace {

int run(int argc, char** argv) {
    using namespace kivro;
    const std::string command = argc >= 3 ? argv[1] : "";
    if (const std::string problems = artgen::checkDesigns(); !problems.empty()) {
        std::fprintf(stderr, "%s", problems.c_str());
        return 1;
    }
    if (command == "resources" && argc == 3) {
        std::string problem;
        if (!artgen::writeArt(argv[2], &problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "zoom" && argc == 5) {
        std::string problem;
        const Bitmap from = readBmpFile(std::filesystem::path(argv[2]), &problem);
        if (from.empty()) {
            std::fprintf(stderr, "kivro-artgen: cannot read %s: %s\n", argv[2], problem.c_str());
            return 1;
        }
        const int scale = std::clamp(std::atoi(argv[3]), 1, 64);
        Bitmap big(from.width() * scale, from.height() * scale);
        if (big.empty()) {
            std::fprintf(stderr, "kivro-artgen: %s enlarged %d times is too large\n", argv[2],
                         scale);
            return 1;
        }
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x)
                big.setPixel(x, y, from.pixel(x / scale, y / scale));
        return writePngFile(argv[4], big) ? 0 : 1;
    }
    if (command == "sheet" && argc == 3)
        return writePngFile(argv[2], artgen::contactSheet()) ? 0 : 1;
    std::fprintf(stderr,
                 "usage: kivro-artgen resources <folder>\n"
                 "       kivro-artgen sheet <file.png>\n"
                 "       kivro-artgen zoom <file.bmp> <scale> <file.png>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    return kivro::runTool("kivro-artgen", [&] { return run(argc, argv); });
}
