/*
 * Swaps the cards typed in the answers for cards read through a sheet of distinct glyphs that a
 * person labels once. The work takes two runs, told apart by whether the labels file exists: the
 * first cuts the glyphs, writes the sheet's picture and a labels file to fill in, and stops; the
 * second cuts the glyphs again, reads the labels and fills the cards into the inputs. Glyph
 * numbers link the picture, the labels file and the cut glyphs, so both runs need the same
 * pictures to give the same numbers.
 */
#include "sheet_labels.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "calibration/glyph_sheet.h"
#include "lib/png/png_file.h"

namespace kivro::calibrate {

// A const pointer at namespace scope would be local to this file; the extern declaration in the
// header is what lets main.cpp link to it, so the header must stay included here.
const char* const kSheetUsage =
    "  --labels LABELS   the cards of the new-game, board and bonus pictures from a glyph\n"
    "                    sheet instead of typed cards (c1..c4, hand= and 21s= are not needed):\n"
    "                    the first run, with no LABELS file yet, writes the sheet's picture and\n"
    "                    LABELS, one line per distinct glyph ('12 rank'); type after each the\n"
    "                    character the picture shows under that number (ranks A K Q J T 9..2,\n"
    "                    suits S C H D, digits 0..9; a suit-top is the top of a covered card's\n"
    "                    suit: left empty, it takes the label of the whole suit whose top it\n"
    "                    is) and run again. Any other glyph left without a character leaves\n"
    "                    the cards that show it untyped, and says which.\n"
    "  --sheet PICTURE   where the sheet's picture goes (PNG; default: LABELS with .png)\n";

namespace {

// Two existing paths are compared as files, so a link or another spelling of the same file is
// recognised. If either does not exist yet there is nothing to look up, and the normalised
// absolute paths are compared: out/../a.png equals a.png.
bool samePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec))
        return std::filesystem::equivalent(a, b, ec);
    return std::filesystem::absolute(a, ec).lexically_normal() ==
           std::filesystem::absolute(b, ec).lexically_normal();
}

}  // namespace

std::optional<int> takeSheetLabels(std::vector<Input>& inputs, const std::filesystem::path& labels,
                                   const std::filesystem::path& sheet,
                                   const std::filesystem::path& pictures) {
    // Remembers whether any card was typed before the loop clears them, so the note appears once
    // and not per picture.
    bool typed = false;
    for (Input& in : inputs) {
        Answer& a = in.answer;
        if (a.screen != Screen::NewGame && a.screen != Screen::Board && a.screen != Screen::Bonus)
            continue;
        typed = typed || a.columns || a.hand || a.count21s;
        // Cleared before the calibration below, so that typed cards have no part in it and none
        // survive beside those from the labels.
        a.columns.reset();
        a.hand.reset();
        a.count21s.reset();
    }
    if (typed) std::printf("note: the cards typed in the answers file give way to the labels\n");
    // The pictures' origins, as the calibration places them.
    const GlyphSheet glyphs = cutGlyphSheet(inputs, calibrate(inputs).origins);
    for (const std::string& n : glyphs.notes)
        std::printf("note: %s\n", n.c_str());
    // Indexed by the value of kind, so the printf below relies on the order ranks, suits, suit
    // tops, digits. A further kind would need a larger array.
    int counts[4] = {0, 0, 0, 0};
    for (const SheetGlyph& g : glyphs.glyphs)
        ++counts[static_cast<int>(g.kind)];
    std::printf(
        "glyph sheet: %zu pictures, %zu glyphs (%d ranks, %d suits, %d suit tops, %d "
        "digits)\n",
        glyphs.pictures.size(), glyphs.glyphs.size(), counts[0], counts[1], counts[2], counts[3]);

    // Asked once, before anything is written: the labels file created further down would otherwise
    // change the answer.
    const bool fresh = !std::filesystem::exists(labels);
    std::filesystem::path picture = sheet;
    // With cards.txt as the labels file the picture goes to cards.png. A labels file that is
    // itself named .png would give the same path twice, which the samePath check below catches.
    if (picture.empty() && fresh) picture = std::filesystem::path(labels).replace_extension(".png");
    if (!picture.empty()) {
        // Never over a picture it reads, nor over the labels.
        for (const Input& in : inputs)
            if (samePath(picture, pictures / in.answer.picture)) {
                std::fprintf(stderr, "kivro-calibrate: the sheet would overwrite the picture %s\n",
                             in.answer.picture.c_str());
                return 2;
            }
        if (samePath(picture, labels)) {
            std::fprintf(stderr, "kivro-calibrate: the sheet and the labels are one file\n");
            return 2;
        }
        // The picture is written before the labels file. If it fails, no labels file is left
        // behind and the next run still counts as the first.
        if (!writePngFile(picture, drawGlyphSheet(glyphs))) {
            std::fprintf(stderr, "kivro-calibrate: cannot write %s\n", picture.string().c_str());
            return 1;
        }
        std::printf("the sheet's picture: %s\n", picture.string().c_str());
    }
    if (fresh) {
        std::ofstream out(labels, std::ios::binary);
        out << formatLabels(glyphs);
        if (!out.good()) {
            std::fprintf(stderr, "kivro-calibrate: cannot write %s\n", labels.string().c_str());
            return 1;
        }
        std::printf("nothing written: type each glyph's character in %s and run again\n",
                    labels.string().c_str());
        // Code 1 although this step went well, because no templates folder has been written yet.
        return 1;
    }
    std::ifstream file(labels, std::ios::binary);
    std::stringstream text;
    if (file.is_open()) text << file.rdbuf();
    if (!file.is_open() || file.bad()) {
        std::fprintf(stderr, "kivro-calibrate: cannot read %s\n", labels.string().c_str());
        return 2;
    }
    std::vector<std::string> problems;
    const GlyphLabels given = parseLabels(text.str(), glyphs, &problems);
    for (const std::string& p : problems)
        std::fprintf(stderr, "kivro-calibrate: %s: %s\n", labels.string().c_str(), p.c_str());
    if (!problems.empty()) return 2;
    size_t derived = 0;
    // Adds one for each glyph that has no label of its own but gets one through labelOf.
    for (const SheetGlyph& g : glyphs.glyphs)
        derived += !given.count(g.number) && labelOf(glyphs, given, g.number, nullptr).has_value();
    std::printf("labels: %zu of %zu glyphs, %zu suit top(s) from their whole suits\n", given.size(),
                glyphs.glyphs.size(), derived);
    std::vector<std::string> untyped;
    // Glyphs without a label do not stop the run: what stays untyped is listed, and the
    // calibration that follows reports what is missing.
    fillAnswers(glyphs, given, inputs, &untyped);
    for (const std::string& u : untyped)
        std::printf("untyped: %s\n", u.c_str());
    return std::nullopt;
}

}  // namespace kivro::calibrate
