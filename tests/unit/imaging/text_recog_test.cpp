// TextRecog: cutting a line into glyphs, scoring glyphs against a table, reading numbers. The
// table here is a small one of our own that shows the rules; the game's fonts come separately.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fakes.h"
#include "imaging/glyph_table.h"
#include "imaging/imaging_context.h"
#include "imaging/text_recog.h"

namespace kivro {
namespace {

using test::FakeScreen;
using test::MemoryResources;

constexpr ColorRef kInk = rgb(0x3F, 0x2F, 0x26);  // COLORREF 0x262F3F
constexpr ColorRef kPaper = rgb(255, 255, 255);
constexpr int kFont = kFontCount21s;

// '#' ink, anything else paper.
Bitmap art(const std::vector<std::string>& rows, ColorRef ink = kInk, ColorRef paper = kPaper) {
    Bitmap b(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y, rows[y][x] == '#' ? ink : paper);
    return b;
}

// Glyphs with their blank border columns, as the table stores them.
const std::vector<std::string> kOne = {".##..", "..#..", "..#..", "..#..", ".###."};
const std::vector<std::string> kSeven = {".####.", "....#.", "...#..", "..#...", "..#..."};
const std::vector<std::string> kFour = {".#..#.", ".#..#.", ".####.", "....#.", "....#."};
const std::vector<std::string> kBlock = {".#####.", ".#####.", ".#####.", ".#####.", ".#####."};

std::vector<int32_t> sampleTable() {
    GlyphTableBuilder b;
    b.beginFont(kFontNumbers).addGlyph(art(kFour), kPaper, '9').endFont();  // another font first
    b.beginFont(kFont)
        .addGlyph(art(kOne), kPaper, '1')
        .addGlyph(art(kSeven), kPaper, '7')
        .addGlyph(art(kFour), kPaper, '4')
        .addGlyph(art(kBlock), kPaper, 'B')
        .addGlyph(art(kSeven), kPaper, 'Z')  // same as '7': never wins, '7' comes first
        .endFont();
    return b.table();
}

// A game window showing `rows` at (x, y) of a white page.
struct Page {
    FakeScreen screen{Bitmap(200, 100)};
    MemoryResources resources;
    ImagingContext imaging{screen, resources};
    std::vector<int32_t> table = sampleTable();
    TextRecog recog{imaging, table};
    WindowHandle game = screen.addWindow(10, 10, 150, 60);

