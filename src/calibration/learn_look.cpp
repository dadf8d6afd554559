/*
 * Sorts recorded window pictures into groups that show the same screen, lets a person name each
 * group, and derives from those names and one clicked home icon where everything lies in each
 * picture. Place is measured from the home icon: until the mark is set and found in a picture,
 * that picture has no home and no group. Names lead to anchor offsets, anchors to the origin, and
 * the origin to card rectangles, lit looks, the checklist and the calibration inputs. The vectors
 * for pictures, hashes, homes, group numbers and given names run in parallel by picture index and
 * must grow and shrink together. Anchor offsets are cached, so a change to the groups, their names
 * or a clicked anchor has to clear that cache.
 */
#include "calibration/learn_look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "imaging/capture.h"
#include "imaging/image_files.h"
#include "imaging/matching.h"
#include "screen/game_layout.h"

namespace kivro::calibrate {

namespace {

// --- where things are ----------------------------------------------------------------------

// The anchor of each screen.
TemplateId anchorTemplate(Screen s) {
    // Several screens share an anchor, so an offset learned from one of them serves the others.
    // The default covers the play screen and everything shown on it: new game, board, tip, message
    // and bonus.
    switch (s) {
        case Screen::Page:
        case Screen::Intermission:
        case Screen::ContinueGame:
        case Screen::BackToGame:
            return TemplateId::HomeIcon;
        case Screen::Title:
            return TemplateId::CircleDisc;
        case Screen::Lobby:
        case Screen::LobbyStar:
            return TemplateId::PanelBadge;
        case Screen::Results:
            return TemplateId::StarAnchor;
        default:
            return TemplateId::PlayRing;
    }
}

bool showsCards(Screen s) {
    return s == Screen::NewGame || s == Screen::Board || s == Screen::Bonus;
}

// The template of the screen's button in its lit look (None: the screen has no button that
// lights up).
TemplateId litTemplate(Screen s) {
    using T = TemplateId;
    // A new game and a board share one lit template, which is why the checklist asks for a lit
    // picture of only one of the two.
    switch (s) {
        case Screen::Intermission:
            return T::ContinueLit;
        case Screen::ContinueGame:
            return T::ContinueGameLit;
        case Screen::BackToGame:
            return T::BackToGameLit;
        case Screen::Title:
            return T::TitleBarLeftLit;
        case Screen::Lobby:
            return T::LobbyBarLit;
        case Screen::LobbyStar:
            return T::PanelBarLit;
        case Screen::Play:
            return T::PlayLit;
        case Screen::NewGame:
        case Screen::Board:
            return T::DiscardBarLit;
        case Screen::Tip:
            return T::SmallBarLit;
        case Screen::Message:
            return T::OkLit;
        case Screen::Results:
            return T::NextLit;
        default:
            return T::None;
    }
}

// The element whose check uses the template (the template's own place for an anchor).
std::optional<Element> elementOf(TemplateId id) {
    // The first check that lists the template wins, so the order of kElementChecks matters if a
    // template is listed under two elements.
    for (const ElementCheck& c : kElementChecks)
        for (TemplateId t : c.templates)
            if (t == id) return c.element;
    return std::nullopt;
}

// Right and bottom belong to the rectangle here, so growing by 1 makes it two pixels wider and two
// taller.
Rect grown(const Rect& r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// Equal edges count as overlap because both edges are inclusive: a rectangle ending at column 9
// and one starting at column 9 share that column.
bool overlaps(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The largest single channel difference, not a sum: (200,10,10) against (190,40,12) gives 30.
int channelDiff(ColorRef a, ColorRef b) {
    return std::max({std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)),
                     std::abs(blueOf(a) - blueOf(b))});
}

// How far the hover of the pointer reaches around a button's element rectangle: a panel that
// lights its bar when the pointer is anywhere on it.
constexpr int kHoverReach = 40;

// A place the pictures of one screen show alike: a template's rectangle from the home icon's
// centre, and the area where the pointer may change it.
struct Probe {
    Rect rect;
    Rect hover;   // the element's rectangle
    Rect button;  // the template's own place, a little larger
    TemplateId id;
    Screen kind;
};

// Every template place under every screen's origin, except the two anchors that change their
// look within one screen. `hover` is the rectangle of the element the template belongs to: the
// pointer there may light it.
const std::vector<Probe>& probes() {
    // Built at the first call and kept for the whole run. Rectangles are relative to the home
    // icon's centre, so callers must shift them by a picture's home before reading pixels.
    static const std::vector<Probe> list = [] {
        // One screen for each of the five anchors. The origin depends on the anchor alone, so
        // adding another screen, such as the board beside the play screen, would only repeat the
        // same rectangles.
        const Screen kinds[] = {Screen::Page, Screen::Title, Screen::Lobby, Screen::Play,
                                Screen::Results};
        auto originOf = [](Screen s) {
            const Point a = anchorFromHome(s), o = originFromAnchor(s);
            return Point{a.x + o.x, a.y + o.y};
        };
        // The two anchors are placed under their own screens but tested against the places of
        // every screen: a place of another screen that touches one of them would also see its look
        // change, and would split pictures of one screen into two groups.
        std::vector<Rect> changing;
        changing.push_back(
            offsetRect(grown(templatePlace(TemplateId::CircleDisc), 1), originOf(Screen::Title)));
        changing.push_back(
            offsetRect(grown(templatePlace(TemplateId::StarAnchor), 1), originOf(Screen::Results)));
        std::vector<Probe> out;
        for (Screen kind : kinds) {
            const Point origin = originOf(kind);
            for (const TemplatePlace& p : kTemplatePlaces) {
                if (p.id == TemplateId::None) continue;
                const Rect r = offsetRect(p.rect, origin);
                if (std::any_of(changing.begin(), changing.end(),
                                [&](const Rect& c) { return overlaps(c, r); }))
                    continue;
                const auto element = elementOf(p.id);
                // A template that belongs to no element gets its own rectangle as hover area, so
                // the pointer test in differences() works for it too.
                out.push_back(
                    {r, element ? elementRect(*element, origin) : r, grown(r, 20), p.id, kind});
            }
        }
        return out;
    }();
    return list;
}

// The two pictures' pixels at the rectangle (from each picture's home icon) differ.
bool differAt(const Bitmap& a, Point homeA, const Bitmap& b, Point homeB, const Rect& r) {
    const Rect ra = offsetRect(r, homeA), rb = offsetRect(r, homeB);
    // The answer "no difference" for a rectangle partly outside either picture means a small
    // window can't split a group by what it cuts off.
    for (const auto& [pic, rect] : {std::pair{&a, ra}, std::pair{&b, rb}})
        if (rect.left < 0 || rect.top < 0 || rect.right >= pic->width() ||
            rect.bottom >= pic->height())
            return false;  // not shown in both: says nothing
    // A place a card covers in either picture says nothing: cards come and go over every place
    // of the board (and the count of 21s and the card in hand are printed on card paper).
    const int area = r.width() * r.height();
    // Four percent of the pixels may differ, and at least two, so a stray pixel in a tiny place
    // doesn't count. For 20 by 10 pixels, 8 may differ and the 9th makes a difference; for 5 by 5
    // the percentage gives 1 and the minimum of 2 holds.
    const int allowed = std::max(2, area * 4 / 100);
    int differ = 0, paperA = 0, paperB = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const ColorRef pa = a.pixel(ra.left + x, ra.top + y);
            const ColorRef pb = b.pixel(rb.left + x, rb.top + y);
            paperA += channelDiff(pa, kCardPaper) <= kCardInkTolerance;
            paperB += channelDiff(pb, kCardPaper) <= kCardInkTolerance;
            differ += channelDiff(pa, pb) > 24;
        }
    // From 30 percent card paper on, in either picture, the place is taken as covered. For 200
    // pixels that is 60: with 59 the place still counts, with 60 it says nothing however much
    // differs.
    const int covered = area * 30 / 100;
    return differ > allowed && paperA < covered && paperB < covered;
}

// The plain sum, 0 to 765, without a division: the normalised correlation below gives the same
// result whatever the scale.
int grey(ColorRef c) {
    return redOf(c) + greenOf(c) + blueOf(c);
}

// The centre of the place in `area` where `templ` correlates best with the picture in grey
// levels, normalised (a dimmed picture of it counts the same); nullopt below 0.9.
std::optional<Point> bestCorrelation(const Bitmap& picture, const Bitmap& templ, const Rect& area) {
    const int w = templ.width(), h = templ.height(), n = w * h;
    std::vector<double> t(static_cast<size_t>(n));
    double tMean = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tMean += t[static_cast<size_t>(y * w + x)] = grey(templ.pixel(x, y));
    tMean /= n;
    double tt = 0;
    // With the mean taken out the template values add up to zero, so the cross sum below needs no
    // correction for the mean of the picture.
    for (double& v : t) {
        v -= tMean;
        tt += v * v;
    }
    // A template of one flat grey has no shape to compare and would lead to a division by zero.
    if (tt <= 0) return std::nullopt;
    // The threshold is also the starting best, so a place has to beat 0.9 to be taken at all.
    double best = 0.9;
    std::optional<Point> at;
    // The template has to lie wholly inside both the area and the picture. When it fits nowhere
    // the loops don't run and the result is nullopt.
    for (int top = std::max(0, area.top);
         top + h - 1 <= std::min(picture.height() - 1, area.bottom); ++top)
        for (int left = std::max(0, area.left);
             left + w - 1 <= std::min(picture.width() - 1, area.right); ++left) {
            double sum = 0, sq = 0, cross = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double v = grey(picture.pixel(left + x, top + y));
                    sum += v;
                    sq += v * v;
                    cross += v * t[static_cast<size_t>(y * w + x)];
                }
            // The sum of squared deviations from the patch's own mean. A flat patch gives 0 and is
            // skipped, because the next step divides by its root.
            const double pp = sq - sum * sum / n;
            if (pp <= 0) continue;
            // Brightness and contrast cancel out. If each picture value is half the template's
            // plus a constant, cross is tt/2 and pp is tt/4, so the root is tt/2 and r is 1.
            const double r = cross / std::sqrt(pp * tt);
            // The small margin keeps rounding noise from moving the result between equally good
            // places: the first one found, topmost and then leftmost, stays.
            if (r > best + 1e-9) {
                best = r;
                at = Point{left + w / 2, top + h / 2};
            }
        }
    return at;
}

