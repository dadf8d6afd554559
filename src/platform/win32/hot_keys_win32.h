#pragma once
// The hot-key port over user32.

#include "platform/ports/hot_keys.h"

namespace kivro::win32 {

// RegisterHotKey / UnregisterHotKey on the window: presses arrive as WM_HOTKEY with the id in
// wParam.
class Win32HotKeys : public HotKeys {
  public:
    bool registerHotKey(WindowHandle window, int id, HotKey key) override;
    bool unregisterHotKey(WindowHandle window, int id) override;
};

}  // namespace kivro::win32
