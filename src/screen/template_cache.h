#pragma once
// The game's templates, each loaded once: a search pass and a reading use some thirty of them,
// and the program's pictures change only when a calibration is taken. Shared by the area search and
// the reader.

#include <map>

#include "base/bitmap.h"
#include "imaging/imaging_context.h"
#include "screen/template_id.h"

namespace kivro {

class TemplateCache {
  public:
    explicit TemplateCache(ImagingContext& imaging) : imaging_(imaging) {}
    TemplateCache(const TemplateCache&) = delete;
    TemplateCache& operator=(const TemplateCache&) = delete;

    const Bitmap& bitmap(TemplateId id) {
        auto it = templates_.find(id);
        if (it == templates_.end())
            it = templates_.emplace(id, imaging_.loadTemplate(resourceId(id))).first;
        return it->second;
    }

    // Loaded again on their next use: the game's pictures were replaced.
    void clear() { templates_.clear(); }

  private:
    ImagingContext& imaging_;
    std::map<TemplateId, Bitmap> templates_;
};

}  // namespace kivro
