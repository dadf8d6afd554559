#include "screen/game_window.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "input/input_primitives.h"
#include "screen/game_browser.h"

namespace kivro {
namespace {

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// StrStrIA: a case-insensitive substring test in the ASCII range window classes use.
bool containsNoCase(const std::string& text, const char* part) {
    const size_t n = std::strlen(part);
    if (n == 0) return true;
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const auto it = std::search(text.begin(), text.end(), part, part + n,
                                [&](char a, char b) { return lower(a) == lower(b); });
    return it != text.end();
}

bool isBrowserClass(const std::string& className) {
    return std::any_of(kBrowserClasses.begin(), kBrowserClasses.end(),
                       [&](const char* c) { return contains(className, c); });
}

}  // namespace

GameWindow::GameWindow(WindowManager& windows, ImagingContext& imaging, InputDevice& input,
                       Clock& clock, const PlayFlags& flags)
    : windows_(windows), imaging_(imaging), input_(input), clock_(clock), flags_(flags) {
    windowFoundTick_ = clock_.tickCount();
}

int GameWindow::displayDpi() const {
    return imaging_.screen().displayDpi();
}

PageScalingPlan GameWindow::pageScaling() const {
    const std::string cls =
        gameWindow_ != kNoWindow ? windows_.className(gameWindow_, kClassBufferChars) : "";
    return pageScalingPlan(cls, displayDpi());
}

bool GameWindow::isFirefox() const {
    return gameWindow_ != kNoWindow &&
           contains(windows_.className(gameWindow_, kClassBufferChars), kFirefoxClass);
}

std::vector<WindowHandle> GameWindow::listCandidateWindows() const {
    std::vector<WindowHandle> list;
    for (WindowHandle w : windows_.topLevelWindows()) {
        if (!windows_.isVisible(w) || (windows_.style(w) & kWsMinimize) != 0) continue;
        const std::string title = windows_.windowText(w, kTitleBufferChars);
        if (title.empty()) continue;
        const std::string cls = windows_.className(w, kClassBufferChars);
        if (std::any_of(kIgnoredWindowClasses.begin(), kIgnoredWindowClasses.end(),
                        [&](const char* c) { return contains(cls, c); }) ||
            contains(title, kIgnoredTitle))
            continue;
        const std::optional<Rect> r = windows_.windowRect(w);
        if (!r || r->right - r->left < kMinGameWindowWidth ||
            r->bottom - r->top < kMinGameWindowHeight)
            continue;
        list.push_back(w);
    }
    return list;
}

WindowHandle GameWindow::findChildWindowByClass(WindowHandle parent, const char* text,
                                                bool caseSensitive) const {
    for (WindowHandle child : windows_.childWindows(parent)) {
        const std::string cls = windows_.className(child, kClassBufferChars);
        if (cls.empty()) continue;
        if (caseSensitive ? contains(cls, text) : containsNoCase(cls, text)) return child;
    }
    return kNoWindow;
}

WindowHandle GameWindow::topLevelAt(Point screen) const {
    // The root, not the parent chain: GetParent of an owned pop-up (a browser's menu, a
    // notification, a dialog) is its owner, and a pop-up over the game would pass for the game.
    return windows_.rootWindow(windows_.windowFromPoint(screen));
}

bool GameWindow::choose(Point origin) {
    gameWindow_ = kNoWindow;
    const WindowHandle desktop = windows_.desktopWindow();
    if (rememberedWindow_ != kNoWindow && windows_.isWindow(rememberedWindow_) &&
        windows_.isVisible(rememberedWindow_) && !windows_.isIconic(rememberedWindow_) &&
        rememberedWindow_ != desktop) {
        gameWindow_ = rememberedWindow_;
        return true;
    }
    const bool originKnown = origin.x != 0 || origin.y != 0;
    for (WindowHandle candidate : listCandidateWindows()) {
        if (candidate == mainWindow_ || candidate == desktop) continue;
        gameWindow_ = candidate;
        if (originKnown && rememberedWindow_ == kNoWindow) {
            // The game is taken to be in this window only where it is not covered at its origin.
            const std::optional<Rect> r = windows_.windowRect(candidate);
            if (r && topLevelAt({origin.x + r->left, origin.y + r->top}) == candidate)
                rememberedWindow_ = candidate;
        }
        if (originKnown && rememberedWindow_ != candidate) {
            rememberedWindow_ = kNoWindow;
            gameWindow_ = kNoWindow;
            return false;
        }
        break;
    }
    return gameWindow_ != kNoWindow;
}

void GameWindow::forget() {
    gameWindow_ = kNoWindow;
    resizedBrowserWindow_ = kNoWindow;
}

bool GameWindow::sizedBrowserExists() const {
    return resizedBrowserWindow_ != kNoWindow && windows_.isWindow(resizedBrowserWindow_);
}

void GameWindow::prepareBrowser(bool homeIconFound) {
    if (isNewWindow()) {
        resizedBrowserWindow_ = kNoWindow;
        sizingAttempts_ = 0;
        if (gameWindow_ != kNoWindow) {
            zoomResetPending_ = true;
            windowFoundTick_ = clock_.tickCount();
        }
    }
    bool zoomReset = false;
    if (zoomResetPending_ && windows_.foregroundWindow() == gameWindow_ &&
        clock_.tickCount() - windowFoundTick_ >= kZoomResetDelayMs && !flags_.autoPlayOn) {
        zoomResetPending_ = false;
        zoomReset = true;
        const std::string cls = windows_.className(gameWindow_, kClassBufferChars);
        if (isBrowserClass(cls)) {
            sendControlZero(input_);
            // One chord after the other, as the reset's own four events.
            const int presses = pageScalingPlan(cls, displayDpi()).presses;
            for (int i = presses; i > 0; --i)
                sendControlMinus(input_);
            zoomedOutWindow_ = presses > 0 ? gameWindow_ : kNoWindow;
        }
    }
    if (!zoomReset && homeIconFound && windows_.isWindow(gameWindow_) && !flags_.autoPlayOn &&
        contains(windows_.className(gameWindow_, kClassBufferChars), kChromeClass))
        sizeChromePage();
    lastGameWindow_ = gameWindow_;
}

bool GameWindow::sizeChromePage() {
    const WindowHandle page = findChildWindowByClass(gameWindow_, kChromePageClass, false);
    if (page == kNoWindow) return false;
    resizedBrowserWindow_ = gameWindow_;
    // A maximised window cannot take the size, and a window that has not reached it after a
    // few tries will not: sizing activates the browser, so it is not repeated on every pass.
    if ((windows_.style(gameWindow_) & kWsMaximize) != 0) return false;
    if (sizingAttempts_ >= kMaxSizingAttempts) return false;
    // The browser resizes its page after its window, in its own time: measured too early, the
    // page would still have its old size and the next size would be wrong.
    if (sizingAttempts_ > 0 && clock_.tickCount() - lastSizingTick_ < kSizingSettleMs) return false;
    const std::optional<Rect> p = windows_.windowRect(page);
    const std::optional<Rect> w = windows_.windowRect(gameWindow_);
    if (!p || !w) return false;
    const int pw = p->right - p->left, ph = p->bottom - p->top;
    const int ww = w->right - w->left, wh = w->bottom - w->top;
    const int target = ww - pw + kGamePageSize.width;
    int width = 0, height = 0;
    if (ph != kGamePageSize.height) {
        width = target - kPageNarrowing;
        height = wh - ph + kGamePageSize.height;
    } else if (pw > kGamePageSize.width) {
        width = target - kPageNarrowing;
        height = wh;
    } else if (pw < kGamePageSize.width) {
        width = target;
        height = wh;
    } else {
        // The page has the game's size: a later change (the user resizing the window) gets
        // its own attempts.
        sizingAttempts_ = 0;
        return false;
    }
    ++sizingAttempts_;
    lastSizingTick_ = clock_.tickCount();
    windows_.resizeWindow(gameWindow_, width, height);
    return true;
}

}  // namespace kivro