uint64_t hashOf(const Bitmap& b) {
    // A multiply-and-xor hash in the manner of FNV, but fed eight bytes at a time for speed. The
    // words are read in the machine's byte order, which does no harm here because the hashes are
    // computed anew from the pixels when pictures are restored.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // The size goes in first, so that the same bytes laid out in another shape, 2 by 6 instead of
    // 3 by 4, hash differently.
    mix(static_cast<uint64_t>(b.width()));
    mix(static_cast<uint64_t>(b.height()));
    for (int y = 0; y < b.height(); ++y) {
        const uint8_t* row = b.row(y);
        // Only the three bytes per pixel are read, not any padding at the end of a row, whose
        // content could differ between equal pictures. A row 3 pixels wide has 9 bytes: one word
        // of 8, then one single byte.
        const size_t bytes = static_cast<size_t>(b.width()) * 3;
        size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            uint64_t v;
            // Copied rather than read through a cast pointer, since a row's bytes need not be
            // aligned for a 64-bit read.
            std::memcpy(&v, row + i, 8);
            mix(v);
        }
        for (; i < bytes; ++i)
            mix(row[i]);
    }
    return h;
}

std::string nameOf(Screen s) {
    switch (s) {
        case Screen::Page:
            return "the page while the game loads";
        case Screen::Intermission:
            return "the page with CONTINUE";
        case Screen::ContinueGame:
            return "CONTINUE GAME after a game";
        case Screen::BackToGame:
            return "BACK TO GAME after a game";
        case Screen::Title:
            return "the title with START";
        case Screen::Lobby:
            return "the lobby with the long bar";
        case Screen::LobbyStar:
            return "the lobby with the star";
        case Screen::Play:
            return "the play screen with PLAY";
        case Screen::NewGame:
            return "a new game before its first card";
        case Screen::Board:
            return "a game under way";
        case Screen::Tip:
            return "a tip over the board";
        case Screen::Message:
            return "a message box with OK on the left";
        case Screen::Bonus:
            return "the bonus round";
        case Screen::Results:
            return "the results with NEXT";
    }
    return "";
}

