#pragma once
// Captures and crops. Rectangles are inclusive on all four sides: (left, top, right, bottom)
// covers right - left + 1 columns and bottom - top + 1 rows. A rectangle with no pixels, or one
// larger than any image may be (kMaxImageSide), gives an empty bitmap; parts of a rectangle
// outside the source are black.

#include <cstdint>

#include "base/bitmap.h"
#include "platform/ports/screen_capture.h"

namespace kivro {

// A new bitmap holding the source's pixels (left, top) .. (right, bottom).
Bitmap cropBitmap(const Bitmap& source, int left, int top, int right, int bottom);

Size bitmapSize(const Bitmap& bitmap);

// A live copy of the rectangle, relative to the window's outer rectangle. `ok` (when given)
// tells whether the copy succeeded.
Bitmap captureScreenRegion(ScreenCapture& screen, WindowHandle window, int left, int top, int right,
                           int bottom, bool* ok = nullptr);

// Replaces `snapshot` with a copy of the screen under the window's outer rectangle, taken with
// the rectangle's values used inclusively: one column and one row more than the window, so
// window coordinates address the snapshot directly. False (and an empty snapshot) when the
// window has no rectangle or the copy failed.
bool snapshotWindow(ScreenCapture& screen, WindowHandle window, Bitmap& snapshot);

}  // namespace kivro
