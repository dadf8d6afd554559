#pragma once
// In-process stand-ins for the screen and the resources: a screen picture with windows placed
// on it, and bitmaps by id held in memory.

#include <cstdint>
#include <map>
#include <optional>

#include "base/bitmap.h"
#include "imaging/capture.h"
#include "platform/ports/resources.h"
#include "platform/ports/screen_capture.h"

namespace kivro::test {

class FakeScreen : public ScreenCapture {
  public:
    static constexpr WindowHandle kDesktop{1};

    explicit FakeScreen(Bitmap screen) : screen_(std::move(screen)) {}

    // A window whose outer rectangle, as GetWindowRect reports it, is (left, top) to
    // (left + width, top + height).
    WindowHandle addWindow(int left, int top, int width, int height) {
        const WindowHandle h{next_++};
        windows_[h] = Rect{left, top, left + width, top + height};
        return h;
    }
    Bitmap& screen() { return screen_; }
    int copies() const { return copies_; }

    WindowHandle desktopWindow() const override { return kDesktop; }
    std::optional<Rect> windowRect(WindowHandle window) const override {
        if (window == kDesktop) return Rect{0, 0, screen_.width(), screen_.height()};
        const auto it = windows_.find(window);
        if (it == windows_.end()) return std::nullopt;
        return it->second;
    }
    Bitmap copyScreen(WindowHandle window, const Rect& rect, bool& ok) override {
        ++copies_;
        const auto outer = windowRect(window);
        ok = outer.has_value();
        if (!ok) return Bitmap(rect.width(), rect.height());
        return cropBitmap(screen_, outer->left + rect.left, outer->top + rect.top,
                          outer->left + rect.right, outer->top + rect.bottom);
    }

  private:
    Bitmap screen_;
    std::map<WindowHandle, Rect> windows_;
    uintptr_t next_ = 100;
    int copies_ = 0;
};

class MemoryResources : public Resources {
  public:
    void add(uint16_t id, const Bitmap& bitmap) { bitmaps_[id] = bitmap.clone(); }
    Bitmap loadBitmap(uint16_t id) const override {
        const auto it = bitmaps_.find(id);
        return it == bitmaps_.end() ? Bitmap() : it->second.clone();
    }

  private:
    std::map<uint16_t, Bitmap> bitmaps_;
};

}  // namespace kivro::test
