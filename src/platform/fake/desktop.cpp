/*
 * Keeps windows in a map by handle, top-level order in one list and children in their parent's
 * list, topmost first; hit tests walk these forwards and drawing walks them backwards. A mouse
 * event moves the cursor, is logged, then goes to the handler under the cursor; a key press goes
 * to a matching hot key's queue or to the focused window. Time is a counter moved by sleep and
 * runFor, and pumpMessages delivers queued hot keys, then due timers. Handlers run inside these
 * calls and may call back in, so state is brought up to date before they are called.
 */
#include "platform/fake/desktop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kivro::fake {
namespace {

// Right and bottom are exclusive, so two windows that share an edge never both contain a point on
// it.
bool inside(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Copies `source` onto `target` with the source's top-left corner at `at` (target pixels),
// clipped to the target and to `clip` (target pixels, GetWindowRect convention).
void blit(const Bitmap& source, Bitmap& target, Point at, const Rect& clip) {
    // The copied area is the overlap of target, shifted source and clip. With a source 100 wide at
    // x = -10 on a wide target and clip, x0 is 0 and x1 is 90, and copying starts at source column
    // 10.
    const int x0 = std::max({0, at.x, clip.left});
    const int y0 = std::max({0, at.y, clip.top});
    const int x1 = std::min({target.width(), at.x + source.width(), clip.right});
    const int y1 = std::min({target.height(), at.y + source.height(), clip.bottom});
    // Must come before the copy: a negative width cast to size_t would become a huge byte count.
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        std::memcpy(target.row(y) + 3 * static_cast<size_t>(x0),
                    source.row(y - at.y) + 3 * static_cast<size_t>(x0 - at.x),
                    3 * static_cast<size_t>(x1 - x0));
    }
}

// Where the platform puts the cursor for a normalised absolute coordinate: the screen divided
// into 65536 steps, rounded down (as Windows and Wine map it), so 0 is the first pixel and
// 65535 the last.
int32_t fromNormalised(int32_t value, int32_t origin, int32_t size) {
    // On a 1920-pixel screen 32768 gives 960 and 65535 gives 1919. The product is formed in
    // double, because 65535 * 65535 would not fit in 32 bits, and floor also rounds down for
    // negative values, where a cast alone would round towards zero.
    return origin + static_cast<int32_t>(std::floor(value * static_cast<double>(size) / 65536.0));
}

}  // namespace

void fillRect(Bitmap& image, const Rect& rect, ColorRef color) {
    const int x0 = std::max(rect.left, 0), y0 = std::max(rect.top, 0);
    const int x1 = std::min(rect.right, image.width()), y1 = std::min(rect.bottom, image.height());
    if (x0 >= x1 || y0 >= y1) return;
    // Pixels are three bytes in the order blue, green, red.
    const uint8_t pixel[3] = {static_cast<uint8_t>(blueOf(color)),
                              static_cast<uint8_t>(greenOf(color)),
                              static_cast<uint8_t>(redOf(color))};
    const size_t bytes = 3 * static_cast<size_t>(x1 - x0);
    uint8_t* first = image.row(y0) + 3 * static_cast<size_t>(x0);
    // Only the first row is built pixel by pixel; the rows below are copies of it.
    for (size_t i = 0; i < bytes; i += 3)
        std::memcpy(first + i, pixel, 3);
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(image.row(y) + 3 * static_cast<size_t>(x0), first, bytes);
}

Desktop::Desktop(int width, int height, uint32_t startTick) : now_(startTick) {
    // The first entry is the primary monitor. Other methods rely on front() for it, so the list
    // must never be empty or reordered.
    monitors_.push_back(Rect{0, 0, width, height});
}

Desktop::~Desktop() = default;

void Desktop::addMonitor(const Rect& rect) {
    monitors_.push_back(rect);
}

