#pragma once
// ScreenReader: reads the game from the snapshot of one search pass. It checks the elements of
// the screen found into the 26-character screen-state text and, on the play screen, reads the
// cards and the count of 21s into EngineInputs; it keeps the pictures of what it read.

#include <array>
#include <cstdint>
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
#include "platform/ports/input_device.h"
#include "screen/game_area.h"
#include "screen/game_window.h"
#include "screen/template_cache.h"

namespace kivro {

class ScreenReader {
  public:
    // `glyphTable`: the fonts the cards and the count of 21s are read in (a recalibrated table
    // must outlive this object); the built-in table when empty.
    ScreenReader(GameWindow& window, GameArea& area, ImagingContext& imaging, InputDevice& input,
                 TemplateCache& templates, EngineInputs& inputs,
                 std::span<const int32_t> glyphTable = {});
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // One search pass and the reading of its snapshot; the screen-state text (26 characters).
    std::string readScreenState();
    // The fonts from now on (the built-in table when empty); the same rule as the constructor's.
    void setGlyphTable(std::span<const int32_t> glyphTable);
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

  private:
    // Element check of a position with its own templates, in `rect`; the centre and template of
    // the hit when asked.
    bool check(Element position, int screen, const Rect& rect, Point* at = nullptr,
               TemplateId* templateId = nullptr);
    // The check of an element in its own rectangle, into its position of the text.
    void checkOwn(Element position, int screen);
    void setState(Element position, bool shown);
    bool shows(Element position) const;
    void readScreen();
    void readPlayScreen();
    void readResultsScreen();
    void readOverlay();
    void readLobby();
    card readSlot(const Rect& rank, const Rect& suit);
    // The first free slot of a column keeps a suit read where its rank was not: a card whose
    // rank glyph was lost (the reading check takes it for a gap).
    void readSuitOfFirstFreeSlot(std::vector<card>& column, const Rect& suitRect, size_t slot);

    GameWindow& window_;
    GameArea& area_;
    ImagingContext& imaging_;
    InputDevice& input_;
    TemplateCache& templates_;
    EngineInputs& inputs_;
    TextRecog recog_;

    std::string screenStateText_;
    std::array<Bitmap, kElementCount> elementImages_;
    Bitmap boardImage_;
    Rect boardRect_;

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
