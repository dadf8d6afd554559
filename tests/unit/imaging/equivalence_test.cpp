// The vectorised template search against the plain reading of the rules (oracle.h), on random
// pictures built to hit the boundaries: templates planted with exactly the allowed number of
// differing pixels and one more, channels off by exactly the tolerance and one more.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "fakes.h"
#include "imaging/imaging_context.h"
#include "imaging/matching.h"
#include "imaging/template_search.h"
#include "oracle.h"

namespace kivro {
namespace {

// The tolerance is the largest difference allowed per channel. The percentage is the share of
// template pixels that may exceed it.
struct Trial {
    Bitmap image;
    Bitmap templ;
    int tolerance = 0;
    int percent = 0;
};

// All randomness comes from one seeded engine, so a trial depends on every draw before it. Adding,
// removing or reordering a draw changes all later trials, and with them the tally of found
// templates that EveryPathAgreesWithThePlainRules checks at its end.
class Generator {
  public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    // Both ends are included, so an index into an array of 8 is drawn with (0, 7).
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Moves one random channel by the given amount, downwards when going up would pass 255: 250
    // moved by 10 becomes 240. Clamping would shrink the difference and miss the tolerance
    // boundary. For amounts up to 128 one of the two directions always fits.
    ColorRef nudge(ColorRef c, int by) {
        int ch[3] = {redOf(c), greenOf(c), blueOf(c)};
        const int k = uniform(0, 2);
        ch[k] = ch[k] + by <= 255 ? ch[k] + by : ch[k] - by;
        return rgb(ch[0], ch[1], ch[2]);
    }

    Trial make() {
        Trial t;
        // At 0 only equal channels match, and at 255 any two channels do. The index ranges drawn
        // below must follow the lengths of these two arrays.
        static constexpr int kTolerances[] = {0, 1, 10, 25, 35, 45, 65, 255};
        static constexpr int kPercents[] = {0, 3, 7, 11, 15, 33, 60};
        t.tolerance = kTolerances[uniform(0, 7)];
        t.percent = kPercents[uniform(0, 6)];
        const int W = uniform(1, 90), H = uniform(1, 40);
        // Flat areas of a few colours with a little noise, like the game's backgrounds.
        ColorRef palette[4];
        for (ColorRef& c : palette)
            c = rgb(uniform(0, 255), uniform(0, 255), uniform(0, 255));
        t.image = Bitmap(W, H);
        // One picture in four is noisy, and the others keep pure palette colours.
        const int noise = uniform(0, 3) == 0 ? uniform(1, 30) : 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // The palette colour changes every 7 columns. The row term is switched on or off
                // by a draw for each pixel, so from row 5 down most rows mix two colours within a
                // band.
                const ColorRef base = palette[((x / 7) + (y / 5) * uniform(0, 1)) % 4];
                t.image.setPixel(x, y, noise ? nudge(base, uniform(0, noise)) : base);
            }
        // The template may be up to 2 pixels wider or higher than a small image, so some trials
        // have no candidate position at all.
        const int w = uniform(1, std::min(W + 2, 24)), h = uniform(1, std::min(H + 2, 20));
        t.templ = Bitmap(w, h);
        if (w <= W && h <= H && uniform(0, 4) != 0) {
            // Cut from the image, then spoil some pixels around the allowance.
            const int x0 = uniform(0, W - w), y0 = uniform(0, H - h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    t.templ.setPixel(x, y, t.image.pixel(x0 + x, y0 + y));
            const int allowed = std::max(0, allowedMismatches(t.percent, w * h));
            // With 11 % of 91 pixels the allowance is 10, so 9 to 12 pixels are picked. With an
            // allowance of 0 the count can be -1, and the loop below does not run.
            const int spoil = std::min(w * h, allowed + uniform(-1, 2));
            for (int i = 0; i < spoil; ++i) {
                // The same pixel can be picked twice, and then fewer pixels differ than were
                // picked. The generator therefore records no verdict and leaves that to the
                // oracle.
                const int x = uniform(0, w - 1), y = uniform(0, h - 1);
                // Exactly at the tolerance (still a match) or one beyond it.
                const int by = std::min(255, t.tolerance + uniform(0, 1));
                t.templ.setPixel(x, y, nudge(t.templ.pixel(x, y), by));
            }
        } else {
            // Random palette colours, used for templates that do not fit and for one in five of
            // those that do.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    t.templ.setPixel(x, y, palette[uniform(0, 3)]);
        }
        return t;
    }