// Null for a handle not in the map. That includes kDesktop (0x10), which has no entry because
// handles are given out from 0x100 upwards, so callers that accept the desktop test for it first.
Desktop::Window* Desktop::find(WindowHandle window) {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

const Desktop::Window* Desktop::find(WindowHandle window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

// Shared by top-level windows and children; it only fills the map, and the caller must then enter
// the handle in the z-order or in the parent's list, or the window is never drawn or hit.
WindowHandle Desktop::add(WindowHandle parent, const WindowSpec& spec, WindowHandler* handler) {
    auto w = std::make_unique<Window>();
    w->handle = WindowHandle{nextHandle_};
    // Handles run 0x100, 0x104, 0x108 and so on. One is not given out again after its window is
    // destroyed, so a stale handle does not come to mean a newer window.
    nextHandle_ += 4;
    w->parent = parent;
    // An owner in the spec of a child is dropped; a child is tied to its parent alone.
    w->owner = parent == kNoWindow ? spec.owner : kNoWindow;
    w->className = spec.className;
    w->title = spec.title;
    // The child bit follows from having a parent, whatever the spec says; setStyle keeps the same
    // rule.
    w->style = spec.style | (parent != kNoWindow ? kWsChild : 0);
    w->rect = spec.rect;
    w->background = spec.background;
    w->handler = handler;
    const WindowHandle h = w->handle;
    windows_[h] = std::move(w);
    return h;
}

WindowHandle Desktop::createWindow(const WindowSpec& spec, WindowHandler* handler) {
    const WindowHandle h = add(kNoWindow, spec, handler);
    zOrder_.insert(zOrder_.begin(), h);
    return h;
}

WindowHandle Desktop::createChild(WindowHandle parent, const WindowSpec& spec,
                                  WindowHandler* handler) {
    // With no such parent nothing is created, so each child in the map has a living parent.
    if (!find(parent)) return kNoWindow;
    const WindowHandle h = add(parent, spec, handler);
    auto& siblings = find(parent)->children;
    siblings.insert(siblings.begin(), h);
    return h;
}

// Works depth first: children, then owned windows, then the window itself with everything filed
// under its handle. An unknown handle is ignored.
void Desktop::destroyWindow(WindowHandle window) {
    Window* w = find(window);
    if (!w) return;
    // A copy, because each nested call erases its window from the parent's list that would
    // otherwise be iterated here.
    const std::vector<WindowHandle> children = w->children;
    for (WindowHandle child : children)
        destroyWindow(child);
    // Owned windows go with their owner.
    std::vector<WindowHandle> owned;
    // The owned handles are gathered first, since destroying one erases from the map being walked.
    for (const auto& [handle, other] : windows_)
        if (other->owner == window) owned.push_back(handle);
    for (WindowHandle o : owned)
        destroyWindow(o);
    // The nested calls erase map entries, so the window is looked up again instead of trusting the
    // earlier pointer.
    w = find(window);
    if (!w) return;
    if (Window* p = find(w->parent)) std::erase(p->children, window);
    std::erase(zOrder_, window);
    std::erase_if(timers_, [window](const auto& entry) { return entry.first.first == window; });
    std::erase_if(hotKeys_, [window](const auto& entry) { return entry.first.first == window; });
    // Hot keys already queued go too, so a later pump has nothing to deliver to the destroyed
    // window.
    std::erase_if(postedHotKeys_, [window](const auto& entry) { return entry.first == window; });
    canvases_.erase(window);
    if (foreground_ == window) foreground_ = kNoWindow;
    if (focus_ == window) focus_ = kNoWindow;
    windows_.erase(window);
}

void Desktop::setHandler(WindowHandle window, WindowHandler* handler) {
    if (Window* w = find(window)) w->handler = handler;
}

void Desktop::setWindowRect(WindowHandle window, const Rect& rect) {
    Window* w = find(window);
    if (!w) return;
    // A plain move does not notify the handler. Children need no update either, as their
    // rectangles are relative to this one.
    const bool newSize = rect.right - rect.left != w->rect.right - w->rect.left ||
                         rect.bottom - rect.top != w->rect.bottom - w->rect.top;
    // Stored before the handler runs, so that a handler asking for the window's rectangle gets the
    // new one.
    w->rect = rect;
    if (newSize && w->handler)
        w->handler->resized(window, Size{rect.right - rect.left, rect.bottom - rect.top});
}

void Desktop::setStyle(WindowHandle window, uint32_t style) {
    if (Window* w = find(window)) w->style = style | (w->parent != kNoWindow ? kWsChild : 0);
}

void Desktop::setTitle(WindowHandle window, const std::string& title) {
    if (Window* w = find(window)) w->title = title;
}

void Desktop::raise(WindowHandle window) {
    // Children are not in this list, so raising one, or an unknown window, changes nothing.
    if (std::find(zOrder_.begin(), zOrder_.end(), window) == zOrder_.end()) return;
    std::erase(zOrder_, window);
    zOrder_.insert(zOrder_.begin(), window);
}

// --- WindowManager ---

std::vector<WindowHandle> Desktop::topLevelWindows() const {
    return zOrder_;
}

// Lists each child directly before its own descendants: for children A and B, where A contains C,
// the order is A, C, B.
void Desktop::collectChildren(const Window& window, std::vector<WindowHandle>& out) const {
    for (WindowHandle child : window.children) {
        out.push_back(child);
        collectChildren(*find(child), out);
    }
}

std::vector<WindowHandle> Desktop::childWindows(WindowHandle parent) const {
    std::vector<WindowHandle> out;
    if (const Window* w = find(parent)) collectChildren(*w, out);
    return out;
}

bool Desktop::isWindow(WindowHandle window) const {
    return window == kDesktop || find(window) != nullptr;
}

bool Desktop::isVisible(WindowHandle window) const {
    if (window == kDesktop) return true;
    const Window* w = find(window);
    if (!w) return false;
    // A window counts as visible only if each window up its parent chain has the visible bit; a
    // shown child of a hidden parent is not visible.
    for (; w; w = find(w->parent))
        if (!(w->style & kWsVisible)) return false;
    return true;
}

bool Desktop::isIconic(WindowHandle window) const {
    const Window* w = find(window);
    return w && (w->style & kWsMinimize);
}

namespace {
// maxChars counts a terminating null, as a Win32 buffer size does: 5 cuts "#32769" to "#327", and
// 1 gives an empty string.
std::string cut(const std::string& text, int maxChars) {
    if (maxChars <= 0) return {};
    return text.substr(0, static_cast<size_t>(maxChars - 1));
}
}  // namespace

std::string Desktop::windowText(WindowHandle window, int maxChars) const {
    const Window* w = find(window);
    return w ? cut(w->title, maxChars) : std::string();
}

std::string Desktop::className(WindowHandle window, int maxChars) const {
    if (window == kDesktop) return cut("#32769", maxChars);
    const Window* w = find(window);
    return w ? cut(w->className, maxChars) : std::string();
}

uint32_t Desktop::style(WindowHandle window) const {
    if (window == kDesktop) return kWsVisible;
    const Window* w = find(window);
    return w ? w->style : 0;
}

std::optional<Rect> Desktop::windowRect(WindowHandle window) const {
    if (window == kDesktop) return monitors_.front();
    const Window* w = find(window);
    if (!w) return std::nullopt;
    Rect r = w->rect;
    // A child's screen position adds up the corners along its parent chain: a child at (8, 85) in
    // a top-level window at (100, 50) starts at (108, 135). The dereference relies on children
    // never outliving their parent.
    if (w->parent != kNoWindow) {
        const Rect p = *windowRect(w->parent);
        r = Rect{r.left + p.left, r.top + p.top, r.right + p.left, r.bottom + p.top};
    }
    return r;
}

std::optional<Rect> Desktop::monitorRect(WindowHandle window) const {
    const std::optional<Rect> r = windowRect(window);
    if (!r) return std::nullopt;
    // The largest share of the window, else the nearest monitor (first one on a tie).
    const Rect* best = nullptr;
    long long bestArea = 0;
    long long bestDistance = 0;
    for (const Rect& m : monitors_) {
        // An x range of 1900 to 2100 and a height of 100 share 20 x 100 = 2000 pixels with a
        // monitor ending at 1920 and 180 x 100 = 18000 with its right-hand neighbour, so the
        // neighbour wins.
        const long long w = std::min(r->right, m.right) - std::max(r->left, m.left);
        const long long h = std::min(r->bottom, m.bottom) - std::max(r->top, m.top);
        const long long area = w > 0 && h > 0 ? w * h : 0;
        // The gap along x, or 0 where the ranges overlap or touch. Squared distances are enough
        // for a comparison, so no root is taken.
        const long long dx = std::max({0, m.left - r->right, r->left - m.right});
        const long long dy = std::max({0, m.top - r->bottom, r->top - m.bottom});
        const long long distance = dx * dx + dy * dy;
        // Distance decides only while no monitor has shared any area. The strict comparisons keep
        // the earlier monitor on a tie.
        if (!best || area > bestArea || (area == 0 && bestArea == 0 && distance < bestDistance)) {
            best = &m;
            bestArea = area;
            bestDistance = distance;
        }
    }
    return *best;
}

WindowHandle Desktop::parent(WindowHandle window) const {
    const Window* w = find(window);
    if (!w) return kNoWindow;
    if (w->parent != kNoWindow) return w->parent;
    // An owner is reported only for a window with the pop-up style and only while that owner
    // exists.
    return (w->style & kWsPopup) != 0 && find(w->owner) ? w->owner : kNoWindow;
}

WindowHandle Desktop::rootWindow(WindowHandle window) const {
    return topLevelOf(window);
}

// Goes down into the first visible child that contains the point. Children are stored topmost
// first, so where siblings overlap the upper one wins. The window passed in must exist.
WindowHandle Desktop::deepestAt(WindowHandle window, Point screen) const {
    const Window* w = find(window);
    for (WindowHandle child : w->children) {
        const Window* c = find(child);
        if ((c->style & kWsVisible) && inside(*windowRect(child), screen))
            return deepestAt(child, screen);
    }
    return window;
}

WindowHandle Desktop::windowFromPoint(Point screen) const {
    for (WindowHandle h : zOrder_) {
        const Window* w = find(h);
        // Hidden and minimised windows let the point through to whatever lies below them.
        if ((w->style & kWsVisible) && !(w->style & kWsMinimize) && inside(w->rect, screen))
            return deepestAt(h, screen);
    }
    // A monitor with no window at the point shows the desktop; a point outside every monitor
    // belongs to nothing.
    for (const Rect& m : monitors_)
        if (inside(m, screen)) return kDesktop;
    return kNoWindow;
}

// Climbs to the ancestor without a parent, which is the window itself if it is top-level. The
// desktop and unknown handles give kNoWindow. Owners are not followed.
WindowHandle Desktop::topLevelOf(WindowHandle window) const {
    WindowHandle top = window;
    while (const Window* w = find(top)) {
        if (w->parent == kNoWindow) return top;
        top = w->parent;
    }
    return kNoWindow;
}

WindowHandle Desktop::focusWindow() const {
    // The focus counts only while it lies inside the foreground window. It is kept, not cleared,
    // when another window comes forward, so it applies again once its own window is back in front.
    if (focus_ != kNoWindow && foreground_ != kNoWindow && topLevelOf(focus_) == foreground_)
        return focus_;
    return foreground_;
}

bool Desktop::setForegroundWindow(WindowHandle window) {
    // A child activates its top-level window.
    const WindowHandle top = topLevelOf(window);
    if (top == kNoWindow) return false;
    raise(top);
    foreground_ = top;
    return true;
}

bool Desktop::resizeWindow(WindowHandle window, int width, int height) {
    const Window* w = find(window);
    if (!w) return false;
    const Rect r = w->rect;
    // Read now, because the resize handler may destroy the window and leave w dangling; the handle
    // is looked up again below for the same reason.
    const bool topLevel = w->parent == kNoWindow;
    setWindowRect(window,
                  Rect{r.left, r.top, r.left + std::max(width, 0), r.top + std::max(height, 0)});
    // Sized without "no activate", a top-level window is activated, as on the platform.
    if (topLevel && find(window)) setForegroundWindow(window);
    return true;
}

// --- ScreenCapture ---

Rect Desktop::virtualScreen() const {
    Rect v = monitors_.front();
    for (const Rect& m : monitors_) {
        v.left = std::min(v.left, m.left);
        v.top = std::min(v.top, m.top);
        v.right = std::max(v.right, m.right);
        v.bottom = std::max(v.bottom, m.bottom);
    }
    return v;
}

const Bitmap& Desktop::render(const Window& window) const {
    const int width = window.rect.right - window.rect.left;
    const int height = window.rect.bottom - window.rect.top;
    // Each window has its own canvas, and references into a std::map stay valid when entries are
    // added, so drawing the children below does not disturb this one.
    Bitmap& image = canvases_[window.handle];
    if (image.width() != width || image.height() != height) image = Bitmap(width, height);
    if (image.empty()) return image;
    // The canvas still holds the previous picture, so it is cleared before each drawing.
    fillRect(image, Rect{0, 0, image.width(), image.height()}, window.background);
    if (window.handler) window.handler->paint(window.handle, image);
    // Children bottom to top, each clipped to this window.
    for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
        const Window& child = *find(*it);
        if (!(child.style & kWsVisible)) continue;
        blit(render(child), image, Point{child.rect.left, child.rect.top},
             Rect{0, 0, image.width(), image.height()});
    }
    return image;
}

Bitmap Desktop::screenImage(const Rect& rect) const {
    Bitmap out(rect.right - rect.left, rect.bottom - rect.top);
    if (out.empty()) return out;
    // The background is painted on the monitors only, shifted so that the rectangle's corner
    // becomes pixel (0, 0).
    for (const Rect& m : monitors_) {
        fillRect(
            out,
            Rect{m.left - rect.left, m.top - rect.top, m.right - rect.left, m.bottom - rect.top},
            kDesktopBackground);
    }
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        const Window& w = *find(*it);
        if (!(w.style & kWsVisible) || (w.style & kWsMinimize)) continue;
        // Windows wholly outside the rectangle are skipped before rendering, so their paint
        // handlers are not called.
        if (w.rect.right <= rect.left || w.rect.left >= rect.right || w.rect.bottom <= rect.top ||
            w.rect.top >= rect.bottom)
            continue;
        const Bitmap& image = render(w);
        // Only the parts on a monitor are seen.
        for (const Rect& m : monitors_) {
            // A window that spans two monitors is copied in two pieces, one per clip.
            blit(image, out, Point{w.rect.left - rect.left, w.rect.top - rect.top},
                 Rect{m.left - rect.left, m.top - rect.top, m.right - rect.left,
                      m.bottom - rect.top});
        }
    }
    return out;
}

