// The committed templates and glyph table: what the tool makes from the simulator today, of the
// sizes the reader expects, in the table format.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "gen/templategen/templategen.h"
#include "imaging/glyph_table.h"
#include "imaging/image_files.h"
#include "resources/game_glyph_table.h"
#include "screen/template_id.h"

namespace kivro {
namespace {

namespace fs = std::filesystem;

// Holds the committed files under KIVRO_RESOURCES_DIR against three independent yardsticks: a
// fresh run of the generator into a temporary folder, the table of expected template sizes, and a
// walk through the sections of the glyph table. The tests share no state beyond that constant size
// table, so they can run in any order. Files are read in binary, so the comparisons are byte for
// byte, and a file that cannot be opened reads as an empty string, which shows up as a difference
// from a file with content.
std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every template the game uses, with its size.
const std::map<TemplateId, Size> kTemplateSizes = {
    {TemplateId::PlayRing, {19, 19}},
    {TemplateId::SmallBar, {11, 6}},
    {TemplateId::SmallBarLit, {11, 6}},
    {TemplateId::NewGamePatchA, {16, 14}},
    {TemplateId::NewGamePatchB, {26, 19}},
    {TemplateId::BonusMark, {17, 6}},
    {TemplateId::Ok, {37, 22}},
    {TemplateId::DiscardBar, {87, 10}},
    {TemplateId::ReadyMark, {6, 11}},
    {TemplateId::EmptyBoardIcon, {11, 15}},
    {TemplateId::PanelCentre, {19, 19}},
    {TemplateId::PanelBar, {20, 46}},
    {TemplateId::PanelBarLit, {20, 46}},
    {TemplateId::PanelBadge, {19, 19}},
    {TemplateId::LobbyStar, {17, 17}},
    {TemplateId::DiscardBarLit, {87, 10}},
    {TemplateId::CircleDisc, {19, 19}},
    {TemplateId::TitleBarLeft, {10, 36}},
    {TemplateId::TitleBarLeftLit, {10, 36}},
    {TemplateId::CircleDiscGlintA, {19, 19}},
    {TemplateId::CircleDiscGlintB, {19, 19}},
    {TemplateId::TitleBarRight, {17, 36}},
    {TemplateId::TitleBarRightLit, {17, 36}},
    {TemplateId::LobbyBar, {214, 12}},
    {TemplateId::LobbyBarLit, {214, 12}},
    {TemplateId::OkLit, {37, 22}},
    {TemplateId::StarAnchor, {19, 19}},
    {TemplateId::StarAnchorGlint, {19, 19}},
    {TemplateId::Next, {75, 17}},
    {TemplateId::NextLit, {75, 17}},
    {TemplateId::Play, {75, 17}},
    {TemplateId::PlayLit, {75, 17}},
    {TemplateId::ContinueLit, {85, 8}},
    {TemplateId::Continue, {76, 14}},
    {TemplateId::HomeIcon, {23, 23}},
    {TemplateId::BackToGame, {82, 9}},
    {TemplateId::BackToGameLit, {83, 9}},
    {TemplateId::ContinueGame, {78, 9}},
    {TemplateId::ContinueGameLit, {83, 8}},
};

TEST(Resources, RegeneratedOutputsEqualTheCommittedOnes) {
    const fs::path committed = KIVRO_RESOURCES_DIR;
    const fs::path fresh =
        fs::temp_directory_path() /
        ("kivro-templategen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The seed in the name can repeat between runs, and a run that stops at the ASSERT below
    // leaves its folder behind. Old files would be counted and compared as fresh ones, so they go
    // first.
    fs::remove_all(fresh);
    std::string problem;
    ASSERT_TRUE(templategen::writeResources(fresh, &problem)) << problem;
    EXPECT_EQ(fileBytes(fresh / "glyph_table.cpp"), fileBytes(committed / "glyph_table.cpp"))
        << "run: kivro-templategen resources src/resources";
    int files = 0;
    // This loop starts from the fresh files, so it finds committed templates that differ or are
    // missing. A committed template that the generator does not make would pass unnoticed here;
    // the two counts catch that.
    for (const auto& entry : fs::directory_iterator(fresh / "templates")) {
        ++files;
        const fs::path name = entry.path().filename();
        EXPECT_EQ(fileBytes(entry.path()), fileBytes(committed / "templates" / name)) << name;
    }
    int committedFiles = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(committed / "templates"))
        ++committedFiles;
    EXPECT_EQ(files, committedFiles);
    fs::remove_all(fresh);
}

TEST(Resources, EveryTemplateHasItsSize) {
    const fs::path folder = fs::path(KIVRO_RESOURCES_DIR) / "templates";
    for (const auto& [id, size] : kTemplateSizes) {
        // The file name is the resource number, so this also fails when an id maps to a number
        // with no matching picture of that size.
        const Bitmap b = readBmpFile(folder / (std::to_string(resourceId(id)) + ".bmp"));
        EXPECT_EQ(b.size(), size) << resourceId(id);
    }
}

TEST(Resources, GlyphTableHasTheFourFontsWithVariants) {
    const auto table = gameGlyphTable();
    std::string problem;
    // This must stop the test on failure: the inner loops of the walk do not compare the index
    // with the table size and need a well-formed table.
    ASSERT_TRUE(checkGlyphTable(table, &problem)) << problem;
    // Walk the sections: font ids in order, minimum score 65, characters per font.
    std::vector<int32_t> fonts;
    std::map<int32_t, std::map<char, int>> glyphs;
    size_t at = 0;
    while (at < table.size()) {
        const int32_t font = table[at];
        fonts.push_back(font);
        EXPECT_EQ(table[at + 1], 65);
        // A section opens with three values: the font id, the minimum score and one more that the
        // walk does not look at.
        at += 3;
        while (table[at] != kGlyphSectionEnd) {
            // Non-negative values belong to the glyph being read. The first negative value after
            // them codes its character and closes the glyph, so each variant adds one to that
            // character's count.
            while (table[at] >= 0)
                ++at;
            ++glyphs[font][glyphCodeToChar(table[at])];
            ++at;
        }
        ++at;
    }
    EXPECT_EQ(fonts,
              (std::vector<int32_t>{kFontNumbers, kFontCardRank, kFontCardSuit, kFontCount21s}));
    for (char d : std::string("0123456789")) {
        EXPECT_EQ(glyphs[kFontNumbers][d], 3) << d;  // three sizes
        EXPECT_EQ(glyphs[kFontCount21s][d], 1) << d;
    }
    // Eight ranks have two variants and the other five (A, J, T, 8, 6) have one, 21 glyphs in all.
    // A rank missing from the table counts as 0 and fails.
    for (char r : std::string("AKQJT98765432"))
        EXPECT_EQ(glyphs[kFontCardRank][r],
                  std::string("234579KQ").find(r) != std::string::npos ? 2 : 1)
            << r;
    for (char s : std::string("SCHD"))
        EXPECT_EQ(glyphs[kFontCardSuit][s], 1) << s;
}

}  // namespace
}  // namespace kivro