  private:
    std::mt19937 rng_;
};

TEST(PlanarImage, HoldsEveryChannelOfEveryPixel) {
    Generator gen(3);
    // The widths lie on and around multiples of 16, where handling of whole blocks and leftover
    // pixels would go wrong first.
    for (int width : {1, 15, 16, 17, 31, 32, 33, 50}) {
        Bitmap b(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                b.setPixel(x, y,
                           rgb(gen.uniform(0, 255), gen.uniform(0, 255), gen.uniform(0, 255)));
        const PlanarImage planes(viewOf(b));
        ASSERT_EQ(planes.width(), width);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows are stride() bytes apart, which need not equal the width.
                const size_t at = static_cast<size_t>(y) * planes.stride() + static_cast<size_t>(x);
                const ColorRef c = b.pixel(x, y);
                // The planes run blue, green, red. Each byte is stored XORed with kBias, and a
                // second XOR restores it.
                ASSERT_EQ(planes.plane(0)[at] ^ PlanarImage::kBias, blueOf(c)) << width << " " << x;
                ASSERT_EQ(planes.plane(1)[at] ^ PlanarImage::kBias, greenOf(c))
                    << width << " " << x;
                ASSERT_EQ(planes.plane(2)[at] ^ PlanarImage::kBias, redOf(c)) << width << " " << x;
            }
    }
}

TEST(TemplateSearchEquivalence, EveryPathAgreesWithThePlainRules) {
    Generator gen(20240607);
    int found = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const Trial t = gen.make();
        // No centre is ever negative, so this value shows whether a search wrote to the point.
        // Both sides start from it, so a failed search must leave the same point as the oracle.
        Point expected{-7, -7};
        const bool expectFound =
            test::oracleFindTemplate(t.image, t.templ, expected, t.tolerance, t.percent);
        found += expectFound;
        Point got{-7, -7};
        // The fuzzy search takes the percentage before the tolerance, and the oracle takes them
        // the other way round. Both are ints, so a swap would compile.
        ASSERT_EQ(findTemplateFuzzy(t.image, t.templ, got, t.percent, t.tolerance), expectFound)
            << "trial " << trial;
        ASSERT_EQ(got, expected) << "trial " << trial;

        // searchTemplate wants a number of pixels, not a percentage.
        const int allowed = allowedMismatches(t.percent, t.templ.width() * t.templ.height());
        const PlanarImage planes(viewOf(t.image));
        for (SimdLevel level : {SimdLevel::kPlain, SimdLevel::kSse2, SimdLevel::kAvx2}) {
            Point topLeft{-7, -7};
            const bool ok =
                searchTemplate(planes, viewOf(t.templ), t.tolerance, allowed, topLeft, level);
            ASSERT_EQ(ok, expectFound) << "trial " << trial << " level " << static_cast<int>(level);
            if (ok) {
                // searchTemplate reports the top left corner and the oracle the centre, which is
                // half the size further on, rounded down: a width of 21 adds 10.
                ASSERT_EQ(topLeft.x + t.templ.width() / 2, expected.x) << "trial " << trial;
                ASSERT_EQ(topLeft.y + t.templ.height() / 2, expected.y) << "trial " << trial;
            }
        }
        // The exact search is the oracle's first-mismatch-rejects reading.
        Point exact{-7, -7}, exactExpected{-7, -7};
        ASSERT_EQ(findTemplate(t.image, t.templ, exact, t.tolerance),
                  test::oracleFindTemplate(t.image, t.templ, exactExpected, t.tolerance));
        ASSERT_EQ(exact, exactExpected) << "trial " << trial;
    }
    // The generator must produce both verdicts in good numbers to prove anything.
    EXPECT_GT(found, 750);
    // The two bounds are a quarter and three quarters of the 3000 trials.
    EXPECT_LT(found, 2250);
}

TEST(TemplateSearchEquivalence, LargeTemplatesAndAllowancesBeyondTheByteCounters) {
    Generator gen(77);
    for (int trial = 0; trial < 40; ++trial) {
        Bitmap image(120, 70);
        Bitmap templ(40, 30);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 120; ++x)
                image.setPixel(x, y, rgb(gen.uniform(0, 40), 90, 200));
        // A third of the template pixels get a colour that matches nowhere, and about a quarter of
        // the rest miss the tolerance of 20 in red. Roughly half the pixels differ at any
        // position, so allowances from 20 to 70 % fall on both sides.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                templ.setPixel(
                    x, y, gen.uniform(0, 2) ? rgb(gen.uniform(0, 40), 90, 200) : rgb(250, 250, 0));
        const int percent = gen.uniform(20, 70);  // 240 to 840 pixels: past the 8-bit counters
        Point expected{-7, -7}, got{-7, -7};
        const bool ok = test::oracleFindTemplate(image, templ, expected, 20, percent);
        ASSERT_EQ(findTemplateFuzzy(image, templ, got, percent, 20), ok) << trial;
        ASSERT_EQ(got, expected) << trial;
    }
}