Bitmap Desktop::copyScreen(WindowHandle window, const Rect& rect, bool& ok) {
    // The desktop window's device context covers the whole virtual screen, origin at the
    // primary monitor's corner.
    const std::optional<Rect> outer =
        window == kDesktop ? std::optional<Rect>(Rect{}) : windowRect(window);
    ok = outer.has_value();
    if (!ok) return Bitmap(rect.width(), rect.height());
    const int x = outer->left + rect.left, y = outer->top + rect.top;
    return screenImage(Rect{x, y, x + rect.width(), y + rect.height()});
}

// --- InputDevice ---

void Desktop::deliverMouse(MouseMessage message) {
    const WindowHandle target = windowFromPoint(cursor_);
    const Window* w = find(target);
    if (!w || !w->handler) return;
    const Rect r = *windowRect(target);
    w->handler->mouse(target, message, Point{cursor_.x - r.left, cursor_.y - r.top});
}

void Desktop::pressButton(int virtualKey, bool down) {
    // The physical button is recorded before delivery, so a handler that asks sees the new state.
    // Only the message uses the swapped button.
    if (down)
        down_.insert(virtualKey);
    else
        down_.erase(virtualKey);
    // The window hears the logical button: with swapped buttons the physical left button is
    // the secondary one.
    int logical = virtualKey;
    if (swapped_ && virtualKey == kVkLButton) logical = kVkRButton;
    if (swapped_ && virtualKey == kVkRButton) logical = kVkLButton;
    switch (logical) {
        case kVkLButton:
            return deliverMouse(down ? MouseMessage::LeftDown : MouseMessage::LeftUp);
        case kVkRButton:
            return deliverMouse(down ? MouseMessage::RightDown : MouseMessage::RightUp);
        default:
            return deliverMouse(down ? MouseMessage::MiddleDown : MouseMessage::MiddleUp);
    }
}

