// The committed templates and glyph table: what the tool makes from the simulator today, of the
// sizes the reader expects, in the table format.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "imaging/glyph_table.h"
#include "imaging/image_files.h"
#include "resources/game_glyph_table.h"
#include "tools/templategen/templategen.h"

namespace kivro {
namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::map<int, Size> kTemplateSizes = {
    {157, {19, 19}}, {172, {11, 6}},  {175, {11, 6}},  {180, {16, 14}},  {181, {26, 19}},
    {216, {17, 6}},  {217, {37, 22}}, {218, {87, 10}}, {219, {6, 11}},   {221, {11, 15}},
    {222, {19, 19}}, {223, {20, 46}}, {224, {20, 46}}, {225, {19, 19}},  {226, {17, 17}},
    {227, {87, 10}}, {228, {19, 19}}, {229, {10, 36}}, {230, {10, 36}},  {235, {19, 19}},
    {237, {19, 19}}, {238, {17, 36}}, {239, {17, 36}}, {240, {214, 12}}, {241, {214, 12}},
    {242, {37, 22}}, {243, {19, 19}}, {244, {19, 19}}, {245, {75, 17}},  {246, {75, 17}},
    {247, {75, 17}}, {248, {75, 17}}, {986, {85, 8}},  {987, {76, 14}},  {988, {23, 23}},
    {989, {82, 9}},  {990, {83, 9}},  {991, {78, 9}},  {992, {83, 8}},
};

TEST(Resources, RegeneratedOutputsEqualTheCommittedOnes) {
    const fs::path committed = KIVRO_RESOURCES_DIR;
    const fs::path fresh =
        fs::temp_directory_path() /
        ("kivro-templategen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(fresh);
    std::string problem;
    ASSERT_TRUE(templategen::writeResources(fresh, &problem)) << problem;
    EXPECT_EQ(fileBytes(fresh / "glyph_table.cpp"), fileBytes(committed / "glyph_table.cpp"))
        << "run: kivro-templategen resources src/resources";
    int files = 0;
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
        const Bitmap b = readBmpFile(folder / (std::to_string(id) + ".bmp"));
        EXPECT_EQ(b.size(), size) << id;
    }
}

TEST(Resources, GlyphTableHasTheFourFontsWithVariants) {
    const auto table = gameGlyphTable();
    std::string problem;
    ASSERT_TRUE(checkGlyphTable(table, &problem)) << problem;
    // Walk the sections: font ids in order, minimum score 65, characters per font.
    std::vector<int32_t> fonts;
    std::map<int32_t, std::map<char, int>> glyphs;
    size_t at = 0;
    while (at < table.size()) {
        const int32_t font = table[at];
        fonts.push_back(font);
        EXPECT_EQ(table[at + 1], 65);
        at += 3;
        while (table[at] != kGlyphSectionEnd) {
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
    for (char r : std::string("AKQJT98765432"))
        EXPECT_EQ(glyphs[kFontCardRank][r],
                  std::string("234579KQ").find(r) != std::string::npos ? 2 : 1)
            << r;
    for (char s : std::string("SCHD"))
        EXPECT_EQ(glyphs[kFontCardSuit][s], 1) << s;
}

}  // namespace
}  // namespace kivro
