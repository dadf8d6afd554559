// A templates folder beside the program: present or not, with a good, a bad or no glyph file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../settings/temp_folder.h"
#include "app/recalibration.h"
#include "imaging/glyph_table_file.h"
#include "resources/game_glyph_table.h"

namespace kivro {
namespace {

void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(RecalibrationTest, NoFolderChangesNothing) {
    testing::TempFolder program;
    const Recalibration r = loadRecalibration(program.path());
    EXPECT_TRUE(r.templates.empty());
    EXPECT_TRUE(r.glyphTable.empty());
    EXPECT_TRUE(r.problem.empty());
}

TEST(RecalibrationTest, AFolderWithAGoodGlyphFileGivesBoth) {
    testing::TempFolder program;
    std::filesystem::create_directory(program.path() / "templates");
    write(program.path() / "templates" / "glyphs.txt", formatGlyphTableText(gameGlyphTable()));
    const Recalibration r = loadRecalibration(program.path());
    EXPECT_EQ(r.templates, program.path() / "templates");
    EXPECT_EQ(r.glyphTable.size(), gameGlyphTable().size());
    EXPECT_TRUE(r.problem.empty());
}

TEST(RecalibrationTest, ABadGlyphFileIsReportedAndTheBuiltInTableKept) {
    testing::TempFolder program;
    std::filesystem::create_directory(program.path() / "templates");
    write(program.path() / "templates" / "glyphs.txt", "20010, 65, 0,\n1 1 0 -1\n");
    const Recalibration r = loadRecalibration(program.path());
    EXPECT_FALSE(r.templates.empty());  // the pictures still count
    EXPECT_TRUE(r.glyphTable.empty());
    EXPECT_NE(r.problem.find("glyphs.txt: not a glyph table"), std::string::npos) << r.problem;
}

}  // namespace
}  // namespace kivro