    Page() { screen.screen().fill(kPaper); }
    void draw(const std::vector<std::string>& rows, int x, int y, ColorRef ink = kInk) {
        const Bitmap b = art(rows, ink);
        for (int r = 0; r < b.height(); ++r)
            for (int c = 0; c < b.width(); ++c)
                if (rows[r][c] == '#') screen.screen().setPixel(10 + x + c, 10 + y + r, ink);
    }
    std::string read(int l, int t, int r, int b, int tolerance = 50) {
        imaging.snapshotWindow(game);
        recog.init(game, 3, 4, kFont);
        return recog.readText(l, t, r, b, kInk, kPaper, tolerance);
    }
};

TEST(ReadText, GlyphsSeparatedByOneBlankColumnAreAllRead) {
    Page p;
    // Glyph ink of '7' ends at column 4 of its art, '1' starts at column 1: one blank between.
    p.draw(kSeven, 10, 8);
    p.draw(kOne, 15, 8);
    p.draw(kFour, 19, 8, rgb(0x3F + 40, 0x2F - 30, 0x26));  // within the tolerance of the ink
    EXPECT_EQ(p.read(5, 5, 40, 20), "714");
    EXPECT_EQ(p.read(5, 5, 40, 20, 39), "71");  // the '4' is paper now
    EXPECT_EQ(p.recog.originX(), 3);
    EXPECT_EQ(p.recog.fontId(), kFont);
}

TEST(ReadText, RowsAreNarrowedToTheInkWhereverTheGlyphSits) {
    Page p;
    p.draw(kOne, 10, 3);
    p.draw(kSeven, 16, 11);
    EXPECT_EQ(p.read(5, 0, 40, 25), "17");
    EXPECT_EQ(p.read(5, 0, 40, 40), "17");
}

TEST(ReadText, EdgesEmptyRegionsAndUnknownGlyphs) {
    Page p;
    p.draw(kSeven, 10, 8);
    p.draw(kOne, 16, 8);
    EXPECT_EQ(p.read(5, 5, 40, 20), "71");
    EXPECT_EQ(p.read(12, 5, 40, 20), "1");  // starts inside the '7': skipped
    EXPECT_EQ(p.read(5, 5, 19, 20), "7");   // ends on the '1''s last ink: reading stops
    EXPECT_EQ(p.read(5, 5, 20, 20), "71");  // the blank column after the '1' is included
    EXPECT_EQ(p.read(60, 5, 90, 20), "");   // no ink
    EXPECT_EQ(p.read(5, 5, 4, 20), "");     // no rectangle
    EXPECT_EQ(p.read(INT32_MIN, 0, INT32_MAX, 20), "");
    // Ink only in the last row of the region is not searched for the glyph's rows.
    p.draw({".###."}, 50, 30);
    EXPECT_EQ(p.read(45, 20, 70, 30).size(), 1u);
    p.draw({".###.", ".#.#."}, 80, 30);  // not in the table
    EXPECT_EQ(p.read(75, 20, 100, 35), ".");
    // A font without a section reads every glyph as unknown.
    p.imaging.snapshotWindow(p.game);
    p.recog.init(p.game, 0, 0, 4242);
    EXPECT_EQ(p.recog.readText(5, 5, 40, 20, kInk, kPaper, 50), "..");
}

TEST(ClassifyGlyph, MinimumScoreAndTies) {
    const std::vector<int32_t> table = sampleTable();
    Page p;
    TextRecog recog(p.imaging, table);
    recog.init(p.game, 0, 0, kFont);
    // The 5 x 5 block has 25 ink pixels: 16 of them score 64, 17 score 68.
    std::vector<std::string> part(5, ".......");
    for (int i = 0; i < 16; ++i)
        part[i / 5][1 + i % 5] = '#';
    const std::vector<int32_t> block = describeGlyph(art(kBlock), kPaper, glyphCodeOf('B'));
    EXPECT_EQ(TextRecog::scoreGlyph(art(part), kPaper, block), 64);
    EXPECT_EQ(recog.classifyGlyph(art(part), kPaper), '.');
    part[3][2] = '#';
    EXPECT_EQ(TextRecog::scoreGlyph(art(part), kPaper, block), 68);
    EXPECT_EQ(recog.classifyGlyph(art(part), kPaper), 'B');
    // 13 of 20 is exactly 65 in single precision, the minimum.
    std::vector<std::string> four(4, ".......");
    for (int i = 0; i < 13; ++i)
        four[i / 5][1 + i % 5] = '#';
    std::vector<std::string> tableFour(4, ".#####.");
    EXPECT_EQ(TextRecog::scoreGlyph(art(four), kPaper,
                                    describeGlyph(art(tableFour), kPaper, glyphCodeOf('F'))),
              65);
    // Identical glyphs score 100; of two equal scores the earlier in the table wins.
    EXPECT_EQ(TextRecog::scoreGlyph(art(kSeven), kPaper, describeGlyph(art(kSeven), kPaper, -7)),
              100);
    EXPECT_EQ(recog.classifyGlyph(art(kSeven), kPaper), '7');
    // A later glyph with a strictly better score wins over an earlier qualifying one.
    std::vector<std::string> almostFour = kFour;
    almostFour[0][1] = '.';  // 10 of 11 pixels of '4'; overlaps the block's 25 by 10
    EXPECT_EQ(recog.classifyGlyph(art(almostFour), kPaper), '4');
    // Nothing at all: score 0.
    EXPECT_EQ(recog.classifyGlyph(art({"....", "...."}), kPaper), '.');
    EXPECT_EQ(recog.classifyGlyph(Bitmap(), kPaper), '.');
}

TEST(ClassifyGlyph, TheFontIsTheSectionWithItsIdInTheHeader) {
    // A section before the font's own whose minimum score is the font's number.
    GlyphTableBuilder b;
    b.beginFont(kFontNumbers, kFont).addGlyph(art(kFour), kPaper, '9').endFont();
    b.beginFont(kFont).addGlyph(art(kSeven), kPaper, '7').endFont();
    const std::vector<int32_t> table = b.table();
    Page p;
    TextRecog recog(p.imaging, table);
    recog.init(p.game, 0, 0, kFont);
    EXPECT_EQ(recog.classifyGlyph(art(kSeven), kPaper), '7');
}

TEST(ClassifyGlyph, TheFirstNumbersGlyphOfTheGameFontReadsBack) {
    // The '7' that opens the numbers font: 9 pixels wide, 13 rows.
    const std::vector<int32_t> seven = {1, 7, 1, 0, 1, 7, 1, 0, 7, 1, 1, 0, 6, 1, 2, 0, 5, 2,
                                        2, 0, 5, 1, 3, 0, 5, 1, 3, 0, 4, 1, 4, 0, 4, 1, 4, 0,
                                        4, 1, 4, 0, 3, 1, 5, 0, 3, 1, 5, 0, 3, 1, 5, 0, -7};
    std::vector<int32_t> table = {kFontNumbers, kDefaultMinimumScore, 0};
    table.insert(table.end(), seven.begin(), seven.end());
    table.push_back(kGlyphSectionEnd);
    // Draw it from its description: runs alternate paper, ink, ... within each row.
    std::vector<std::string> rows(1);
    bool ink = false;
    for (size_t i = 0; i + 1 < seven.size(); ++i) {
        if (seven[i] == 0) {
            rows.emplace_back();
            ink = false;
            continue;
        }
        rows.back().append(static_cast<size_t>(seven[i]), ink ? '#' : '.');
        ink = !ink;
    }
    rows.pop_back();
    ASSERT_EQ(rows.size(), 13u);
    ASSERT_EQ(rows[0], ".#######.");
    const Bitmap glyph = art(rows);
    EXPECT_EQ(describeGlyph(glyph, kPaper, -7), seven);
    Page p;
    TextRecog recog(p.imaging, table);
    recog.init(p.game, 0, 0, kFontNumbers);
    EXPECT_EQ(recog.classifyGlyph(glyph, kPaper), '7');
}

TEST(ClassifyGlyph, MalformedTablesAreReadWithoutGoingPastTheirEnd) {
    Page p;
    const Bitmap glyph = art(kOne);
    const std::vector<std::vector<int32_t>> tables = {
        {},
        {kFont},
        {kFont, 65},
        {kFont, 65, 0},
        {kFont, 65, 0, 1, 2, 1, 0},        // no code, no end marker
        {kFont, 65, 0, 1, 2, 1, 0, 2000},  // no code before the end marker
        {kFont, 0, 0, -1, 2000},           // a glyph without rows: ink 0, score 0
    };
    for (size_t i = 0; i < tables.size(); ++i) {
        TextRecog recog(p.imaging, tables[i]);
        recog.init(p.game, 0, 0, kFont);
        EXPECT_EQ(recog.classifyGlyph(glyph, kPaper), i == 6 ? '1' : '.') << i;
    }
}

// The score by its definition on pixel grids: rows paired from the top, positions from the left.
int gridScore(const Bitmap& a, const Bitmap& b, ColorRef paper) {
    int overlap = 0, inkA = 0, inkB = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            inkA += a.pixel(x, y) != paper;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            inkB += b.pixel(x, y) != paper;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            overlap += a.pixel(x, y) != paper && b.pixel(x, y) != paper;
    const int most = std::max(inkA, inkB);
    return most == 0
               ? 0
               : static_cast<int>(static_cast<float>(overlap) / static_cast<float>(most) * 100.0f);
}

TEST(ClassifyGlyph, RunMergeScoreEqualsTheScoreOnPixelGrids) {
    std::mt19937 rng(4711);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 3000; ++trial) {
        auto randomGlyph = [&](bool tableForm) {
            const int w = pick(1, 12), h = pick(1, 9), density = pick(0, 100);
            std::vector<std::string> rows(static_cast<size_t>(h),
                                          std::string(static_cast<size_t>(w), '.'));
            for (auto& row : rows)
                for (size_t x = tableForm ? 1 : 0; x < row.size(); ++x)
                    if (pick(0, 99) < density) row[x] = '#';
            return art(rows, rgb(pick(0, 254), 0, 0));  // any ink colour but the paper
        };
        const Bitmap scanned = randomGlyph(false);  // may begin with ink
        const Bitmap tableGlyph = randomGlyph(true);
        const std::vector<int32_t> description = describeGlyph(tableGlyph, kPaper, -65);
        ASSERT_FALSE(description.empty());
        ASSERT_EQ(TextRecog::scoreGlyph(scanned, kPaper, description),
                  gridScore(scanned, tableGlyph, kPaper))
            << "trial " << trial;
    }
}

TEST(FindGlyph, StartSkipsACutGlyphAndEndFindsTheNextBlankColumn) {
    // Inked columns over both rows: 0-1, 3-4, 7-9 (to the edge); over the first row only
    // column 8 is blank too.
    const Bitmap b = art({"##.##..#.#", "........#."}, kInk);
    Page p;
    struct Case {
        int from, start, end;
    };
    for (const Case c : {Case{0, 2, 5},
                         {2, 2, 5},
                         {3, 6, -1},
                         {5, 6, -1},
                         {8, -1, 0},
                         {9, -1, 0},
                         {-4, 2, 5},
                         {10, -1, 0},
                         {1000, -1, 0}}) {
        EXPECT_EQ(p.recog.findGlyphStart(b, 10, 2, c.from, kInk), c.start) << c.from;
        if (c.start != -1) {
            EXPECT_EQ(p.recog.findGlyphEnd(b, 10, 2, c.start + 1, kInk), c.end) << c.from;
        }
    }
    // Only the first `height` rows count; sizes beyond the bitmap are clamped.
    EXPECT_EQ(p.recog.findGlyphStart(b, 10, 1, 5, kInk), 6);
    EXPECT_EQ(p.recog.findGlyphEnd(b, 10, 1, 7, kInk), 8);
    EXPECT_EQ(p.recog.findGlyphEnd(b, 10, 2, 7, kInk), -1);
    EXPECT_EQ(p.recog.findGlyphStart(b, 500, 500, 0, kInk), 2);
    EXPECT_EQ(p.recog.findGlyphStart(Bitmap(), 10, 2, 0, kInk), -1);
}

TEST(ToNumber, DigitsInOrderOthersSkippedLeadingMinus) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case c : {Case{"12", 12},
                         {"1.5", 15},
                         {"..", 0},
                         {"-15", -15},
                         {"", 0},
                         {"0", 0},
                         {"007", 7},
                         {"1-2", 12},
                         {"-", 0},
                         {" 21", 21}}) {
        EXPECT_EQ(TextRecog::toNumber(c.text), c.value) << c.text;
    }
    TextRecog::toNumber("99999999999999999999");  // too many digits: some value, no fault
}

