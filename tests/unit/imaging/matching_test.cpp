// The matching primitives: acceptance rules, scan orders, region forms, indexed images and bad
// input.

#include <gtest/gtest.h>

#include <climits>

#include "fakes.h"
#include "imaging/capture.h"
#include "imaging/imaging_context.h"
#include "imaging/matching.h"
#include "imaging/template_search.h"

namespace kivro {
namespace {

using test::FakeScreen;
using test::MemoryResources;

constexpr ColorRef kBlue = rgb(20, 40, 160);
constexpr int kStampId = 500;  // any resource id

// A template with a recognisable, asymmetric pattern.
Bitmap stamp(int w, int h, int seed = 0) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y,
                       rgb((x * 37 + y * 11 + seed) & 0xff, (x * y + 90 + seed) & 0xff, 200 - x));
    return b;
}

void paste(Bitmap& dst, const Bitmap& src, int x0, int y0) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            dst.setPixel(x0 + x, y0 + y, src.pixel(x, y));
}

Bitmap flat(int w, int h, ColorRef c) {
    Bitmap b(w, h);
    b.fill(c);
    return b;
}

TEST(FindTemplate, TemplateLargerThanTheImageFindsNothingAndLeavesThePoint) {
    const Bitmap image = flat(10, 10, kBlue);
    for (auto [w, h] : {std::pair{11, 5}, std::pair{5, 11}, std::pair{11, 11}}) {
        Point out{7, 7};
        EXPECT_FALSE(findTemplate(image, flat(w, h, kBlue), out, 255));
        EXPECT_FALSE(findTemplateFuzzy(image, flat(w, h, kBlue), out, 100, 255));
        EXPECT_EQ(out, (Point{7, 7}));
    }
}

TEST(FindTemplate, FirstOccurrenceInRasterOrderWins) {
    const Bitmap t = stamp(20, 46);
    Bitmap image = flat(120, 140, kBlue);
    paste(image, t, 60, 7);  // later in its row but on an earlier row
    paste(image, t, 5, 50);
    paste(image, t, 5, 7);  // same row, further left: first
    Point out;
    ASSERT_TRUE(findTemplate(image, t, out, 0));
    EXPECT_EQ(out, (Point{15, 30}));    // centre of a 20 x 46 template at (5, 7)
    paste(image, flat(1, 1, 0), 5, 7);  // spoil the first one
    ASSERT_TRUE(findTemplate(image, t, out, 0));
    EXPECT_EQ(out, (Point{70, 30}));
}

TEST(FindTemplate, ToleranceBoundsAreInclusivePerChannel) {
    // With tolerance 35 an image pixel (100, 100, 100) matches (135, 65, 100) and not
    // (136, 100, 100); each channel on its own decides.
    const Bitmap image = flat(3, 3, rgb(100, 100, 100));
    struct Case {
        ColorRef templ;
        bool match;
    };
    for (const Case c : {Case{rgb(135, 65, 100), true},
                         {rgb(136, 100, 100), false},
                         {rgb(100, 64, 100), false},
                         {rgb(100, 100, 135), true},
                         {rgb(100, 100, 136), false},
                         {rgb(65, 135, 65), true}}) {
        Point out;
        EXPECT_EQ(findTemplate(image, flat(2, 2, c.templ), out, 35), c.match)
            << std::hex << c.templ;
        EXPECT_EQ(findTemplateFuzzy(image, flat(2, 2, c.templ), out, 0, 35), c.match);
    }
}

TEST(FindTemplateFuzzy, AllowanceIsTruncatedSinglePrecisionPercentOfThePixels) {
    EXPECT_EQ(allowedMismatches(11, 91), 10);  // 0.11 x 91 = 10.01
    EXPECT_EQ(allowedMismatches(11, 100), 11);
    EXPECT_EQ(allowedMismatches(7, 361), 25);
    EXPECT_EQ(allowedMismatches(15, 361), 54);
    EXPECT_EQ(allowedMismatches(0, 361), 0);
    EXPECT_EQ(allowedMismatches(100, 361), 361);
    EXPECT_EQ(allowedMismatches(INT_MAX, 361), 361);
    EXPECT_LT(allowedMismatches(-1, 361), 0);

    // A 10 x 10 template at 11 %: 11 differing pixels are accepted, 12 are not.
    const Bitmap t = stamp(10, 10);
    for (int bad : {11, 12}) {
        Bitmap image = flat(30, 30, rgb(255, 255, 255));
        paste(image, t, 8, 9);
        for (int i = 0; i < bad; ++i)
            image.setPixel(8 + i % 10, 9 + i / 10, rgb(0, 0, 0));
        Point out{-5, -5};
        EXPECT_EQ(findTemplateFuzzy(image, t, out, 11, 10), bad == 11) << bad;
        EXPECT_EQ(out, (bad == 11 ? Point{13, 14} : Point{-5, -5}));
    }
}

