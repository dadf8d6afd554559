// kivro-calibrate: a templates folder for 21 Kivro from screenshots of the game.
//
//   kivro-calibrate ANSWERS --out FOLDER [--pictures FOLDER] [--annotate FOLDER]
//                   [--labels LABELS [--sheet PICTURE]]
//
// ANSWERS is a text file, one line per screenshot (usage() below says what a line holds). The
// folder is written only when every template and every character was found; otherwise the
// program lists what is missing and writes nothing. Exit codes: 0 written, 1 not complete or
// not written, 2 bad options or an unreadable answers file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "lib/png/png_file.h"
#include "sheet_labels.h"

namespace {

using namespace kivro;
using namespace kivro::calibrate;

// The stream is a parameter because --help prints to stdout and ends with code 0, while a bad
// command line prints the same text to stderr and ends with code 2.
void usage(std::FILE* to) {
    std::fputs(
        "usage: kivro-calibrate ANSWERS --out FOLDER [--pictures FOLDER] [--annotate FOLDER]\n"
        "                       [--labels LABELS [--sheet PICTURE]]\n"
        "\n"
        "Makes a templates folder for 21 Kivro (<id>.bmp for every template and glyphs.txt with\n"
        "the card and count-of-21s fonts) from screenshots of the browser window showing the\n"
        "game at 100 % zoom, BMP or PNG. Copy the folder beside kivro.exe as 'templates'.\n"
        "\n"
        "  ANSWERS           a text file, one line per screenshot (# starts a comment):\n"
        "                      <picture> <screen>[-lit] <x> <y> [c1=.. c2=.. c3=.. c4=..]\n"
        "                      [hand=..] [21s=N]\n"
        "                    <x> <y>: a point on the screen's anchor (a few pixels off is fine);\n"
        "                    -lit: the mouse is over the screen's button.\n"
        "  --out FOLDER      where the templates go (written only when nothing is missing)\n"
        "  --pictures FOLDER where the pictures are (default: the answers file's folder)\n"
        "  --annotate FOLDER each picture as PNG with what was cut from it drawn on it\n",
        to);
    // kSheetUsage ends with a line break, and the text after it begins with one, so a blank line
    // separates the options from the table of screens.
    std::fputs(kSheetUsage, to);
    std::fputs(
        "\n"
        "Screens and their anchors:\n"
        "  page           the page without the game (loading)      the home icon, right bar\n"
        "  intermission   the overlay with CONTINUE                 the home icon (dimmed)\n"
        "  continue-game  the overlay with CONTINUE GAME            the home icon (dimmed)\n"
        "  back-to-game   the overlay with BACK TO GAME             the home icon (dimmed)\n"
        "  title          the title with START                      the disc\n"
        "  lobby          the lobby with the long bar               the badge, top right\n"
        "  lobby-star     the lobby with the star and its button    the badge, top right\n"
        "  play           the play screen with PLAY                 the ring in the header\n"
        "  new-game       a game before its first card is placed    the ring\n"
        "  board          a game under way                          the ring\n"
        "  tip            a game with a tip over the board          the ring\n"
        "  message        a game with a message box, OK on the left the ring\n"
        "  bonus          the bonus round                           the ring\n"
        "  results        the results with NEXT                     the star\n"
        "Take the title and the results a few times: their anchor changes its look.\n"
        "Lit looks: every screen with a button, and new-game-lit with the mouse on the discard\n"
        "bar, tip-lit with the mouse on the tip.\n"
        "\n"
        "Cards, on new-game, board and bonus pictures: c1..c4 the columns top to bottom (the\n"
        "bonus round: its rows left to right), e.g. c1=AS,KD,7H c2= ; hand= the card in hand;\n"
        "21s= the count of 21s. Ranks A K Q J T (or 10) 9..2, suits S C H D. Every rank must be\n"
        "seen on the board and in the hand (or the bonus round), every suit and every digit of\n"
        "the count once.\n",
        to);
}

}  // namespace