uint32_t Desktop::sendMouse(const MouseEvent& event) {
    if (event.flags & kMouseMove) {
        Point p = cursor_;
        if (event.flags & kMouseAbsolute) {
            // Absolute coordinates span all monitors with kMouseVirtualDesk and just the primary
            // one without it.
            const Rect screen =
                (event.flags & kMouseVirtualDesk) ? virtualScreen() : monitors_.front();
            p.x = fromNormalised(event.dx, screen.left, screen.right - screen.left);
            p.y = fromNormalised(event.dy, screen.top, screen.bottom - screen.top);
        } else {
            p.x += event.dx;
            p.y += event.dy;
        }
        setCursorPos(p);
    }
    // Logged after the move and before delivery, so the entry has the resulting cursor position,
    // and events that a handler injects in response come after it.
    events_.push_back(InjectedEvent{tickCount(), false, event, KeyEvent{}, cursor_});
    // The move is delivered before the buttons, so an event that combines both presses at the new
    // position.
    if (event.flags & kMouseMove) deliverMouse(MouseMessage::Move);
    // The sign tells press from release: a positive key goes down, a negative one comes up.
    static constexpr std::pair<uint32_t, int> kButtons[] = {
        {kMouseLeftDown, kVkLButton},   {kMouseLeftUp, -kVkLButton},
        {kMouseRightDown, kVkRButton},  {kMouseRightUp, -kVkRButton},
        {kMouseMiddleDown, kVkMButton}, {kMouseMiddleUp, -kVkMButton}};
    for (const auto& [flag, key] : kButtons)
        if (event.flags & flag) pressButton(std::abs(key), key > 0);
    return 1;
}

