#pragma once
// GameArea: where the game is inside its window and which of its screens shows. One search pass
// chooses the window, prepares the browser, takes the snapshot every reading of the pass uses,
// and finds an anchor template in one part of the window (a fixed rotation of six parts, or a
// small square around the last anchor once located); the anchor fixes the game origin, the
// screen number and the 26 element rectangles.

#include <array>
#include <optional>

#include "base/bitmap.h"
#include "base/element.h"
#include "base/geometry.h"
#include "engine/engine.h"
#include "imaging/imaging_context.h"
#include "platform/ports/input_device.h"
#include "screen/game_window.h"
#include "screen/template_cache.h"

namespace kivro {

class GameArea {
  public:
    GameArea(GameWindow& window, ImagingContext& imaging, InputDevice& input,
             TemplateCache& templates, EngineInputs& inputs);
    GameArea(const GameArea&) = delete;
    GameArea& operator=(const GameArea&) = delete;

    // One search pass; true when the game is located.
    bool findGame();
    void computeElementRects();

    bool isGameLocated() const;
    bool isGameInForeground() const { return isGameLocated() && window_.isForeground(); }
    // The game is still where the last pass located it: the template that placed it (the
    // anchor, or the home icon on the page without the game) shows at the same point of the
    // window now. A live capture of the template's own rectangle, no snapshot: cheap enough to
    // ask before every click. The overlay, placed by a home icon it hides, has nothing to
    // confirm and passes; a game not located never does.
    bool stillAtOrigin() const;
    // What the last pass found is no longer so (the page moved under it): the next pass
    // searches the whole window again.
    void forgetLocation();
    Point origin() const { return origin_; }
    int screenNumber() const { return screenNumber_; }
    const std::array<Rect, kElementCount>& elementRects() const { return elementRects_; }
    const Rect& elementRect(Element e) const { return elementRects_[slot(e)]; }
    // The reader moves a rectangle where the element shows elsewhere than its fixed place.
    void setElementRect(Element e, const Rect& rect) { elementRects_[slot(e)] = rect; }

    // The search state (tests, the inspector, the bug report).
    int searchPhase() const { return searchPhase_; }
    // The rectangle the last pass searched for anchors.
    const Rect& searchRect() const { return searchRect_; }
    Point anchorPoint() const { return anchorPoint_; }
    bool homeIconFound() const { return homeIconFound_; }
    Point homeIconPoint() const { return homeIconPoint_; }

  private:
    // The steps of one pass, in order.
    std::optional<Size> measureGameWindow();
    void loseGame();
    void noteWindowSize(Size size);
    void prepareWindow();
    void chooseSearchRect(Size size);
    void findHomeIcon(int windowWidth);
    int findAnchor();
    int screenWithoutAnchor();
    void settle(int screen);

    GameWindow& window_;
    ImagingContext& imaging_;
    InputDevice& input_;
    TemplateCache& templates_;
    EngineInputs& inputs_;

    Point origin_;
    int anchorIndex_ = -1;  // the entry of kAnchors that placed the game; -1 for none
    std::array<Rect, kElementCount> elementRects_{};
    bool gameLocated_ = false;
    int screenNumber_ = 0;
    Point anchorPoint_;
    bool homeIconFound_ = false;
    Point homeIconPoint_;
    int searchPhase_ = 0;
    Rect searchRect_;
    Size lastWindowSize_;
};

}  // namespace kivro
