#pragma once
// Desktop: an in-process stand-in for the Windows desktop, so that the whole program (window
// search, screen reading, clicks, the timer-driven play loop) runs inside one test process.
//
// - Windows with class, title, style and an outer rectangle, top-level ones in a z-order,
//   children inside their parents. A top-level window may have an owner (an owned pop-up):
//   GetParent answers the owner of a pop-up, the root is the window itself. Window rectangles use
//   the GetWindowRect convention (right = left + width); a child's rectangle is given relative to
//   its parent's top-left corner.
// - The screen is composed from the windows bottom to top, so a covered window is covered in a
//   capture, as on a real screen. Pixels outside every monitor are black.
// - A cursor. Injected mouse events move it and reach the deepest visible window under it as
//   logical messages (buttons exchanged when the user has swapped them); key events reach the
//   window with the keyboard focus (set with setFocus; the foreground window itself otherwise). The
//   async state reports the physical buttons and keys held. A key pressed with exactly the
//   modifiers of a registered hot key goes to the window that registered it instead, posted.
// - A virtual clock: sleep() advances it and does nothing else; pumpMessages() runs the window
//   timers that are due, earliest first, and a timer's owner may pump again inside its tick, as
//   in a Win32 message loop.
//
// The owner of a window supplies a WindowHandler; the desktop never owns handlers. Everything
// lives in the Desktop object: a test builds a fresh one.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "platform/page_content.h"
#include "platform/ports/clock.h"
#include "platform/ports/hot_keys.h"
#include "platform/ports/input_device.h"
#include "platform/ports/screen_capture.h"
#include "platform/ports/window_manager.h"
#include "platform/ports/window_timers.h"

