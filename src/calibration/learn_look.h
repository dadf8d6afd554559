#pragma once
// Learning the game's look while the person plays: the model behind Help > "Learn the game's
// look…", free of any window.
//
// kivro hands it a picture of the browser window whenever it captured one, with the pointer's
// place. It keeps the pictures that show something new. The person marks the page's home icon
// once, in any picture; from then on every picture is placed by finding that icon again by its
// pixels, so a page that scrolled or a window that moved is followed. Each screen's anchor lies
// at a fixed place from the home icon at the page size kivro gives the browser, and every
// template and reading rectangle at a fixed place from the anchor (screen/game_layout.h), so the
// pictures can be compared where the game draws its fixed parts: pictures that agree there show
// the same screen and form one group. The person names each group once from the list of
// screens; where a screen's anchor is not where the game puts it, the person is asked to point
// at it in that group. The pointer resting on a screen's button gives its lit look, without
// another word from the person.
//
// A checklist says what is still missing and how to bring it up; once it is complete, the
// answers for calibrate() are built from the names, the places found and the cards the person
// labelled on the glyph sheet.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "calibration/calibration.h"

namespace kivro::calibrate {

// --- the mark --------------------------------------------------------------------------------

// The page's home icon as it looks in this game, cut where the person clicked.
class HomeMark {
  public:
    // The icon under (or a few pixels beside) `click`: nullopt when nothing stands out there or
    // the icon's square does not lie wholly in the picture.
    static std::optional<HomeMark> fromClick(const Bitmap& picture, Point click);

    // The icon's centre in a picture: first where the reader looks for it (the window's
    // right-most columns), then anywhere; a dimmed icon (under an overlay) is found by its
    // shape. nullopt when the picture does not show it.
    std::optional<Point> find(const Bitmap& picture) const;

    const Bitmap& look() const { return look_; }

  private:
    explicit HomeMark(Bitmap look) : look_(std::move(look)) {}
    Bitmap look_;
};

// Where the game puts the screen's anchor, from the home icon's centre, at the page size kivro
// gives the browser (the overlays and the page without the game: the home icon itself).
Point anchorFromHome(Screen s);
// The screen's origin from its anchor's centre.
Point originFromAnchor(Screen s);

// --- the pictures ----------------------------------------------------------------------------

struct Recorded {
    std::string name;       // the file name in the pictures folder
    Bitmap image;           // the browser window
    Point pointer{-1, -1};  // window coordinates; (-1, -1): not over the window
};

// Cards the person told through the glyph sheet, for one picture.
struct SaidCards {
    std::optional<std::array<std::vector<TypedCard>, 4>> columns;
    std::optional<TypedCard> hand;
    std::optional<int> count21s;
};

// One line of the checklist.
struct ChecklistItem {
    std::string what;   // "the bonus round", "BACK TO GAME lit", "ranks in hand: 7 Q"
    std::string how;    // how to bring it up
    bool rare = false;  // comes only now and then
};

struct LearnGroup {
    std::vector<size_t> pictures;  // indices into LearnModel::pictures(), in recording order
    std::optional<Screen> screen;  // named; nullopt: not yet
    bool notTheGame = false;       // named as something else than the game
};

class LearnModel {
  public:
    // Pictures kept at most per named group that shows no cards (cards screens keep every
    // picture: each may bring a glyph not seen yet), and in all.
    static constexpr size_t kKeptPerGroup = 8;
    static constexpr size_t kMaxPictures = 600;

    // A new picture of the browser window. Kept when it differs from every picture kept so far
    // (and the limits allow); the answer says whether it was.
    bool offer(Bitmap window, Point pointer);
    // A picture kept earlier (from the pictures folder): kept without the limits' test.
    void restore(Recorded picture);

    const std::vector<Recorded>& pictures() const { return pictures_; }

    // What the person told so far (the mark, the names, the places pointed at), as text kept
    // beside the pictures, and told again to a model that restored them. Lines that do not fit
    // the pictures restored are passed over.
    std::string memo() const;
    void recall(std::string_view memo);

