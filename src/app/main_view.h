#pragma once
// MainView: what the play loop needs of the main window. The loop decides; the window shows.
// The Win32 dialog implements it; tests implement it with a recording stand-in.

#include <string>

#include "base/geometry.h"
#include "engine/engine.h"
#include "platform/ports/window_handle.h"

namespace kivro {

// The status panes of the main window. The play loop writes 0, 1, 2 and 5, the main window 3;
// pane 4 says what is wrong with a recalibration folder, when something is.
inline constexpr int PANE_STATUS = 0;
inline constexpr int PANE_CLOCK = 1;
inline constexpr int PANE_GAMES = 2;
inline constexpr int PANE_INFO = 3;
inline constexpr int PANE_RECALIBRATION = 4;
inline constexpr int PANE_PERFECT = 5;
inline constexpr int kPaneCount = 6;

class MainView {
  public:
    virtual ~MainView() = default;

    // The main window: the owner of the loop's timers, and the one window the game search
    // never takes for the game.
    virtual WindowHandle window() const = 0;

    // Writes one status pane; a pane outside 0..5 is refused (false, nothing written).
    virtual bool setStatusText(int pane, const std::string& text, bool redraw) = 0;

    // Auto-play switched on or off: the AutoPlay button shows its STOP look while on, and the
    // Show Hint and Play Hint buttons are disabled.
    virtual void onAutoPlayChanged(bool on) = 0;

    // On: the window is kept above other windows. Off: it is an ordinary window again. Only
    // the z-order changes: it neither activates, moves nor sizes the window.
    virtual void setTopmost(bool topmost) = 0;

    // Plays a sound file asynchronously; a file that cannot be found plays nothing (never the
    // system's default sound).
    virtual void playSound(const std::string& path) = 0;

    // Opens a web page in the user's browser.
    virtual void openWebPage(const std::string& url) = 0;

    // The board display: the latest screen-state text, and the moves to show as the hint.
    virtual void setBoardText(const std::string& text) = 0;
    virtual void setMoves(const MoveList& moves) = 0;

    // A window of ours is the foreground window: the main window itself, an options or about
    // dialog, a message box, a file dialog.
    virtual bool ownWindowActive() const = 0;
    // One of our menus is open: the menu bar's, the window menu or the tray icon's menu (the
    // main window is the foreground window meanwhile).
    virtual bool menuOpen() const = 0;

    // The screen point is over the AutoPlay button (holding the button there is a press of
    // AutoPlay, not a hold that stops auto-play).
    virtual bool isOverAutoPlayButton(Point screen) const = 0;

    // Called just before the loop moves the cursor itself (switching auto-play on): a control
    // that has captured the mouse for its hover look lets go, so the move reaches the desktop.
    virtual void releaseMouseCapture() {}
};

}  // namespace kivro