// Works in stages: options, answers, pictures, labels if asked for, calibration, annotated
// pictures, report, and last the templates folder. Every failure returns before
// writeTemplatesFolder or from its own result, so code 0 is reached only after that call has
// succeeded.
int main(int argc, char** argv) {
    std::string answersPath, out, pictures, annotateDir, labels, sheet;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Arguments are taken from left to right, so --help wins only over what follows it: an
        // unknown option before it has already ended the program with code 2.
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        }
        // The next argument is taken as the folder whatever it looks like: "--out --pictures x"
        // makes "--pictures" the output folder and x the answers file. An option given twice keeps
        // its last value.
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
            // A lone "-" ends up here too. An answers file whose name starts with a dash has to be
            // given with a folder in front, such as ./-a.txt.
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
    // Checked after the loop, so --sheet may stand before --labels. An empty value counts as not
    // given, here and in the check below.
    if (!sheet.empty() && labels.empty()) {
        std::fprintf(stderr, "kivro-calibrate: --sheet goes with --labels\n");
        return 2;
    }
    if (answersPath.empty() || out.empty()) {
        usage(stderr);
        return 2;
    }
    // Binary mode leaves line ends as they are in the file, so parseAnswers has to cope with
    // carriage returns itself.
    std::ifstream file(answersPath, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "kivro-calibrate: cannot read %s\n", answersPath.c_str());
        return 2;
    }
    std::stringstream text;
    // An empty file inserts no characters, which sets the fail bit of text; text.str() is then
    // simply an empty string.
    text << file.rdbuf();
    std::vector<std::string> problems;
    const std::vector<Answer> answers = parseAnswers(text.str(), &problems);
    for (const std::string& p : problems)
        std::fprintf(stderr, "kivro-calibrate: %s: %s\n", answersPath.c_str(), p.c_str());
    // Stops only after the loop has printed all the problems, so one run shows everything to
    // correct in the answers file.
    if (!problems.empty()) return 2;
    // For a bare name such as answers.txt parent_path() is empty, and folder / a.picture is then
    // the picture's own path, relative to the current directory. A picture given with an absolute
    // path replaces the folder altogether.
    const std::filesystem::path folder = pictures.empty()
                                             ? std::filesystem::path(answersPath).parent_path()
                                             : std::filesystem::path(pictures);
    std::vector<Input> inputs;
    // A flag rather than a return inside the loop, so that each unreadable picture is named in the
    // same run.
    bool unreadable = false;
    for (const Answer& a : answers) {
        std::string why;
        Bitmap image = readPicture(folder / a.picture, &why);
        if (image.empty()) {
            std::fprintf(stderr, "kivro-calibrate: %s: %s\n", a.picture.c_str(), why.c_str());
            unreadable = true;
        }
        // Empty images are pushed as well; the return after the loop keeps them from reaching the
        // calibration. The image is moved, so it must not be used after this line.
        inputs.push_back({a, std::move(image)});
    }
    if (unreadable) return 1;
    // The condition tests whether there is an exit code, not its value; nullopt means go on. This
    // has to come before the calibration below, because it replaces the cards inside inputs.
    if (!labels.empty())
        if (const auto stop = takeSheetLabels(inputs, labels, sheet, folder)) return *stop;
    // The full name is needed: with both using directives above, a plain calibrate could mean the
    // namespace or the function.
    const Result result = kivro::calibrate::calibrate(inputs);
    std::printf("%zu pictures, %zu templates, %zu glyph-table values\n", inputs.size(),
                result.templates.size(), result.glyphTable.size());
    for (const std::string& n : result.notes)
        std::printf("note: %s\n", n.c_str());
    // Done before the check for completeness, so an incomplete run still leaves pictures that help
    // to find what went wrong. An error from create_directories is not reported by itself; the
    // pictures that cannot be written then are.
    if (!annotateDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(annotateDir, ec);
        for (const Input& in : inputs) {
            // Only the file name without its extension is kept: shots/board.bmp becomes board.png
            // directly in the annotate folder.
            const auto path = std::filesystem::path(annotateDir) /
                              (std::filesystem::path(in.answer.picture).stem().string() + ".png");
            // A failed annotated picture is reported but leaves the exit code alone, as the
            // templates do not depend on it.
            if (!writePngFile(path, annotate(in.image, in.answer.picture, result)))
                std::fprintf(stderr, "kivro-calibrate: cannot write %s\n", path.string().c_str());
        }
    }
    for (const std::string& p : result.problems)
        std::printf("problem: %s\n", p.c_str());
    for (const std::string& m : result.missing)
        std::printf("missing: %s\n", m.c_str());
    // Problems and missing items have both been listed by now, so this line only needs their
    // numbers. Returning here is what keeps a partial set of templates from being written.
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
    std::printf("written: %s (%zu templates and glyphs.txt)\n", out.c_str(),
                result.templates.size());
    return 0;
}
