#pragma once
// Resources served from a folder of BMP files first and from the program's own resources for
// every id the folder does not have: how a user recalibrates the game templates without a new
// program (a "templates" folder beside the executable, one <id>.bmp per replaced template).

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/bmp_folder_resources.h"
#include "platform/ports/resources.h"

namespace kivro {

class LayeredResources : public Resources {
  public:
    // `builtIn` must outlive this object.
    LayeredResources(std::filesystem::path overrides, const Resources& builtIn)
        : folder_(overrides), overrides_(std::move(overrides)), builtIn_(builtIn) {}

    // The folder's picture when it has a readable one for this id of the built-in picture's
    // size, else the built-in one: a template of another size would shift every position found
    // from it, so it is refused (refusedPictures says so).
    Bitmap loadBitmap(uint16_t id) const override;

    // What the folder holds and loadBitmap does not take, one line per picture in name order,
    // e.g. "988.bmp is 40 x 20, the game's picture 41 x 20": unreadable files (and why), pictures
    // of another size and ids the program has no picture for. Only files named <id>.bmp count.
    std::vector<std::string> refusedPictures() const;

  private:
    std::filesystem::path folder_;
    BmpFolderResources overrides_;
    const Resources& builtIn_;
};

}  // namespace kivro
