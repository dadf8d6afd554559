#pragma once
// Port: the program's bitmap resources, addressed by numeric id (executable resources on Windows,
// BMP files of the same art elsewhere). A bitmap comes back as a 24-bit Bitmap whatever depth it
// is stored in, as LoadBitmap yields it on a true-colour display.

#include <cstdint>

#include "base/bitmap.h"

namespace kivro {

class Resources {
  public:
    virtual ~Resources() = default;

    // A new bitmap, or an empty one when there is no bitmap with this id.
    virtual Bitmap loadBitmap(uint16_t id) const = 0;
};

}  // namespace kivro
