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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "imaging/glyph_table.h"
#include "imaging/image_files.h"
#include "tools/templategen/templategen.h"

namespace {

constexpr const char* kUsage =
    "usage: kivro-templategen resources <folder>\n"
    "       kivro-templategen pictures <folder> [bmp]\n"
    "       kivro-templategen cut <screenshot.bmp> <id> <left> <top> <width> <height> <folder>\n"
    "       kivro-templategen glyphs <screenshot.bmp> <left> <top> <right> <bottom> <ink> "
    "<tolerance>\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "kivro-templategen: %s\n", message.c_str());
    return 1;
}

// A whole argument as a number (decimal, or 0x hexadecimal), or nothing.
std::optional<long> parseNumber(const char* s, long low, long high) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(s, &end, 0);
    if (!*s || *end || errno == ERANGE || value < low || value > high) return std::nullopt;
    return value;
}

// The picture of a screenshot argument; empty, with the message printed, when it cannot be read.
kivro::Bitmap readScreenshot(const char* path) {
    kivro::Bitmap shot = kivro::readBmpFile(std::filesystem::path(path));
    if (shot.empty()) fail(std::string("cannot read ") + path + " as a BMP picture");
    return shot;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kivro;
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 3) return usage();
    const std::string command = argv[1];
    // The numbers of a command, named for the messages; false (after a message) on a bad one.
    std::vector<int> n;
    auto numbers = [&](int first, std::initializer_list<const char*> names, long low, long high) {
        int i = first;
        for (const char* name : names) {
            const auto v = parseNumber(argv[i], low, high);
            if (!v) {
                std::fprintf(stderr, "kivro-templategen: bad %s: %s\n", name, argv[i]);
                return false;
            }
            n.push_back(static_cast<int>(*v));
            ++i;
        }
        return true;
    };
    if (command == "resources" && argc == 3) {
        std::string problem;
        if (!templategen::writeResources(argv[2], &problem)) return fail(problem);
        return 0;
    }
    if (command == "pictures" && (argc == 3 || (argc == 4 && std::string(argv[3]) == "bmp"))) {
        std::error_code error;
        std::filesystem::create_directories(argv[2], error);
        if (error) return fail(std::string("cannot make the folder ") + argv[2]);
        for (const auto& [name, picture] : templategen::screenPictures()) {
            const std::filesystem::path stem = std::filesystem::path(argv[2]) / name;
            if (!writePngFile(stem.string() + ".png", picture))
                return fail("cannot write " + stem.string() + ".png");
            if (argc == 4 && !writeBmpFile(stem.string() + ".bmp", picture))
                return fail("cannot write " + stem.string() + ".bmp");
        }
        return 0;
    }
    if (command == "cut" && argc == 9) {
        if (!numbers(3, {"id"}, 1, 65535) || !numbers(4, {"left", "top"}, -1'000'000, 1'000'000) ||
            !numbers(6, {"width", "height"}, 1, 1'000'000))
            return 2;
        const Bitmap shot = readScreenshot(argv[2]);
        if (shot.empty()) return 1;
        const int left = n[1], top = n[2];
        const Bitmap t =
            templategen::cutTemplate(shot, {left, top, left + n[3] - 1, top + n[4] - 1});
        if (t.empty()) return fail("the rectangle does not lie inside the picture");
        const std::filesystem::path out =
            std::filesystem::path(argv[8]) / (std::to_string(n[0]) + ".bmp");
        if (!writeBmpFile(out, t)) return fail("cannot write " + out.string());
        return 0;
    }
    if (command == "glyphs" && argc == 9) {
        if (!numbers(3, {"left", "top", "right", "bottom"}, -1'000'000, 1'000'000) ||
            !numbers(7, {"ink"}, 0, 0xFFFFFF) || !numbers(8, {"tolerance"}, 0, 255))
            return 2;
        const Bitmap shot = readScreenshot(argv[2]);
        if (shot.empty()) return 1;
        const Rect r{n[0], n[1], n[2], n[3]};
        if (r.empty() || r.left < 0 || r.top < 0 || r.right >= shot.width() ||
            r.bottom >= shot.height())
            return fail("the rectangle does not lie inside the picture");
        const ColorRef ink = static_cast<ColorRef>(n[4]);
        for (const Bitmap& g : templategen::cutGlyphs(shot, r, ink, n[5])) {
            for (int32_t v : describeGlyph(g, templategen::paperFor(ink)))
                std::printf("%d,", v);
            std::printf("\n");
        }
        return 0;
    }
    return usage();
}