uint32_t Desktop::sendKey(const KeyEvent& event) {
    const bool up = event.flags & kKeyUp;
    // Updated first, so that a handler sees the key as held and a modifier counts itself in the
    // check below.
    if (up)
        down_.erase(event.virtualKey);
    else
        down_.insert(event.virtualKey);
    events_.push_back(InjectedEvent{tickCount(), true, MouseEvent{}, event, cursor_});
    if (!up) {
        // The modifiers held now, either key of a pair counting.
        const auto held = [this](std::initializer_list<int> keys) {
            return std::any_of(keys.begin(), keys.end(), [this](int k) { return isDown(k); });
        };
        uint32_t modifiers = 0;
        if (held({0x11, 0xA2, 0xA3})) modifiers |= kModControl;
        if (held({0x12, 0xA4, 0xA5})) modifiers |= kModAlt;
        if (held({0x10, 0xA0, 0xA1})) modifiers |= kModShift;
        if (held({0x5B, 0x5C})) modifiers |= kModWin;
        for (const auto& [owner, key] : hotKeys_) {
            // The modifiers must match exactly: with Ctrl and Shift held, a hot key registered for
            // Ctrl alone does not fire.
            if (key == HotKey{modifiers, event.virtualKey}) {
                // Only queued here; the handler hears of it in pumpMessages. The focused window
                // does not get this press, but the release takes the normal path to it.
                postedHotKeys_.push_back(owner);
                return 1;
            }
        }
    }
    const WindowHandle target = focusWindow();
    if (const Window* w = find(target); w && w->handler)
        w->handler->key(target, event.virtualKey, up);
    return 1;
}

