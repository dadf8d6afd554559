#pragma once
// A desktop for the screen reader: the in-process desktop, the game's templates, the engine's
// record and the play flags, with GameScreen over them (ReaderSetup); and pages to show in its
// browsers.

#include <cstring>
#include <memory>
#include <string>

#include "imaging/bmp_folder_resources.h"
#include "platform/fake/browser.h"
#include "platform/fake/desktop.h"
#include "platform/fake/picture_page.h"
#include "screen/game_browser.h"
#include "screen/game_layout.h"
#include "screen/game_screen.h"
#include "screen/reader_setup.h"
#include "sim/sim_page.h"

namespace kivro::test {

// Paints a picture at a place into a plain window (`at.x` from the right edge when `fromRight`).
class PaintedWindow : public fake::WindowHandler {
  public:
    void paint(WindowHandle, Bitmap& image) override {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int tx = x + (fromRight ? image.width() - at.x : at.x), ty = y + at.y;
                if (tx >= 0 && ty >= 0 && tx < image.width() && ty < image.height())
                    image.setPixel(tx, ty, picture.pixel(x, y));
            }
    }
    Bitmap picture;
    Point at;
    bool fromRight = false;
};

struct ScreenWorld {
    fake::Desktop desktop{1920, 1080, 1000};
    BmpFolderResources templates{KIVRO_GAME_TEMPLATES_DIR};
    ReaderSetup reader{desktop, templates};
    ImagingContext& imaging = reader.imaging;
    EngineInputs& inputs = reader.inputs;
    PlayFlags& flags = reader.flags;
    GameScreen& screen = reader.screen;

    WindowHandle window(const std::string& className, const std::string& title, Rect rect,
                        uint32_t style = kWsVisible, fake::WindowHandler* handler = nullptr) {
        fake::WindowSpec spec;
        spec.className = className;
        spec.title = title;
        spec.rect = rect;
        spec.style = style;
        return desktop.createWindow(spec, handler);
    }
    // Passes until the game is located on `screenNumber` (at most a full rotation and one more).
    bool locate(int screenNumber, int passes = 8) {
        for (int i = 0; i < passes; ++i) {
            screen.readScreenState();
            if (screen.isGameLocated() && screen.screenNumber() == screenNumber) return true;
        }
        return false;
    }
};

// The simulator in a browser on the desktop (Chrome unless told).
struct SimBrowser {
    SimBrowser(fake::Desktop& desktop, sim::SimOptions options, Point at = {100, 50},
               Size page = kGamePageSize, fake::BrowserKind kind = fake::BrowserKind::Chrome)
        : page_(options, page),
          browser(desktop, page_, at, page, "Turbo 21 - Pogo Games", {}, kind) {}
    sim::Simulator& sim() { return page_.simulator(); }
    sim::SimPage& page() { return page_; }
    // Window coordinates of a page point.
    Point toWindow(Point p) const {
        return {p.x + browser.frame().left, p.y + browser.frame().top};
    }

  private:
    sim::SimPage page_;

  public:
    fake::Browser browser;
};

}  // namespace kivro::test
