/*
 * Shows a SimPage in a frame window with a painted toolbar and a child window for the page area.
 * create makes the frame, whose WM_CREATE makes the child; both windows carry a pointer to the
 * object, through which the static procedures reach onFrame and onPage. Input and timer ticks go
 * to content_ and end in pageChanged, which logs new events and asks for a repaint; the drawing
 * itself waits for WM_PAINT. Changes of size and zoom pass through pageResized, which tells the
 * page its size in its own pixels.
 */
#include "sim/win32/browser_window.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/win32/scoped_gdi.h"

namespace kivro::sim {
namespace {

// WS_CLIPCHILDREN keeps the frame's toolbar painting from drawing over the page child.
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr COLORREF kToolbarColor = RGB(222, 225, 230);
constexpr COLORREF kAddressColor = RGB(255, 255, 255);
constexpr COLORREF kAddressEdge = RGB(190, 194, 200);
constexpr COLORREF kToolbarText = RGB(60, 64, 67);
constexpr char kAddressText[] = "turbo-21  (Turbo 21 simulator)";
constexpr UINT_PTR kTimerId = 1;

void fill(HDC dc, const RECT& rect, COLORREF color) {
    const win32::ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(color));
    if (brush.get()) FillRect(dc, &rect, brush.get());
}

void frame(HDC dc, const RECT& rect, COLORREF color) {
    const win32::ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(color));
    if (brush.get()) FrameRect(dc, &rect, brush.get());
}

bool registerClass(const char* name, WNDPROC proc) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // A class this module has already registered counts as success, so a second window can be
    // created in the same process.
    if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &wc)) return true;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.lpszClassName = name;
    return RegisterClassExA(&wc) != 0;
}

