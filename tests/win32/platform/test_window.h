#pragma once
// Real windows for the adapter tests: a solid colour, and a record of the clicks, keys and timer
// ticks they receive.

#include <windows.h>

#include <functional>
#include <vector>

namespace kivro::test {

inline constexpr char kBrowserClass[] = "Chrome_WidgetWin_1";
inline constexpr char kPageClass[] = "Chrome_RenderWidgetHostHWND";
inline constexpr char kPlainClass[] = "KivroTestWindow";

struct WindowMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    POINT client{};            // mouse messages
    bool controlDown = false;  // the keyboard state's Ctrl when the message was handled
};

class TestWindow {
  public:
    // A visible popup (no frame) at screen (x, y), or a child at (x, y) of its parent.
    TestWindow(const char* className, const char* title, int x, int y, int width, int height,
               COLORREF color, HWND parent = nullptr);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    COLORREF color() const { return color_; }
    std::vector<WindowMessage> messages;
    std::vector<WindowMessage> ofKind(UINT message) const;

  private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    COLORREF color_;
};

// Dispatches the thread's messages until `done` holds or about two seconds have passed (the
// window system delivers asynchronously); the final value of `done`.
bool pumpUntil(const std::function<bool()>& done);
// Dispatches for a short while so that windows paint.
void settle();

}  // namespace kivro::test
