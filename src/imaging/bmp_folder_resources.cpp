/*
 * Turns a resource id into a file path and reads that BMP.
 */
#include "imaging/bmp_folder_resources.h"

#include <string>

#include "imaging/image_files.h"

namespace kivro {

Bitmap BmpFolderResources::loadBitmap(uint16_t id) const {
    return readBmpFile(folder_ / (std::to_string(id) + ".bmp"));
}

}  // namespace kivro
