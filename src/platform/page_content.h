#pragma once
// PageContent: what a browser page shows and how it answers the mouse and the keyboard, apart
// from any window. A browser window (the in-process one in fake/browser.h, or a real window
// shell) draws it into its page area and hands it the page's input; a game simulator or a test
// pattern implements it.

#include <cstdint>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace kivro {

// Mouse messages as a window receives them: buttons are the logical ones (after the user's
// swap of the primary and secondary buttons).
enum class MouseMessage { Move, LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp };

class PageContent {
  public:
    virtual ~PageContent() = default;
    // Draws the page into `page`, whose size is the page area in content pixels (the page area
    // itself at zoom 100 %). `page` starts white.
    virtual void draw(Bitmap& page) = 0;
    // Mouse messages and keys (virtual-key codes) the page receives; points in content pixels.
    virtual void mouse(MouseMessage /*message*/, Point /*point*/) {}
    virtual void key(uint16_t /*virtualKey*/, bool /*up*/) {}
};

}  // namespace kivro
