#include "imaging/layered_resources.h"

namespace kivro {

Bitmap LayeredResources::loadBitmap(uint16_t id) const {
    Bitmap own = overrides_.loadBitmap(id);
    if (!own.empty()) return own;
    return builtIn_.loadBitmap(id);
}

}  // namespace kivro
