// Recalibration files: a glyph table read from text, and templates from a folder that take the
// place of the built-in ones id by id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "../settings/temp_folder.h"
#include "imaging/glyph_table_file.h"
#include "imaging/image_files.h"
#include "imaging/layered_resources.h"
#include "resources/game_glyph_table.h"

namespace kivro {
namespace {

TEST(GlyphTableFileTest, TheBuiltInTableSurvivesTheTextForm) {
    const auto table = gameGlyphTable();
    std::string problem;
    const auto back = parseGlyphTableText(formatGlyphTableText(table), &problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_TRUE(std::equal(back->begin(), back->end(), table.begin(), table.end()));
}

TEST(GlyphTableFileTest, CommentsCommasAndLineEndsAreSeparators) {
    const std::string text =
        "// one font with one glyph: '1', three rows\r\n"
        "20010, 65, 0,\r\n"
        "1 1 1 0  // a row\n"
        "1,1,1,0,\n1, 1, 1, 0, -1,\n"
        "2000\n";
    std::string problem;
    const auto table = parseGlyphTableText(text, &problem);
    ASSERT_TRUE(table) << problem;
    EXPECT_EQ(*table,
              (std::vector<int32_t>{20010, 65, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, -1, 2000}));
}

TEST(GlyphTableFileTest, ABadFileIsRefusedWithWhere) {
    const std::map<std::string, std::string> cases = {
        {"", "no numbers"},
        {"20010, 65, 0, 1 1 x", "line 1: unexpected character 'x'"},
        {"20010, 65, 0,\n1 1 1 0 -1\n", "not a glyph table"},   // no section end
        {"20010, 65, 0,\n1 1 0 -1 2000", "not a glyph table"},  // a row ends with ink
        {"20010, 65, 0, 99999999999", "line 1: a number out of range"},
    };
    for (const auto& [text, expected] : cases) {
        std::string problem;
        EXPECT_FALSE(parseGlyphTableText(text, &problem)) << text;
        EXPECT_NE(problem.find(expected), std::string::npos) << text << " -> " << problem;
    }
    std::string problem;
    EXPECT_FALSE(readGlyphTableFile("/nonexistent/glyphs.txt", &problem));
    EXPECT_EQ(problem, "cannot be read");
}

class FixedResources : public Resources {
  public:
    Bitmap loadBitmap(uint16_t id) const override {
        if (id != 7 && id != 8) return {};
        Bitmap b(2, 2);
        b.setPixel(0, 0, rgb(id, 0, 0));
        return b;
    }
};

TEST(LayeredResourcesTest, AFolderPictureReplacesItsIdAndOnlyIt) {
    testing::TempFolder folder;
    Bitmap own(3, 1);
    own.setPixel(0, 0, rgb(1, 2, 3));
    ASSERT_TRUE(writeBmpFile(folder.path() / "8.bmp", own));
    {
        std::ofstream broken(folder.path() / "7.bmp", std::ios::binary);
        broken << "not a bitmap";
    }
    const FixedResources builtIn;
    const LayeredResources layered(folder.path(), builtIn);
    EXPECT_EQ(layered.loadBitmap(8).width(), 3);                 // replaced
    EXPECT_EQ(layered.loadBitmap(7).pixel(0, 0), rgb(7, 0, 0));  // unreadable: built-in kept
    EXPECT_TRUE(layered.loadBitmap(9).empty());                  // in neither
    const LayeredResources noFolder(folder.path() / "missing", builtIn);
    EXPECT_EQ(noFolder.loadBitmap(8).width(), 2);
}

}  // namespace
}  // namespace kivro
