#pragma once
// GameScreen: the screen reader. It chooses the browser window that shows the game, prepares it
// (zoom reset, Chrome page size), locates the game area by its anchor templates, reads which
// screen elements show, the cards and the count of 21s, and plays move lists by clicking.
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
#include <functional>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "base/bitmap.h"
#include "base/element.h"
#include "base/geometry.h"
#include "engine/engine.h"
#include "imaging/imaging_context.h"
#include "imaging/text_recog.h"
#include "platform/ports/clock.h"
#include "platform/ports/input_device.h"
#include "platform/ports/window_handle.h"
#include "platform/ports/window_manager.h"
#include "screen/play_flags.h"
#include "screen/template_id.h"

namespace kivro {

// Where code 25 drops the card: the engine's verdict at the moment the code is reached.
using ResultPointSource = std::function<Point()>;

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
    void setMainWindow(WindowHandle window) { mainWindow_ = window; }
    // Chooses the game window (the remembered one, else the first suitable candidate).
    bool findGameWindow();
    bool isGameLocated() const;
    bool hasGameWindow() const { return gameWindow_ != kNoWindow; }
    bool isGameInForeground() const;
    bool bringGameToFront();
    Point getOrigin() const { return origin_; }
    WindowHandle gameWindow() const { return gameWindow_; }
    bool zoomResetPending() const { return zoomResetPending_; }
    // The display is not at 96 DPI: a browser then draws the page larger than the templates,
    // which is why a game may not be found.
    bool displayScalingNot100() const;

    // --- game area location ---
    // One search pass; true when the game is located.
    bool findGame();
    void computeElementRects();
    int screenNumber() const { return screenNumber_; }

    // --- reading ---
    // One search pass and the reading of its snapshot; the screen-state text (26 characters).
    std::string readScreenState();
    const std::string& screenStateText() const { return screenStateText_; }
    void readBoard();
    void readBonusBoard();
    // The first glyph recognised in the rectangle, or '.'.
    char readCardChar(const Rect& rect, ColorRef ink, int tolerance, int fontId);
    int read21s();
    void storeBoardImage(const Rect& rect);
    void storeElementImages(const std::string& text);

    const Bitmap& elementImage(Element e) const { return elementImages_[slot(e)]; }
    const Bitmap& boardImage() const { return boardImage_; }
    const Rect& boardRect() const { return boardRect_; }
    const std::array<Rect, kElementCount>& elementRects() const { return elementRects_; }
    const Rect& elementRect(Element e) const { return elementRects_[slot(e)]; }

    // --- playing ---
    // Where code 25 drops the hand card; set once by whoever owns the engine (without it code
    // 25 clicks nothing).
    void setResultPointSource(ResultPointSource source) { resultPoint_ = std::move(source); }
    // Plays the codes in order while the flags allow; always true.
    bool performMoves(const MoveList& moves);

    // --- search state (tests, the inspector, the bug report) ---
    int searchPhase() const { return searchPhase_; }
    // The rectangle the last pass searched for anchors.
    const Rect& searchRect() const { return searchRect_; }
    Point anchorPoint() const { return anchorPoint_; }
    bool homeIconFound() const { return homeIconFound_; }
    Point homeIconPoint() const { return homeIconPoint_; }
    WindowHandle rememberedWindow() const { return rememberedWindow_; }
    WindowHandle resizedBrowserWindow() const { return resizedBrowserWindow_; }
    // Page-sizing attempts made on the present game window.
    int sizingAttempts() const { return sizingAttempts_; }
    const EngineInputs& inputs() const { return inputs_; }
    ImagingContext& imaging() const { return imaging_; }

  private:
    std::vector<WindowHandle> listCandidateWindows() const;
    WindowHandle findChildWindowByClass(WindowHandle parent, const char* text,
                                        bool caseSensitive) const;
    WindowHandle topLevelAt(Point screen) const;
    void prepareBrowser();
    bool sizeChromePage();
    // Element check of a position with its own templates, in `rect`; the centre and template of
    // the hit when asked.
    bool check(Element position, int screen, const Rect& rect, Point* at = nullptr,
               TemplateId* templateId = nullptr);
    void setState(Element position, bool shown);
    bool shows(Element position) const;
    void readScreen();
    card readSlot(const Rect& rank, const Rect& suit);
    const Bitmap& templateBitmap(TemplateId id);
    bool clickTarget(const Rect& rect);

    WindowManager& windows_;
    ImagingContext& imaging_;
    InputDevice& input_;
    Clock& clock_;
    EngineInputs& inputs_;
    const PlayFlags& flags_;
    TextRecog recog_;
    ResultPointSource resultPoint_;

    // Window discovery.
    WindowHandle gameWindow_ = kNoWindow;
    WindowHandle mainWindow_ = kNoWindow;
    WindowHandle rememberedWindow_ = kNoWindow;
    WindowHandle lastGameWindow_ = kNoWindow;
    WindowHandle resizedBrowserWindow_ = kNoWindow;
    uint32_t windowFoundTick_ = 0;
    bool zoomResetPending_ = false;
    int sizingAttempts_ = 0;
    uint32_t lastSizingTick_ = 0;

    // Area location.
    Point origin_;
    std::array<Rect, kElementCount> elementRects_{};
    bool gameLocated_ = false;
    int screenNumber_ = 0;
    Point anchorPoint_;
    bool homeIconFound_ = false;
    Point homeIconPoint_;
    int searchPhase_ = 0;
    Rect searchRect_;
    Size lastWindowSize_;

    // Reading.
    std::string screenStateText_;
    std::array<Bitmap, kElementCount> elementImages_;
    Bitmap boardImage_;
    Rect boardRect_;
    std::map<TemplateId, Bitmap> templates_;

    // The last answer of each element check with the pixels it was given: the same pixels give
    // the same answer, and between two readings most element areas do not change.
    struct CheckKey {
        int position;
        int screen;
        Rect rect;
        Size snapshot;
        friend bool operator<(const CheckKey& a, const CheckKey& b) {
            return std::tie(a.position, a.screen, a.rect.left, a.rect.top, a.rect.right,
                            a.rect.bottom, a.snapshot.width, a.snapshot.height) <
                   std::tie(b.position, b.screen, b.rect.left, b.rect.top, b.rect.right,
                            b.rect.bottom, b.snapshot.width, b.snapshot.height);
        }
    };
    struct CheckAnswer {
        Bitmap pixels;
        bool found = false;
        Point at;
        TemplateId templateId = TemplateId::None;
    };
    std::map<CheckKey, CheckAnswer> checkAnswers_;
};

}  // namespace kivro
