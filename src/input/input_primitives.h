#pragma once
// Input primitives: the absolute cursor move, the click at a random point of a rectangle with a
// randomised hold, the Ctrl+0 and Ctrl+minus chords, and the tests and waits around them. They
// reach the desktop only through the ports and read its state at the moment they run (screen size,
// swapped buttons, cursor, window rectangle); they keep no state of their own.
//
// Window coordinates are relative to the top-left corner of the window's outer rectangle.
// Random draws come from the calling thread's generator (threadRandom()).

#include <cstdint>
#include <optional>

#include "base/geometry.h"
#include "platform/ports/clock.h"
#include "platform/ports/input_device.h"
#include "platform/ports/window_handle.h"
#include "platform/ports/window_manager.h"

namespace kivro {

// The ports a click needs.
struct InputPorts {
    WindowManager& windows;
    InputDevice& input;
    Clock& clock;
};

// Button numbers: 0 the user's primary button, 1 the secondary one, 2 the middle one.
struct ClickParams {
    WindowHandle window{};
    // Window coordinates; right and bottom are exclusive for the random point.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int button = 0;
    bool restoreCursor = false;
    bool doubleClick = false;
    int restoreDelay = 0;  // ms
    int pressDelay = 0;    // ms
    int holdTime = 0;      // ms, plus 0 to 7 ms of jitter
};

// One absolute move to the screen point, mapped over the whole virtual desktop (all monitors).
// The number of events the platform accepted.
uint32_t moveCursorTo(InputDevice& input, int x, int y);

// The window point in screen coordinates; none when the window does not exist.
std::optional<Point> windowToScreen(const WindowManager& windows, WindowHandle window, Point point);

// 0 <= x <= width and 0 <= y <= height of the outer rectangle (both bounds inclusive); false for
// a window that does not exist.
bool isInsideWindow(const WindowManager& windows, WindowHandle window, int x, int y);

// Moves to a random point of the rectangle, presses and releases the button (twice for a
// double click) and optionally moves the cursor back. False, with nothing sent, when the window
// no longer exists or the rectangle has no point. A press is always followed by its release.
bool clickInRect(const InputPorts& ports, const ClickParams& click);

// The user's primary button is held now (the physical right button when buttons are swapped).
bool isPrimaryButtonDown(const InputDevice& input);

void pumpMessages(Clock& clock);
// Returns after `ms` milliseconds, having kept dispatching the thread's messages.
void waitPumping(Clock& clock, uint32_t ms);

float pointDistance(int x1, int y1, int x2, int y2);

// Ctrl+0 to whatever window has the keyboard focus: four key events without pauses.
void sendControlZero(InputDevice& input);
// Ctrl with the keypad's minus (a browser's zoom-out step), the same four events.
void sendControlMinus(InputDevice& input);

}  // namespace kivro
