/*
 * Degrades captured images in a controlled, repeatable way, so that reading can be tried on pixels
 * that differ from the expected ones. A text setting is parsed into a kind and a strength, and
 * perturb() applies it in place to the colour bytes of an area. PerturbedCapture sits in front of
 * another screen source and passes each successful copy through perturb() with a seed of its own.
 */
#include "perturb.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/random.h"

namespace kivro::play {

namespace {

// Callers add in int first, so the sum saturates instead of wrapping: 250 + 20 gives 255, not 14.
uint8_t clampChannel(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

// Accepts "shift:-20" but returns nothing for a missing colon, an empty number, trailing
// characters, an unknown name or a strength outside the range of its kind. An overflowing number
// is pinned to the limit of long by strtol and so fails the range tests too.
std::optional<Perturbation> parsePerturbation(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string name = text.substr(0, colon), value = text.substr(colon + 1);
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end) return std::nullopt;
    Perturbation p;
    p.strength = static_cast<int>(n);
    if (name == "shift" && n >= -255 && n <= 255)
        p.kind = Perturbation::Kind::Shift;
    else if (name == "noise" && n >= 0 && n <= 255)
        p.kind = Perturbation::Kind::Noise;
    else if (name == "blur" && n >= 0 && n <= 100)
        p.kind = Perturbation::Kind::Blur;
    else
        return std::nullopt;
    return p;
}

// Gives back the form parsePerturbation() reads, except "none", which has no colon and is rejected
// there.
std::string describe(const Perturbation& p) {
    switch (p.kind) {
        case Perturbation::Kind::Shift:
            return "shift:" + std::to_string(p.strength);
        case Perturbation::Kind::Noise:
            return "noise:" + std::to_string(p.strength);
        case Perturbation::Kind::Blur:
            return "blur:" + std::to_string(p.strength);
        case Perturbation::Kind::None:
            break;
    }
    return "none";
}

void perturb(Bitmap& image, const Perturbation& p, uint32_t seed, Rect area) {
    if (!p.active() || image.empty()) return;
    // A rectangle with right below left stands for the whole image. Edges are inclusive and are
    // clipped to the image next; an area wholly outside changes nothing.
    if (area.right < area.left) area = {0, 0, image.width() - 1, image.height() - 1};
    const int left = std::max(0, area.left), top = std::max(0, area.top);
    const int right = std::min(image.width() - 1, area.right);
    const int bottom = std::min(image.height() - 1, area.bottom);
    if (right < left || bottom < top) return;
    switch (p.kind) {
        case Perturbation::Kind::Shift:
            for (int y = top; y <= bottom; ++y) {
                uint8_t* row = image.row(y);
                for (int x = 3 * left; x < 3 * (right + 1); ++x)
                    row[x] = clampChannel(row[x] + p.strength);
            }
            break;
        case Perturbation::Kind::Noise: {
            CrtRandom random(seed);
            // Strength 10 gives a span of 21, so a draw's remainder of 0..20 becomes -10..10. Each
            // byte takes one draw in row order, so the same seed and area repeat the same noise.
            const int span = 2 * p.strength + 1;
            for (int y = top; y <= bottom; ++y) {
                uint8_t* row = image.row(y);
                for (int x = 3 * left; x < 3 * (right + 1); ++x)
                    row[x] = clampChannel(row[x] + random.next() % span - p.strength);
            }
            break;
        }
        case Perturbation::Kind::Blur: {
            // From a copy of the area with a one-pixel border, so each pixel sees the original.
            const Bitmap source = image.clone();
            for (int y = top; y <= bottom; ++y) {
                uint8_t* row = image.row(y);
                for (int x = left; x <= right; ++x)
                    for (int ch = 0; ch < 3; ++ch) {
                        int sum = 0, n = 0;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                const int sx = x + dx, sy = y + dy;
                                // Neighbours outside the image are left out and n shrinks to
                                // match, down to 4 in a corner of a larger image; the pixel itself
                                // always counts, so n is never zero.
                                if (!source.contains(sx, sy)) continue;
                                sum += source.row(sy)[3 * sx + ch];
                                ++n;
                            }
                        const int own = source.row(y)[3 * x + ch];
                        // Mixes the pixel with its mean by percentage; the 50 rounds to nearest.
                        // With own 100, sum 1080 over 9 pixels and strength 50: (5000 + 6000 + 50)
                        // / 100 = 110.
                        row[3 * x + ch] = clampChannel(
                            (own * (100 - p.strength) + sum * p.strength / n + 50) / 100);
                    }
            }
            break;
        }
        case Perturbation::Kind::None:
            break;
    }
}

Bitmap PerturbedCapture::copyScreen(WindowHandle window, const Rect& rect, bool& ok) {
    Bitmap image = screen_.copyScreen(window, rect, ok);
    // The counter gives each frame different noise while a whole run stays repeatable. A failed
    // copy is returned untouched and does not advance it.
    if (ok) perturb(image, perturbation_, seed_ + copies_++);
    return image;
}

}  // namespace kivro::play