TEST(FindTemplateInRegion, ReportsWindowCoordinatesAndReadsTheSnapshot) {
    // Region (100, 50, 399, 199), a 21 x 9 template at region position (0, 0): (110, 54).
    FakeScreen screen(flat(640, 480, kBlue));
    MemoryResources resources;
    const Bitmap t = stamp(21, 9);
    resources.add(kStampId, t);
    ImagingContext imaging(screen, resources);
    const WindowHandle game = screen.addWindow(7, 3, 500, 400);
    paste(screen.screen(), t, 7 + 100, 3 + 50);
    ASSERT_TRUE(imaging.snapshotWindow(game));
    screen.screen().fill(kBlue);  // only the snapshot holds the template now

    Point out;
    ASSERT_TRUE(imaging.findTemplateInRegion(game, t, out, 100, 50, 399, 199));
    EXPECT_EQ(out, (Point{110, 54}));
    out = {};
    ASSERT_TRUE(imaging.findResourceInRegionFuzzy(game, kStampId, out, 100, 50, 399, 199, 10));
    EXPECT_EQ(out, (Point{110, 54}));
    // The template must lie inside the region.
    EXPECT_FALSE(imaging.findTemplateInRegion(game, t, out, 101, 50, 399, 199));
    EXPECT_FALSE(imaging.findTemplateInRegion(game, t, out, 100, 50, 119, 199));
    // The desktop window reads the live screen, where it is gone.
    EXPECT_FALSE(imaging.findTemplateInRegion(FakeScreen::kDesktop, t, out, 0, 0, 639, 479));
}

TEST(FindTemplateInRegion, EveryNewSnapshotIsSearchedAfresh) {
    // Searches of one snapshot share its colour planes; a new frame must not see old ones.
    FakeScreen screen(flat(300, 200, kBlue));
    MemoryResources resources;
    ImagingContext imaging(screen, resources);
    const WindowHandle game = screen.addWindow(0, 0, 200, 100);
    const Bitmap t = stamp(9, 7);
    paste(screen.screen(), t, 40, 30);
    Point out;
    ASSERT_TRUE(imaging.snapshotWindow(game));
    ASSERT_TRUE(imaging.findTemplateInRegion(game, t, out, 0, 0, 99, 99));
    EXPECT_EQ(out, (Point{44, 33}));
    screen.screen().fill(kBlue);
    paste(screen.screen(), t, 60, 10);
    EXPECT_TRUE(imaging.findTemplateInRegion(game, t, out, 0, 0, 99, 99));  // same frame
    EXPECT_EQ(out, (Point{44, 33}));
    ASSERT_TRUE(imaging.snapshotWindow(game));
    ASSERT_TRUE(imaging.findTemplateInRegion(game, t, out, 0, 0, 99, 99));
    EXPECT_EQ(out, (Point{64, 13}));
    // Several regions in turn, each answered from its own planes.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(imaging.findTemplateInRegion(game, t, out, 50, 0, 99, 50));
        EXPECT_FALSE(imaging.findTemplateInRegion(game, t, out, 0, 0, 49, 99));
        EXPECT_TRUE(imaging.findTemplateInRegion(game, t, out, 60, 10, 68, 16));
        EXPECT_EQ(out, (Point{64, 13}));
    }
    imaging.setWindowSnapshot(flat(201, 101, kBlue));
    EXPECT_FALSE(imaging.findTemplateInRegion(game, t, out, 0, 0, 99, 99));
}

