#pragma once
// GameScreen: the screen reader as the play loop sees it. It composes the four roles, each in
// its own file with the state it owns:
//   GameWindow     chooses the browser window that shows the game and prepares it (zoom reset,
//                  Chrome page size);
//   GameArea       locates the game area by its anchor templates: origin, screen number,
//                  element rectangles;
//   ScreenReader   reads which screen elements show, the cards and the count of 21s;
//   MovePerformer  plays move lists by clicking.
//
// Everything reaches the desktop through the ports, so the same object runs on Windows and on
// the in-process desktop. All points and rectangles are window coordinates (relative to the
// top-left corner of the game window's outer rectangle); rectangles are inclusive.
//
// The readings go where their readers look: the position, the screen number and the count of
// 21s into EngineInputs (the engine's one record); the state text, the origin, the rectangles and
// the pictures stay here.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/bitmap.h"
#include "base/element.h"
#include "base/geometry.h"
#include "engine/engine.h"
#include "imaging/imaging_context.h"
#include "platform/ports/clock.h"
#include "platform/ports/input_device.h"
#include "platform/ports/window_handle.h"
#include "platform/ports/window_manager.h"
#include "screen/game_area.h"
#include "screen/game_window.h"
#include "screen/move_performer.h"
#include "screen/play_flags.h"
#include "screen/screen_reader.h"
#include "screen/template_cache.h"

namespace kivro {

class GameScreen {
  public:
    // `glyphTable`: the fonts the cards and the count of 21s are read in (a recalibrated table
    // must outlive this object); the built-in table when empty.
    GameScreen(WindowManager& windows, ImagingContext& imaging, InputDevice& input, Clock& clock,
               EngineInputs& inputs, const PlayFlags& flags,
               std::span<const int32_t> glyphTable = {});
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;
    virtual ~GameScreen();

    // --- window discovery ---
    // The program's own main window: never taken for the game.
    void setMainWindow(WindowHandle window) { window_.setMainWindow(window); }
    // Chooses the game window (the remembered one, else the first suitable candidate).
    bool findGameWindow() { return window_.choose(area_.origin()); }
    bool isGameLocated() const { return area_.isGameLocated(); }
    bool hasGameWindow() const { return window_.hasWindow(); }
    bool isGameInForeground() const { return area_.isGameInForeground(); }
    bool bringGameToFront() { return window_.bringToFront(); }
    Point getOrigin() const { return area_.origin(); }
    WindowHandle gameWindow() const { return window_.handle(); }
    bool zoomResetPending() const { return window_.zoomResetPending(); }

    // --- game area location ---
    // One search pass; true when the game is located.
    bool findGame() { return area_.findGame(); }
    void computeElementRects() { area_.computeElementRects(); }
    int screenNumber() const { return area_.screenNumber(); }

    // --- reading ---
    // One search pass and the reading of its snapshot; the screen-state text (26 characters).
    std::string readScreenState() { return reader_.readScreenState(); }
    // A new look of the game, taken while the program runs: the templates are loaded again from
    // the imaging context's resources (replaced by the caller), the cards read in `glyphTable`
    // (the built-in table when empty; it must outlive this object or the next call).
    void takeLook(std::span<const int32_t> glyphTable) {
        templates_.clear();
        reader_.setGlyphTable(glyphTable);
    }
    const std::string& screenStateText() const { return reader_.screenStateText(); }
    void readBoard() { reader_.readBoard(); }
    void readBonusBoard() { reader_.readBonusBoard(); }
    // The first glyph recognised in the rectangle, or '.'.
    char readCardChar(const Rect& rect, ColorRef ink, int tolerance, int fontId) {
        return reader_.readCardChar(rect, ink, tolerance, fontId);
    }
    int read21s() { return reader_.read21s(); }
    void storeBoardImage(const Rect& rect) { reader_.storeBoardImage(rect); }
    void storeElementImages(const std::string& text) { reader_.storeElementImages(text); }

    const Bitmap& elementImage(Element e) const { return reader_.elementImage(e); }
    const Bitmap& boardImage() const { return reader_.boardImage(); }
    const Rect& boardRect() const { return reader_.boardRect(); }
    const std::array<Rect, kElementCount>& elementRects() const { return area_.elementRects(); }
    const Rect& elementRect(Element e) const { return area_.elementRect(e); }

    // --- playing ---
    // Where code 25 drops the hand card; set once by whoever owns the engine (without it code
    // 25 clicks nothing).
    void setResultPointSource(ResultPointSource source) {
        performer_.setResultPointSource(std::move(source));
    }
    // Plays the codes in order while the flags allow; always true.
    bool performMoves(const MoveList& moves) { return performer_.performMoves(moves); }

    // --- the parts' own state (tests, the inspector, the bug report) ---
    const GameWindow& window() const { return window_; }
    const GameArea& area() const { return area_; }
    const EngineInputs& inputs() const { return inputs_; }
    ImagingContext& imaging() const { return imaging_; }

  private:
    ImagingContext& imaging_;
    EngineInputs& inputs_;
    TemplateCache templates_;
    GameWindow window_;
    GameArea area_;
    ScreenReader reader_;
    MovePerformer performer_;
};

}  // namespace kivro
