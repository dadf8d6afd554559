#pragma once
// A browser window around the simulator's page, as the assistant sees it: a frame and a toolbar
// around the page area, captured into the imaging context's snapshot. Window coordinates are
// page coordinates plus kPageOffset.
//
// readScreen() is a compact reader written straight from the layout tables: the anchor search
// over the whole window (the gold star only in its upper left quarter), the home icon in its
// strip, and every element check of the screen found with its templates, tolerance, allowance
// and rectangle, in the reader's order and with its second places.

#include <cstring>
#include <optional>
#include <string>

#include "imaging/bmp_folder_resources.h"
#include "imaging/capture.h"
#include "imaging/glyph_table.h"
#include "imaging/imaging_context.h"
#include "imaging/text_recog.h"
#include "resources/game_glyph_table.h"
#include "screen/game_layout.h"
#include "sim/simulator.h"

namespace kivro::test {

inline constexpr Point kPageOffset{8, 86};  // left frame; title bar and toolbar
inline constexpr int kFrameRight = 8, kFrameBottom = 8;

class NoScreen : public ScreenCapture {
  public:
    WindowHandle desktopWindow() const override { return WindowHandle{1}; }
    std::optional<Rect> windowRect(WindowHandle) const override { return std::nullopt; }
    Bitmap copyScreen(WindowHandle, const Rect& rect, bool& ok) override {
        ok = false;
        return Bitmap(rect.width(), rect.height());
    }
};

struct Reading {
    int screen = 0;  // 0: not located
    Point origin;    // window coordinates
    std::string text = std::string(kElementCount, '.');
};

class PageWindow {
  public:
    static constexpr WindowHandle kWindow{7};

    PageWindow() : resources_(KIVRO_GAME_TEMPLATES_DIR), imaging_(screen_, resources_) {}

    ImagingContext& imaging() { return imaging_; }
    const Bitmap& picture() const { return imaging_.windowSnapshot(); }
    int width() const { return picture().width(); }
    int height() const { return picture().height(); }

    // Takes the page as the window shows it.
    void capture(const sim::Simulator& sim) {
        const Bitmap page = sim.render();
        Bitmap window(page.width() + kPageOffset.x + kFrameRight,
                      page.height() + kPageOffset.y + kFrameBottom);
        window.fill(rgb(222, 225, 230));
        for (int x = 0; x < window.width(); ++x)
            for (int y = 30; y < kPageOffset.y - 4; ++y)
                window.setPixel(x, y, rgb(246, 247, 249));
        for (int y = 0; y < page.height(); ++y)
            std::memcpy(window.row(y + kPageOffset.y) + 3 * kPageOffset.x, page.row(y),
                        3 * static_cast<size_t>(page.width()));
        imaging_.setWindowSnapshot(std::move(window));
    }

    bool check(int position, int screen, const Rect& rect, Point* at = nullptr) {
        for (const ElementCheck& c : kElementChecks) {
            if (c.position != position || c.screen != screen) continue;
            ColorToleranceScope scope(imaging_, c.tolerance);
            for (int id : c.templates) {
                Point p;
                if (id && imaging_.findResourceInRegionFuzzy(kWindow, id, p, rect.left, rect.top,
                                                             rect.right, rect.bottom,
                                                             c.mismatchPercent)) {
                    if (at) *at = p;
                    return true;
                }
            }
            return false;
        }
        return false;
    }

    Reading readScreen() {
        Reading r;
        const int w = width() - 1, h = height() - 1;
        Point home;
        bool homeFound;
        {
            ColorToleranceScope scope(imaging_, kHomeIconTolerance);
            homeFound = imaging_.findResourceInRegionFuzzy(
                kWindow, kHomeIconId, home, w - kHomeIconStripWidth, kHomeIconStripTop, w,
                kHomeIconStripBottom, kHomeIconMismatch);
        }
        for (const AnchorDef& a : kAnchors) {
            ColorToleranceScope scope(imaging_, a.tolerance);
            const Rect area = a.cornerOnly ? Rect{0, 0, w / 2, h / 2} : Rect{0, 0, w, h};
            Point p;
            const bool found =
                a.mismatchPercent == 0
                    ? imaging_.findResourceInRegion(kWindow, a.id, p, area.left, area.top,
                                                    area.right, area.bottom)
                    : imaging_.findResourceInRegionFuzzy(kWindow, a.id, p, area.left, area.top,
                                                         area.right, area.bottom,
                                                         a.mismatchPercent);
            if (found) {
                r.screen = a.screen;
                r.origin = {p.x + a.originOffset.x, p.y + a.originOffset.y};
                break;
            }
        }
        if (homeFound) lastHome_ = home;
        if (r.screen == 0) {
            r.screen = homeFound ? SCREEN_PAGE : SCREEN_OVERLAY;
            r.origin = lastHome_;
        }
        const Point o = r.origin;
        auto set = [&r](int i, bool v) { r.text[static_cast<size_t>(i)] = v ? 'X' : '.'; };
        auto is = [&r](int i) { return r.text[static_cast<size_t>(i)] == 'X'; };
        auto rect = [o](int i) { return elementRect(i, o); };
        switch (r.screen) {
            case SCREEN_PLAY:
                for (int i : {1, 18, 0, 22, 21, 24, 10, 15, 20})
                    set(i, check(i, r.screen, rect(i)));
                if (!is(10)) set(12, check(10, r.screen, offsetRect(kOkSecondPlace, o)));
                break;
            case SCREEN_STAR:
                set(14, check(14, SCREEN_STAR, rect(2)));
                break;
            case SCREEN_OVERLAY:
                if (o.x < 0) break;  // the icon was never seen
                set(3, check(3, r.screen, rect(3)));
                set(8, check(8, r.screen, rect(8)));
                break;
            case SCREEN_CIRCLE:
                set(6, check(6, r.screen, rect(6)));
                break;
            case SCREEN_PANEL:
                set(4, check(4, r.screen, rect(4)));
                if (!is(4)) set(7, check(7, r.screen, rect(7)));
                set(17, check(17, r.screen, rect(17)));
                if (is(17) && is(7)) set(14, check(14, r.screen, rect(7)));
                if (!is(7) && !is(4))
                    set(7, check(7, r.screen, offsetRect(kPanelBarSecondPlace, o)));
                break;
            default:
                break;
        }
        return r;
    }

  private:
    Point lastHome_{-1, -1};  // where the home icon was last found
    NoScreen screen_;
    BmpFolderResources resources_;
    ImagingContext imaging_;
};

inline Point toWindow(Point page) {
    return {page.x + kPageOffset.x, page.y + kPageOffset.y};
}

}  // namespace kivro::test
