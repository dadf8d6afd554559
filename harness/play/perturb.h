#pragma once
// Frames as a screen that is not quite the one the templates were cut from would give them:
// colours shifted (a brighter or darker display, another colour profile), noise (compression,
// dithering) or a blur (scaling, a soft font renderer), each with a strength. Seeded, so a run
// is the same every time.

#include <cstdint>
#include <optional>
#include <string>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "platform/ports/screen_capture.h"

namespace kivro::play {

struct Perturbation {
    enum class Kind { None, Shift, Noise, Blur };
    Kind kind = Kind::None;
    // Shift: added to every channel (-255..255). Noise: each channel moves by up to this much
    // either way (0..255). Blur: percent of each pixel taken from its 3 x 3 neighbourhood's
    // mean (0..100).
    int strength = 0;
    bool active() const { return kind != Kind::None && strength != 0; }
};

// "shift:<n>", "noise:<n>" or "blur:<n>"; none for anything else.
std::optional<Perturbation> parsePerturbation(const std::string& text);
// "shift:22", "none".
std::string describe(const Perturbation& p);

// Perturbs the pixels of `area` (inclusive; the whole image when empty). `seed` draws the noise.
void perturb(Bitmap& image, const Perturbation& p, uint32_t seed, Rect area = {0, 0, -1, -1});

// The screen port with every copy perturbed; the n-th copy's noise is drawn from seed + n.
class PerturbedCapture : public ScreenCapture {
  public:
    PerturbedCapture(ScreenCapture& screen, Perturbation p, uint32_t seed)
        : screen_(screen), perturbation_(p), seed_(seed) {}

    WindowHandle desktopWindow() const override { return screen_.desktopWindow(); }
    std::optional<Rect> windowRect(WindowHandle window) const override {
        return screen_.windowRect(window);
    }
    Bitmap copyScreen(WindowHandle window, const Rect& rect, bool& ok) override;
    int displayDpi() const override { return screen_.displayDpi(); }

  private:
    ScreenCapture& screen_;
    Perturbation perturbation_;
    uint32_t seed_;
    uint32_t copies_ = 0;
};

}  // namespace kivro::play
