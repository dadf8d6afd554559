// Recalibration files: a glyph table read from text, and templates from a folder that take the
// place of the built-in ones id by id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../settings/temp_folder.h"
#include "imaging/glyph_table.h"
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
        if (id != 7 && id != 8) return {};  // two 2 x 2 pictures
        Bitmap b(2, 2);
        b.setPixel(0, 0, rgb(id, 0, 0));
        return b;
    }
};

TEST(LayeredResourcesTest, AFolderPictureOfTheSameSizeReplacesItsIdAndOnlyIt) {
    testing::TempFolder folder;
    Bitmap own(2, 2);
    own.setPixel(0, 0, rgb(1, 2, 3));
    ASSERT_TRUE(writeBmpFile(folder.path() / "8.bmp", own));
    {
        std::ofstream broken(folder.path() / "7.bmp", std::ios::binary);
        broken << "not a bitmap";
    }
    const FixedResources builtIn;
    const LayeredResources layered(folder.path(), builtIn);
    EXPECT_EQ(layered.loadBitmap(8).pixel(0, 0), rgb(1, 2, 3));  // replaced
    EXPECT_EQ(layered.loadBitmap(7).pixel(0, 0), rgb(7, 0, 0));  // unreadable: built-in kept
    EXPECT_TRUE(layered.loadBitmap(9).empty());                  // in neither
    const LayeredResources noFolder(folder.path() / "missing", builtIn);
    EXPECT_EQ(noFolder.loadBitmap(8).pixel(0, 0), rgb(8, 0, 0));
    EXPECT_TRUE(noFolder.refusedPictures().empty());
}

TEST(LayeredResourcesTest, WhatIsNotTakenIsNamedWithItsReason) {
    testing::TempFolder folder;
    ASSERT_TRUE(writeBmpFile(folder.path() / "8.bmp", Bitmap(3, 1)));   // another size
    ASSERT_TRUE(writeBmpFile(folder.path() / "9.bmp", Bitmap(2, 2)));   // no such picture
    ASSERT_TRUE(writeBmpFile(folder.path() / "08.bmp", Bitmap(3, 1)));  // not a name read
    {
        std::ofstream compressed(folder.path() / "7.bmp", std::ios::binary);
        std::vector<uint8_t> bytes = encodeBmp([] {
            DibImage d;
            d.create(2, 2, 8);
            return d;
        }());
        bytes[30] = 1;  // RLE8
        compressed.write(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<std::streamsize>(bytes.size()));
        std::ofstream(folder.path() / "glyphs.txt") << "not a picture";
    }
    {
        // A whole 1-bit picture of 32000 x 2800: 11 MB on disk, 269 MB at 24 bits, which is
        // more than a picture may take.
        DibImage d;
        d.create(1, 1, 1);
        std::vector<uint8_t> header = encodeBmp(d);
        header.resize(62);  // the headers and the two palette entries
        const uint32_t width = 32000, height = 2800;
        for (int i = 0; i < 4; ++i) {
            header[18 + i] = static_cast<uint8_t>(width >> (8 * i));
            header[22 + i] = static_cast<uint8_t>(height >> (8 * i));
        }
        const std::filesystem::path big = folder.path() / "6.bmp";
        std::ofstream(big, std::ios::binary)
            .write(reinterpret_cast<const char*>(header.data()),
                   static_cast<std::streamsize>(header.size()));
        std::filesystem::resize_file(big, header.size() + dibRowStride(width, 1) * height);
    }
    const FixedResources builtIn;
    const LayeredResources layered(folder.path(), builtIn);
    EXPECT_EQ(layered.loadBitmap(8).width(), 2);  // the mis-sized picture is not taken
    EXPECT_EQ(layered.refusedPictures(),
              (std::vector<std::string>{
                  "6.bmp: too large (32000 x 2800)",
                  "7.bmp: a run-length compressed BMP; save it uncompressed, 24-bit",
                  "8.bmp is 3 x 1, the game's picture 2 x 2",
                  "9.bmp: the program has no picture with this id"}));
}

// Two one-glyph fonts, as a table: font, minimum score, 0, a glyph of `rows` rows of width 3
// ending in `code`, the end marker.
std::vector<int32_t> oneGlyphFont(int32_t font, int rows, int32_t code) {
    std::vector<int32_t> t = {font, 65, 0};
    for (int r = 0; r < rows; ++r)
        t.insert(t.end(), {1, 1, 1, 0});
    t.push_back(code);
    t.push_back(kGlyphSectionEnd);
    return t;
}

std::vector<int32_t> joined(std::initializer_list<std::vector<int32_t>> parts) {
    std::vector<int32_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(GlyphSectionsTest, AFontIsFoundByItsHeaderNotByItsNumberAmongTheValues) {
    // Font 2005's section has a glyph run as wide as the number 2004; font 2004 comes after.
    std::vector<int32_t> first = {2005, 65, 0, 1, 2004, 1, 0, -1, kGlyphSectionEnd};
    const std::vector<int32_t> table = joined({first, oneGlyphFont(2004, 2, -2)});
    ASSERT_TRUE(checkGlyphTable(table));
    EXPECT_EQ(findFontSection(table, 2005), 0u);
    EXPECT_EQ(findFontSection(table, 2004), first.size());
    EXPECT_EQ(findFontSection(table, 2006), std::nullopt);
    EXPECT_EQ(findFontSection(std::vector<int32_t>{2004, 65, 0, 1}, 2004), std::nullopt);
}

TEST(GlyphSectionsTest, AFileReplacesOnlyTheFontsItGives) {
    const std::vector<int32_t> builtIn =
        joined({oneGlyphFont(2004, 2, -2), oneGlyphFont(2005, 2, -5), oneGlyphFont(2006, 2, -6)});
    // The file gives font 2005 (twice: the first counts) and a font the built-in table lacks.
    const std::vector<int32_t> file =
        joined({oneGlyphFont(2005, 4, -7), oneGlyphFont(7, 1, -1), oneGlyphFont(2005, 1, -9)});
    EXPECT_EQ(replaceFontSections(builtIn, file),
              joined({oneGlyphFont(2004, 2, -2), oneGlyphFont(2005, 4, -7),
                      oneGlyphFont(2006, 2, -6), oneGlyphFont(7, 1, -1)}));
    EXPECT_EQ(replaceFontSections(builtIn, {}), builtIn);
}

}  // namespace
}  // namespace kivro
