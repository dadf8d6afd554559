// kivro-inspect: what the screen reader sees in a screenshot.
//
//   kivro-inspect [--page] FILE [--annotate OUT.png]
//
// FILE is a PNG or BMP picture of the browser window (or of the whole screen); with --page it is
// a picture of the page area alone and is read inside a browser frame. The program prints whether
// the game is located (and if not, why), the screen, the origin, the screen-state text with the
// element names, the hand, the board or the bonus board and the count of 21s. --annotate writes
// the picture with what was looked at and what was read drawn on it.

#include <cstdio>
#include <string>

#include "imaging/image_files.h"
#include "inspection.h"
#include "png_read.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: kivro-inspect [--page] FILE [--annotate OUT.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file, annotateTo;
    bool asPage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--page") {
            asPage = true;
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
    const kivro::Bitmap picture = kivro::inspect::readPicture(file, &why);
    if (picture.empty()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
        return 1;
    }
    const kivro::inspect::Inspection r = kivro::inspect::inspectPicture(picture, asPage);
    std::fputs(kivro::inspect::describe(r).c_str(), stdout);
    if (!annotateTo.empty() && !kivro::writePngFile(annotateTo, kivro::inspect::annotate(r))) {
        std::fprintf(stderr, "cannot write %s\n", annotateTo.c_str());
        return 1;
    }
    return 0;
}
