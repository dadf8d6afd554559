#pragma once
// BrowserWindow: a window that looks and behaves, for the assistant, like a Chrome window showing
// one page. The top-level window has the class "Chrome_WidgetWin_1" and a toolbar strip at the
// top of its client area; the page area is its child of class "Chrome_RenderWidgetHostHWND",
// which fills the rest of the client area and follows every change of the window's size pixel
// for pixel. The page is a SimPage: it gets the page window's left-button messages, mouse moves
// (the cursor leaving the page ends any hovering) and keys with the Ctrl state; a timer lets the
// simulator's time follow the real clock. Every event the simulator logs is written to the event
// log as it happens.

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "sim/event_log.h"
#include "sim/sim_page.h"

namespace kivro::sim {

inline constexpr char kBrowserWindowClass[] = "Chrome_WidgetWin_1";
inline constexpr char kBrowserPageClass[] = "Chrome_RenderWidgetHostHWND";
inline constexpr int kToolbarHeight = 44;
inline constexpr UINT kTickMs = 30;

class BrowserWindow {
  public:
    BrowserWindow(SimPage& page, EventLogFile& log);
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

    SimPage& content_;
    EventLogFile& log_;
    HWND window_ = nullptr;
    HWND page_ = nullptr;
    Bitmap frame_;  // the page's picture, drawn whole and blitted once per paint
    uint64_t lastTick_ = 0;
    bool trackingMouse_ = false;
    bool quitOnDestroy_ = true;  // a WM_MOUSELEAVE is asked for
};

}  // namespace kivro::sim
