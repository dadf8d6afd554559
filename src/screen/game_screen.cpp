#include "screen/game_screen.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/random.h"
#include "imaging/capture.h"
#include "imaging/glyph_table.h"
#include "input/input_primitives.h"
#include "resources/game_glyph_table.h"
#include "screen/game_browser.h"
#include "screen/game_layout.h"
#include "screen/game_pacing.h"

namespace kivro {
namespace {

const std::string kBlankStateText(kElementCount, '.');

inline constexpr size_t kMaxCheckAnswers = 64;

bool samePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), 3 * static_cast<size_t>(a.width())) != 0) return false;
    return true;
}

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

Rect recentred(Point at, int left, int right) {
    return {at.x - left, at.y - 15, at.x + right, at.y + 15};
}

}  // namespace

GameScreen::GameScreen(WindowManager& windows, ImagingContext& imaging, InputDevice& input,
                       Clock& clock, EngineInputs& inputs, const PlayFlags& flags,
                       std::span<const int32_t> glyphTable)
    : windows_(windows),
      imaging_(imaging),
      input_(input),
      clock_(clock),
      inputs_(inputs),
      flags_(flags),
      recog_(imaging, glyphTable.empty() ? gameGlyphTable() : glyphTable),
      screenStateText_(kBlankStateText) {
    windowFoundTick_ = clock_.tickCount();
    elementRects_.fill(Rect{0, 10, 0, 10});
}

GameScreen::~GameScreen() = default;

// --- window discovery ------------------------------------------------------------------------

bool GameScreen::isGameLocated() const {
    return gameWindow_ != kNoWindow && origin_.x != 0 && origin_.y != 0;
}

bool GameScreen::isGameInForeground() const {
    return isGameLocated() && windows_.foregroundWindow() == gameWindow_;
}

bool GameScreen::bringGameToFront() {
    return windows_.setForegroundWindow(gameWindow_);
}

bool GameScreen::displayScalingNot100() const {
    return imaging_.screen().displayDpi() != kPlainDpi;
}

