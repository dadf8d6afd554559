#pragma once
// Calibration: a complete templates folder (every template id's <id>.bmp and glyphs.txt with the
// card rank, card suit and count-of-21s fonts) made from screenshots of the browser window
// showing the game, with what the user says about each: which screen it shows, one point on
// that screen's anchor and, on the play board, the cards and the count of 21s it shows.
//
// It knows the game's geometry (screen/game_layout.h): where each template lies relative to the
// origin of its screen, where cards and the count are read, the anchors' offsets, the inks.
// Nothing else: the pictures bring the look.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "screen/template_id.h"

namespace kivro::calibrate {

// What a picture shows. Each screen has one anchor the user points at:
//   page            the page without the game (loading): the home icon in the side bar
//   intermission    the overlay with CONTINUE: the home icon (dimmed)
//   continue-game   the overlay with CONTINUE GAME: the home icon
//   back-to-game    the overlay with BACK TO GAME: the home icon
//   title           the title with START: the disc (it changes its look: a few pictures)
//   lobby           the lobby with the long bar: the badge at the top right
//   lobby-star      the lobby with the star and the button: the badge at the top right
//   play            the play screen with PLAY: the ring in the header (so are the next six)
//   new-game        a game before its first card is placed (the marks of a fresh game)
//   board           a game under way
//   tip             a game with a tip over the board
//   message         a game with a message box, OK in its first place
//   bonus           the bonus round
//   results         the results with NEXT: the star (it changes its look: a few pictures)
// A screen with "-lit" after it is the same screen with the mouse over its button (the tip's
// panel, the discard bar on new-game and board).
enum class Screen {
    Page,
    Intermission,
    ContinueGame,
    BackToGame,
    Title,
    Lobby,
    LobbyStar,
    Play,
    NewGame,
    Board,
    Tip,
    Message,
    Bonus,
    Results,
};
inline constexpr int kScreenCount = 14;

std::string_view screenName(Screen s);
std::optional<Screen> screenByName(std::string_view name);

// One typed card: rank 'A','K','Q','J','T','9'..'2', suit 'S','C','H','D'.
struct TypedCard {
    char rank = 0;
    char suit = 0;
};

// What the user says about one picture.
struct Answer {
    std::string picture;  // a file name, or any name for a picture given in memory
    Screen screen = Screen::Page;
    bool lit = false;
    Point anchor;  // a point on the screen's anchor, picture coordinates
    // new-game, board: the four columns top to bottom and the card in hand (none: no card);
    // bonus: the four rows left to right. nullopt: not typed (no glyphs from this picture).
    std::optional<std::array<std::vector<TypedCard>, 4>> columns;
    std::optional<TypedCard> hand;
    std::optional<int> count21s;  // new-game, board, bonus: the count of 21s shown
};

// One line of the answers file:
//   <picture> <screen>[-lit] <x> <y> [c1=AS,KD c2= c3=7H c4=QC] [hand=5D] [21s=3]
// ('#' starts a comment; rows of the bonus round are c1..c4 too; a ten is T or 10). nullopt
// with `problem` on a line that does not parse; a blank or comment line gives nullopt and no
// problem.
std::optional<Answer> parseAnswerLine(std::string_view line, std::string* problem);
// The whole file; `problems` gets one "line N: ..." per faulty line.
std::vector<Answer> parseAnswers(std::string_view text, std::vector<std::string>* problems);

struct Input {
    Answer answer;
    Bitmap image;
};

// Something cut: a template from a picture, or where a picture's anchor was found.
struct Cut {
    std::string picture;
    Rect rect;  // picture coordinates
    std::string what;
};

struct Result {
    std::map<TemplateId, Bitmap> templates;
    std::vector<int32_t> glyphTable;    // fonts 2004 (ranks), 2006 (suits), 2005 (count of 21s)
    std::vector<std::string> missing;   // template ids and characters no picture gave
    std::vector<std::string> problems;  // answers that do not fit their picture
    std::vector<std::string> notes;     // worth knowing, not wrong
    std::vector<Cut> cuts;
    std::map<std::string, Point> origins;  // each picture's game origin
    bool complete() const { return missing.empty() && problems.empty(); }
};

// The exact centre of the anchor under (or a few pixels beside) `near`: the centre of mass of
// the shape there that stands out from its surroundings (rounded to whole pixels). nullopt when
// nothing stands out within a few pixels of the point.
std::optional<Point> findAnchorCentre(const Bitmap& picture, Point near);

// The shape findAnchorCentre takes the centre of: its centre of mass before rounding, its
// bounding box (picture coordinates) and whether it runs into the edge of the area looked at
// (then it is larger than any anchor).
struct AnchorShape {
    Point centre;  // rounded
    double exactX = 0, exactY = 0;
    Rect bounds;
    int pixels = 0;
    bool touchesSearchEdge = false;
};
std::optional<AnchorShape> findAnchorShape(const Bitmap& picture, Point near);

Result calibrate(const std::vector<Input>& inputs);

// Where an overlay dims the page's home icon: the centre of the place in the window's right-hand
// strip (where the reader looks for the icon) that correlates best with `homeIcon`, grey levels
// normalised so that a dimmed copy counts as the icon. nullopt when nothing there is like it.
// The program places an overlay at the home icon it saw there before the overlay came.
std::optional<Point> findDimmedHomeIcon(const Bitmap& picture, const Bitmap& homeIcon);

// Writes one file whole; false when it could not (the default writes it to disk).
using FileWriter =
    std::function<bool(const std::filesystem::path& path, std::span<const uint8_t> bytes)>;

// Writes <id>.bmp for every template and glyphs.txt as `folder`, only for a complete result,
// whole or not at all: the files are written into a new folder beside it, read back, and only
// then does that folder take the place of `folder` (an old one there is replaced). On any
// failure `folder` is as it was, nothing is left beside it, and `problem` says why.
bool writeTemplatesFolder(const Result& result, const std::filesystem::path& folder,
                          std::string* problem, const FileWriter& write = {});

// The picture with every cut drawn on it: the anchor's box in red, templates in yellow,
// reading rectangles of typed cards in cyan.
Bitmap annotate(const Bitmap& picture, const std::string& name, const Result& result);

}  // namespace kivro::calibrate
