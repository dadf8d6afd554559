// kivro-calibrate: a templates folder for 21 Kivro from screenshots of the game.
//
//   kivro-calibrate ANSWERS --out FOLDER [--pictures FOLDER] [--annotate FOLDER]
//                   [--labels LABELS [--sheet PICTURE]]
//
// ANSWERS is a text file, one line per screenshot (usage() below says what a line holds). The
// folder is written only when every template and every character was found; otherwise the
// program lists what is missing and writes nothing. Exit codes: 0 written, 1 not complete or
// not written, 2 bad options or an unreadable answers file, 3 the program failed.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "lib/png/png_file.h"
#include "sheet_labels.h"

namespace {

using namespace kivro;
using namespace kivro::calibrate;

void usage(std::FILE* to) {
    std::fputs(
        "usage: kivro-calibrate ANSWERS --out FOLDER [--pictures FOLDER] [--annotate FOLDER]\n"
        "                       [--labels LABELS [--sheet PICTURE]]\n"
        "\n"
        "Makes a templates folder for 21 Kivro (<id>.bmp for every template and glyphs.txt with\n"
        "the card and count-of-21s fonts) from screenshots of the browser window showing the\n"
        "game at 100 % zoom, BMP or PNG. Put the folder beside kivro.exe as 'templates' and\n"
        "start kivro again.\n"
        "\n"
        "  ANSWERS           a text file, one line per screenshot:\n"
        "                      <picture> <screen>[-lit] <x> <y> [c1=.. c2=.. c3=.. c4=..]\n"
        "                      [hand=..] [21s=N]\n"
        "                    <x> <y>: a point on the screen's anchor (a few pixels off is fine);\n"
        "                    -lit: the mouse is over the screen's button.\n"
        "                    A name with blanks goes in double quotes:\n"
        "                      \"Screenshot 2025-01-31 101500.png\" title 412 300\n"
        "                    '#' at the start of a word outside quotes starts a comment (so\n"
        "                    shot#1.png needs no quotes, \"#1.png\" does). UTF-8 with or without\n"
        "                    a byte order mark, Windows or Unix line ends.\n"
        "  --out FOLDER      where the templates go\n"
        "  --pictures FOLDER where the pictures are (default: the answers file's folder)\n"
        "  --annotate FOLDER each picture as <name>.annotated.png with what was cut and read\n"
        "                    from it drawn on it (never over a picture given)\n",
        to);
    std::fputs(kSheetUsage, to);
    std::fputs(
        "\n"
        "The folder is written only when every template and character was found, every check\n"
        "passed and every picture reads back with the new folder through kivro's own reader as\n"
        "named (the screen, the origin, the elements, the cards, the count). It is built beside\n"
        "FOLDER and takes its place only when whole: on any failure an old FOLDER stays as it\n"
        "was. Exit codes: 0 written, 1 not complete, refused or not written, 2 bad options or\n"
        "an unreadable answers file, 3 the program failed (out of memory, a file system error).\n"
        "\n"
        "Screens, their anchors, and looks that are NOT the screen (take another picture):\n"
        "  page           the page without the game (loading); the home icon in the right bar\n"
        "                 (shows 1-2 s before the game and between the results and the lobby)\n"
        "  intermission   the overlay with CONTINUE; the home icon (dimmed)\n"
        "  continue-game  the overlay with CONTINUE GAME; the home icon (dimmed)    *now and then\n"
        "  back-to-game   the overlay with BACK TO GAME; the home icon (dimmed)     *now and then\n"
        "  title          the title with START; the disc; take it 3-4 times a second apart: the\n"
        "                 disc changes its look\n"
        "  lobby          the lobby with the long bar; the badge, top right\n"
        "                 not: the lobby with PLAY beside a short bar and no long bar (that\n"
        "                 look comes now and then; leave it and come back to the lobby)\n"
        "  lobby-star     the lobby after a game, with the gold star and its button; the badge\n"
        "  play           the play screen with PLAY; the ring in the header\n"
        "  new-game       a game before its first card is placed; the ring\n"
        "  board          a game under way, no tip or message over it; the ring\n"
        "  tip            a game with a tip over the board; the ring                *now and then\n"
        "  message        a game with a message box, OK on the LEFT; the ring       *now and then\n"
        "                 not: the message box with OK in its second place (right)\n"
        "  bonus          the bonus round; the ring                                 *now and then\n"
        "  results        the results with NEXT; the star; take it 2-3 times a second apart\n"
        "*now and then: these come only in some games; play on until each has come.\n"
        "\n"
        "Lit looks (<screen>-lit, the mouse resting on the button): intermission, continue-game,\n"
        "back-to-game, title (START), lobby (the long bar), lobby-star (its button), play,\n"
        "new-game (the discard bar), tip (the tip's panel), message (OK), results (NEXT).\n"
        "\n"
        "Cards, on new-game, board and bonus pictures: c1..c4 the columns top to bottom (the\n"
        "bonus round: its rows left to right), e.g. c1=AS,KD,7H c2= ; hand= the card in hand;\n"
        "21s= the count of 21s. Ranks A K Q J T (or 10) 9..2, suits S C H D. Every rank must be\n"
        "seen on the board and in the hand (or the bonus round), every suit and every digit of\n"
        "the count once.\n",
        to);
}

// The annotated copy of a picture: never one of the pictures given, nor the answers file.
std::filesystem::path annotatedPath(const std::filesystem::path& folder, const std::string& picture,
                                    const std::vector<std::filesystem::path>& inputs) {
    const std::filesystem::path path =
        folder / (std::filesystem::path(picture).stem().string() + ".annotated.png");
    std::error_code ec;
    for (const auto& in : inputs)
        if (std::filesystem::equivalent(path, in, ec) ||
            std::filesystem::weakly_canonical(path, ec) ==
                std::filesystem::weakly_canonical(in, ec))
            return {};
    return path;
}

int run(int argc, char** argv) {
    std::string answersPath, out, pictures, annotateDir, labels, sheet;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        }
        if (a == "--out" || a == "--pictures" || a == "--annotate") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kivro-calibrate: %s needs a folder\n", a.c_str());
                return 2;
            }
            (a == "--out" ? out : a == "--pictures" ? pictures : annotateDir) = argv[++i];
        } else if (a == "--labels" || a == "--sheet") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kivro-calibrate: %s needs a file\n", a.c_str());
                return 2;
            }
            (a == "--labels" ? labels : sheet) = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "kivro-calibrate: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        } else if (answersPath.empty()) {
            answersPath = a;
        } else {
            std::fprintf(stderr, "kivro-calibrate: one answers file only (%s)\n", a.c_str());
            return 2;
        }
    }
    if (!sheet.empty() && labels.empty()) {
        std::fprintf(stderr, "kivro-calibrate: --sheet goes with --labels\n");
        return 2;
    }
    if (answersPath.empty() || out.empty()) {
        usage(stderr);
        return 2;
    }
    std::ifstream file(answersPath, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "kivro-calibrate: cannot read %s\n", answersPath.c_str());
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> problems;
    const std::vector<Answer> answers = parseAnswers(text.str(), &problems);
    for (const std::string& p : problems)
        std::fprintf(stderr, "kivro-calibrate: %s: %s\n", answersPath.c_str(), p.c_str());
    if (!problems.empty()) return 2;
    const std::filesystem::path folder = pictures.empty()
                                             ? std::filesystem::path(answersPath).parent_path()
                                             : std::filesystem::path(pictures);
    std::vector<Input> inputs;
    std::vector<std::filesystem::path> inputPaths{answersPath};
    bool unreadable = false;
    for (const Answer& a : answers) {
        std::string why;
        inputPaths.push_back(folder / a.picture);
        Bitmap image = readPicture(folder / a.picture, &why);
        if (image.empty()) {
            std::fprintf(stderr, "kivro-calibrate: %s: %s\n", a.picture.c_str(), why.c_str());
            unreadable = true;
        }
        inputs.push_back({a, std::move(image)});
    }
    if (unreadable) return 1;
    if (!labels.empty())
        if (const auto stop = takeSheetLabels(inputs, labels, sheet, folder)) return *stop;
    const Result result = kivro::calibrate::calibrate(inputs);
    std::printf("%zu pictures, %zu templates, %zu glyph-table values\n", inputs.size(),
                result.templates.size(), result.glyphTable.size());
    for (const std::string& n : result.notes)
        std::printf("note: %s\n", n.c_str());
    if (!annotateDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(annotateDir, ec);
        for (const Input& in : inputs) {
            const auto path = annotatedPath(annotateDir, in.answer.picture, inputPaths);
            if (path.empty()) {
                std::fprintf(stderr,
                             "kivro-calibrate: %s: its annotated copy would replace a picture "
                             "given; not written\n",
                             in.answer.picture.c_str());
                continue;
            }
            if (!writePngFile(path, annotate(in.image, in.answer.picture, result)))
                std::fprintf(stderr, "kivro-calibrate: cannot write %s\n", path.string().c_str());
        }
    }
    for (const std::string& p : result.problems)
        std::printf("problem: %s\n", p.c_str());
    for (const std::string& m : result.missing)
        std::printf("missing: %s\n", m.c_str());
    if (!result.complete()) {
        std::printf("nothing written: %zu problem(s), %zu missing\n", result.problems.size(),
                    result.missing.size());
        return 1;
    }
    std::string why;
    if (!writeTemplatesFolder(result, out, &why)) {
        std::fprintf(stderr, "kivro-calibrate: %s\n", why.c_str());
        return 1;
    }
    std::printf("written: %s (%zu templates and glyphs.txt; every picture read back as named)\n",
                out.c_str(), result.templates.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // What the steps above do not foresee still ends with a clear word and its own exit code.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kivro-calibrate: out of memory; nothing written\n");
    } catch (const std::filesystem::filesystem_error& e) {
        std::fprintf(stderr, "kivro-calibrate: %s; nothing written\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kivro-calibrate: %s; nothing written\n", e.what());
    }
    return 3;
}