std::vector<WindowHandle> GameScreen::listCandidateWindows() const {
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

WindowHandle GameScreen::findChildWindowByClass(WindowHandle parent, const char* text,
                                                bool caseSensitive) const {
    for (WindowHandle child : windows_.childWindows(parent)) {
        const std::string cls = windows_.className(child, kClassBufferChars);
        if (cls.empty()) continue;
        if (caseSensitive ? contains(cls, text) : containsNoCase(cls, text)) return child;
    }
    return kNoWindow;
}

WindowHandle GameScreen::topLevelAt(Point screen) const {
    const WindowHandle desktop = windows_.desktopWindow();
    WindowHandle w = windows_.windowFromPoint(screen);
    // Bounded: a parent chain is never longer than the windows there are.
    for (int guard = 0; w != kNoWindow && guard < 1000; ++guard) {
        const WindowHandle p = windows_.parent(w);
        if (p == kNoWindow || p == desktop) break;
        w = p;
    }
    return w;
}

bool GameScreen::findGameWindow() {
    gameWindow_ = kNoWindow;
    const WindowHandle desktop = windows_.desktopWindow();
    if (rememberedWindow_ != kNoWindow && windows_.isWindow(rememberedWindow_) &&
        windows_.isVisible(rememberedWindow_) && !windows_.isIconic(rememberedWindow_) &&
        rememberedWindow_ != desktop) {
        gameWindow_ = rememberedWindow_;
        return true;
    }
    const bool originKnown = origin_.x != 0 || origin_.y != 0;
    for (WindowHandle candidate : listCandidateWindows()) {
        if (candidate == mainWindow_ || candidate == desktop) continue;
        gameWindow_ = candidate;
        if (originKnown && rememberedWindow_ == kNoWindow) {
            // The game is taken to be in this window only where it is not covered at its origin.
            const std::optional<Rect> r = windows_.windowRect(candidate);
            if (r && topLevelAt({origin_.x + r->left, origin_.y + r->top}) == candidate)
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

void GameScreen::prepareBrowser() {
    if (gameWindow_ != lastGameWindow_) {
        resizedBrowserWindow_ = kNoWindow;
        homeIconFound_ = false;
        gameLocated_ = false;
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
        if (isBrowserClass(windows_.className(gameWindow_, kClassBufferChars)))
            sendControlZero(input_);
    }
    if (!zoomReset && homeIconFound_ && windows_.isWindow(gameWindow_) && !flags_.autoPlayOn &&
        contains(windows_.className(gameWindow_, kClassBufferChars), kChromeClass))
        sizeChromePage();
    lastGameWindow_ = gameWindow_;
}

bool GameScreen::sizeChromePage() {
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
        return false;
    }
    ++sizingAttempts_;
    lastSizingTick_ = clock_.tickCount();
    windows_.resizeWindow(gameWindow_, width, height);
    return true;
}

// --- game area location ----------------------------------------------------------------------

void GameScreen::computeElementRects() {
    for (int i = 0; i < kElementCount; ++i)
        elementRects_[static_cast<size_t>(i)] =
            kivro::elementRect(static_cast<Element>(i), origin_);
}

bool GameScreen::findGame() {
    if (isPrimaryButtonDown(input_)) return gameLocated_;
    const bool chosen = findGameWindow();
    const std::optional<Rect> outer = chosen ? windows_.windowRect(gameWindow_) : std::nullopt;
    if (!outer) {
        gameWindow_ = kNoWindow;
        resizedBrowserWindow_ = kNoWindow;
        homeIconFound_ = false;
        gameLocated_ = false;
        origin_ = {0, 0};
        return false;
    }
    const int w = outer->right - outer->left, h = outer->bottom - outer->top;
    if (Size{w, h} != lastWindowSize_) gameLocated_ = false;
    lastWindowSize_ = {w, h};

    prepareBrowser();

    // Any value past the last area (7 follows a located pass) starts the rotation again, so a
    // game lost after being located is searched for everywhere.
    if (++searchPhase_ > 6) searchPhase_ = 1;
    if (gameLocated_ && screenNumber_ != SCREEN_PAGE && screenNumber_ != SCREEN_OVERLAY) {
        searchPhase_ = 7;
        searchRect_ = {anchorPoint_.x - 25, anchorPoint_.y - 25, anchorPoint_.x + 25,
                       anchorPoint_.y + 25};
    } else {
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

    imaging_.snapshotWindow(gameWindow_);

    {
        const ColorToleranceScope scope(imaging_, kHomeIconTolerance);
        Point at;
        homeIconFound_ = imaging_.findTemplateInRegionFuzzy(
            gameWindow_, templateBitmap(TemplateId::HomeIcon), at, w - kHomeIconStripWidth,
            kHomeIconStripTop, w, kHomeIconStripBottom, kHomeIconMismatch);
        if (homeIconFound_) homeIconPoint_ = at;
    }

    int screen = 0;
    const Rect& s = searchRect_;
    for (const AnchorDef& a : kAnchors) {
        if (a.cornerOnly && searchPhase_ != 1 && searchPhase_ != 7) continue;
        const ColorToleranceScope scope(imaging_, a.tolerance);
        Point at;
        const bool found =
            a.mismatchPercent == 0
                ? imaging_.findTemplateInRegion(gameWindow_, templateBitmap(a.id), at, s.left,
                                                s.top, s.right, s.bottom)
                : imaging_.findTemplateInRegionFuzzy(gameWindow_, templateBitmap(a.id), at, s.left,
                                                     s.top, s.right, s.bottom, a.mismatchPercent);
        if (found) {
            anchorPoint_ = at;
            origin_ = {at.x + a.originOffset.x, at.y + a.originOffset.y};
            screen = a.screen;
            break;
        }
    }
    if (screen == 0) {
        if (resizedBrowserWindow_ != kNoWindow && windows_.isWindow(resizedBrowserWindow_)) {
            origin_ = homeIconPoint_;
            screen = homeIconFound_ ? SCREEN_PAGE : SCREEN_OVERLAY;
        } else {
            origin_ = {0, 0};
            gameLocated_ = false;
            return false;
        }
    }
    computeElementRects();
    screenNumber_ = screen;
    inputs_.screenNumber = screen;
    gameLocated_ = true;
    return true;
}

// --- reading ---------------------------------------------------------------------------------

const Bitmap& GameScreen::templateBitmap(TemplateId id) {
    // Loaded once: a pass and a reading use some thirty templates, and the program's pictures
    // do not change while it runs.
    auto it = templates_.find(id);
    if (it == templates_.end())
        it = templates_.emplace(id, imaging_.loadTemplate(resourceId(id))).first;
    return it->second;
}

bool GameScreen::check(Element position, int screen, const Rect& rect, Point* at,
                       TemplateId* templateId) {
    const ElementCheck* found = nullptr;
    for (const ElementCheck& c : kElementChecks)
        if (c.element == position && c.screen == screen) found = &c;
    assert(found && "an element check that the layout does not list");
    if (!found) return false;
    const ElementCheck& c = *found;

    const Bitmap& snapshot = imaging_.windowSnapshot();
    const CheckKey key{index(c.element), c.screen, rect, {snapshot.width(), snapshot.height()}};
    Bitmap pixels = cropBitmap(snapshot, rect.left, rect.top, rect.right, rect.bottom);
    auto reuse = checkAnswers_.find(key);
    if (reuse != checkAnswers_.end() && samePixels(reuse->second.pixels, pixels)) {
        const CheckAnswer& a = reuse->second;
        if (a.found && at) *at = a.at;
        if (a.found && templateId) *templateId = a.templateId;
        return a.found;
    }

    CheckAnswer answer;
    {
        const ColorToleranceScope scope(imaging_, c.tolerance);
        for (TemplateId id : c.templates) {
            Point p;
            if (id != TemplateId::None &&
                imaging_.findTemplateInRegionFuzzy(gameWindow_, templateBitmap(id), p, rect.left,
                                                   rect.top, rect.right, rect.bottom,
                                                   c.mismatchPercent)) {
                answer = {Bitmap(), true, p, id};
                break;
            }
        }
    }
    if (answer.found && at) *at = answer.at;
    if (answer.found && templateId) *templateId = answer.templateId;
    // Bounded: a window moved around leaves answers for places the game no longer is.
    if (checkAnswers_.size() >= kMaxCheckAnswers) checkAnswers_.clear();
    answer.pixels = std::move(pixels);
    const bool result = answer.found;
    checkAnswers_[key] = std::move(answer);
    return result;
}

void GameScreen::setState(Element position, bool shown) {
    screenStateText_[slot(position)] = shown ? 'X' : '.';
}

bool GameScreen::shows(Element position) const {
    return screenStateText_[slot(position)] == 'X';
}

std::string GameScreen::readScreenState() {
    if (!findGame()) return kBlankStateText;
    // A held button: the user is acting on the game; the last reading stands.
    if (isPrimaryButtonDown(input_)) return screenStateText_;
    screenStateText_ = kBlankStateText;
    readScreen();
    storeElementImages(screenStateText_);
    return screenStateText_;
}

void GameScreen::readScreen() {
    const Point o = origin_;
    auto rect = [this](Element e) -> Rect& { return elementRects_[slot(e)]; };
    auto own = [&](Element e, int screen) { setState(e, check(e, screen, rect(e))); };
    switch (screenNumber_) {
        case SCREEN_PLAY: {
            for (Element e : {Element::Play, Element::EmptyBoardMark, Element::SmallBar,
                              Element::NewGameB, Element::NewGameA, Element::BonusBoard,
                              Element::Ok, Element::DiscardBar, Element::CardPlaceable})
                own(e, SCREEN_PLAY);
            if (!shows(Element::Ok)) {
                rect(Element::Ok) = offsetRect(kOkSecondPlace, o);
                rect(Element::OkSecondPlace) = offsetRect(kOkSecondPlace, o);
                setState(Element::OkSecondPlace,
                         check(Element::Ok, SCREEN_PLAY, rect(Element::OkSecondPlace)));
            }
            if (shows(Element::BonusBoard)) {
                readBonusBoard();
                storeBoardImage(offsetRect(kBonusImageRect, o));
            } else {
                readBoard();
                inputs_.game21s.store(read21s(), std::memory_order_relaxed);
                storeBoardImage(offsetRect(kBoardImageRect, o));
            }
            break;
        }
        case SCREEN_STAR:
            rect(Element::Next) = rect(Element::Unused2);
            own(Element::Next, SCREEN_STAR);
            break;
        case SCREEN_OVERLAY: {
            Point at;
            TemplateId id = TemplateId::None;
            if (check(Element::Continue, SCREEN_OVERLAY, rect(Element::Continue), &at)) {
                setState(Element::Continue, true);
                elementImages_[slot(Element::Continue)] = Bitmap();
                rect(Element::Continue) = recentred(at, 70, 70);
            }
            if (check(Element::ContinueGame, SCREEN_OVERLAY, rect(Element::ContinueGame), &at,
                      &id)) {
                setState(Element::ContinueGame, true);
                elementImages_[slot(Element::ContinueGame)] = Bitmap();
                rect(Element::ContinueGame) =
                    id == TemplateId::ContinueGame || id == TemplateId::ContinueGameLit
                        ? recentred(at, 90, 50)
                        : recentred(at, 70, 70);
            }
            break;
        }
        case SCREEN_CIRCLE:
            own(Element::TitleBar, SCREEN_CIRCLE);
            break;
        case SCREEN_PANEL:
            own(Element::LobbyBar, SCREEN_PANEL);
            if (!shows(Element::LobbyBar)) own(Element::LobbyPanelBar, SCREEN_PANEL);
            own(Element::Star, SCREEN_PANEL);
            // The bar's second place is looked at before the star's lobby takes the bar for
            // NEXT: a lobby with the star and the bar in its second place still ends the game.
            if (!shows(Element::LobbyPanelBar) && !shows(Element::LobbyBar)) {
                rect(Element::LobbyPanelBar) = offsetRect(kPanelBarSecondPlace, o);
                own(Element::LobbyPanelBar, SCREEN_PANEL);
            }
            if (shows(Element::Star) && shows(Element::LobbyPanelBar)) {
                rect(Element::Next) = rect(Element::LobbyPanelBar);
                own(Element::Next, SCREEN_PANEL);
            }
            break;
        default:
            break;
    }
}

card GameScreen::readSlot(const Rect& rankRect, const Rect& suitRect) {
    const Point centre = rankRect.centre();
    ColorRef ink = kBlackCardInk;
    char rank = readCardChar(rankRect, ink, kCardInkTolerance, kFontCardRank);
    if (rank == '.') {
        ink = kRedCardInk;
        rank = readCardChar(rankRect, ink, kCardInkTolerance, kFontCardRank);
    }
    if (rank == '.') return card('.', '.', centre.x, centre.y);
    const char suit = readCardChar(suitRect, ink, kCardInkTolerance, kFontCardSuit);
    return card(suit, rank, centre.x, centre.y);
}

void GameScreen::readBoard() {
    mainType& position = inputs_.currentPosition;
    position.clear();
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < kBoardSlots; ++s) {
            const SlotRects r = boardSlot(c, s);
            position.columns[static_cast<size_t>(c)].push_back(
                readSlot(offsetRect(r.rank, origin_), offsetRect(r.suit, origin_)));
        }
    position.hand.push_back(
        readSlot(offsetRect(kHandSlot.rank, origin_), offsetRect(kHandSlot.suit, origin_)));
}

void GameScreen::readBonusBoard() {
    mainType& position = inputs_.currentPosition;
    position.clear();
    for (int r = 0; r < kBonusRows; ++r)
        for (int s = 0; s < kBonusSlots; ++s) {
            const SlotRects slotRects = bonusSlot(r, s);
            position.columns[static_cast<size_t>(r)].push_back(
                readSlot(offsetRect(slotRects.rank, origin_), offsetRect(slotRects.suit, origin_)));
        }
}

char GameScreen::readCardChar(const Rect& rect, ColorRef ink, int tolerance, int fontId) {
    recog_.init(gameWindow_, origin_.x, origin_.y, fontId);
    const std::string text =
        recog_.readText(rect.left, rect.top, rect.right, rect.bottom, ink, kCardPaper, tolerance);
    for (char c : text)
        if (c != '.') return c;
    return '.';
}

int GameScreen::read21s() {
    recog_.init(gameWindow_, origin_.x, origin_.y, kFontCount21s);
    const Rect r = offsetRect(kCount21sRect, origin_);
    return TextRecog::toNumber(recog_.readText(r.left, r.top, r.right, r.bottom, kCount21sInk,
                                               kCardPaper, kCount21sTolerance));
}

void GameScreen::storeBoardImage(const Rect& rect) {
    boardRect_ = rect;
    boardImage_ = imaging_.captureRegion(gameWindow_, rect.left, rect.top, rect.right, rect.bottom);
}

void GameScreen::storeElementImages(const std::string& text) {
    for (size_t i = 0; i < elementImages_.size() && i < text.size(); ++i) {
        if (text[i] != 'X' || !elementImages_[i].empty()) continue;
        const Rect& r = elementRects_[i];
        elementImages_[i] = imaging_.captureRegion(gameWindow_, r.left, r.top, r.right, r.bottom);
    }
}

// --- playing ---------------------------------------------------------------------------------

bool GameScreen::clickTarget(const Rect& rect) {
    // The point is drawn here, not inside the click, so that it can be checked first: a
    // window over the game there (our own always-on-top window included) must not take it.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
    const int x = rect.left + static_cast<int>(threadRandom().next() %
                                               static_cast<uint32_t>(rect.right - rect.left));
    const int y = rect.top + static_cast<int>(threadRandom().next() %
                                              static_cast<uint32_t>(rect.bottom - rect.top));
    const std::optional<Point> screen = windowToScreen(windows_, gameWindow_, {x, y});
    if (!screen || topLevelAt(*screen) != gameWindow_) return false;
    ClickParams click;
    click.window = gameWindow_;
    click.left = x;
    click.top = y;
    click.right = x + 1;
    click.bottom = y + 1;
    click.button = 0;
    click.restoreCursor = true;
    click.doubleClick = false;
    click.restoreDelay = 20;
    click.pressDelay = 0;
    click.holdTime = 8;
    return clickInRect(InputPorts{windows_, input_, clock_}, click);
}

bool GameScreen::performMoves(const MoveList& moves) {
    if (!isGameLocated() || isPrimaryButtonDown(input_) || moves.empty()) return true;
    const int speed = std::clamp(flags_.playSpeed, kMinPlaySpeed, kMaxPlaySpeed);
    for (size_t i = 0; i < moves.size(); ++i) {
        const int code = moves[i];
        if (!flags_.autoPlayOn) break;
        if (code == index(Element::Next) && !flags_.alwaysPlayAgain && !flags_.playOneHint) break;
        if (!isGameInForeground()) break;
        // Checked before every code: an injected release would break the user's own drag.
        if (isPrimaryButtonDown(input_)) break;
        if (code == kMoveDropCard) {
            const Point p = resultPoint_ ? resultPoint_() : Point{-1, -1};
            if (p != Point{-1, -1} && p != Point{0, 0} &&
                isInsideWindow(windows_, gameWindow_, p.x - 3, p.y - 3) &&
                isInsideWindow(windows_, gameWindow_, p.x + 3, p.y + 3))
                clickTarget({p.x - 3, p.y - 3, p.x + 3, p.y + 3});
        } else if (code >= 0 && code < kElementCount) {
            const Rect& r = elementRects_[static_cast<size_t>(code)];
            if (isInsideWindow(windows_, gameWindow_, r.left, r.top) &&
                isInsideWindow(windows_, gameWindow_, r.right, r.bottom))
                clickTarget(r);
            if (code == index(Element::Next)) waitPumping(clock_, kPauseAfterNextMs);
            if (code == index(Element::LobbyBar)) waitPumping(clock_, kPauseAfterLobbyBarMs);
        }
        if (i + 1 < moves.size())
            waitPumping(clock_, static_cast<uint32_t>(speed) * kPlaySpeedStepMs);
    }
    return true;
}

}  // namespace kivro