TEST(GlyphTable, FormatCheckFindsFaults) {
    std::string problem;
    EXPECT_TRUE(checkGlyphTable(sampleTable(), &problem)) << problem;
    EXPECT_TRUE(checkGlyphTable({}));
    const std::vector<int32_t> seven = {kFontNumbers, 65, 0, 1, 7, 1, 0, 7, 1, 1, 0, -7, 2000};
    EXPECT_TRUE(checkGlyphTable(seven, &problem)) << problem;
    struct Case {
        std::vector<int32_t> table;
        const char* fault;
    };
    const Case cases[] = {
        {{kFontNumbers, 65, 0, 1, 7, 1, 0, -7}, "section without end marker"},
        {{kFontNumbers, 65, 1, 1, 7, 1, 0, -7, 2000}, "reserved value is not 0"},
        {{kFontNumbers, 65, 0, 1, 7, 0, -7, 2000}, "row with an even number of runs"},
        {{kFontNumbers, 65, 0, 1, 7, 1, 0, 1, 6, 1, 0, -7, 2000}, "rows of unequal width"},
        {{kFontNumbers, 65, 0, 1, 7, 1, -7, 2000}, "row without its 0"},
        {{kFontNumbers, 65, 0, -7, 2000}, "glyph without rows"},
        {{kFontNumbers, 65, 0, 1, 7, 1, 0}, "glyph cut short"},
        {{kFontNumbers, 65}, "section header cut short"},
        {{0, 65, 0, 2000}, "bad font id"},
        {{kFontCardRank, 65, 0, 2000}, "font 2004 without glyphs"},
        {{kFontNumbers, 101, 0, 1, 7, 1, 0, -7, 2000}, "minimum score 101 above 100"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(checkGlyphTable(c.table, &problem)) << c.fault;
        EXPECT_NE(problem.find(c.fault), std::string::npos) << problem;
    }
}

TEST(GlyphTable, CharacterCodes) {
    struct Case {
        int32_t code;
        char c;
    };
    for (const Case c : {Case{-9999, '0'},
                         {-1, '1'},
                         {-9, '9'},
                         {-65, 'A'},
                         {-84, 'T'},
                         {-83, 'S'},
                         {-10, '.'},
                         {5, '.'},
                         {-100000, '.'}}) {
        EXPECT_EQ(glyphCodeToChar(c.code), c.c) << c.code;
        if (c.c != '.') {
            EXPECT_EQ(glyphCodeOf(c.c), c.code);
        }
    }
}

}  // namespace
}  // namespace kivro
