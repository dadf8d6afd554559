// The window snapshot, region captures, crops and templates by id.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "fakes.h"
#include "imaging/bmp_folder_resources.h"
#include "imaging/capture.h"
#include "imaging/image_files.h"
#include "imaging/imaging_context.h"

namespace kivro {
namespace {

using test::FakeScreen;
using test::MemoryResources;

// Every screen pixel tells where it is.
Bitmap coordinateScreen(int w, int h) {
    Bitmap b(w, h);
    // Red and green hold the low bytes of x and y, and blue packs x / 256 into its low four bits
    // and y / 256 into its high four. Pixel (900, 650) becomes (132, 138, 35), as 35 is 3 + 2 *
    // 16. The colours stay unique while both coordinates are below 4096.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, rgb(x & 0xff, y & 0xff, (x >> 8) | ((y >> 8) << 4)));
    return b;
}
// Repeats the formula of coordinateScreen, so the two must change together.
ColorRef at(int x, int y) {
    return rgb(x & 0xff, y & 0xff, (x >> 8) | ((y >> 8) << 4));
}

// The imaging context is built from the two members above it. Members are initialised in
// declaration order, so it has to stay last.
struct World {
    FakeScreen screen{coordinateScreen(1024, 768)};
    MemoryResources resources;
    ImagingContext imaging{screen, resources};
};

TEST(Snapshot, IsOneColumnAndRowLargerThanTheWindowAndStartsAtItsCorner) {
    World w;
    const WindowHandle game = w.screen.addWindow(100, 50, 800, 600);
    ASSERT_TRUE(w.imaging.snapshotWindow(game));
    const Bitmap& s = w.imaging.windowSnapshot();
    // The frame covers columns 0 to 800 and rows 0 to 600, both ends included, hence 801 by 601.
    EXPECT_EQ(bitmapSize(s), (Size{801, 601}));
    EXPECT_EQ(s.pixel(0, 0), at(100, 50));
    EXPECT_EQ(s.pixel(800, 600), at(900, 650));  // the screen just right of and below the window
}

TEST(Snapshot, RegionReadsSeeTheSnapshotFrameAndTheDesktopSeesTheLiveScreen) {
    World w;
    const WindowHandle game = w.screen.addWindow(100, 50, 800, 600);
    ASSERT_TRUE(w.imaging.snapshotWindow(game));
    // Corners are inclusive window coordinates, so equal corners name one pixel, here screen pixel
    // (100 + 10, 50 + 20).
    const Bitmap one = w.imaging.captureRegion(game, 10, 20, 10, 20);
    ASSERT_EQ(bitmapSize(one), (Size{1, 1}));
    EXPECT_EQ(one.pixel(0, 0), at(110, 70));

    const Bitmap before = w.imaging.captureRegion(game, 5, 6, 40, 30);
    w.screen.screen().fill(rgb(1, 2, 3));  // the screen changes
    EXPECT_TRUE(w.imaging.captureRegion(game, 5, 6, 40, 30) == before);
    // In desktop coordinates this is the same spot as the window region (5, 6, 40, 30), so the two
    // reads differ only in their source.
    const Bitmap live = w.imaging.captureRegion(FakeScreen::kDesktop, 105, 56, 140, 80);
    EXPECT_EQ(live.pixel(0, 0), rgb(1, 2, 3));
    // The next snapshot sees the change.
    ASSERT_TRUE(w.imaging.snapshotWindow(game));
    EXPECT_EQ(w.imaging.captureRegion(game, 5, 6, 40, 30).pixel(3, 3), rgb(1, 2, 3));
}

TEST(Snapshot, FailsCleanlyForAMissingWindow) {
    World w;
    const WindowHandle game = w.screen.addWindow(0, 0, 50, 40);
    ASSERT_TRUE(w.imaging.snapshotWindow(game));
    EXPECT_FALSE(w.imaging.snapshotWindow(WindowHandle{9999}));
    EXPECT_TRUE(w.imaging.windowSnapshot().empty());  // the old frame is gone, not kept
    // The live screen holds rgb(5, 5, 0) here, so a 0 shows that the read falls back neither to
    // the screen nor to the old frame.
    EXPECT_TRUE(w.imaging.captureRegion(game, 0, 0, 9, 9).pixel(5, 5) == 0);
}

TEST(Crop, SizesFollowInclusiveRectanglesAndOutsideIsBlack) {
    const Bitmap src = coordinateScreen(50, 40);
    // Columns -2 to 1 and rows 38 to 41 make 4 by 4 pixels. Only result columns 2 and 3 in rows 0
    // and 1 lie on the source, so result (2, 0) is source (0, 38).
    const Bitmap c = cropBitmap(src, -2, 38, 1, 41);  // hangs over the left and bottom edges
    ASSERT_EQ(bitmapSize(c), (Size{4, 4}));
    EXPECT_EQ(c.pixel(0, 0), 0u);
    EXPECT_EQ(c.pixel(2, 0), at(0, 38));
    EXPECT_EQ(c.pixel(3, 1), at(1, 39));
    EXPECT_EQ(c.pixel(3, 2), 0u);
    const Bitmap away = cropBitmap(src, 100, 100, 104, 101);
    ASSERT_EQ(bitmapSize(away), (Size{5, 2}));
    EXPECT_EQ(away.pixel(4, 1), 0u);
}

TEST(Crop, RectanglesWithoutPixelsOrBeyondAnyImageGiveEmptyBitmaps) {
    const Bitmap src = coordinateScreen(50, 40);
    struct R {
        int l, t, r, b;
    };
    // In turn: no columns, no rows, a negative size, spans of 2^32 pixels that overflow an int,
    // one column more than an image may have, and no rows at the very end of the int range.
    for (const R r : {R{10, 10, 9, 20}, R{10, 10, 20, 9}, R{5, 5, -5, -5},
                      R{INT_MIN, 0, INT_MAX, 0}, R{0, INT_MIN, 0, INT_MAX},
                      R{0, 0, kMaxImageSide, 0}, R{INT_MAX, INT_MAX, INT_MAX, INT_MAX - 1}}) {
        EXPECT_TRUE(cropBitmap(src, r.l, r.t, r.r, r.b).empty()) << r.l << " " << r.r;
    }
    EXPECT_EQ(bitmapSize(cropBitmap(Bitmap(), 0, 0, 2, 2)), (Size{3, 3}));  // black, like outside
    // One pixel is a valid size even at the end of the range, where right + 1 would overflow an
    // int.
    EXPECT_EQ(cropBitmap(src, INT_MAX, INT_MAX, INT_MAX, INT_MAX).size(), (Size{1, 1}));
}

TEST(Capture, ScreenRegionsReportTheCopysSuccess) {
    World w;
    const WindowHandle win = w.screen.addWindow(30, 40, 100, 100);
    bool ok = false;
    const Bitmap b = w.imaging.captureScreenRegion(win, 0, 0, 4, 2, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(b.size(), (Size{5, 3}));
    EXPECT_EQ(b.pixel(4, 2), at(34, 42));
    // The flag is still true from the first copy, so this call has to clear it itself.
    w.imaging.captureScreenRegion(WindowHandle{4242}, 0, 0, 4, 2, &ok);
    EXPECT_FALSE(ok);
    const int copies = w.screen.copies();
    EXPECT_TRUE(w.imaging.captureScreenRegion(win, 0, 0, -1, 2, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(w.screen.copies(), copies);  // a rectangle without pixels never reaches the port
}

TEST(Templates, LoadByIdAndNothingForUnknownIds) {
    constexpr int kId = 500;
    World w;
    w.resources.add(kId, coordinateScreen(23, 23));
    EXPECT_EQ(w.imaging.loadTemplate(kId).size(), (Size{23, 23}));
    // 65536 + kId has the same low 16 bits as kId, so it would wrongly find the template if ids
    // were cut to 16 bits.
    for (int id : {kId - 1, -1, 65536 + kId, INT_MAX})
        EXPECT_TRUE(w.imaging.loadTemplate(id).empty()) << id;
}

TEST(Templates, AFolderOfBmpFilesServesBitmapsById) {
    const auto folder = std::filesystem::temp_directory_path() / "kivro-imaging-resources-test";
    // A run that was interrupted may have left files behind, and they would answer for ids this
    // test expects to be missing.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const Bitmap star = coordinateScreen(17, 17);
    DibImage glyph;
    // Storing at 4 bits moves colours to palette entries, so the loaded picture is compared below
    // with glyph.toBitmap() and not with the original.
    ASSERT_TRUE(glyph.createFromBitmap(coordinateScreen(11, 12), 4));  // stored at 4 bits
    ASSERT_TRUE(writeBmpFile(folder / "26.bmp", star));
    ASSERT_TRUE(writeBmpFile(folder / "186.bmp", glyph));
    {
        // The inner scope closes the stream, so the bytes are on file before the folder is read.
        // They begin with the right two letters, but no header follows.
        std::ofstream broken(folder / "300.bmp", std::ios::binary);
        broken << "BM not really";
    }
    const BmpFolderResources resources(folder);
    EXPECT_TRUE(resources.loadBitmap(26) == star);
    EXPECT_TRUE(resources.loadBitmap(186) == glyph.toBitmap());  // as 24 bits
    EXPECT_TRUE(resources.loadBitmap(300).empty());
    EXPECT_TRUE(resources.loadBitmap(301).empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kivro