TEST(TemplateSearchEquivalence, RegionFormsMatchCropThenSearch) {
    Generator gen(99);
    Bitmap screenPicture(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            screenPicture.setPixel(
                x, y, (x / 40 + y / 30) % 3 ? rgb(10, 60, 170) : rgb(gen.uniform(0, 255), 200, 30));
    test::FakeScreen screen(screenPicture.clone());
    test::MemoryResources resources;
    ImagingContext imaging(screen, resources);
    const WindowHandle game = screen.addWindow(20, 10, 350, 280);
    ASSERT_TRUE(imaging.snapshotWindow(game));
    for (int trial = 0; trial < 300; ++trial) {
        // Regions can hang over every edge of the 351 by 281 snapshot. A right edge of l - 1 or l
        // - 2 leaves no columns, and rows work the same way.
        const int l = gen.uniform(-20, 340), t = gen.uniform(-20, 270);
        const int r = l + gen.uniform(-2, 120), b = t + gen.uniform(-2, 90);
        const int tx = gen.uniform(0, 330), ty = gen.uniform(0, 260);
        // The template always lies inside the snapshot, as 330 + 15 and 260 + 12 stay below its
        // size, but often outside the region searched.
        const Bitmap templ = cropBitmap(imaging.windowSnapshot(), tx, ty, tx + gen.uniform(0, 15),
                                        ty + gen.uniform(0, 12));
        const int tolerance = gen.uniform(0, 40), percent = gen.uniform(0, 15);
        // The region search has no tolerance parameter and reads this member, so it must be set
        // before the call.
        imaging.colorTolerance = tolerance;
        Point got{-7, -7}, expected{-7, -7};
        const Bitmap region = cropBitmap(imaging.windowSnapshot(), l, t, r, b);
        bool ok = test::oracleFindTemplate(region, templ, expected, tolerance, percent);
        // The oracle saw only the crop, so its point is moved by the region's corner to window
        // coordinates. Without a match the point keeps its starting value.
        if (ok) expected = {expected.x + l, expected.y + t};
        ASSERT_EQ(imaging.findTemplateInRegionFuzzy(game, templ, got, l, t, r, b, percent), ok)
            << trial;
        ASSERT_EQ(got, expected) << trial;
    }
    imaging.colorTolerance = 0;
}

}  // namespace
}  // namespace kivro