TEST(FindTemplateInRegion, BadRegionsAndMissingTemplatesFindNothing) {
    FakeScreen screen(flat(300, 200, kBlue));
    MemoryResources resources;
    ImagingContext imaging(screen, resources);
    const WindowHandle game = screen.addWindow(0, 0, 200, 100);
    const Bitmap t = flat(5, 5, kBlue);
    Point out{3, 4};
    // No snapshot yet: the region is black.
    EXPECT_FALSE(imaging.findTemplateInRegion(game, t, out, 0, 0, 50, 50));
    ASSERT_TRUE(imaging.snapshotWindow(game));
    {
        ColorToleranceScope scope(imaging, 10);
        EXPECT_EQ(imaging.colorTolerance, 10);
        EXPECT_FALSE(imaging.findTemplateInRegion(game, t, out, 50, 50, 40, 60));
        EXPECT_FALSE(
            imaging.findTemplateInRegion(game, t, out, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
        EXPECT_FALSE(imaging.findTemplateInRegion(game, Bitmap(), out, 0, 0, 50, 50));
        EXPECT_FALSE(imaging.findResourceInRegion(game, kStampId, out, 0, 0, 50, 50));  // none
        EXPECT_FALSE(imaging.findResourceInRegionFuzzy(game, -5, out, 0, 0, 50, 50, 15));
        // Partly outside the snapshot: the inside part is still searched.
        EXPECT_TRUE(imaging.findTemplateInRegion(game, t, out, -40, -40, 4, 4));
        EXPECT_EQ(out, (Point{2, 2}));
        EXPECT_FALSE(imaging.findTemplateInRegion(game, t, out, -40, -40, 3, 4));
    }
    EXPECT_EQ(imaging.colorTolerance, 0);
    Point none{3, 4};
    EXPECT_FALSE(findTemplate(Bitmap(), t, none, 0));
    EXPECT_FALSE(findTemplate(t, Bitmap(), none, 0));
    EXPECT_FALSE(findTemplateFuzzy(t, Bitmap(), none, 50, 0));
    EXPECT_EQ(none, (Point{3, 4}));
}

TEST(FindTemplate, ExtremeTolerancesAndAllowances) {
    const Bitmap image = stamp(30, 20, 5);
    const Bitmap t = stamp(6, 4, 77);
    Point out;
    EXPECT_TRUE(findTemplate(image, t, out, 255));  // everything matches: the first candidate
    EXPECT_EQ(out, (Point{3, 2}));
    EXPECT_TRUE(findTemplate(image, t, out, INT_MAX));
    out = {9, 9};
    EXPECT_FALSE(findTemplate(image, t, out, -1));  // nothing matches
    EXPECT_FALSE(findTemplateFuzzy(image, t, out, -10, 255));
    EXPECT_EQ(out, (Point{9, 9}));
    EXPECT_TRUE(findTemplateFuzzy(image, t, out, 100, -1));  // every pixel may differ
    EXPECT_EQ(out, (Point{3, 2}));
}

struct PixelCase {
    int mode, direction;
    Point expected;
};

TEST(FindColorPixel, ModesAndDirectionsPickTheirPixel) {
    // Matching pixels only at (3, 2) and (1, 5).
    constexpr ColorRef kGold = rgb(230, 190, 40);
    Bitmap image = flat(8, 8, kBlue);
    image.setPixel(3, 2, kGold);
    image.setPixel(1, 5, kGold);
    for (const PixelCase c : {PixelCase{1, 1, {1, 5}},
                              {1, 0, {3, 2}},
                              {0, 0, {1, 5}},
                              {0, 1, {3, 2}},
                              {2, 0, {-1, -1}},
                              {0, 2, {-1, -1}},
                              {-1, 0, {-1, -1}}}) {
        Point out{9, 9};
        EXPECT_EQ(findColorPixel(image, kGold, out, 0, 0, 7, 7, c.mode, c.direction, true, 0),
                  c.expected.x != -1);
        EXPECT_EQ(out, c.expected) << c.mode << "/" << c.direction;
    }
    // Ties in mode 0 keep the top-most pixel of the winning column.
    image.setPixel(1, 6, kGold);
    image.setPixel(3, 7, kGold);
    Point out;
    findColorPixel(image, kGold, out, 0, 0, 8, 8, 0, 0, false, 0);
    EXPECT_EQ(out, (Point{1, 5}));
    findColorPixel(image, kGold, out, 0, 0, 8, 8, 0, 1, false, 0);
    EXPECT_EQ(out, (Point{3, 2}));
    // Exclusive bounds leave out the last row and column.
    EXPECT_FALSE(findColorPixel(image, kGold, out, 0, 0, 3, 2, 1, 0, false, 0));
    EXPECT_TRUE(findColorPixel(image, kGold, out, 0, 0, 3, 2, 1, 0, true, 0));
    // Tolerance applies.
    EXPECT_TRUE(findColorPixel(image, rgb(240, 180, 50), out, 0, 0, 7, 7, 1, 0, true, 10));
    EXPECT_FALSE(findColorPixel(image, rgb(241, 180, 50), out, 0, 0, 7, 7, 1, 0, true, 10));
}

TEST(FindColorPixel, RectanglesAtOrBeyondTheEdges) {
    Bitmap image = flat(8, 6, kBlue);
    image.setPixel(7, 5, 0);
    Point out{4, 4};
    EXPECT_FALSE(findColorPixel(image, 0, out, 8, 0, 20, 5, 1, 0, true, 0));  // left >= width
    EXPECT_FALSE(findColorPixel(image, 0, out, 0, 6, 7, 20, 1, 0, true, 0));  // top >= height
    EXPECT_EQ(out, (Point{4, 4}));
    EXPECT_FALSE(findColorPixel(image, rgb(1, 1, 1), out, 0, 0, 7, 5, 1, 0, true, 0));
    EXPECT_EQ(out, (Point{-1, -1}));  // a searched rectangle without a match
    // Clamped on the right and bottom, negative left and top start at the edge.
    EXPECT_TRUE(findColorPixel(image, 0, out, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 1, true, 0));
    EXPECT_EQ(out, (Point{7, 5}));
    EXPECT_FALSE(findColorPixel(Bitmap(), 0, out, 0, 0, 5, 5, 0, 0, true, 0));
}

TEST(IsolateColor, TwoColoursOutAndTheCountDecides) {
    constexpr ColorRef kInk = rgb(63, 47, 38), kPaper = rgb(255, 255, 255);
    Bitmap image = flat(6, 4, rgb(200, 200, 200));
    image.setPixel(2, 1, rgb(63 + 50, 47 + 50, 0));  // within 50
    image.setPixel(3, 1, rgb(63 + 51, 47, 38));      // not
    Bitmap out;
    EXPECT_TRUE(isolateColor(image, kInk, kPaper, out, 50));
    ASSERT_EQ(out.size(), image.size());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(out.pixel(x, y), (x == 2 && y == 1) ? kInk : kPaper) << x << "," << y;
    // No pixel near the ink: all paper, false, and the picture is still made.
    Bitmap none;
    EXPECT_FALSE(isolateColor(flat(3, 3, kBlue), kInk, kPaper, none, 20));
    EXPECT_TRUE(none == flat(3, 3, kPaper));
    // The output may be the input.
    EXPECT_TRUE(isolateColor(image, kInk, kPaper, image, 50));
    EXPECT_EQ(image.pixel(2, 1), kInk);
    EXPECT_EQ(image.pixel(0, 0), kPaper);
    Bitmap empty{};
    EXPECT_FALSE(isolateColor(Bitmap(), kInk, kPaper, empty, 50));
    EXPECT_TRUE(empty.empty());
}

// On a display of 8 bits or fewer, images arrive indexed; they are compared exactly.
TEST(IndexedImages, CompareExactlyWithoutToleranceOrAllowance) {
    const ColorRef red = rgb(255, 0, 0), white = rgb(255, 255, 255), black = 0;
    Bitmap picture = flat(12, 8, white);
    Bitmap t = flat(3, 3, black);
    t.setPixel(1, 1, red);
    paste(picture, t, 6, 4);
    DibImage image, templ, nearTempl;
    ASSERT_TRUE(image.createFromBitmap(picture, 4));
    ASSERT_TRUE(templ.createFromBitmap(t, 4));
    Point out;
    ASSERT_TRUE(findTemplate(image, templ, out, 0));
    EXPECT_EQ(out, (Point{7, 5}));
    // A template one pixel off: tolerance and allowance do not apply to indexed images.
    t.setPixel(0, 0, red);
    ASSERT_TRUE(nearTempl.createFromBitmap(t, 8));
    EXPECT_FALSE(findTemplate(image, nearTempl, out, 255));
    EXPECT_FALSE(findTemplateFuzzy(image, nearTempl, out, 50, 255));
    // The same pictures at 24 bits do follow them.
    DibImage image24, near24;
    ASSERT_TRUE(image24.createFromBitmap(picture));
    ASSERT_TRUE(near24.createFromBitmap(t));
    EXPECT_TRUE(findTemplateFuzzy(image24, near24, out, 12, 0));  // 1 of 9 = 11 %
    EXPECT_TRUE(findTemplate(image24, near24, out, 255));

    // findColorPixel: exact equality, same order; y of the result counts from the top.
    EXPECT_TRUE(findColorPixel(image, red, out, 0, 0, 11, 7, 1, 1, true, 0));
    EXPECT_EQ(out, (Point{7, 5}));
    EXPECT_FALSE(findColorPixel(image, rgb(250, 5, 5), out, 0, 0, 11, 7, 1, 1, true, 40));
    EXPECT_TRUE(findColorPixel(image24, rgb(250, 5, 5), out, 0, 0, 11, 7, 1, 1, true, 40));

    // isolateColor keeps its tolerance and writes through the palette.
    Bitmap two;
    EXPECT_TRUE(isolateColor(image, rgb(250, 5, 5), rgb(250, 250, 240), two, 10));
    EXPECT_EQ(two.pixel(7, 5), red);    // nearest palette entry to (250, 5, 5)
    EXPECT_EQ(two.pixel(0, 0), white);  // nearest to (250, 250, 240)
}

}  // namespace
}  // namespace kivro