// How to bring a screen up, and whether it comes only now and then.
std::pair<std::string, bool> howToShow(Screen s) {
    switch (s) {
        case Screen::Page:
            return {"reload the game's page (F5): it shows while the game loads", false};
        case Screen::Intermission:
            return {"reload the game's page (F5) and wait: CONTINUE follows the loading", false};
        case Screen::ContinueGame:
            return {"comes now and then after NEXT on the results: play whole games", true};
        case Screen::BackToGame:
            return {"comes now and then after NEXT on the results: play whole games", true};
        case Screen::Title:
            return {"click CONTINUE after the loading; leave the title up a few seconds", false};
        case Screen::Lobby:
            return {
                "click START on the title; take a lobby showing the long bar (reload if it "
                "shows only PLAY)",
                false};
        case Screen::LobbyStar:
            return {"click NEXT on the results: the lobby with the star follows", false};
        case Screen::Play:
            return {"join a table from the lobby", false};
        case Screen::NewGame:
            return {"click PLAY; leave the new game a moment before the first card", false};
        case Screen::Board:
            return {"play a few cards", false};
        case Screen::Tip:
            return {"comes now and then when a game starts: start new games", true};
        case Screen::Message:
            return {
                "comes now and then while a game is played: play on; wait for one with OK on "
                "the left",
                true};
        case Screen::Bonus:
            return {"comes after some games: play games to their end", true};
        case Screen::Results:
            return {"play a game to its end", false};
    }
    return {"", false};
}

std::string buttonOf(Screen s) {
    // Has words for the same screens as litTemplate(). The two must be kept in step, or the
    // checklist would ask for a button without naming it.
    switch (s) {
        case Screen::Intermission:
            return "CONTINUE";
        case Screen::ContinueGame:
            return "CONTINUE GAME";
        case Screen::BackToGame:
            return "BACK TO GAME";
        case Screen::Title:
            return "START";
        case Screen::Lobby:
            return "the long bar";
        case Screen::LobbyStar:
            return "the bar beside the star";
        case Screen::Play:
            return "PLAY";
        case Screen::NewGame:
        case Screen::Board:
            return "the discard bar under the board";
        case Screen::Tip:
            return "the tip";
        case Screen::Message:
            return "OK";
        case Screen::Results:
            return "NEXT";
        default:
            return "";
    }
}

}  // namespace

// --- the mark --------------------------------------------------------------------------------

std::optional<HomeMark> HomeMark::fromClick(const Bitmap& picture, Point click) {
    // The click need only be near the icon: the centre found from it decides where the mark is
    // cut. An icon partly outside the picture is refused, since the crop needs the whole
    // rectangle.
    const auto centre = findAnchorCentre(picture, click);
    if (!centre) return std::nullopt;
    const Rect r = offsetRect(templatePlace(TemplateId::HomeIcon), *centre);
    if (r.left < 0 || r.top < 0 || r.right >= picture.width() || r.bottom >= picture.height())
        return std::nullopt;
    return HomeMark(cropBitmap(picture, r.left, r.top, r.right, r.bottom));
}

std::optional<Point> HomeMark::find(const Bitmap& picture) const {
    if (picture.empty()) return std::nullopt;
    const int w = picture.width();
    // The strip along the right edge where the icon is expected, clipped to the picture. A picture
    // that ends above the strip's top leaves it empty, and the search goes straight to the whole
    // picture.
    const Rect strip{std::max(0, w - kHomeIconStripWidth), kHomeIconStripTop, w - 1,
                     std::min(picture.height() - 1, kHomeIconStripBottom)};
    Point at;
    if (!strip.empty()) {
        // The search runs on a crop, so the place it finds is relative to the strip and has to be
        // moved back by the strip's left and top.
        const Bitmap part = cropBitmap(picture, strip.left, strip.top, strip.right, strip.bottom);
        if (findTemplateFuzzy(part, look_, at, kHomeIconMismatch, kHomeIconTolerance))
            return Point{strip.left + at.x, strip.top + at.y};
    }
    if (findTemplateFuzzy(picture, look_, at, kHomeIconMismatch, kHomeIconTolerance)) return at;
    // Dimmed by an overlay: the same shape, darker.
    return bestCorrelation(picture, look_, grown(strip, kHomeIconSize / 2));
}

Point anchorFromHome(Screen s) {
    // Expected places, measured from the home icon's centre. The probes and the ring test use them
    // as they are, while anchorOffset() takes them as a starting point and searches there. With
    // home at (900, 20) the play ring is expected at (473, 8).
    switch (anchorTemplate(s)) {
        case TemplateId::CircleDisc:
            return {-493, 157};
        case TemplateId::PanelBadge:
            return {-53, -8};
        case TemplateId::PlayRing:
            return {-427, -12};
        case TemplateId::StarAnchor:
            return {-553, 97};
        default:
            return {0, 0};
    }
}

Point originFromAnchor(Screen s) {
    const TemplateId a = anchorTemplate(s);
    // The offset is added to the anchor's centre to give the origin, the point that template
    // places, elements and card slots are measured from.
    for (const AnchorDef& d : kAnchors)
        if (d.id == a) return d.originOffset;
    return {0, 0};
}

// --- the pictures ----------------------------------------------------------------------------

