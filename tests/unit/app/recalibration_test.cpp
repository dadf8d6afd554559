// A templates folder beside the program: present or not, with a good, a bad or no glyph file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "../settings/temp_folder.h"
#include "app/recalibration.h"
#include "imaging/glyph_table.h"
#include "imaging/glyph_table_file.h"
#include "imaging/image_files.h"
#include "resources/game_glyph_table.h"

namespace kivro {
namespace {

// Binary mode keeps the line ends exactly as given on every platform. The stream closes when the
// function returns, so the text is on disk before loadRecalibration opens it. The folder must
// already exist: an ofstream creates the file but no directories, and a failed open is not
// reported here.
void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The program's pictures: one template, 998, of 4 x 3 pixels.
class OnePicture : public Resources {
  public:
    // Any other id gives an empty bitmap, so 998 is the one picture whose size a file in the
    // folder can be measured against.
    Bitmap loadBitmap(uint16_t id) const override { return id == 998 ? Bitmap(4, 3) : Bitmap(); }
};
const OnePicture kBuiltIn;

// The program folder exists but has no templates folder in it; that is the normal case, so no
// problem may be reported either.
TEST(RecalibrationTest, NoFolderChangesNothing) {
    testing::TempFolder program;
    const Recalibration r = loadRecalibration(program.path(), kBuiltIn);
    EXPECT_TRUE(r.templates.empty());
    EXPECT_TRUE(r.glyphTable.empty());
    EXPECT_TRUE(r.problem.empty());
}

TEST(RecalibrationTest, AFolderWithAGoodGlyphFileGivesBoth) {
    testing::TempFolder program;
    std::filesystem::create_directory(program.path() / "templates");
    // The built-in table is written out as text and read back, so this also takes the formatter's
    // output through the parser.
    write(program.path() / "templates" / "glyphs.txt", formatGlyphTableText(gameGlyphTable()));
    const Recalibration r = loadRecalibration(program.path(), kBuiltIn);
    EXPECT_EQ(r.templates, program.path() / "templates");
    EXPECT_EQ(r.glyphTable.size(), gameGlyphTable().size());
    EXPECT_TRUE(r.problem.empty());
}

TEST(RecalibrationTest, ABadGlyphFileIsReportedAndTheBuiltInTableKept) {
    testing::TempFolder program;
    std::filesystem::create_directory(program.path() / "templates");
    write(program.path() / "templates" / "glyphs.txt", "20010, 65, 0,\n1 1 0 -1\n");
    const Recalibration r = loadRecalibration(program.path(), kBuiltIn);
    EXPECT_FALSE(r.templates.empty());  // the pictures still count
    EXPECT_TRUE(r.glyphTable.empty());
    EXPECT_NE(r.problem.find("glyphs.txt: not a glyph table"), std::string::npos) << r.problem;
}

TEST(RecalibrationTest, AGlyphFileThatCanReadNothingIsRefusedAndNamed) {
    // Well formed, but no card would ever be read with it: an empty rank font, or a minimum
    // score no glyph reaches (a perfect match scores 100).
    const std::string builtIn = formatGlyphTableText(gameGlyphTable());
    // Each text puts one faulty section in front of the complete built-in table, so the refusal
    // can only come from that section and not from a font being absent.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"an empty rank font", "2004, 65, 0,\n2000,\n" + builtIn, "font 2004 without glyphs"},
        {"a minimum score above 100", "2004, 101, 0,\n1 1 1 0 -65,\n2000,\n" + builtIn,
         "minimum score 101 above 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder program;
        std::filesystem::create_directory(program.path() / "templates");
        write(program.path() / "templates" / "glyphs.txt", c.text);
        const Recalibration r = loadRecalibration(program.path(), kBuiltIn);
        EXPECT_FALSE(r.templates.empty());
        EXPECT_TRUE(r.glyphTable.empty()) << "the built-in table is kept";
        // rfind with position 0 can match only at the very start, so this checks the prefix; the
        // reason and the ending are then looked for anywhere in the text.
        EXPECT_EQ(r.problem.rfind("Recalibration: glyphs.txt: not a glyph table: ", 0), 0u)
            << r.problem;
        EXPECT_NE(r.problem.find(c.reason), std::string::npos) << r.problem;
        EXPECT_NE(r.problem.find("; built-in glyphs kept"), std::string::npos) << r.problem;
    }
}

TEST(RecalibrationTest, AGlyphFileWithOneFontKeepsTheBuiltInOthers) {
    const std::span<const int32_t> builtIn = gameGlyphTable();
    // The built-in card-rank font alone, one glyph fewer: the file's font must be the one read.
    const size_t at = *findFontSection(builtIn, kFontCardRank);
    std::vector<int32_t> ranks = {kFontCardRank, kDefaultMinimumScore, 0};
    // Copies up to the first negative value, the code that closes a glyph, or up to the section's
    // end mark. There is no check against the table's size: the loop relies on one of the two
    // being there.
    for (size_t i = at + 3; builtIn[i] >= 0 && builtIn[i] != kGlyphSectionEnd; ++i)
        ranks.push_back(builtIn[i]);  // the first glyph's rows
    // The copied rows are closed with the code for J, whichever glyph they came from, and the end
    // mark completes a section of a single glyph.
    ranks.push_back(glyphCodeOf('J'));
    ranks.push_back(kGlyphSectionEnd);
    testing::TempFolder program;
    std::filesystem::create_directory(program.path() / "templates");
    write(program.path() / "templates" / "glyphs.txt", formatGlyphTableText(ranks));
    const Recalibration r = loadRecalibration(program.path(), kBuiltIn);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    for (const int32_t font : {kFontNumbers, kFontCardSuit, kFontCount21s}) {
        const auto section = findFontSection(r.glyphTable, font);
        ASSERT_TRUE(section) << font;  // kept
        // Compares the first value after the header, enough to tell that the section still has its
        // built-in content.
        EXPECT_EQ(r.glyphTable[*section + 3], builtIn[*findFontSection(builtIn, font) + 3]);
    }
    const auto own = findFontSection(r.glyphTable, kFontCardRank);
    ASSERT_TRUE(own);
    // Compares as many values as the file's section has, so header, rows, code and end mark must
    // all stand unchanged and in sequence in the merged table.
    EXPECT_TRUE(std::equal(ranks.begin(), ranks.end(), r.glyphTable.begin() + *own));
}

TEST(RecalibrationTest, AMisSizedPictureIsNamedAndTheGoodOnesStillCount) {
    testing::TempFolder program;
    const std::filesystem::path folder = program.path() / "templates";
    std::filesystem::create_directory(folder);
    // One pixel wider than the 4 x 3 picture that kBuiltIn gives for 998.
    ASSERT_TRUE(writeBmpFile(folder / "998.bmp", Bitmap(5, 3)));
    // The x makes the glyph file fail as well, so both complaints must share one message, the
    // picture's first.
    write(folder / "glyphs.txt", "2004 65 0 1 x");
    const Recalibration r = loadRecalibration(program.path(), kBuiltIn);
    EXPECT_EQ(r.templates, folder);
    EXPECT_EQ(r.problem,
              "Recalibration: 998.bmp is 5 x 3, the game's picture 4 x 3 (built-in kept); "
              "glyphs.txt: line 1: unexpected character 'x'; built-in glyphs kept");
}

}  // namespace
}  // namespace kivro
