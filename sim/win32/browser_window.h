#pragma once
// BrowserWindow: a window that looks and behaves, for the assistant, like a Chrome (or Firefox)
// window showing one page. The top-level window has the browser's class ("Chrome_WidgetWin_1",
// "MozillaWindowClass") and a toolbar strip at the top of its client area; the page area is its
// child ("Chrome_RenderWidgetHostHWND", "MozillaCompositorWindowClass"), which fills the rest of
// the client area and follows every change of the window's size pixel for pixel.
//
// As a browser does, it draws the page at (display dpi / 96) x zoom screen pixels per page pixel
// (a PageView): pixel for pixel when that is exactly 1, smoothly resampled otherwise, and Ctrl+0,
// Ctrl+Plus and Ctrl+Minus move the zoom along the browser's steps (each change logged as a
// ZoomChanged event). The page is a SimPage: it gets the page window's left-button messages and
// mouse moves in page pixels (the cursor leaving the page ends any hovering) and its other keys
// with the Ctrl state; a timer lets the simulator's time follow the real clock. Every event the
// simulator logs is written to the event log as it happens.

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "platform/fake/page_view.h"
#include "sim/event_log.h"
#include "sim/sim_page.h"

namespace kivro::sim {

// The window classes of the browser the window plays.
struct BrowserClasses {
    const char* window;
    const char* page;
};
BrowserClasses browserClasses(fake::BrowserKind kind);
inline constexpr int kToolbarHeight = 44;
inline constexpr UINT kTickMs = 30;

class BrowserWindow {
  public:
    BrowserWindow(SimPage& page, EventLogFile& log,
                  fake::BrowserKind kind = fake::BrowserKind::Chrome);
    ~BrowserWindow();
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;

    // Creates the window with a page area of `pageSize` and shows it; false when a class or a
    // window could not be created.
    bool create(const std::string& title, Size pageSize, int showCommand);
    HWND window() const { return window_; }
    // Destroying the window ends the thread's message loop (PostQuitMessage); on by default.
    void setQuitOnDestroy(bool quit) { quitOnDestroy_ = quit; }
    HWND pageWindow() const { return page_; }
    // The page zoom in percent, along the browser's steps; logged when it changes.
    void setZoom(int percent);

  private:
    static LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK pageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onPage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void paintToolbar(HWND hwnd);
    void paintPage(HWND hwnd);
    void layoutPage();
    void tick();
    // Writes the simulator's new events and repaints the page.
    void pageChanged();
    // The page's size in page pixels follows the page area's size, the dpi and the zoom.
    void pageResized();
    void zoomChanged();
    Point toPage(LPARAM lParam) const;

    SimPage& content_;
    EventLogFile& log_;
    fake::PageView view_;
    int dpi_ = 96;  // the display's, read when the window is created
    HWND window_ = nullptr;
    HWND page_ = nullptr;
    Bitmap frame_;  // the page's picture, drawn whole and blitted once per paint
    uint64_t lastTick_ = 0;
    bool trackingMouse_ = false;
    bool quitOnDestroy_ = true;  // a WM_MOUSELEAVE is asked for
};

}  // namespace kivro::sim
