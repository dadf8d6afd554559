/*
 * Answers searches for templates and colours, in a stored window snapshot or on the live screen.
 * Region searches choose the source by window handle: the desktop window is captured afresh on
 * each call, and any other handle reads the current snapshot. Searches in the snapshot use colour
 * planes cached per region, and a generation number raised with each new snapshot makes older
 * planes unusable. A snapshot must therefore be taken or set before regions of a window are
 * searched.
 */
#include "imaging/imaging_context.h"

#include <utility>

#include "imaging/capture.h"
#include "imaging/matching.h"

namespace kivro {

// `resources` is kept by address, so it must outlive this object.
ImagingContext::ImagingContext(ScreenCapture& screen, const Resources& resources)
    : screen_(screen), resources_(&resources) {}

bool ImagingContext::snapshotWindow(WindowHandle window) {
    // Raised before the capture, so planes of the previous picture are not reused even if the
    // capture fails.
    ++generation_;
    return kivro::snapshotWindow(screen_, window, snapshot_);
}

void ImagingContext::setWindowSnapshot(Bitmap snapshot) {
    ++generation_;
    snapshot_ = std::move(snapshot);
}

Bitmap ImagingContext::captureRegion(WindowHandle window, int left, int top, int right,
                                     int bottom) const {
    // Apart from this test the handle is not looked at: whatever window it names, the pixels come
    // from the last snapshot.
    if (window == screen_.desktopWindow())
        return captureScreenRegion(window, left, top, right, bottom);
    return cropBitmap(snapshot_, left, top, right, bottom);
}

Bitmap ImagingContext::captureScreenRegion(WindowHandle window, int left, int top, int right,
                                           int bottom, bool* ok) const {
    return kivro::captureScreenRegion(screen_, window, left, top, right, bottom, ok);
}

Bitmap ImagingContext::loadTemplate(int id) const {
    // The cast below would wrap a larger id onto another resource, 65541 onto 5. The empty bitmap
    // makes the region searches return false.
    if (id < 0 || id > 0xffff) return {};
    return resources_->loadBitmap(static_cast<uint16_t>(id));
}

bool ImagingContext::findTemplate(const Bitmap& image, const Bitmap& templ, Point& out) const {
    // The kivro:: prefix reaches the free function; the bare name would find this member instead.
    return kivro::findTemplate(image, templ, out, colorTolerance);
}

bool ImagingContext::findTemplateFuzzy(const Bitmap& image, const Bitmap& templ, Point& out,
                                       int mismatchPercent) const {
    return kivro::findTemplateFuzzy(image, templ, out, mismatchPercent, colorTolerance);
}

bool ImagingContext::findColorPixel(const Bitmap& image, ColorRef color, Point& out, int left,
                                    int top, int right, int bottom, int mode, int direction,
                                    bool inclusive) const {
    return kivro::findColorPixel(image, color, out, left, top, right, bottom, mode, direction,
                                 inclusive, colorTolerance);
}

const PlanarImage& ImagingContext::snapshotPlanes(const Rect& region) {
    // An entry counts only if both the snapshot and the exact rectangle agree; an overlapping or
    // enclosing region is cut anew.
    for (const PlanesEntry& e : planes_)
        if (e.generation == generation_ && e.region == region) return e.planes;
    // Slots are refilled in turn, whatever their last use. The returned reference points into a
    // slot, so it must be used before later calls overwrite that slot.
    PlanesEntry& e = planes_[nextPlanes_];
    nextPlanes_ = (nextPlanes_ + 1) % planes_.size();
    const Bitmap crop = cropBitmap(snapshot_, region.left, region.top, region.right, region.bottom);
    e.planes.assign(viewOf(crop));
    e.generation = generation_;
    e.region = region;
    return e.planes;
}

bool ImagingContext::findInRegion(WindowHandle window, const Bitmap& templ, Point& out, int left,
                                  int top, int right, int bottom, int allowed) {
    if (templ.empty()) return false;
    Point topLeft;
    bool found = false;
    if (window == screen_.desktopWindow()) {
        const Bitmap region = captureRegion(window, left, top, right, bottom);
        found = searchTemplate(PlanarImage(viewOf(region)), viewOf(templ), colorTolerance, allowed,
                               topLeft, searchLevel_);
    } else {
        // The same pixels captureRegion would cut from the snapshot, already in planes.
        const int64_t w = int64_t{right} - left + 1, h = int64_t{bottom} - top + 1;
        if (w < templ.width() || h < templ.height()) return false;
        const PlanarImage& planes = snapshotPlanes(Rect{left, top, right, bottom});
        found =
            searchTemplate(planes, viewOf(templ), colorTolerance, allowed, topLeft, searchLevel_);
    }
    if (!found) return false;
    // The match is relative to the region; the result is the template's centre in the caller's
    // coordinates. With left 100, a match at x 5 and a width of 11, x is 100 + 5 + 5 = 110. `out`
    // stays unchanged when nothing is found.
    out = {left + topLeft.x + templ.width() / 2, top + topLeft.y + templ.height() / 2};
    return true;
}

bool ImagingContext::findTemplateInRegion(WindowHandle window, const Bitmap& templ, Point& out,
                                          int left, int top, int right, int bottom) {
    // Zero allowed mismatches makes this the exact search, though colorTolerance still applies to
    // each comparison.
    return findInRegion(window, templ, out, left, top, right, bottom, 0);
}

bool ImagingContext::findTemplateInRegionFuzzy(WindowHandle window, const Bitmap& templ, Point& out,
                                               int left, int top, int right, int bottom,
                                               int mismatchPercent) {
    if (templ.empty()) return false;
    // The percentage is turned into a number of pixels over the template's whole area, 200 for a
    // 20 by 10 template.
    return findInRegion(
        window, templ, out, left, top, right, bottom,
        allowedMismatches(mismatchPercent, int64_t{templ.width()} * templ.height()));
}

bool ImagingContext::findResourceInRegion(WindowHandle window, int id, Point& out, int left,
                                          int top, int right, int bottom) {
    // The template is loaded again on each call; callers that repeat a search can load it once and
    // use findTemplateInRegion.
    const Bitmap templ = loadTemplate(id);
    return findTemplateInRegion(window, templ, out, left, top, right, bottom);
}

bool ImagingContext::findResourceInRegionFuzzy(WindowHandle window, int id, Point& out, int left,
                                               int top, int right, int bottom,
                                               int mismatchPercent) {
    const Bitmap templ = loadTemplate(id);
    return findTemplateInRegionFuzzy(window, templ, out, left, top, right, bottom, mismatchPercent);
}

}  // namespace kivro