    // The person clicked `click` in picture `index`: true when the home icon is there.
    bool setMark(size_t index, Point click);
    bool marked() const { return mark_.has_value(); }
    // The home icon's centre in a picture (nullopt: not marked yet, or not shown).
    std::optional<Point> homeIn(size_t index) const;

    // Groups of the pictures placed so far, in the order their first picture came.
    const std::vector<LearnGroup>& groups() const { return groups_; }
    // The first group not named yet (nullopt: all named).
    std::optional<size_t> nextToName() const;
    void name(size_t group, Screen screen);
    void nameNotTheGame(size_t group);

    // Where two placed pictures differ, as "<template> as on <screen>" (why they are apart).
    std::vector<std::string> differingPlaces(size_t a, size_t b) const;

    // A screen whose anchor was not found where the game puts it, in any picture of its
    // groups: the person is asked to point at it (in the group's first picture).
    std::optional<size_t> groupNeedingAnchor() const;
    // The point the person gave; false when nothing stands out there.
    bool pointAnchor(size_t group, Point click);

    // The screen's anchor centre in a picture of a named group, from the one place found for
    // the whole screen (all its pictures together). nullopt when not placed.
    std::optional<Point> anchorIn(size_t index) const;
    // The picture shows its screen's button lit (the pointer rested on it).
    bool lit(size_t index) const;

    // What is still missing, in the order worth doing. Empty: complete.
    std::vector<ChecklistItem> checklist(const std::map<std::string, SaidCards>& cards) const;

    // The answers and pictures for calibrate(): every picture of a named group with its
    // anchor placed; the cards from `cards` by picture name.
    std::vector<Input> inputs(const std::map<std::string, SaidCards>& cards) const;

  private:
    void place(size_t index);
    bool sameScreen(size_t a, size_t b) const;
    int differences(size_t a, size_t b, bool besidePointer) const;
    bool onPlayScreen(size_t index) const;
    void learnRing();
    void regroup();
    std::optional<Point> anchorOffset(Screen s) const;
    bool bringsNewCards(size_t index, bool remember);
    void rememberCards();

    std::vector<Recorded> pictures_;
    std::vector<uint64_t> hashes_;
    std::vector<std::optional<Point>> homes_;
    std::optional<HomeMark> mark_;
    std::vector<LearnGroup> groups_;
    std::vector<int> groupOf_;  // -1: not placed (no mark yet, or no home icon)
    // What the person said each picture shows (the screen, or not the game), to name the groups
    // again when they are made anew.
    std::vector<std::pair<std::optional<Screen>, bool>> said_;
    Bitmap ring_;  // the play screen's ring as this game draws it
    // The anchor's offset from the home icon, per anchor template, as the person pointed at it.
    std::map<TemplateId, Point> pointedOffsets_;
    std::optional<std::pair<size_t, Point>> markedAt_;  // where the person clicked the icon
    mutable std::map<TemplateId, std::optional<Point>> offsets_;  // found, until a change
    std::set<uint64_t> glyphCrops_;  // what the card screens' pictures kept show of cards
    int nextNumber_ = 1;
};

// The pictures folder: every picture kept is written there at once, so that the person can
// stop and go on later; the memo beside them.
inline constexpr char kLearnMemoFile[] = "learned.txt";
bool writePicture(const std::filesystem::path& folder, const Recorded& picture,
                  std::string* problem);
// Every picture of ours in the folder, in the order they were kept; files that cannot be read
// are named in `problems` and left where they are.
std::vector<Recorded> readPictures(const std::filesystem::path& folder,
                                   std::vector<std::string>* problems);

// The file name a picture is kept under: "pic-0007.bmp", or with the pointer's place
// "pic-0007-p412x330.bmp"; and back (nullopt: not one of ours).
std::string pictureFileName(int number, Point pointer);
std::optional<std::pair<int, Point>> parsePictureFileName(const std::string& name);

}  // namespace kivro::calibrate