bool LearnModel::offer(Bitmap window, Point pointer) {
    // Hashes are kept for stored pictures only, so a repeat of a kept picture stops here, while
    // one that was dropped earlier goes through the whole decision again when it is offered again.
    if (window.empty() || pictures_.size() >= kMaxPictures) return false;
    const uint64_t h = hashOf(window);
    if (std::find(hashes_.begin(), hashes_.end(), h) != hashes_.end()) return false;
    Recorded r;
    r.name = pictureFileName(nextNumber_, pointer);
    r.image = std::move(window);
    r.pointer = pointer;
    // place() may add the picture to a group or start a new one, and the picture may still be
    // dropped below. The copy is what brings the groups back then.
    const std::vector<LearnGroup> groupsBefore = groups_;
    pictures_.push_back(std::move(r));
    hashes_.push_back(h);
    homes_.push_back(std::nullopt);
    groupOf_.push_back(-1);
    said_.push_back({});
    const size_t index = pictures_.size() - 1;
    place(index);
    const int g = groupOf_[index];
    // Without a group, because there is no mark yet or the home icon wasn't found, the picture is
    // kept: nothing is known that would make it a repeat.
    bool keep = true;
    if (g >= 0) {
        const LearnGroup& group = groups_[static_cast<size_t>(g)];
        const size_t others = group.pictures.size() - 1;
        if (group.notTheGame) {
            // Two pictures are enough for something that isn't the game.
            keep = others < 2;
        } else if (!group.screen) {
            keep = others < kKeptPerGroup;
        } else if (others == 0) {
            keep = true;  // a look of its screen not seen before
        } else if (showsCards(*group.screen)) {
            // Only a look at this point: the crops are stored further down, once the picture is
            // certain to stay.
            keep = bringsNewCards(index, false);
        } else {
            keep = others < kKeptPerGroup;
        }
    }
    if (!keep) {
        // Undoes every push made above. The offsets go too, because the decision may have cached
        // one that counted this picture's vote.
        pictures_.pop_back();
        hashes_.pop_back();
        homes_.pop_back();
        groupOf_.pop_back();
        said_.pop_back();
        groups_ = groupsBefore;
        offsets_.clear();
        return false;
    }
    // Also reached by the first picture of a group, which was kept without looking at its cards.
    // Its crops have to be stored too, or the next picture with the same cards would seem new.
    if (g >= 0 && groups_[static_cast<size_t>(g)].screen &&
        showsCards(*groups_[static_cast<size_t>(g)].screen))
        bringsNewCards(index, true);
    // Raised only for a kept picture, so dropped ones leave no gaps in the file numbers.
    ++nextNumber_;
    return true;
}

// The cards of the card screens' pictures kept so far, once their places are known.
void LearnModel::rememberCards() {
    // Pictures taken before their screen was named or its anchor known could not have their crops
    // stored. This catches up on them, and may run any number of times because the crops form a
    // set.
    for (size_t i = 0; i < pictures_.size(); ++i) {
        if (groupOf_[i] < 0) continue;
        const LearnGroup& g = groups_[static_cast<size_t>(groupOf_[i])];
        if (g.screen && showsCards(*g.screen)) bringsNewCards(i, true);
    }
}

// Whether the picture shows a card, a suit or a count not seen in the card screens' pictures
// kept so far, by the pixels of every reading rectangle: a board repeats what others showed
// long before the deck is through, and a picture kept costs memory and disk.
bool LearnModel::bringsNewCards(size_t index, bool remember) {
    const auto anchor = anchorIn(index);
    // Without the anchor the card places are unknown, so the picture counts as new rather than
    // being lost. A found anchor also guarantees that the picture has a group with a screen, which
    // the next line relies on.
    if (!anchor) return true;
    const Screen s = *groups_[static_cast<size_t>(groupOf_[index])].screen;
    const Point o = originFromAnchor(s);
    const Point origin{anchor->x + o.x, anchor->y + o.y};
    std::vector<Rect> rects;
    if (s == Screen::Bonus) {
        for (int r = 0; r < kBonusRows; ++r)
            for (int k = 0; k < kBonusSlots; ++k)
                rects.insert(rects.end(), {bonusSlot(r, k).rank, bonusSlot(r, k).suit});
    } else {
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < kBoardSlots; ++k)
                rects.insert(rects.end(), {boardSlot(c, k).rank, boardSlot(c, k).suit});
        // The card in hand and the count of 21s exist on the board and the new game; the bonus
        // round has only its rows of slots.
        rects.insert(rects.end(), {kHandSlot.rank, kHandSlot.suit, kCount21sRect});
    }
    const Bitmap& picture = pictures_[index].image;
    bool fresh = false;
    for (const Rect& r : rects) {
        const Rect at = offsetRect(r, origin);
        if (at.left < 0 || at.top < 0 || at.right >= picture.width() ||
            at.bottom >= picture.height())
            continue;
        // An exact hash of the pixels, whatever the slot: the same card cut alike in another
        // column is no news, while a single changed pixel is. Empty slots are hashed as well, so
        // bare table counts as seen after its first crop.
        const uint64_t h = hashOf(cropBitmap(picture, at.left, at.top, at.right, at.bottom));
        if (glyphCrops_.count(h)) continue;
        fresh = true;
        // A mere question ends at the first new crop. When remembering, the loop must go on so
        // that all of them are stored.
        if (!remember) return true;
        glyphCrops_.insert(h);
    }
    return fresh;
}

void LearnModel::restore(Recorded picture) {
    // Numbering goes on after the highest number restored: after pic-0007 the next is 8. The
    // maximum keeps this right when pictures come back out of order.
    if (const auto parsed = parsePictureFileName(picture.name))
        nextNumber_ = std::max(nextNumber_, parsed->first + 1);
    // No check for repeats and none of the limits of offer(): a picture that was stored once is
    // taken back as it is.
    hashes_.push_back(hashOf(picture.image));
    pictures_.push_back(std::move(picture));
    homes_.push_back(std::nullopt);
    groupOf_.push_back(-1);
    said_.push_back({});
    place(pictures_.size() - 1);
    offsets_.clear();
}

bool LearnModel::setMark(size_t index, Point click) {
    if (index >= pictures_.size()) return false;
    auto mark = HomeMark::fromClick(pictures_[index].image, click);
    // A failed click leaves the former mark and all groups untouched.
    if (!mark) return false;
    mark_ = std::move(mark);
    // Remembered so that memo() can write the click down and recall() can repeat it on the same
    // picture.
    markedAt_ = {index, click};
    offsets_.clear();
    regroup();
    return true;
}

std::optional<Point> LearnModel::homeIn(size_t index) const {
    return index < homes_.size() ? homes_[index] : std::nullopt;
}

