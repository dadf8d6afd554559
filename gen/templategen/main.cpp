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
//                    [<font> <characters>]
//                                          the glyphs the reader cuts from a rectangle, as
//                                          table descriptions (ink as 0xBBGGRR); with a font id
//                                          and the characters shown, left to right, a whole
//                                          font section in the text form of glyphs.txt
//   kivro-templategen glyphtable <file>    the built-in glyph table in that text form: a
//                                          recalibrated glyphs.txt is one's own sections
//                                          followed by it (the first section of a font is read)

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "gen/templategen/templategen.h"
#include "imaging/glyph_table.h"
#include "imaging/glyph_table_file.h"
#include "imaging/image_files.h"
#include "lib/cli/tool_main.h"
#include "lib/png/png_file.h"
#include "resources/game_glyph_table.h"

namespace {

constexpr const char* kUsage =
    "usage: kivro-templategen resources <folder>\n"
    "       kivro-templategen pictures <folder> [bmp]\n"
    "       kivro-templategen cut <screenshot.bmp> <id> <left> <top> <width> <height> <folder>\n"
    "       kivro-templategen glyphs <screenshot.bmp> <left> <top> <right> <bottom> <ink> "
    "<tolerance> [<font> <characters>]\n"
    "       kivro-templategen glyphtable <file>\n";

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
    std::string problem;
    kivro::Bitmap shot = kivro::readBmpFile(std::filesystem::path(path), &problem);
    if (shot.empty()) fail(std::string("cannot read ") + path + " as a BMP picture: " + problem);
    return shot;
}

int run(int argc, char** argv) {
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
    if (command == "glyphtable" && argc == 3) {
        std::ofstream out(argv[2], std::ios::binary);
        out << "// The built-in glyph table. Put recalibrated font sections before it.\n"
            << formatGlyphTableText(gameGlyphTable());
        if (!out) return fail(std::string("cannot write ") + argv[2]);
        return 0;
    }
    if (command == "glyphs" && (argc == 9 || argc == 11)) {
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
        const std::vector<Bitmap> glyphs =
            cutGlyphs(shot, r, ink, templategen::paperFor(ink), n[5]);
        if (argc == 11) {
            if (!numbers(9, {"font"}, 1, 1'000'000)) return 2;
            const std::string characters = argv[10];
            if (characters.size() != glyphs.size())
                return fail("the rectangle shows " + std::to_string(glyphs.size()) +
                            " glyphs but " + std::to_string(characters.size()) +
                            " characters were given");
            GlyphTableBuilder section;
            section.beginFont(n[6]);
            for (size_t i = 0; i < glyphs.size(); ++i) {
                if (glyphCodeOf(characters[i]) == 0)
                    return fail(std::string("no table code for '") + characters[i] + "'");
                section.addGlyph(glyphs[i], templategen::paperFor(ink), characters[i]);
            }
            section.endFont();
            std::string problem;
            if (!checkGlyphTable(section.table(), &problem)) return fail(problem);
            std::fputs(formatGlyphTableText(section.table()).c_str(), stdout);
            return 0;
        }
        for (const Bitmap& g : glyphs) {
            for (int32_t v : describeGlyph(g, templategen::paperFor(ink)))
                std::printf("%d,", v);
            std::printf("\n");
        }
        return 0;
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    return kivro::runTool("kivro-templategen", [&] { return run(argc, argv); });
}
