#include "input/input_primitives.h"

#include <cmath>

#include "base/random.h"

namespace kivro {
namespace {

struct ButtonFlags {
    uint32_t press;
    uint32_t release;
};

// Button 0 and 1 name physical buttons here, after any swap.
ButtonFlags flagsOf(int button) {
    switch (button) {
        case 0:
            return {kMouseLeftDown, kMouseLeftUp};
        case 1:
            return {kMouseRightDown, kMouseRightUp};
        default:
            return {kMouseMiddleDown, kMouseMiddleUp};
    }
}

// Sends the release of a button when it goes out of scope, whatever happened after the guard was
// made: it is made before the press is sent, so even a press whose delivery fails is released
// and no path leaves a button held down.
class ReleaseOnExit {
  public:
    ReleaseOnExit(InputDevice& input, uint32_t release) : input_(input), release_(release) {}
    ~ReleaseOnExit() {
        // A failure while releasing cannot be reported from here, and must not hide the one
        // that may be unwinding through this scope.
        try {
            input_.sendMouse(MouseEvent{0, 0, 0, release_});
        } catch (...) {
        }
    }
    ReleaseOnExit(const ReleaseOnExit&) = delete;
    ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

  private:
    InputDevice& input_;
    uint32_t release_;
};

void pressAndRelease(const InputPorts& ports, ButtonFlags flags, int holdTime) {
    const ReleaseOnExit release(ports.input, flags.release);
    ports.input.sendMouse(MouseEvent{0, 0, 0, flags.press});
    const int jitter = threadRandom().next() % 8;
    ports.clock.sleep(static_cast<uint32_t>(holdTime + jitter));
}

// Normalised absolute coordinate: 0 at the first pixel, 65535 at the last one.
int32_t normalise(int coordinate, int origin, int size) {
    if (size <= 1) return 0;
    return static_cast<int32_t>(65535.0 / (size - 1) * (coordinate - origin));
}

}  // namespace

uint32_t moveCursorTo(InputDevice& input, int x, int y) {
    // Mapped over the virtual desktop rather than the primary monitor, so a browser on any
    // monitor is reached; on one monitor both are the same rectangle.
    const ScreenMetrics m = input.screenMetrics();
    MouseEvent move;
    move.dx = normalise(x, m.virtualLeft, m.virtualWidth);
    move.dy = normalise(y, m.virtualTop, m.virtualHeight);
    move.flags = kMouseMove | kMouseAbsolute | kMouseVirtualDesk;
    return input.sendMouse(move);
}

std::optional<Point> windowToScreen(const WindowManager& windows, WindowHandle window,
                                    Point point) {
    const std::optional<Rect> outer = windows.windowRect(window);
    if (!outer) return std::nullopt;
    return Point{point.x + outer->left, point.y + outer->top};
}

bool isInsideWindow(const WindowManager& windows, WindowHandle window, int x, int y) {
    const std::optional<Rect> outer = windows.windowRect(window);
    if (!outer) return false;
    return x >= 0 && x <= outer->right - outer->left && y >= 0 && y <= outer->bottom - outer->top;
}

bool clickInRect(const InputPorts& ports, const ClickParams& click) {
    int button = click.button;
    if (button != 2 && ports.input.buttonsSwapped()) button = 1 - button;
    // An empty rectangle has no point to click (and would divide by zero).
    if (click.right <= click.left || click.bottom <= click.top) return false;
    const int x = click.left + threadRandom().next() % (click.right - click.left);
    const int y = click.top + threadRandom().next() % (click.bottom - click.top);
    if (!ports.windows.isWindow(click.window)) return false;

    std::optional<Point> remembered;
    if (click.restoreCursor) remembered = ports.input.cursorPos();
    const std::optional<Point> target = windowToScreen(ports.windows, click.window, Point{x, y});
    if (!target) return false;
    moveCursorTo(ports.input, target->x, target->y);
    ports.clock.sleep(static_cast<uint32_t>(click.pressDelay));

    const ButtonFlags flags = flagsOf(button);
    pressAndRelease(ports, flags, click.holdTime);
    if (click.doubleClick) {
        ports.clock.sleep(10);
        pressAndRelease(ports, flags, click.holdTime);
    }
    if (click.restoreCursor) {
        ports.clock.sleep(static_cast<uint32_t>(click.restoreDelay));
        if (remembered) moveCursorTo(ports.input, remembered->x, remembered->y);
    }
    return true;
}

bool isPrimaryButtonDown(const InputDevice& input) {
    const int key = input.buttonsSwapped() ? kVkRButton : kVkLButton;
    return (input.asyncKeyState(key) & 0x8000) != 0;
}

void pumpMessages(Clock& clock) {
    clock.pumpMessages();
}

void waitPumping(Clock& clock, uint32_t ms) {
    const uint32_t start = clock.tickCount();
    while (clock.tickCount() - start < ms) {
        clock.pumpMessages();
        clock.sleep(1);
    }
}

float pointDistance(int x1, int y1, int x2, int y2) {
    const float dx = static_cast<float>(x1 - x2);
    const float dy = static_cast<float>(y1 - y2);
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

void sendControlChord(InputDevice& input, uint16_t key) {
    input.sendKey(KeyEvent{kVkControl, 0, 0});
    input.sendKey(KeyEvent{key, 0, 0});
    input.sendKey(KeyEvent{key, 0, kKeyUp});
    input.sendKey(KeyEvent{kVkControl, 0, kKeyUp});
}

}  // namespace

void sendControlZero(InputDevice& input) {
    sendControlChord(input, kVkKey0);
}

void sendControlMinus(InputDevice& input) {
    sendControlChord(input, kVkSubtract);
}

}  // namespace kivro