namespace kivro::fake {

class WindowHandler {
  public:
    virtual ~WindowHandler() = default;
    // Draws the window. `image` has the window's outer size and is filled with its background
    // colour; children are drawn over it afterwards. Painting only draws: it must not change
    // the desktop.
    virtual void paint(WindowHandle /*window*/, Bitmap& /*image*/) {}
    // `point` is in window coordinates (relative to the window's outer top-left corner).
    virtual void mouse(WindowHandle /*window*/, MouseMessage /*message*/, Point /*point*/) {}
    virtual void key(WindowHandle /*window*/, uint16_t /*virtualKey*/, bool /*up*/) {}
    virtual void timer(WindowHandle /*window*/, uintptr_t /*id*/) {}
    // A hot key the window registered was pressed (posted: it arrives when the thread pumps).
    virtual void hotKey(WindowHandle /*window*/, int /*id*/) {}
    virtual void resized(WindowHandle /*window*/, Size /*outer*/) {}
};

struct WindowSpec {
    std::string className;
    std::string title;
    uint32_t style = kWsVisible;
    // GetWindowRect convention; screen coordinates for a top-level window, relative to the
    // parent's top-left corner for a child.
    Rect rect;
    ColorRef background = rgb(255, 255, 255);
    // A top-level window's owner (a pop-up owned by a browser, a dialog owned by its main
    // window); GetParent answers it for a window with kWsPopup.
    WindowHandle owner{};
};

// One injected event as the desktop received it, with the virtual time and the cursor position
// after the event.
struct InjectedEvent {
    uint32_t tick = 0;
    bool isKey = false;
    MouseEvent mouse;
    KeyEvent key;
    Point cursor;
};

inline constexpr ColorRef kDesktopBackground = rgb(0, 128, 128);

// Fills the part of `rect` (GetWindowRect convention, image pixels) inside the image with one
// colour; a row at a time, as the desktop composes many large images.
void fillRect(Bitmap& image, const Rect& rect, ColorRef color);

class Desktop : public WindowManager,
                public ScreenCapture,
                public InputDevice,
                public Clock,
                public WindowTimers,
                public HotKeys {
  public:
    // One primary monitor of width x height at (0, 0); the clock starts at `startTick`.
    explicit Desktop(int width = 1920, int height = 1080, uint32_t startTick = 0);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop() override;

    // --- arranging the desktop ---
    // A further monitor, GetWindowRect convention, in screen coordinates.
    void addMonitor(const Rect& rect);
    // A new top-level window at the top of the z-order (not made foreground).
    WindowHandle createWindow(const WindowSpec& spec, WindowHandler* handler = nullptr);
    // A new child at the top of its siblings.
    WindowHandle createChild(WindowHandle parent, const WindowSpec& spec,
                             WindowHandler* handler = nullptr);
    // Destroys the window with its children and timers.
    void destroyWindow(WindowHandle window);
    void setHandler(WindowHandle window, WindowHandler* handler);
    // Moves and sizes (the handler hears of a new size); rectangle as in WindowSpec.
    void setWindowRect(WindowHandle window, const Rect& rect);
    void setStyle(WindowHandle window, uint32_t style);
    void setTitle(WindowHandle window, const std::string& title);
    // Top-level window to the top of the z-order without activating it.
    void raise(WindowHandle window);
    void setButtonsSwapped(bool swapped) { swapped_ = swapped; }
    // Keyboard focus: keys go to this window while it is the foreground window or inside it,
    // else to the foreground window.
    void setFocus(WindowHandle window) { focus_ = window; }
    WindowHandle focusWindow() const;

    // --- observing ---
    Point cursor() const { return cursor_; }
    const std::vector<InjectedEvent>& injectedEvents() const { return events_; }
    void clearInjectedEvents() { events_.clear(); }
    // Physical buttons (kVkLButton, ...) and keys held now.
    bool isDown(int virtualKey) const { return down_.count(virtualKey) != 0; }
    // A composed picture of the rectangle (screen coordinates, GetWindowRect convention).
    Bitmap screenImage(const Rect& rect) const;
    // Milliseconds until the next timer is due, none when no timer runs.
    std::optional<uint32_t> nextTimerDue() const;
    // Runs the thread's message loop for `ms` of virtual time: timers tick when they are due.
    void runFor(uint32_t ms);

    // --- WindowManager ---
    std::vector<WindowHandle> topLevelWindows() const override;
    std::vector<WindowHandle> childWindows(WindowHandle parent) const override;
    bool isWindow(WindowHandle window) const override;
    bool isVisible(WindowHandle window) const override;
    bool isIconic(WindowHandle window) const override;
    std::string windowText(WindowHandle window, int maxChars) const override;
    std::string className(WindowHandle window, int maxChars) const override;
    uint32_t style(WindowHandle window) const override;
    std::optional<Rect> windowRect(WindowHandle window) const override;
    WindowHandle parent(WindowHandle window) const override;
    WindowHandle rootWindow(WindowHandle window) const override;
    WindowHandle windowFromPoint(Point screen) const override;
    WindowHandle desktopWindow() const override { return kDesktop; }
    std::optional<Rect> monitorRect(WindowHandle window) const override;
    WindowHandle foregroundWindow() const override { return foreground_; }
    bool setForegroundWindow(WindowHandle window) override;
    bool resizeWindow(WindowHandle window, int width, int height) override;

    // --- ScreenCapture ---
    Bitmap copyScreen(WindowHandle window, const Rect& rect, bool& ok) override;
    int displayDpi() const override { return dpi_; }
    void setDisplayDpi(int dpi) { dpi_ = dpi; }

    // --- InputDevice ---
    uint32_t sendMouse(const MouseEvent& event) override;
    uint32_t sendKey(const KeyEvent& event) override;
    std::optional<Point> cursorPos() const override { return cursor_; }
    bool setCursorPos(Point screen) override;
    int16_t asyncKeyState(int virtualKey) const override;
    ScreenMetrics screenMetrics() const override;
    bool buttonsSwapped() const override { return swapped_; }

    // --- Clock ---
    uint32_t tickCount() const override { return static_cast<uint32_t>(now_); }
    void sleep(uint32_t ms) override { now_ += ms; }
    void pumpMessages() override;

    // --- WindowTimers ---
    bool setTimer(WindowHandle window, uintptr_t id, uint32_t ms) override;
    bool killTimer(WindowHandle window, uintptr_t id) override;

    // --- HotKeys ---
    bool registerHotKey(WindowHandle window, int id, HotKey key) override;
    bool unregisterHotKey(WindowHandle window, int id) override;

  private:
    static constexpr WindowHandle kDesktop{0x10};

    struct Window {
        WindowHandle handle{};
        WindowHandle parent{};
        WindowHandle owner{};  // top-level windows only
        std::string className;
        std::string title;
        uint32_t style = 0;
        Rect rect;  // relative to the parent for children
        ColorRef background = 0;
        WindowHandler* handler = nullptr;
        std::vector<WindowHandle> children;  // topmost first
    };
    struct Timer {
        uint32_t period = 0;
        uint64_t due = 0;
        uint64_t order = 0;
    };

    Window* find(WindowHandle window);
    const Window* find(WindowHandle window) const;
    WindowHandle add(WindowHandle parent, const WindowSpec& spec, WindowHandler* handler);
    Rect virtualScreen() const;
    // The window drawn with its children, kept per window so that captures reuse the memory.
    const Bitmap& render(const Window& window) const;
    WindowHandle deepestAt(WindowHandle window, Point screen) const;
    WindowHandle topLevelOf(WindowHandle window) const;
    void collectChildren(const Window& window, std::vector<WindowHandle>& out) const;
    void deliverMouse(MouseMessage message);
    void pressButton(int virtualKey, bool down);

    std::vector<Rect> monitors_;
    std::map<WindowHandle, std::unique_ptr<Window>> windows_;
    std::vector<WindowHandle> zOrder_;  // top-level windows, topmost first
    WindowHandle foreground_{};
    WindowHandle focus_{};
    uintptr_t nextHandle_ = 0x100;
    Point cursor_;
    bool swapped_ = false;
    std::set<int> down_;
    std::vector<InjectedEvent> events_;
    uint64_t now_;
    std::map<std::pair<WindowHandle, uintptr_t>, Timer> timers_;
    mutable std::map<WindowHandle, Bitmap> canvases_;
    uint64_t timerOrder_ = 0;
    int dpi_ = 96;
    std::map<std::pair<WindowHandle, int>, HotKey> hotKeys_;
    std::vector<std::pair<WindowHandle, int>> postedHotKeys_;
};

}  // namespace kivro::fake
