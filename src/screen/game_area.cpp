#include "screen/game_area.h"

#include "imaging/capture.h"
#include "input/input_primitives.h"
#include "screen/game_browser.h"
#include "screen/game_layout.h"

namespace kivro {

GameArea::GameArea(GameWindow& window, ImagingContext& imaging, InputDevice& input,
                   TemplateCache& templates, EngineInputs& inputs)
    : window_(window), imaging_(imaging), input_(input), templates_(templates), inputs_(inputs) {
    elementRects_.fill(Rect{0, 10, 0, 10});
}

bool GameArea::isGameLocated() const {
    return window_.hasWindow() && origin_.x != 0 && origin_.y != 0;
}

void GameArea::computeElementRects() {
    for (int i = 0; i < kElementCount; ++i)
        elementRects_[static_cast<size_t>(i)] =
            kivro::elementRect(static_cast<Element>(i), origin_);
}

bool GameArea::stillAtOrigin() const {
    if (!isGameLocated()) return false;
    TemplateId id = TemplateId::HomeIcon;
    int tolerance = kHomeIconTolerance, mismatch = kHomeIconMismatch;
    Point at = homeIconPoint_;
    if (anchorIndex_ >= 0) {
        const AnchorDef& a = kAnchors[static_cast<size_t>(anchorIndex_)];
        id = a.id;
        tolerance = a.tolerance;
        mismatch = a.mismatchPercent;
        at = anchorPoint_;
    } else if (screenNumber_ != SCREEN_PAGE) {
        return true;
    }
    const Bitmap& templ = templates_.bitmap(id);
    if (templ.empty()) return false;
    // The rectangle whose centre a search reports as `at`, the one place the template is
    // tried; from the screen, as the snapshot is (what shows there, whichever program draws it).
    const std::optional<Rect> outer = window_.windowRect();
    if (!outer) return false;
    const int left = outer->left + at.x - templ.width() / 2;
    const int top = outer->top + at.y - templ.height() / 2;
    bool ok = false;
    const Bitmap live =
        imaging_.captureScreenRegion(imaging_.screen().desktopWindow(), left, top,
                                     left + templ.width() - 1, top + templ.height() - 1, &ok);
    if (!ok) return false;
    const ColorToleranceScope scope(imaging_, tolerance);
    Point found;
    return mismatch == 0 ? imaging_.findTemplate(live, templ, found)
                         : imaging_.findTemplateFuzzy(live, templ, found, mismatch);
}

void GameArea::forgetLocation() {
    gameLocated_ = false;
    origin_ = {0, 0};
    anchorIndex_ = -1;
}

bool GameArea::findGame() {
    // A held button: the user is acting on the game; the last answer stands.
    if (isPrimaryButtonDown(input_)) return gameLocated_;
    const std::optional<Size> size = measureGameWindow();
    if (!size) {
        loseGame();
        return false;
    }
    noteWindowSize(*size);
    prepareWindow();
    chooseSearchRect(*size);
    imaging_.snapshotWindow(window_.handle());
    findHomeIcon(size->width);
    int screen = findAnchor();
    if (screen == 0) screen = screenWithoutAnchor();
    if (screen == 0) {
        forgetLocation();
        return false;
    }
    settle(screen);
    return true;
}

// The chosen game window's outer size; none without a window.
std::optional<Size> GameArea::measureGameWindow() {
    const bool chosen = window_.choose(origin_);
    const std::optional<Rect> outer = chosen ? window_.windowRect() : std::nullopt;
    if (!outer) return std::nullopt;
    return Size{outer->right - outer->left, outer->bottom - outer->top};
}

void GameArea::loseGame() {
    window_.forget();
    homeIconFound_ = false;
    forgetLocation();
}

// A window of another size shows the game elsewhere: it is searched for again.
void GameArea::noteWindowSize(Size size) {
    if (size != lastWindowSize_) gameLocated_ = false;
    lastWindowSize_ = size;
}

void GameArea::prepareWindow() {
    // What was found in another window says nothing about this one.
    if (window_.isNewWindow()) {
        homeIconFound_ = false;
        gameLocated_ = false;
    }
    window_.prepareBrowser(homeIconFound_);
}

void GameArea::chooseSearchRect(Size size) {
    const int w = size.width, h = size.height;
    // Any value past the last area (7 follows a located pass) starts the rotation again, so a
    // game lost after being located is searched for everywhere.
    if (++searchPhase_ > 6) searchPhase_ = 1;
    if (gameLocated_ && screenNumber_ != SCREEN_PAGE && screenNumber_ != SCREEN_OVERLAY) {
        searchPhase_ = 7;
        searchRect_ = {anchorPoint_.x - 25, anchorPoint_.y - 25, anchorPoint_.x + 25,
                       anchorPoint_.y + 25};
        return;
    }
    switch (searchPhase_) {
        case 1:
            searchRect_ = {0, 0, w / 2, h / 2};
            break;
        case 2:
            searchRect_ = {w / 2, 0, w, h / 2};
            break;
        case 3:
            searchRect_ = {0, h / 2, w / 2, h};
            break;
        case 4:
            searchRect_ = {w / 2, h / 2, w, h};
            break;
        case 5:
            searchRect_ = {w / 2 - 30, 0, w / 2 + 30, h};
            break;
        default:
            searchRect_ = {0, h / 2 - 30, w, h / 2 + 30};
            break;
    }
}

// The page's home icon, in a strip along the window's top right: it places the game when no
// anchor shows.
void GameArea::findHomeIcon(int windowWidth) {
    const ColorToleranceScope scope(imaging_, kHomeIconTolerance);
    Point at;
    homeIconFound_ = imaging_.findTemplateInRegionFuzzy(
        window_.handle(), templates_.bitmap(TemplateId::HomeIcon), at,
        windowWidth - kHomeIconStripWidth, kHomeIconStripTop, windowWidth, kHomeIconStripBottom,
        kHomeIconMismatch);
    if (homeIconFound_) homeIconPoint_ = at;
}

// The first anchor in the search rectangle fixes the origin; its screen number, or 0.
int GameArea::findAnchor() {
    const Rect& s = searchRect_;
    anchorIndex_ = -1;
    for (size_t i = 0; i < kAnchors.size(); ++i) {
        const AnchorDef& a = kAnchors[i];
        if (a.cornerOnly && searchPhase_ != 1 && searchPhase_ != 7) continue;
        const ColorToleranceScope scope(imaging_, a.tolerance);
        Point at;
        const Bitmap& anchor = templates_.bitmap(a.id);
        const bool found =
            a.mismatchPercent == 0
                ? imaging_.findTemplateInRegion(window_.handle(), anchor, at, s.left, s.top,
                                                s.right, s.bottom)
                : imaging_.findTemplateInRegionFuzzy(window_.handle(), anchor, at, s.left, s.top,
                                                     s.right, s.bottom, a.mismatchPercent);
        if (found) {
            anchorPoint_ = at;
            anchorIndex_ = static_cast<int>(i);
            origin_ = {at.x + a.originOffset.x, at.y + a.originOffset.y};
            return a.screen;
        }
    }
    return 0;
}

// Without an anchor, a browser whose page was sized shows the page without the game: placed by
// its home icon, or an overlay where the icon is hidden. 0 elsewhere.
int GameArea::screenWithoutAnchor() {
    if (!window_.sizedBrowserExists()) return 0;
    origin_ = homeIconPoint_;
    return homeIconFound_ ? SCREEN_PAGE : SCREEN_OVERLAY;
}

void GameArea::settle(int screen) {
    computeElementRects();
    screenNumber_ = screen;
    inputs_.screenNumber = screen;
    gameLocated_ = true;
}

}  // namespace kivro
