#pragma once
// GameWindow: which top-level window shows the game, and the browser's preparation for reading
// it (the zoom reset, the Chrome page's size). It remembers the window the game was found in and
// never takes the program's own main window.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "imaging/imaging_context.h"
#include "platform/ports/clock.h"
#include "platform/ports/input_device.h"
#include "platform/ports/window_handle.h"
#include "platform/ports/window_manager.h"
#include "screen/game_browser.h"
#include "screen/play_flags.h"

namespace kivro {

class GameWindow {
  public:
    GameWindow(WindowManager& windows, ImagingContext& imaging, InputDevice& input, Clock& clock,
               const PlayFlags& flags);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The program's own main window: never taken for the game.
    void setMainWindow(WindowHandle window) { mainWindow_ = window; }
    // Chooses the game window (the remembered one, else the first suitable candidate). A known
    // game `origin` (window coordinates) keeps a candidate only where the game is not covered.
    bool choose(Point origin);
    // No game window any more: the window and its sized browser are forgotten.
    void forget();
    // The chosen window is not the one prepared last: what was learnt about that one is stale.
    bool isNewWindow() const { return gameWindow_ != lastGameWindow_; }
    // Resets the zoom of a new browser window once, then zooms it out to one device pixel per
    // page pixel on a scaled display (kZoomOutToPlainScale), and sizes Chrome's page to the
    // game's size once the game's home icon shows in it.
    void prepareBrowser(bool homeIconFound);

    WindowHandle handle() const { return gameWindow_; }
    // The game window's outer rectangle in screen coordinates; none without a window.
    std::optional<Rect> windowRect() const { return windows_.windowRect(gameWindow_); }
    bool hasWindow() const { return gameWindow_ != kNoWindow; }
    bool isForeground() const { return windows_.foregroundWindow() == gameWindow_; }
    bool bringToFront() { return windows_.setForegroundWindow(gameWindow_); }
    // The browser whose page was sized still exists: its page shows without the game.
    bool sizedBrowserExists() const;
    // The top-level window at a screen point: the window a click there would reach.
    WindowHandle topLevelAt(Point screen) const;
    // How the chosen window's page is brought to one device pixel per page pixel at the
    // display's resolution (without a window: as for a window of no browser).
    PageScalingPlan pageScaling() const;
    int displayDpi() const;
    // The chosen window is Firefox's (the browser with its own setting for scaled displays).
    bool isFirefox() const;

    bool zoomResetPending() const { return zoomResetPending_; }
    // The chosen window's zoom was reset and zoomed out to the display's scale: its page should
    // now be drawn one device pixel per page pixel.
    bool zoomedOut() const {
        return zoomedOutWindow_ != kNoWindow && zoomedOutWindow_ == gameWindow_ &&
               !zoomResetPending_;
    }
    WindowHandle rememberedWindow() const { return rememberedWindow_; }
    WindowHandle resizedBrowserWindow() const { return resizedBrowserWindow_; }
    // Page-sizing attempts made on the present game window since its page last had the game's
    // size.
    int sizingAttempts() const { return sizingAttempts_; }

  private:
    std::vector<WindowHandle> listCandidateWindows() const;
    WindowHandle findChildWindowByClass(WindowHandle parent, const char* text,
                                        bool caseSensitive) const;
    bool sizeChromePage();

    WindowManager& windows_;
    ImagingContext& imaging_;
    InputDevice& input_;
    Clock& clock_;
    const PlayFlags& flags_;

    WindowHandle gameWindow_ = kNoWindow;
    WindowHandle mainWindow_ = kNoWindow;
    WindowHandle rememberedWindow_ = kNoWindow;
    WindowHandle lastGameWindow_ = kNoWindow;
    WindowHandle resizedBrowserWindow_ = kNoWindow;
    WindowHandle zoomedOutWindow_ = kNoWindow;
    uint32_t windowFoundTick_ = 0;
    bool zoomResetPending_ = false;
    int sizingAttempts_ = 0;
    uint32_t lastSizingTick_ = 0;
};

}  // namespace kivro
