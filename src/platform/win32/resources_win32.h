#pragma once
// The resources port over the executable's own bitmap resources (LoadBitmapA).

#include <windows.h>

#include "platform/ports/resources.h"

namespace kivro::win32 {

class Win32Resources : public Resources {
  public:
    // The module whose resources are read; the program's own by default.
    explicit Win32Resources(HINSTANCE module = GetModuleHandleA(nullptr)) : module_(module) {}
    Bitmap loadBitmap(uint16_t id) const override;

  private:
    HINSTANCE module_;
};

}  // namespace kivro::win32