void LearnModel::place(size_t index) {
    homes_[index] = std::nullopt;
    groupOf_[index] = -1;
    if (!mark_) return;
    homes_[index] = mark_->find(pictures_[index].image);
    if (!homes_[index]) return;
    // The picture is compared with each group's first picture only, and the first match wins.
    // Likeness within a tolerance doesn't carry over from picture to picture, so a fixed model for
    // the group keeps it from drifting step by step to another screen.
    for (size_t g = 0; g < groups_.size(); ++g)
        if (sameScreen(index, groups_[g].pictures.front())) {
            groups_[g].pictures.push_back(index);
            // One more picture can vote on the anchor's place, so the cached offset may no longer
            // hold.
            if (groups_[g].screen) offsets_.clear();
            groupOf_[index] = static_cast<int>(g);
            return;
        }
    groups_.push_back({{index}, std::nullopt, false});
    groupOf_[index] = static_cast<int>(groups_.size() - 1);
    // The pointer on a button of a screen already named: its lit look, named alike.
    if (pictures_[index].pointer.x < 0) return;
    // The bound leaves out the last group, which is the one just made for this picture.
    for (size_t g = 0; g + 1 < groups_.size(); ++g) {
        const LearnGroup& named = groups_[g];
        if (!named.screen && !named.notTheGame) continue;
        // A lit look differs somewhere, but nowhere away from the pointer. No difference at all
        // means that only the ring test kept the two apart, so they are different screens and the
        // name must not carry over.
        if (differences(index, named.pictures.front(), false) == 0 ||
            differences(index, named.pictures.front(), true) != 0)
            continue;
        groups_.back().screen = named.screen;
        groups_.back().notTheGame = named.notTheGame;
        // Noted for the picture as if the person had said it, so that the name survives regroup()
        // and is written by memo().
        said_[index] = {named.screen, named.notTheGame};
        offsets_.clear();
        return;
    }
}

void LearnModel::regroup() {
    groups_.clear();
    offsets_.clear();
    // Index order matters: the earliest picture of a screen becomes the first of its group, the
    // one later pictures are compared with. Naming each group as soon as it is made lets later lit
    // looks take over its name.
    for (size_t i = 0; i < pictures_.size(); ++i) {
        place(i);
        const int g = groupOf_[i];
        if (g < 0) continue;
        LearnGroup& group = groups_[static_cast<size_t>(g)];
        // The name the person gave its first picture names the group again.
        if (group.pictures.front() == i && (said_[i].first || said_[i].second)) {
            group.screen = said_[i].first;
            group.notTheGame = said_[i].second;
        }
    }
}

// The ring, cut once the person named a play screen and its place was found: from then on
// the play screen's pictures are grouped by its own parts alone.
void LearnModel::learnRing() {
    // Once cut, the ring stays. This also ends the matter when names are given later.
    if (!ring_.empty()) return;
    for (const LearnGroup& g : groups_) {
        if (!g.screen || anchorTemplate(*g.screen) != TemplateId::PlayRing) continue;
        const size_t first = g.pictures.front();
        const auto anchor = anchorIn(first);
        if (!anchor) continue;
        const int half = kAnchorSize / 2;
        const Bitmap& picture = pictures_[first].image;
        if (anchor->x - half < 0 || anchor->y - half < 0 || anchor->x + half >= picture.width() ||
            anchor->y + half >= picture.height())
            continue;
        ring_ = cropBitmap(picture, anchor->x - half, anchor->y - half, anchor->x + half,
                           anchor->y + half);
        // The ring changes what onPlayScreen() answers, so all groups are built again. That
        // replaces groups_, over which this loop runs, so the method has to return at once.
        regroup();
        return;
    }
}

bool LearnModel::sameScreen(size_t a, size_t b) const {
    // With the ring seen in just one of them, the pictures are of different screens even if no
    // probe differs, as when cards cover the places that would tell.
    if (onPlayScreen(a) != onPlayScreen(b)) return false;
    return differences(a, b, false) == 0;
}

// The play screen's ring is where the game puts it, as a named play screen showed it. Pictures
// of the play screen are then compared only where the play screen has its parts: elsewhere the
// cards of one board differ from the next.
bool LearnModel::onPlayScreen(size_t index) const {
    if (ring_.empty() || !homes_[index]) return false;
    const Point at = anchorFromHome(Screen::Play);
    const Point c{homes_[index]->x + at.x, homes_[index]->y + at.y};
    // The ring may lie up to 3 pixels from its expected place in any direction.
    const int margin = 3, half = kAnchorSize / 2;
    const Rect area{c.x - half - margin, c.y - half - margin, c.x + half + margin,
                    c.y + half + margin};
    const Bitmap& picture = pictures_[index].image;
    if (area.left < 0 || area.top < 0 || area.right >= picture.width() ||
        area.bottom >= picture.height())
        return false;
    Point found;
    // The tolerances are borrowed from the last entry of kAnchors, so a change to the order of
    // that table changes this test.
    const AnchorDef& fuzzy = kAnchors.back();
    return findTemplateFuzzy(cropBitmap(picture, area.left, area.top, area.right, area.bottom),
                             ring_, found, fuzzy.mismatchPercent, fuzzy.tolerance);
}

// The places two pictures differ at; with `besidePointer`, those not under the element `a`'s
// pointer rests on (the look of a button the pointer lights).
std::vector<std::string> LearnModel::differingPlaces(size_t a, size_t b) const {
    // Each entry is the template's resource id and the screen it was placed under. It goes through
    // all the probes, also for two play screens, so it can name places that differences() leaves
    // out. A picture without a home gives an empty list.
    std::vector<std::string> out;
    if (!homes_[a] || !homes_[b]) return out;
    for (const Probe& p : probes())
        if (differAt(pictures_[a].image, *homes_[a], pictures_[b].image, *homes_[b], p.rect))
            out.push_back(std::to_string(resourceId(p.id)) + " as on " +
                          std::string(screenName(p.kind)));
    return out;
}

int LearnModel::differences(size_t a, size_t b, bool besidePointer) const {
    const Recorded &pa = pictures_[a], &pb = pictures_[b];
    // Both pictures must have a home; the callers see to that by comparing only pictures that have
    // been found and grouped.
    const Point ha = *homes_[a], hb = *homes_[b];
    // Moved to the home icon's frame, the one the probes are in. Only the pointer of `a` matters,
    // so the picture that may be lit has to be passed first.
    const Point pointer{pa.pointer.x - ha.x, pa.pointer.y - ha.y};
    int n = 0;
    const bool play = onPlayScreen(a) && onPlayScreen(b);
    for (const Probe& p : probes()) {
        if (play && p.kind != Screen::Play) continue;
        if (besidePointer && (p.hover.contains(pointer) || p.button.contains(pointer))) continue;
        if (differAt(pa.image, ha, pb.image, hb, p.rect)) ++n;
    }
    return n;
}

