// kivro-topng: a BMP file as a PNG file (the demo's desktop pictures).
//
//   kivro-topng IN.bmp OUT.png
#include <cstdio>
#include <filesystem>
#include <string>

#include "imaging/image_files.h"
#include "lib/cli/tool_main.h"
#include "lib/png/png_file.h"

namespace {

// Returns the exit code: 2 for a wrong argument count, 1 when reading or writing fails, 0 once the
// PNG is written.
int run(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: kivro-topng IN.bmp OUT.png\n", stderr);
        return 2;
    }
    std::string problem;
    const kivro::Bitmap picture = kivro::readBmpFile(std::filesystem::path(argv[1]), &problem);
    // The empty picture is what signals failure; the problem text only fills in the message.
    if (picture.empty()) {
        std::fprintf(stderr, "kivro-topng: %s is not a readable BMP: %s\n", argv[1],
                     problem.c_str());
        return 1;
    }
    if (!kivro::writePngFile(std::filesystem::path(argv[2]), picture)) {
        std::fprintf(stderr, "kivro-topng: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The lambda borrows argc and argv by reference, which stay alive until main returns.
    return kivro::runTool("kivro-topng", [&] { return run(argc, argv); });
}