Point pointOf(LPARAM lParam) {
    // The coordinates are signed: with the mouse captured, a point left of the window is -1, which
    // a plain LOWORD would turn into 65535.
    return Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

template <typename Window>
Window* windowOf(HWND hwnd, UINT message, LPARAM lParam) {
    // WM_NCCREATE brings the object, the last argument of CreateWindowExA, and it is kept in the
    // window's user data. A top-level window gets WM_GETMINMAXINFO even earlier; the pointer is
    // still null then, and the caller falls back to DefWindowProcA.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

}  // namespace

BrowserClasses browserClasses(fake::BrowserKind kind) {
    if (kind == fake::BrowserKind::Firefox)
        return {"MozillaWindowClass", "MozillaCompositorWindowClass"};
    return {"Chrome_WidgetWin_1", "Chrome_RenderWidgetHostHWND"};
}

BrowserWindow::BrowserWindow(SimPage& page, EventLogFile& log, fake::BrowserKind kind)
    : content_(page), log_(log), view_(kind) {}

BrowserWindow::~BrowserWindow() {
    // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, so onFrame still runs on
    // a whole object. If the user closed the window earlier, window_ is already null.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

bool BrowserWindow::create(const std::string& title, Size pageSize, int showCommand) {
    const BrowserClasses classes = browserClasses(view_.kind());
    if (!registerClass(classes.window, frameProc) || !registerClass(classes.page, pageProc))
        return false;
    {
        // The dpi is read before the window exists because creating it already lays out the page,
        // and pageResized needs dpi_ for that.
        const win32::ScopedGetDC screen(nullptr);
        if (screen.get()) dpi_ = std::max(1, GetDeviceCaps(screen.get(), LOGPIXELSX));
    }
    // The page size is taken in screen pixels: 800 x 600 asks for a client area of 800 x 644. The
    // adjustment pushes left and top below zero, so width and height are taken as differences.
    RECT outer{0, 0, pageSize.width, pageSize.height + kToolbarHeight};
    AdjustWindowRectEx(&outer, kFrameStyle, FALSE, 0);
    window_ = CreateWindowExA(0, classes.window, title.c_str(), kFrameStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                              nullptr, nullptr, GetModuleHandleA(nullptr), this);
    if (!window_ || !page_) return false;
    // Set before the timer starts; from 0, the first tick would advance the simulator by the whole
    // time since the system started.
    lastTick_ = GetTickCount64();
    if (!SetTimer(window_, kTimerId, kTickMs, nullptr)) return false;
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    SetFocus(page_);
    return true;
}

LRESULT CALLBACK BrowserWindow::frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = windowOf<BrowserWindow>(hwnd, message, lParam);
    if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
    return self->onFrame(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK BrowserWindow::pageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = windowOf<BrowserWindow>(hwnd, message, lParam);
    if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
    return self->onPage(hwnd, message, wParam, lParam);
}

LRESULT BrowserWindow::onFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // Set here because layoutPage below needs window_ before CreateWindowExA has returned
            // it to create. The child starts at 1 x 1 and layoutPage gives it its real size.
            window_ = hwnd;
            page_ = CreateWindowExA(0, browserClasses(view_.kind()).page, "", WS_CHILD | WS_VISIBLE,
                                    0, kToolbarHeight, 1, 1, hwnd, nullptr,
                                    GetModuleHandleA(nullptr), this);
            // With -1 Windows destroys the frame and CreateWindowExA returns null, so create
            // returns false.
            if (!page_) return -1;
            layoutPage();
            return 0;
        case WM_SIZE:
            layoutPage();
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
            if (page_) SetFocus(page_);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Keys that reach the frame (no focus on the page) go to the page as well.
            return onKey(hwnd, message, wParam, lParam);
        case WM_TIMER:
            if (wParam == kTimerId) tick();
            return 0;
        case WM_ERASEBKGND:
            // Claims the erase as done: the toolbar strip and the page child cover the client
            // area, and erasing first would flicker.
            return 1;
        case WM_PAINT:
            paintToolbar(hwnd);
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, kTimerId);
            if (quitOnDestroy_) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            // The last message of the window: the pointer is dropped so that nothing reaches the
            // object through this handle, and the null handles make the destructor and pageChanged
            // skip the window.
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            window_ = nullptr;
            page_ = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT BrowserWindow::onPage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            pageResized();
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_MOUSEMOVE:
            if (!trackingMouse_) {
                TRACKMOUSEEVENT track = {};
                track.cbSize = sizeof track;
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = hwnd;
                // A leave request serves only once, so it is made again after each WM_MOUSELEAVE.
                // If it fails, the flag stays false and the next move tries again.
                trackingMouse_ = TrackMouseEvent(&track) != 0;
            }
            content_.mouse(MouseMessage::Move, toPage(lParam));
            pageChanged();
            return 0;
        case WM_MOUSELEAVE:
            // The cursor left the page: nothing on it is hovered any more.
            trackingMouse_ = false;
            content_.mouse(MouseMessage::Move, Point{-1, -1});
            pageChanged();
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            // The capture brings the button's release to the page even when the cursor has left it
            // by then.
            SetCapture(hwnd);
            content_.mouse(MouseMessage::LeftDown, toPage(lParam));
            pageChanged();
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) ReleaseCapture();
            content_.mouse(MouseMessage::LeftUp, toPage(lParam));
            pageChanged();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return onKey(hwnd, message, wParam, lParam);
        case WM_KILLFOCUS:
            content_.releaseKeys();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paintPage(hwnd);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void BrowserWindow::layoutPage() {
    if (!window_ || !page_) return;
    RECT client;
    if (!GetClientRect(window_, &client)) return;
    const int width = std::max<int>(0, client.right - client.left);
    // A window can be lower than its toolbar: a client height of 30 would give the page -14, so it
    // gets 0.
    const int height = std::max<int>(0, client.bottom - client.top - kToolbarHeight);
    MoveWindow(page_, 0, kToolbarHeight, width, height, TRUE);
}

void BrowserWindow::tick() {
    const uint64_t now = GetTickCount64();
    // The simulator advances by the time really passed, not by kTickMs: WM_TIMER comes late when
    // the thread is busy, and missed ticks are merged into one.
    content_.advance(static_cast<int64_t>(now - lastTick_));
    lastTick_ = now;
    pageChanged();
}