bool Desktop::setCursorPos(Point screen) {
    // The cursor stays on the virtual screen.
    const Rect v = virtualScreen();
    // Right is exclusive, so on a single 1920-pixel monitor x = 2500 ends at 1919.
    cursor_.x = std::clamp(screen.x, v.left, v.right - 1);
    cursor_.y = std::clamp(screen.y, v.top, v.bottom - 1);
    return true;
}

int16_t Desktop::asyncKeyState(int virtualKey) const {
    // Only the high bit, which means held now, is ever set.
    return isDown(virtualKey) ? static_cast<int16_t>(0x8000) : int16_t{0};
}

ScreenMetrics Desktop::screenMetrics() const {
    const Rect p = monitors_.front(), v = virtualScreen();
    return ScreenMetrics{p.right - p.left, p.bottom - p.top, v.left, v.top,
                         v.right - v.left, v.bottom - v.top};
}

// --- Clock and timers ---

void Desktop::pumpMessages() {
    // Posted messages come before timer messages, as in a Win32 message queue.
    while (!postedHotKeys_.empty()) {
        const auto [window, id] = postedHotKeys_.front();
        // Removed before the handler runs, so a handler that pumps again does not receive the same
        // hot key twice. The pair was copied out, so it survives the removal.
        postedHotKeys_.erase(postedHotKeys_.begin());
        if (const Window* w = find(window); w && w->handler) w->handler->hotKey(window, id);
    }
    // The search starts afresh after each tick, because the handler may have changed the timers or
    // the time.
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > now_) continue;
            // The earliest due time goes first, and timers due together run in the order they were
            // set.
            if (next == timers_.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == timers_.end()) return;
        const auto [window, id] = next->first;
        // Rescheduled from the present before the handler runs, so a nested pump does not repeat
        // this tick, and missed ticks merge into one: a 100 ms timer due at 100 but pumped at 350
        // ticks once and is next due at 450.
        next->second.due = now_ + next->second.period;
        // The handler may set, kill or pump timers, or destroy its window.
        if (const Window* w = find(window); w && w->handler) w->handler->timer(window, id);
    }
}

