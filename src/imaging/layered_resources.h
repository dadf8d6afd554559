#pragma once
// Resources served from a folder of BMP files first and from the program's own resources for
// every id the folder does not have: how a user recalibrates the game templates without a new
// program (a "templates" folder beside the executable, one <id>.bmp per replaced template).

#include <filesystem>

#include "imaging/bmp_folder_resources.h"
#include "platform/ports/resources.h"

namespace kivro {

class LayeredResources : public Resources {
  public:
    // `builtIn` must outlive this object.
    LayeredResources(std::filesystem::path overrides, const Resources& builtIn)
        : overrides_(std::move(overrides)), builtIn_(builtIn) {}

    // The folder's picture when it has a readable one for this id, else the built-in one.
    Bitmap loadBitmap(uint16_t id) const override;

  private:
    BmpFolderResources overrides_;
    const Resources& builtIn_;
};

}  // namespace kivro
