#pragma once
// ImagingContext: the imaging state the program shares, with one owner. It holds the window
// snapshot that every region read of the game window sees, and colorTolerance, the per-channel
// tolerance of findTemplate, findTemplateFuzzy and findColorPixel. A check sets colorTolerance,
// runs its searches and sets it back to 0 (ColorToleranceScope does both).
//
// Coordinates of the region operations are window coordinates (relative to the top-left corner
// of the window's outer rectangle); rectangles are inclusive. For the desktop window a region is
// a live copy of the screen; for any other window it is cut from the snapshot, so all reads
// between two snapshots see the same frame.

#include <array>
#include <cstdint>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "imaging/template_search.h"
#include "platform/ports/resources.h"
#include "platform/ports/screen_capture.h"

namespace kivro {

class ImagingContext {
  public:
    ImagingContext(ScreenCapture& screen, const Resources& resources);
    ImagingContext(const ImagingContext&) = delete;
    ImagingContext& operator=(const ImagingContext&) = delete;
    virtual ~ImagingContext() = default;

    // Largest allowed difference per colour channel; 0 except during a check.
    int colorTolerance = 0;

    ScreenCapture& screen() const { return screen_; }
    // The vector width the region searches use: the best this processor has, unless narrowed
    // (benchmarks compare the paths; the answers are the same).
    SimdLevel searchLevel() const { return searchLevel_; }
    void setSearchLevel(SimdLevel level) { searchLevel_ = level; }
    const Resources& resources() const { return *resources_; }
    // The game's pictures from now on (a calibration taken while the program runs); `resources`
    // must outlive this object or the next call.
    void setResources(const Resources& resources) { resources_ = &resources; }

    // --- snapshot and captures ---
    // Replaces the snapshot with the screen under the window (one column and row larger than
    // its outer rectangle). False and an empty snapshot when that fails.
    bool snapshotWindow(WindowHandle window);
    const Bitmap& windowSnapshot() const { return snapshot_; }
    // Installs a snapshot directly (tools replaying a saved picture).
    void setWindowSnapshot(Bitmap snapshot);

    // Desktop window: a live copy of the screen; any other window: cut from the snapshot.
    Bitmap captureRegion(WindowHandle window, int left, int top, int right, int bottom) const;
    Bitmap captureScreenRegion(WindowHandle window, int left, int top, int right, int bottom,
                               bool* ok = nullptr) const;
    // The bitmap resource, empty for an unknown id or one outside 0..65535.
    Bitmap loadTemplate(int id) const;

    // --- matching with colorTolerance (see matching.h for the rules) ---
    bool findTemplate(const Bitmap& image, const Bitmap& templ, Point& out) const;
    bool findTemplateFuzzy(const Bitmap& image, const Bitmap& templ, Point& out,
                           int mismatchPercent) const;
    // The region is read with captureRegion; `out` is the template's centre in window
    // coordinates.
    bool findTemplateInRegion(WindowHandle window, const Bitmap& templ, Point& out, int left,
                              int top, int right, int bottom);
    bool findTemplateInRegionFuzzy(WindowHandle window, const Bitmap& templ, Point& out, int left,
                                   int top, int right, int bottom, int mismatchPercent);
    bool findResourceInRegion(WindowHandle window, int id, Point& out, int left, int top, int right,
                              int bottom);
    bool findResourceInRegionFuzzy(WindowHandle window, int id, Point& out, int left, int top,
                                   int right, int bottom, int mismatchPercent);
    bool findColorPixel(const Bitmap& image, ColorRef color, Point& out, int left, int top,
                        int right, int bottom, int mode, int direction, bool inclusive) const;

  private:
    bool findInRegion(WindowHandle window, const Bitmap& templ, Point& out, int left, int top,
                      int right, int bottom, int allowed);
    // Colour planes of a region of the snapshot. The searches of one pass look at the same few
    // regions of one snapshot, so the planes are kept until the snapshot changes.
    const PlanarImage& snapshotPlanes(const Rect& region);

    struct PlanesEntry {
        uint64_t generation = 0;
        Rect region;
        PlanarImage planes;
    };

    ScreenCapture& screen_;
    const Resources* resources_;
    Bitmap snapshot_;
    uint64_t generation_ = 1;
    std::array<PlanesEntry, 2> planes_;
    size_t nextPlanes_ = 0;
    SimdLevel searchLevel_ = bestSimdLevel();
};

// Sets colorTolerance for the lifetime of the scope and back to 0 at its end.
class ColorToleranceScope {
  public:
    ColorToleranceScope(ImagingContext& context, int tolerance) : context_(context) {
        context_.colorTolerance = tolerance;
    }
    ~ColorToleranceScope() { context_.colorTolerance = 0; }
    ColorToleranceScope(const ColorToleranceScope&) = delete;
    ColorToleranceScope& operator=(const ColorToleranceScope&) = delete;

  private:
    ImagingContext& context_;
};

}  // namespace kivro