bool Desktop::setTimer(WindowHandle window, uintptr_t id, uint32_t ms) {
    if (!find(window)) return false;
    // As on Windows, periods below 10 ms are raised to 10 ms.
    const uint32_t period = std::max<uint32_t>(ms, 10);
    // Setting an existing id replaces the timer: its wait starts again and it moves behind the
    // others in the order for ties.
    timers_[{window, id}] = Timer{period, now_ + period, timerOrder_++};
    return true;
}

bool Desktop::killTimer(WindowHandle window, uintptr_t id) {
    return timers_.erase({window, id}) != 0;
}

// --- HotKeys ---

bool Desktop::registerHotKey(WindowHandle window, int id, HotKey key) {
    if (!find(window) || (key.modifiers & ~kModAll) != 0) return false;
    // A combination belongs to one window and id at a time. The same pair may register again,
    // which replaces its key.
    for (const auto& [owner, held] : hotKeys_)
        if (held == key && owner != std::pair{window, id}) return false;
    hotKeys_[{window, id}] = key;
    return true;
}

bool Desktop::unregisterHotKey(WindowHandle window, int id) {
    return hotKeys_.erase({window, id}) != 0;
}

std::optional<uint32_t> Desktop::nextTimerDue() const {
    std::optional<uint64_t> due;
    for (const auto& entry : timers_)
        if (!due || entry.second.due < *due) due = entry.second.due;
    if (!due) return std::nullopt;
    // An overdue timer gives 0; without the test the unsigned subtraction would wrap to a huge
    // wait.
    return static_cast<uint32_t>(*due > now_ ? *due - now_ : 0);
}

// Jumps from one due time to the next: with a single 10 ms timer set just before, runFor(25) ticks
// it at 10 and 20 and stops at 25. A timer due exactly at the end still runs.
void Desktop::runFor(uint32_t ms) {
    const uint64_t end = now_ + ms;
    for (;;) {
        pumpMessages();
        const std::optional<uint32_t> next = nextTimerDue();
        if (!next || now_ + *next > end) break;
        now_ += *next;
    }
    // A handler may have slept past the end, and the clock must not go backwards.
    now_ = std::max(now_, end);
}

}  // namespace kivro::fake