// A key goes to the page with the state of Ctrl; system keys keep their default handling (Alt+F4
// and the window menu).
LRESULT BrowserWindow::onKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // GetKeyState gives the state of Ctrl that belongs to the message being handled, not that of
    // this instant; a negative value means down.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const fake::ZoomKey zoom =
        ctrl ? fake::zoomKeyOf(static_cast<uint16_t>(wParam)) : fake::ZoomKey::None;
    if (zoom != fake::ZoomKey::None) {
        // The browser's own shortcut: the page never sees it.
        if (view_.apply(zoom)) zoomChanged();
    } else {
        content_.keyDown(static_cast<uint16_t>(wParam), ctrl);
    }
    pageChanged();
    return message == WM_KEYDOWN ? 0 : DefWindowProcA(hwnd, message, wParam, lParam);
}

void BrowserWindow::setZoom(int percent) {
    const int before = view_.zoom();
    view_.setZoom(percent);
    // Compared with the zoom the view ended up with, not with percent, so a request that changes
    // nothing logs nothing.
    if (view_.zoom() != before) zoomChanged();
}

void BrowserWindow::zoomChanged() {
    // The page has its new size before the zoom is noted, and pageChanged comes last so that the
    // event is written at once.
    pageResized();
    content_.simulator().noteBrowserZoom(view_.zoom());
    pageChanged();
}

void BrowserWindow::pageResized() {
    RECT client;
    if (!page_ || !GetClientRect(page_, &client)) return;
    // At 144 dpi and 100 % zoom the scale is 1.5, so an area 1200 pixels wide gives the page 800
    // of its own.
    content_.resize(view_.pageSize({client.right - client.left, client.bottom - client.top}, dpi_));
}

Point BrowserWindow::toPage(LPARAM lParam) const {
    return view_.toPage(pointOf(lParam), dpi_);
}

void BrowserWindow::pageChanged() {
    // Runs after mouse, key, timer and zoom handling, so the events reach the log before the next
    // message is handled. Repeated invalidations merge into one WM_PAINT.
    for (const SimEvent& event : content_.takeNewEvents())
        log_.write(event);
    if (page_) InvalidateRect(page_, nullptr, FALSE);
}

void BrowserWindow::paintToolbar(HWND hwnd) {
    const win32::ScopedPaint paint(hwnd);
    HDC dc = paint.dc();
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    RECT strip{0, 0, client.right, std::min<LONG>(client.bottom, kToolbarHeight)};
    fill(dc, strip, kToolbarColor);
    // The box ends 16 pixels from the right edge but stays at least 1 wide: with a client width of
    // 100, the edge would be 84, left of its start at 90, so 91 is used.
    RECT address{90, 8, std::max<LONG>(91, client.right - 16), kToolbarHeight - 8};
    fill(dc, address, kAddressColor);
    frame(dc, address, kAddressEdge);
    const win32::ScopedSelectObject font(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kToolbarText);
    RECT arrows{8, 8, 86, kToolbarHeight - 8};
    DrawTextA(dc, "<   >   C", -1, &arrows, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    RECT text = address;
    text.left += 10;
    DrawTextA(dc, kAddressText, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void BrowserWindow::paintPage(HWND hwnd) {
    const win32::ScopedPaint paint(hwnd);
    HDC dc = paint.dc();
    RECT client;
    if (!dc || !GetClientRect(hwnd, &client)) return;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    // The bitmap is kept between paints and made anew only when the page area's size has changed.
    if (frame_.width() != width || frame_.height() != height) frame_ = Bitmap(width, height);
    if (frame_.empty()) return;
    view_.draw(content_, frame_, dpi_);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    // GDI reads 24-bit rows as blue, green, red, each padded to a multiple of four bytes: 101
    // pixels are 303 bytes and take 304. The data of frame_ must keep to this layout.
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), frame_.data(), &info, DIB_RGB_COLORS);
}

}  // namespace kivro::sim