std::optional<size_t> LearnModel::nextToName() const {
    // Groups are offered in the order they were made; nullopt means that each one has a screen or
    // was set aside as not the game.
    for (size_t g = 0; g < groups_.size(); ++g)
        if (!groups_[g].screen && !groups_[g].notTheGame) return g;
    return std::nullopt;
}

void LearnModel::name(size_t group, Screen screen) {
    if (group >= groups_.size()) return;
    groups_[group].screen = screen;
    groups_[group].notTheGame = false;
    // The name is noted for every picture, not just the first, so it holds whichever of them leads
    // the group after a regroup.
    for (size_t i : groups_[group].pictures)
        said_[i] = {screen, false};
    // The order matters: learnRing() asks for the anchor, which must be worked out with the new
    // name, and it may rebuild the groups, so the cards are remembered last. A group number held
    // from before the call may then mean another group.
    offsets_.clear();
    learnRing();
    rememberCards();
}

void LearnModel::nameNotTheGame(size_t group) {
    if (group >= groups_.size()) return;
    groups_[group].screen.reset();
    groups_[group].notTheGame = true;
    for (size_t i : groups_[group].pictures)
        said_[i] = {std::nullopt, true};
    // The group's pictures may have voted on an anchor while it still had a screen.
    offsets_.clear();
}

