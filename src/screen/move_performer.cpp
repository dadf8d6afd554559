#include "screen/move_performer.h"

#include <algorithm>
#include <optional>

#include "base/random.h"
#include "input/input_primitives.h"
#include "screen/game_pacing.h"

namespace kivro {

MovePerformer::MovePerformer(const GameWindow& window, GameArea& area, WindowManager& windows,
                             InputDevice& input, Clock& clock, const PlayFlags& flags)
    : window_(window),
      area_(area),
      windows_(windows),
      input_(input),
      clock_(clock),
      flags_(flags) {}

bool MovePerformer::clickTarget(const Rect& rect) {
    // The point is drawn here, not inside the click, so that it can be checked first: a
    // window over the game there (our own always-on-top window included) must not take it.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
    const int x = rect.left + static_cast<int>(threadRandom().next() %
                                               static_cast<uint32_t>(rect.right - rect.left));
    const int y = rect.top + static_cast<int>(threadRandom().next() %
                                              static_cast<uint32_t>(rect.bottom - rect.top));
    const WindowHandle game = window_.handle();
    const std::optional<Point> screen = windowToScreen(windows_, game, {x, y});
    if (!screen || window_.topLevelAt(*screen) != game) return false;
    ClickParams click;
    click.window = game;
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

bool MovePerformer::performMoves(const MoveList& moves) {
    if (!area_.isGameLocated() || isPrimaryButtonDown(input_) || moves.empty()) return true;
    const int speed = std::clamp(flags_.playSpeed, kMinPlaySpeed, kMaxPlaySpeed);
    for (size_t i = 0; i < moves.size(); ++i) {
        const int code = moves[i];
        if (flags_.beforeEachCode) flags_.beforeEachCode();
        if (!flags_.autoPlayOn) break;
        if (code == index(Element::Next) && !flags_.alwaysPlayAgain && !flags_.playOneHint) break;
        if (!area_.isGameInForeground()) break;
        // Checked before every code: an injected release would break the user's own drag.
        if (isPrimaryButtonDown(input_)) break;
        std::optional<Rect> target;
        if (code == kMoveDropCard) {
            const Point p = resultPoint_ ? resultPoint_() : Point{-1, -1};
            if (p != Point{-1, -1} && p != Point{0, 0} &&
                isInsideWindow(windows_, window_.handle(), p.x - 3, p.y - 3) &&
                isInsideWindow(windows_, window_.handle(), p.x + 3, p.y + 3))
                target = Rect{p.x - 3, p.y - 3, p.x + 3, p.y + 3};
        } else if (code >= 0 && code < kElementCount) {
            const Rect& r = area_.elementRects()[static_cast<size_t>(code)];
            if (isInsideWindow(windows_, window_.handle(), r.left, r.top) &&
                isInsideWindow(windows_, window_.handle(), r.right, r.bottom))
                target = r;
        }
        // The list was worked out from a reading taken a while ago: a page that has zoomed,
        // scrolled or changed since shows something else where it points. The rest of the list
        // is dropped, and the next reading looks for the game afresh.
        if (target && !area_.stillAtOrigin()) {
            area_.forgetLocation();
            break;
        }
        if (target) {
            clickTarget(*target);
            if (flags_.afterEachClick) flags_.afterEachClick(code);
        }
        if (code == index(Element::Next)) waitPumping(clock_, kPauseAfterNextMs);
        if (code == index(Element::LobbyBar)) waitPumping(clock_, kPauseAfterLobbyBarMs);
        if (i + 1 < moves.size())
            waitPumping(clock_, static_cast<uint32_t>(speed) * kPlaySpeedStepMs);
    }
    return true;
}

}  // namespace kivro
