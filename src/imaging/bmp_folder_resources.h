#pragma once
// The resources port served from a folder of BMP files named by id ("988.bmp"): the same art the
// Windows build links into its executable, for native tests, tools and the simulator harness.

#include <filesystem>

#include "platform/ports/resources.h"

namespace kivro {

class BmpFolderResources : public Resources {
  public:
    explicit BmpFolderResources(std::filesystem::path folder) : folder_(std::move(folder)) {}
    Bitmap loadBitmap(uint16_t id) const override;

  private:
    std::filesystem::path folder_;
};

}  // namespace kivro