// The anchor's place from the home icon, one for all pictures of all screens that share the
// anchor: where most of them show it. A look that moves the centre of mass a pixel (a glint)
// then does not move the origin.
std::optional<Point> LearnModel::anchorOffset(Screen s) const {
    const TemplateId anchor = anchorTemplate(s);
    if (anchor == TemplateId::HomeIcon) return Point{0, 0};
    // A place the person clicked beats the vote, and holds until another click or a recalled memo
    // replaces it.
    if (const auto p = pointedOffsets_.find(anchor); p != pointedOffsets_.end()) return p->second;
    if (const auto c = offsets_.find(anchor); c != offsets_.end()) return c->second;
    // Makes an empty entry at once and fills it at the end. A failed search is therefore cached as
    // well, and is not repeated until the offsets are cleared.
    std::optional<Point>& found = offsets_[anchor];
    // A few dozen pictures decide as well as all of them.
    constexpr int kVoters = 24;
    std::map<std::pair<int, int>, int> votes;
    int pictures = 0;
    for (const LearnGroup& g : groups_) {
        if (!g.screen || anchorTemplate(*g.screen) != anchor) continue;
        for (size_t i : g.pictures) {
            // Leaves only the inner loop, but the count stays at the limit, so the groups that
            // follow stop at their first picture too.
            if (pictures == kVoters) break;
            // Counted before the search, so a picture in which no centre is found weighs against
            // the majority.
            ++pictures;
            const Point home = *homes_[i];
            const Point expected = anchorFromHome(s);
            const auto c =
                findAnchorCentre(pictures_[i].image, {home.x + expected.x, home.y + expected.y});
            if (c) ++votes[{c->x - home.x, c->y - home.y}];
        }
    }
    if (votes.empty()) return std::nullopt;
    // The commonest offset wins; in a tie it is the one with the smaller x, then y, as the map is
    // ordered. It needs at least half of the pictures asked: of 24, 12 votes will do and 11 won't.
    const auto best =
        std::max_element(votes.begin(), votes.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // Found in fewer than half the pictures: not the game's place for it.
    if (best->second * 2 < pictures) return std::nullopt;
    found = Point{best->first.first, best->first.second};
    return found;
}

std::optional<size_t> LearnModel::groupNeedingAnchor() const {
    // Screens anchored at the home icon can't turn up here, since their offset is zero by
    // definition.
    for (size_t g = 0; g < groups_.size(); ++g)
        if (groups_[g].screen && !anchorOffset(*groups_[g].screen)) return g;
    return std::nullopt;
}

bool LearnModel::pointAnchor(size_t group, Point click) {
    if (group >= groups_.size() || !groups_[group].screen) return false;
    // The click has to be in the coordinates of the group's first picture, the one to show the
    // person.
    const size_t first = groups_[group].pictures.front();
    const auto c = findAnchorCentre(pictures_[first].image, click);
    if (!c) return false;
    const Point home = *homes_[first];
    // Stored under the anchor rather than the screen, so one click settles every screen that
    // shares it.
    pointedOffsets_[anchorTemplate(*groups_[group].screen)] = {c->x - home.x, c->y - home.y};
    offsets_.clear();
    rememberCards();
    return true;
}

std::optional<Point> LearnModel::anchorIn(size_t index) const {
    if (index >= pictures_.size() || groupOf_[index] < 0) return std::nullopt;
    const LearnGroup& g = groups_[static_cast<size_t>(groupOf_[index])];
    if (!g.screen) return std::nullopt;
    const auto offset = anchorOffset(*g.screen);
    if (!offset) return std::nullopt;
    // The shared offset added to this picture's own home; the anchor itself isn't searched for
    // here. A result means that the picture has a home, a group and a named screen, and other
    // methods rely on that without asking again.
    return Point{homes_[index]->x + offset->x, homes_[index]->y + offset->y};
}

bool LearnModel::lit(size_t index) const {
    if (index >= pictures_.size() || groupOf_[index] < 0) return false;
    const LearnGroup& g = groups_[static_cast<size_t>(groupOf_[index])];
    if (!g.screen) return false;
    const TemplateId lit = litTemplate(*g.screen);
    const auto element = elementOf(lit);
    const auto anchor = anchorIn(index);
    if (lit == TemplateId::None || !element || !anchor) return false;
    const Point o = originFromAnchor(*g.screen);
    const Point origin{anchor->x + o.x, anchor->y + o.y};
    const Rect hover = grown(elementRect(*element, origin), kHoverReach);
    const Rect near = grown(offsetRect(templatePlace(lit), origin), kHoverReach);
    // Either area will do: the element's rectangle or the lit template's own place, each widened
    // by the hover reach.
    auto over = [&](Point p) { return hover.contains(p) || near.contains(p); };
    if (!over(pictures_[index].pointer)) return false;
    // It is lit when it differs there from a picture of the group with the pointer elsewhere.
    const Point home = *homes_[index];
    // Turned back to the home icon's frame, because differAt() adds each picture's home itself.
    const Rect place = offsetRect(templatePlace(lit), {origin.x - home.x, origin.y - home.y});
    // All groups of the screen are searched, since a lit look often has a group to itself and its
    // unlit counterpart is in another.
    for (const LearnGroup& same : groups_) {
        if (same.screen != g.screen) continue;
        for (size_t other : same.pictures) {
            const Point oh = *homes_[other];
            // The other picture's pointer as it would lie in this one. With homes at (900, 20)
            // there and (910, 25) here, a pointer at (500, 300) becomes (510, 305).
            const Point op{pictures_[other].pointer.x - oh.x + home.x,
                           pictures_[other].pointer.y - oh.y + home.y};
            if (over(op)) continue;
            // The first picture with its pointer elsewhere decides; no further ones are asked.
            return differAt(pictures_[index].image, home, pictures_[other].image, oh, place);
        }
    }
    // With no unlit picture to compare, the place of the pointer alone decides, and the picture
    // passes for lit.
    return true;
}

// --- the checklist and the answers -----------------------------------------------------------

std::vector<ChecklistItem> LearnModel::checklist(
    const std::map<std::string, SaidCards>& cards) const {
    std::vector<ChecklistItem> out;
    // Nothing else can be judged without the mark, so it is the only item until it is set.
    if (!mark_) {
        out.push_back({"the home icon", "click the home icon in the picture shown", false});
        return out;
    }
    if (nextToName())
        out.push_back({"names for the pictures", "say which screen each group shows", false});
    if (const auto g = groupNeedingAnchor())
        out.push_back({"where " + nameOf(*groups_[*g].screen) + " has its mark",
                       "click the mark in the picture shown", false});
    std::set<std::pair<Screen, bool>> seen;
    for (size_t i = 0; i < pictures_.size(); ++i) {
        if (groupOf_[i] < 0) continue;
        const LearnGroup& g = groups_[static_cast<size_t>(groupOf_[i])];
        // A picture counts only when its screen is named and its anchor known, the same condition
        // inputs() sets, so the list doesn't tick off what calibration won't receive.
        if (g.screen && anchorIn(i)) seen.insert({*g.screen, lit(i)});
    }
    for (int k = 0; k < kScreenCount; ++k) {
        const Screen s = static_cast<Screen>(k);
        // A lit picture doesn't stand in for the plain look: the screen stays on the list until an
        // unlit one is seen.
        if (!seen.count({s, false})) {
            const auto [how, rare] = howToShow(s);
            out.push_back({nameOf(s), how, rare});
        }
    }
    for (int k = 0; k < kScreenCount; ++k) {
        const Screen s = static_cast<Screen>(k);
        if (litTemplate(s) == TemplateId::None || seen.count({s, true})) continue;
        // With only a new game lit, its own pass ends at the test above and the board's pass ends
        // here, so neither is asked for. With neither lit, the new game is passed over and the
        // board alone is listed.
        if (s == Screen::NewGame && seen.count({Screen::Board, true})) continue;
        if (s == Screen::Board && seen.count({Screen::NewGame, true})) continue;
        if (s == Screen::NewGame) continue;     // one picture of either brings the lit bar
        if (!seen.count({s, false})) continue;  // the screen itself first
        out.push_back({nameOf(s) + ", " + buttonOf(s) + " lit",
                       "while it shows, rest the pointer on " + buttonOf(s) + " for a moment",
                       howToShow(s).second});
    }
    // The glyphs, from the cards labelled on the sheet.
    std::set<char> boardRanks, handRanks, suits, digits;
    bool anyCards = false;
    for (size_t i = 0; i < pictures_.size(); ++i) {
        if (groupOf_[i] < 0) continue;
        const LearnGroup& g = groups_[static_cast<size_t>(groupOf_[i])];
        if (!g.screen || !showsCards(*g.screen)) continue;
        const auto it = cards.find(pictures_[i].name);
        if (it == cards.end()) continue;
        anyCards = true;
        const SaidCards& c = it->second;
        const bool bonus = *g.screen == Screen::Bonus;
        if (c.columns)
            for (const auto& column : *c.columns)
                for (size_t k = 0; k < column.size(); ++k) {
                    (bonus ? handRanks : boardRanks).insert(column[k].rank);
                    // In a board column every card but the last is partly covered by the next, so
                    // only the last shows a whole suit. The bonus round's cards all count, and
                    // their ranks go with those of the hand.
                    if (bonus || k + 1 == column.size()) suits.insert(column[k].suit);
                }
        if (c.hand) {
            handRanks.insert(c.hand->rank);
            suits.insert(c.hand->suit);
        }
        // Digit by digit: a count of 21 brings '2' and '1', and a count of 0 brings '0'.
        if (c.count21s)
            for (char d : std::to_string(*c.count21s))
                digits.insert(d);
    }
    // Lists what is lacking in the order of `all`, with spaces between: having S and D of "SCHD"
    // gives "C H". An empty result means complete, and the item is left out.
    auto lacking = [](const std::set<char>& have, const std::string& all) {
        std::string list;
        for (char c : all)
            if (!have.count(c)) {
                if (!list.empty()) list.push_back(' ');
                list.push_back(c);
            }
        return list;
    };
    // Without any labelled card the four lists below would name every character, so one item
    // stands for them all.
    if (!anyCards) {
        out.push_back({"the cards", "label the glyph sheet once cards were seen", false});
        return out;
    }
    const std::string ranks = "AKQJT98765432";
    if (const auto l = lacking(boardRanks, ranks); !l.empty())
        out.push_back(
            {"ranks on the board: " + l, "play on: every rank shows on the board", false});
    if (const auto l = lacking(handRanks, ranks); !l.empty())
        out.push_back({"ranks in hand: " + l, "play on: every rank comes in hand", false});
    if (const auto l = lacking(suits, "SCHD"); !l.empty())
        out.push_back({"suits: " + l, "play on", false});
    if (const auto l = lacking(digits, "0123456789"); !l.empty())
        out.push_back({"digits of the count of 21s: " + l,
                       "play games with many 21s: the count shows every digit from 10 on", false});
    return out;
}

std::vector<Input> LearnModel::inputs(const std::map<std::string, SaidCards>& cards) const {
    std::vector<Input> out;
    for (size_t i = 0; i < pictures_.size(); ++i) {
        if (groupOf_[i] < 0) continue;
        const LearnGroup& g = groups_[static_cast<size_t>(groupOf_[i])];
        const auto anchor = anchorIn(i);
        // Pictures without a group, a name or a known anchor are left out, as an answer needs both
        // the screen and the anchor.
        if (!g.screen || !anchor) continue;
        Input in;
        in.answer.picture = pictures_[i].name;
        in.answer.screen = *g.screen;
        in.answer.lit = lit(i);
        in.answer.anchor = *anchor;
        // Cards given for a picture on another kind of screen are ignored, for instance when it
        // was renamed after its cards were labelled.
        if (showsCards(*g.screen))
            if (const auto it = cards.find(pictures_[i].name); it != cards.end()) {
                in.answer.columns = it->second.columns;
                in.answer.hand = it->second.hand;
                in.answer.count21s = it->second.count21s;
            }
        // The input gets an image of its own, and the model keeps its picture for further
        // grouping.
        in.image = pictures_[i].image.clone();
        out.push_back(std::move(in));
    }
    return out;
}

std::string LearnModel::memo() const {
    std::ostringstream out;
    // Pictures are written by name, not by index, because their indexes may differ when they are
    // read back.
    if (markedAt_)
        out << "mark " << pictures_[markedAt_->first].name << ' ' << markedAt_->second.x << ' '
            << markedAt_->second.y << '\n';
    for (size_t i = 0; i < pictures_.size(); ++i) {
        if (said_[i].second)
            out << "said " << pictures_[i].name << " not-the-game\n";
        else if (said_[i].first)
            out << "said " << pictures_[i].name << ' ' << screenName(*said_[i].first) << '\n';
    }
    // Only clicked places are written. Those found by vote are worked out again from the pictures.
    for (const auto& [anchor, offset] : pointedOffsets_)
        out << "anchor " << resourceId(anchor) << ' ' << offset.x << ' ' << offset.y << '\n';
    return out.str();
}

void LearnModel::recall(std::string_view memo) {
    // Names are looked up among the pictures present, so these have to be restored before the memo
    // is recalled. Lines for a picture that is gone are skipped.
    std::map<std::string, size_t> byName;
    for (size_t i = 0; i < pictures_.size(); ++i)
        byName[pictures_[i].name] = i;
    // The braces matter: with round brackets this would declare a function instead of a stream.
    std::istringstream lines{std::string(memo)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, a;
        words >> kind >> a;
        if (kind == "mark") {
            Point p;
            const auto it = byName.find(a);
            if (it != byName.end() && words >> p.x >> p.y) setMark(it->second, p);
        } else if (kind == "said") {
            std::string what;
            const auto it = byName.find(a);
            if (it == byName.end() || !(words >> what)) continue;
            // Only noted here; the names reach the groups in the regroup() below, through the
            // first picture of each group.
            if (what == "not-the-game")
                said_[it->second] = {std::nullopt, true};
            else if (const auto screen = screenByName(what))
                said_[it->second] = {*screen, false};
        } else if (kind == "anchor") {
            Point p;
            if (!(words >> p.x >> p.y)) continue;
            for (const AnchorDef& d : kAnchors)
                if (std::to_string(resourceId(d.id)) == a) pointedOffsets_[d.id] = p;
        }
    }
    // The order matters: the names must be on the groups before a ring can be cut, and the ring
    // may regroup once more before the cards are read at their places.
    regroup();
    learnRing();
    rememberCards();
}

bool writePicture(const std::filesystem::path& folder, const Recorded& picture,
                  std::string* problem) {
    std::error_code ec;
    // The form with an error code doesn't throw, and a folder that already exists isn't an error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (problem) *problem = "cannot make " + folder.string() + ": " + ec.message();
        return false;
    }
    const auto path = folder / picture.name;
    if (!writeBmpFile(path, picture.image)) {
        if (problem) *problem = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::vector<Recorded> readPictures(const std::filesystem::path& folder,
                                   std::vector<std::string>* problems) {
    std::vector<std::pair<int, Recorded>> found;
    std::error_code ec;
    // A folder that can't be opened yields no entries, and so an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const auto parsed = parsePictureFileName(name);
        // Files not named like a picture are passed over without a problem, whereas one that has
        // such a name but can't be read is reported.
        if (!parsed) continue;
        std::string why;
        Bitmap image = readBmpFile(entry.path(), &why);
        if (image.empty()) {
            if (problems) problems->push_back(name + ": " + (why.empty() ? "not a picture" : why));
            continue;
        }
        Recorded r;
        r.name = name;
        r.image = std::move(image);
        r.pointer = parsed->second;
        found.emplace_back(parsed->first, std::move(r));
    }
    // A folder is listed in no particular order, and the order of pictures decides which one leads
    // a group. Sorting by number rather than by name keeps pic-10000 after pic-9999.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Recorded> out;
    for (auto& [number, r] : found)
        out.push_back(std::move(r));
    return out;
}

std::string pictureFileName(int number, Point pointer) {
    char buf[64];
    // Number 7 with the pointer at (120, 45) gives "pic-0007-p120x45.bmp". A negative coordinate
    // means that no pointer is known, and gives "pic-0007.bmp".
    if (pointer.x >= 0 && pointer.y >= 0)
        std::snprintf(buf, sizeof buf, "pic-%04d-p%dx%d.bmp", number, pointer.x, pointer.y);
    else
        std::snprintf(buf, sizeof buf, "pic-%04d.bmp", number);
    return buf;
}

std::optional<std::pair<int, Point>> parsePictureFileName(const std::string& name) {
    int number = 0, x = -1, y = -1, used = 0;
    // %n notes how many characters were read and isn't counted in the result, hence 3. It is
    // reached only if ".bmp" matched; otherwise `used` stays 0 and the size test fails, as it also
    // does when more text follows.
    if (std::sscanf(name.c_str(), "pic-%d-p%dx%d.bmp%n", &number, &x, &y, &used) == 3 &&
        static_cast<size_t>(used) == name.size() && number > 0 && x >= 0 && y >= 0)
        return std::pair{number, Point{x, y}};
    // Set back so that a length left by the first attempt can't pass for one of the second.
    used = 0;
    if (std::sscanf(name.c_str(), "pic-%d.bmp%n", &number, &used) == 1 &&
        static_cast<size_t>(used) == name.size() && number > 0)
        return std::pair{number, Point{-1, -1}};
    return std::nullopt;
}

}  // namespace kivro::calibrate
