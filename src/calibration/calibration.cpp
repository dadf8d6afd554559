/*
 * Turns screenshots with typed answers into the templates and glyph table that screen reading
 * needs. Answer lines are parsed first; calibration then finds an anchor in each picture, derives
 * an origin from it, and cuts templates and glyphs at fixed places relative to that origin. The
 * home icon is cut before the other screens are placed, because dimmed overlays are found by
 * correlation with it. Problems, notes and gaps collect in one Result instead of ending the run. A
 * complete Result can be written as a folder, and annotate draws its cuts over a picture.
 */
#include "calibration/calibration.h"

#include "calibration/read_back.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "imaging/capture.h"
#include "imaging/dib_image.h"
#include "imaging/glyph_table.h"
#include "imaging/glyph_table_file.h"
#include "imaging/image_files.h"
#include "imaging/matching.h"
#include "screen/game_layout.h"

namespace kivro::calibrate {

namespace {

// Position in this list is the numeric value of Screen: screenName indexes with it and
// screenByName casts the index back, so the order has to follow the enum. A forgotten name leaves
// an empty entry at the end instead of failing to compile.
constexpr std::array<std::string_view, kScreenCount> kScreenNames = {
    "page", "intermission", "continue-game", "back-to-game", "title",   "lobby", "lobby-star",
    "play", "new-game",     "board",         "tip",          "message", "bonus", "results"};

// The anchor of each screen, and the origin's offset from its centre.
struct AnchorOf {
    TemplateId id;
    // Added to the anchor's centre to give the origin. With the lobby's offset, a badge centred at
    // (1000, 100) puts the origin at (270, 610).
    Point offset;
};
// The default takes play, new-game, board, tip, message and bonus, which are placed by the ring,
// so a newly added screen lands there unless it gets its own case.
AnchorOf anchorOf(Screen s) {
    switch (s) {
        case Screen::Page:
        case Screen::Intermission:
        case Screen::ContinueGame:
        case Screen::BackToGame:
            return {TemplateId::HomeIcon, {0, 0}};
        case Screen::Title:
            return {TemplateId::CircleDisc, {0, 0}};
        case Screen::Lobby:
        case Screen::LobbyStar:
            return {TemplateId::PanelBadge, {-730, 510}};
        case Screen::Results:
            return {TemplateId::StarAnchor, {0, 0}};
        default:
            return {TemplateId::PlayRing, {-241, 54}};
    }
}

bool overlay(Screen s) {
    return s == Screen::Intermission || s == Screen::ContinueGame || s == Screen::BackToGame;
}

// The templates a picture of a screen gives, besides the looks of its anchor.
std::vector<TemplateId> templatesOf(Screen s, bool lit) {
    using T = TemplateId;
    // A lit picture yields just the lit variants; the plain templates have to come from another
    // picture. An empty list means the screen has no lit look, and parseAnswerLine relies on that
    // to refuse names such as "page-lit".
    if (lit) {
        switch (s) {
            case Screen::Intermission:
                return {T::ContinueLit};
            case Screen::ContinueGame:
                return {T::ContinueGameLit};
            case Screen::BackToGame:
                return {T::BackToGameLit};
            case Screen::Title:
                return {T::TitleBarLeftLit, T::TitleBarRightLit};
            case Screen::Lobby:
                return {T::LobbyBarLit};
            case Screen::LobbyStar:
                return {T::PanelBarLit};
            case Screen::Play:
                return {T::PlayLit};
            case Screen::NewGame:
            case Screen::Board:
                return {T::DiscardBarLit};
            case Screen::Tip:
                return {T::SmallBarLit};
            case Screen::Message:
                return {T::OkLit};
            case Screen::Results:
                return {T::NextLit};
            default:
                return {};
        }
    }
    // PlayRing, PanelBadge and PanelCentre are listed for more than one screen; calibrate keeps
    // the first usable cut and merely checks the later ones. The default here is the results
    // screen, whose star is gathered separately with the anchor looks.
    switch (s) {
        case Screen::Page:
            return {T::HomeIcon};
        case Screen::Intermission:
            return {T::Continue};
        case Screen::ContinueGame:
            return {T::ContinueGame};
        case Screen::BackToGame:
            return {T::BackToGame};
        case Screen::Title:
            return {T::TitleBarLeft, T::TitleBarRight};
        case Screen::Lobby:
            return {T::LobbyBar, T::PanelBadge, T::PanelCentre};
        case Screen::LobbyStar:
            return {T::PanelBar, T::LobbyStar, T::PanelBadge, T::PanelCentre};
        case Screen::Play:
            return {T::PlayRing, T::Play};
        case Screen::NewGame:
            return {T::PlayRing,       T::NewGamePatchA, T::NewGamePatchB,
                    T::EmptyBoardIcon, T::ReadyMark,     T::DiscardBar};
        case Screen::Board:
            return {T::PlayRing};
        case Screen::Tip:
            return {T::SmallBar};
        case Screen::Message:
            return {T::Ok};
        case Screen::Bonus:
            return {T::BonusMark};
        default:
            return {T::Next};
    }
}

// Where a template comes from, for the list of what is missing.
std::string sourceOf(TemplateId id) {
    // Plain looks are tried before lit ones, screen by screen, and the first hit names the source:
    // PanelBadge is reported as "lobby" although "lobby-star" gives it too.
    for (int s = 0; s < kScreenCount; ++s)
        for (bool lit : {false, true}) {
            const auto ids = templatesOf(static_cast<Screen>(s), lit);
            if (std::find(ids.begin(), ids.end(), id) != ids.end())
                return std::string(kScreenNames[static_cast<size_t>(s)]) + (lit ? "-lit" : "");
        }
    // Disc and star templates are in no list of templatesOf, because calibrate collects them as
    // looks of an anchor, so the search above misses them.
    if (id == TemplateId::CircleDiscGlintA || id == TemplateId::CircleDiscGlintB ||
        id == TemplateId::CircleDisc)
        return "title, the disc in another look";
    return "results, the star in another look";
}

std::vector<TemplateId> allTemplateIds() {
    std::vector<TemplateId> ids;
    for (const TemplatePlace& p : kTemplatePlaces)
        if (p.id != TemplateId::None) ids.push_back(p.id);
    return ids;
}

// The largest of the three channel differences, not their sum: (200, 100, 50) against (190, 130,
// 50) gives 30. The thresholds further down are therefore levels of a single channel.
int channelDiff(ColorRef a, ColorRef b) {
    return std::max({std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)),
                     std::abs(blueOf(a) - blueOf(b))});
}

// The plain sum, 0 to 765, is enough as a grey level because the correlation below subtracts the
// mean and divides by the spread, so a constant factor cancels.
int grey(ColorRef c) {
    return redOf(c) + greenOf(c) + blueOf(c);
}

// The centre of the place where `templ` correlates best with the picture (grey levels,
// normalised: a dimmed picture of it counts the same), its centre within `radius` of `near`.
std::optional<Point> bestCorrelation(const Bitmap& picture, const Bitmap& templ, Point near,
                                     int radius, double* score = nullptr) {
    // The template's grey values are laid out row by row once, so that index y * w + x finds a
    // pixel again for each tried position. The template must have pixels, since the mean divides
    // by their number.
    const int w = templ.width(), h = templ.height();
    std::vector<double> t;
    double tMean = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.push_back(grey(templ.pixel(x, y)));
    for (double v : t)
        tMean += v;
    tMean /= static_cast<double>(t.size());
    double best = -2;
    std::optional<Point> at;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // The tried point is the template's centre: a template 31 wide centred at x = 10 would
            // start at -5 and is skipped. Positions where it sticks out are not tried, because
            // pixels outside read as black and would distort the score.
            const int left = near.x + dx - w / 2, top = near.y + dy - h / 2;
            if (left < 0 || top < 0 || left + w > picture.width() || top + h > picture.height())
                continue;
            double pMean = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pMean += grey(picture.pixel(left + x, top + y));
            pMean /= static_cast<double>(w * h);
            double num = 0, pp = 0, tt = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double a = grey(picture.pixel(left + x, top + y)) - pMean;
                    const double b = t[static_cast<size_t>(y * w + x)] - tMean;
                    num += a * b;
                    pp += a * a;
                    tt += b * b;
                }
            // The correlation coefficient: 1 for the same pattern, whatever its brightness and
            // contrast. A picture dimmed to half halves each a, which halves num and also the root
            // of pp, so r stays the same. A flat patch or template has zero spread and gets -1,
            // which avoids a division by zero.
            const double r = pp > 0 && tt > 0 ? num / std::sqrt(pp * tt) : -1;
            if (r > best + 1e-9) {
                best = r;
                at = Point{near.x + dx, near.y + dy};
            }
        }
    // The score goes out even when the place is refused below; it is -2 when no position fitted
    // inside the picture. A best match under 0.8 counts as not found.
    if (score) *score = best;
    if (best < 0.8) return std::nullopt;
    return at;
}

// The glyphs of one font: every distinct description of each character, and where each
// character was seen.
class FontCollector {
  public:
    FontCollector(int32_t font, std::string characters)
        : font_(font), characters_(std::move(characters)) {}

    // The picture the next glyphs come from.
    void from(const std::string& picture) { picture_ = picture; }

    // Reads `text` from the rectangle; a problem when the picture does not show it so.
    void add(const Bitmap& picture, const Rect& rect, ColorRef ink, int tolerance,
             const std::string& text, const std::string& where, const std::string& place,
             Result& result) {
        // The rectangle is recorded before the count is checked, so annotate frames it even when
        // the reading fails. On a wrong count nothing is learned, because there is no telling
        // which piece belongs to which typed character.
        const std::vector<Bitmap> glyphs = cutGlyphs(picture, rect, ink, kCardPaper, tolerance);
        result.cuts.push_back({picture_, rect, "read " + text});
        if (glyphs.size() != text.size()) {
            result.problems.push_back(where + ": '" + text + "' typed, the picture shows " +
                                      std::to_string(glyphs.size()) + " character(s) there");
            return;
        }
        for (size_t i = 0; i < glyphs.size(); ++i) {
            std::vector<int32_t> d = describeGlyph(glyphs[i], kCardPaper);
            // A glyph without a description is passed over without a problem, and its place is not
            // recorded, so the character still counts as missing unless it is seen elsewhere.
            if (d.empty()) continue;
            // The last number is overwritten with the typed character's code. The key leaves it
            // out, so two glyphs are compared by shape alone.
            d.back() = glyphCodeOf(text[i]);
            const std::vector<int32_t> key(d.begin(), d.end() - 1);
            const auto seen = owner_.find(key);
            // One shape may stand for just one character, or a reader could not tell them apart.
            // The first picture that showed the shape keeps it; the later claim is reported
            // together with the earlier place, since either of the two may be typed wrongly.
            if (seen != owner_.end() && seen->second.first != text[i]) {
                result.problems.push_back(
                    where + ": '" + std::string(1, text[i]) + "' typed, the same glyph is '" +
                    std::string(1, seen->second.first) + "' at " + seen->second.second);
                continue;
            }
            // A repeated shape adds no second glyph, while a new shape of a known character is
            // kept beside the others. The place is noted in both cases, which lets one shape serve
            // the board and the hand.
            if (seen == owner_.end()) {
                owner_[key] = {text[i], where};
                byChar_[text[i]].push_back(d);
            }
            places_[text[i]].insert(place);
        }
    }

    // Characters not seen in one of `places` (or at all).
    void missing(const std::string& what, const std::vector<std::string>& places,
                 std::vector<std::string>& out) const {
        // With an empty list of places, being seen anywhere is enough. Otherwise a rank seen on
        // the board alone yields "rank A in the hand or the bonus round", and one not seen at all
        // yields "rank A" once, not once per place.
        for (char c : characters_) {
            const auto it = places_.find(c);
            if (it == places_.end()) {
                out.push_back(what + " " + std::string(1, c));
                continue;
            }
            for (const std::string& p : places)
                if (!it->second.count(p)) out.push_back(what + " " + std::string(1, c) + " " + p);
        }
    }

    void emit(GlyphTableBuilder& b) const {
        b.beginFont(font_);
        for (char c : characters_) {
            const auto it = byChar_.find(c);
            if (it == byChar_.end()) continue;
            for (const auto& d : it->second)
                b.addGlyph(d);
        }
        b.endFont();
    }

  private:
    int32_t font_;
    std::string characters_;
    std::string picture_;
    // Full descriptions, character code included, in the order seen.
    std::map<char, std::vector<std::vector<int32_t>>> byChar_;
    // From a shape without its code to the character that first claimed it and where; the place is
    // for the conflict message.
    std::map<std::vector<int32_t>, std::pair<char, std::string>> owner_;
    // The place texts given to add(), compared by exact spelling in missing().
    std::map<char, std::set<std::string>> places_;
};

ColorRef inkOfSuit(char suit) {
    return suit == 'H' || suit == 'D' ? kRedCardInk : kBlackCardInk;
}

// Both looks are cut at the same template place and have equal size, so the search has a single
// position to try. With the anchor's own tolerance and allowance, small differences do not make a
// new look.
bool sameLook(const Bitmap& a, const Bitmap& b, const AnchorDef& def) {
    Point at;
    return findTemplateFuzzy(a, b, at, def.mismatchPercent, def.tolerance);
}

bool sameBitmap(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

const AnchorDef& anchorDef(TemplateId id) {
    for (const AnchorDef& a : kAnchors)
        if (a.id == id) return a;
    return kAnchors[0];
}

// Case does not matter and ten may be typed either way: "10h" becomes "10H", then "TH". An empty
// item, as between two commas, has the wrong length and is refused.
std::optional<TypedCard> parseCard(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (text.size() == 3 && text[0] == '1' && text[1] == '0') text = std::string{'T', text[2]};
    if (text.size() != 2) return std::nullopt;
    if (std::string("AKQJT98765432").find(text[0]) == std::string::npos) return std::nullopt;
    if (std::string("SCHD").find(text[1]) == std::string::npos) return std::nullopt;
    return TypedCard{text[0], text[1]};
}

// Digits alone are accepted, so a sign or a blank is refused, and the limit of six digits keeps
// stoi from overflowing. Both bounds are inclusive: "999" passes for 0 to 999, "1000" does not.
std::optional<int> parseNumber(const std::string& text, int low, int high) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    const int v = std::stoi(text);
    if (v < low || v > high) return std::nullopt;
    return v;
}

}  // namespace

std::string_view screenName(Screen s) {
    return kScreenNames[static_cast<size_t>(s)];
}

std::optional<Screen> screenByName(std::string_view name) {
    for (size_t i = 0; i < kScreenNames.size(); ++i)
        if (kScreenNames[i] == name) return static_cast<Screen>(i);
    return std::nullopt;
}

// Three outcomes share one return type: an Answer, a failure with its reason in *problem, or an
// empty or comment line, which returns nullopt and leaves *problem untouched. parseAnswers tells
// the last two apart by the text being empty, so each failure has to set a reason.
std::optional<Answer> parseAnswerLine(std::string_view line, std::string* problem) {
    auto fail = [&](const std::string& why) -> std::optional<Answer> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    // Words apart by blanks; a word in double quotes may hold blanks and '#' (a picture named
    // as Windows names screenshots); '#' at the start of an unquoted word starts a comment.
    std::vector<std::string> w;
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
            continue;
        }
        if (c == '#') break;
        std::string word;
        bool quoted = false;
        // A quote switches quoting on or off anywhere in a word and is itself dropped, so "shot
        // 1".bmp becomes the one word shot 1.bmp. The word ends at a blank outside quotes or at
        // the end of the line.
        while (at < line.size()) {
            const char d = line[at];
            if (d == '"') {
                quoted = !quoted;
                ++at;
                continue;
            }
            if (!quoted && (d == ' ' || d == '\t' || d == '\r')) break;
            word += d;
            ++at;
        }
        if (quoted) return fail("a quote '\"' is not closed");
        w.push_back(word);
    }
    if (w.empty()) return std::nullopt;
    if (w.size() < 4) return fail("expected <picture> <screen> <x> <y> [cards]");
    Answer a;
    a.picture = w[0];
    std::string screen = w[1];
    // "lobby-lit" becomes "lobby" with lit set. The size test keeps a bare "-lit" from turning
    // into an empty name; it stays as it is and fails as an unknown screen.
    if (screen.size() > 4 && screen.compare(screen.size() - 4, 4, "-lit") == 0) {
        a.lit = true;
        screen.resize(screen.size() - 4);
    }
    const auto s = screenByName(screen);
    if (!s) return fail("unknown screen '" + w[1] + "' (see --help for the names)");
    a.screen = *s;
    if (a.lit && templatesOf(a.screen, true).empty())
        return fail("the " + screen + " screen has no lit look");
    const auto x = parseNumber(w[2], 0, kMaxImageSide), y = parseNumber(w[3], 0, kMaxImageSide);
    if (!x || !y) return fail("the anchor point '" + w[2] + " " + w[3] + "' is not two numbers");
    a.anchor = {*x, *y};
    const bool cards =
        a.screen == Screen::NewGame || a.screen == Screen::Board || a.screen == Screen::Bonus;
    for (size_t i = 4; i < w.size(); ++i) {
        const size_t eq = w[i].find('=');
        if (eq == std::string::npos) return fail("'" + w[i] + "' is not key=value");
        if (!cards) return fail("cards are typed only for new-game, board and bonus pictures");
        const std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
        if (key.size() == 2 && key[0] == 'c' && key[1] >= '1' && key[1] <= '4') {
            // The first column key creates all four columns, so with just c2 typed the other three
            // are there and empty. Repeating a key replaces the earlier list instead of adding to
            // it.
            if (!a.columns) a.columns.emplace();
            auto& column = (*a.columns)[static_cast<size_t>(key[1] - '1')];
            column.clear();
            std::string item;
            std::istringstream list(value);
            while (std::getline(list, item, ',')) {
                const auto c = parseCard(item);
                if (!c) return fail("'" + item + "' is not a card (rank AKQJT98765432, suit SCHD)");
                column.push_back(*c);
            }
        } else if (key == "hand") {
            const auto c = parseCard(value);
            if (!c) return fail("'" + value + "' is not a card (rank AKQJT98765432, suit SCHD)");
            a.hand = *c;
        } else if (key == "21s") {
            const auto n = parseNumber(value, 0, 999);
            if (!n) return fail("21s='" + value + "' is not a count");
            a.count21s = *n;
        } else {
            return fail("unknown key '" + key + "' (c1..c4, hand, 21s)");
        }
    }
    return a;
}

std::vector<Answer> parseAnswers(std::string_view text, std::vector<std::string>* problems) {
    std::vector<Answer> out;
    // A file saved as UTF-8 by Notepad starts with a byte order mark, invisible in an editor.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        std::string why;
        // A faulty line is reported and the reading goes on, so one run shows the problems of the
        // whole text. Blank and comment lines give no reason and are passed over silently.
        if (auto a = parseAnswerLine(line, &why)) {
            out.push_back(std::move(*a));
        } else if (!why.empty() && problems) {
            problems->push_back("line " + std::to_string(lineNo) + ": " + why);
        }
    }
    return out;
}

namespace {

// Looks at a square of up to 33 x 33 pixels around the point: takes the surroundings' colour from
// its border, marks what differs from it, and fills outwards from the marked pixel nearest the
// point. Near the picture's edge the square is cut short. A point outside the picture gives
// nullopt.
std::optional<AnchorShape> shapeAround(const Bitmap& picture, Point near) {
    constexpr int kRadius = 16;
    const Rect box{std::max(0, near.x - kRadius), std::max(0, near.y - kRadius),
                   std::min(picture.width() - 1, near.x + kRadius),
                   std::min(picture.height() - 1, near.y + kRadius)};
    if (box.empty() || !box.contains(near)) return std::nullopt;
    // The surroundings' colour: the median of the box's border, channel by channel.
    std::vector<int> r, g, b;
    auto take = [&](int x, int y) {
        const ColorRef c = picture.pixel(x, y);
        r.push_back(redOf(c));
        g.push_back(greenOf(c));
        b.push_back(blueOf(c));
    };
    for (int x = box.left; x <= box.right; ++x) {
        take(x, box.top);
        take(x, box.bottom);
    }
    for (int y = box.top + 1; y < box.bottom; ++y) {
        take(box.left, y);
        take(box.right, y);
    }
    auto median = [](std::vector<int>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const ColorRef ground = rgb(median(r), median(g), median(b));
    // What stands out: at least a fifth as far from the surroundings as the most different
    // pixel next to the point (the anchor's own colours).
    int most = 0;
    for (int y = near.y - 6; y <= near.y + 6; ++y)
        for (int x = near.x - 6; x <= near.x + 6; ++x)
            if (box.contains({x, y}))
                most = std::max(most, channelDiff(picture.pixel(x, y), ground));
    // With a strongest difference of 200 the threshold is 40; with 30 it would be 6, and the floor
    // of 12 keeps faint noise out of the shape.
    const int threshold = std::max(12, most / 5);
    const int w = box.width(), h = box.height();
    // 0 is surroundings, 1 stands out, 2 is already taken by the fill below.
    std::vector<char> shape(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            shape[static_cast<size_t>(y * w + x)] =
                channelDiff(picture.pixel(box.left + x, box.top + y), ground) >= threshold;
    // The shape's pixel nearest the point, then everything connected to it.
    int start = -1, bestDistance = 1 << 30;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!shape[static_cast<size_t>(y * w + x)]) continue;
            const int dx = box.left + x - near.x, dy = box.top + y - near.y;
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                start = y * w + x;
            }
        }
    // The nearest marked pixel may lie up to 6 pixels away (6 squared is 36); farther off, it is
    // taken to belong to something else.
    if (start < 0 || bestDistance > 36) return std::nullopt;
    // Its centre of mass, rounded: the centre of a shape symmetric under a turn about it
    // (a disc, a ring, a star, a square), wherever the point fell on it.
    std::vector<int> stack{start};
    // A pixel is marked when it is pushed, not when it is popped, so it enters the stack once and
    // is counted once in the sums.
    shape[static_cast<size_t>(start)] = 2;
    int64_t sumX = 0, sumY = 0, n = 0;
    int minX = w, minY = h, maxX = -1, maxY = -1;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % w, y = i / w;
        sumX += x;
        sumY += y;
        ++n;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        // All eight neighbours count, so parts that touch just at a corner, such as thin diagonal
        // strokes, belong to one shape.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                char& s = shape[static_cast<size_t>(ny * w + nx)];
                if (s == 1) {
                    s = 2;
                    stack.push_back(ny * w + nx);
                }
            }
    }
    AnchorShape out;
    out.pixels = static_cast<int>(n);
    // The fractional centre is kept beside the rounded one, because calibrate averages the centres
    // of several pictures and rounds the mean. floor(v + 0.5) rounds halves upwards, so 100.5
    // becomes 101.
    out.exactX = box.left + static_cast<double>(sumX) / static_cast<double>(n);
    out.exactY = box.top + static_cast<double>(sumY) / static_cast<double>(n);
    out.centre = {static_cast<int>(std::floor(out.exactX + 0.5)),
                  static_cast<int>(std::floor(out.exactY + 0.5))};
    out.bounds = {box.left + minX, box.top + minY, box.left + maxX, box.top + maxY};
    // Reaching the border of the box means that the shape may go on outside it, so its centre and
    // size are not final. The picture's own border counts as well where it cuts the box short.
    out.touchesSearchEdge = minX == 0 || minY == 0 || maxX == w - 1 || maxY == h - 1;
    return out;
}

}  // namespace

std::optional<AnchorShape> findAnchorShape(const Bitmap& picture, Point near) {
    auto shape = shapeAround(picture, near);
    // A point near the anchor's edge leaves part of it outside the area looked at: look again
    // around what was found, so that the whole of it is taken.
    for (int again = 0; again < 3 && shape && shape->touchesSearchEdge; ++again) {
        // Moving the box to the centre of the part found can bring more of the shape into view. A
        // shape that still touches the edge after the last look is returned with the flag set, and
        // calibrate refuses it as too large.
        auto wider = shapeAround(picture, shape->centre);
        if (!wider) break;
        shape = wider;
    }
    return shape;
}

std::optional<Point> findAnchorCentre(const Bitmap& picture, Point near) {
    const auto shape = findAnchorShape(picture, near);
    if (!shape) return std::nullopt;
    return shape->centre;
}

namespace {

// What the person points at on each screen, for the messages.
std::string anchorWords(Screen s) {
    switch (s) {
        case Screen::Page:
            return "the home icon in the side bar";
        case Screen::Intermission:
        case Screen::ContinueGame:
        case Screen::BackToGame:
            return "the (dimmed) home icon in the side bar";
        case Screen::Title:
            return "the disc";
        case Screen::Lobby:
        case Screen::LobbyStar:
            return "the badge at the top right";
        case Screen::Results:
            return "the star";
        default:
            return "the ring in the header";
    }
}

// The shift d that brings `other` onto `ref` around `at` (ref coordinates), other(p + d) being
// ref(p): the fewest pixels that differ in a square around the anchor, looked for a few pixels
// around `guess`. The looks of an animated anchor differ in a few pixels inside it; its outline
// and its surroundings give the shift.
Point alignTo(const Bitmap& ref, Point at, const Bitmap& other, Point guess) {
    // Compares a square of 43 x 43 pixels for each of the 25 shifts up to 2 pixels from the guess.
    // The guess comes from centres rounded on their own, which can lie a pixel or so off.
    constexpr int kHalf = 21, kReach = 2;
    int bestScore = -1;
    Point best = guess;
    // Shifts are tried in growing rings around the guess, and a later one has to be strictly
    // better. A tie therefore keeps a shift from the ring nearest the guess, which stops flat
    // surroundings from causing drift.
    for (int ring = 0; ring <= kReach; ++ring)
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                const Point d{guess.x + dx, guess.y + dy};
                int score = 0, counted = 0;
                for (int y = at.y - kHalf; y <= at.y + kHalf; ++y)
                    for (int x = at.x - kHalf; x <= at.x + kHalf; ++x) {
                        // A pixel outside either picture is left out of the comparison. A shift
                        // without any comparable pixel is dropped; if this holds for all of them,
                        // the guess is returned as it came.
                        if (!ref.contains(x, y) || !other.contains(x + d.x, y + d.y)) continue;
                        ++counted;
                        score += channelDiff(ref.pixel(x, y), other.pixel(x + d.x, y + d.y)) > 24;
                    }
                if (counted == 0) continue;
                if (bestScore < 0 || score < bestScore) {
                    bestScore = score;
                    best = d;
                }
            }
    return best;
}

// What a template shows, for the message when a picture does not show it.
std::string shownBy(TemplateId id) {
    using T = TemplateId;
    switch (id) {
        case T::HomeIcon:
            return "the home icon";
        case T::Continue:
        case T::ContinueLit:
            return "CONTINUE";
        case T::ContinueGame:
        case T::ContinueGameLit:
            return "CONTINUE GAME";
        case T::BackToGame:
        case T::BackToGameLit:
            return "BACK TO GAME";
        case T::CircleDisc:
        case T::CircleDiscGlintA:
        case T::CircleDiscGlintB:
            return "the disc";
        case T::TitleBarLeft:
        case T::TitleBarLeftLit:
            return "the left end of START's yellow bar";
        case T::TitleBarRight:
        case T::TitleBarRightLit:
            return "the right end of START's yellow bar";
        case T::PanelBadge:
            return "the badge at the top right";
        case T::PanelCentre:
            return "the room badge";
        case T::LobbyBar:
        case T::LobbyBarLit:
            return "the long bar";
        case T::PanelBar:
        case T::PanelBarLit:
            return "the short bar beside PLAY";
        case T::LobbyStar:
            return "the gold star";
        case T::PlayRing:
            return "the ring in the header";
        case T::Play:
        case T::PlayLit:
            return "PLAY";
        case T::NewGamePatchA:
        case T::NewGamePatchB:
            return "the marks of a fresh game in the header";
        case T::EmptyBoardIcon:
            return "the empty board's mark";
        case T::ReadyMark:
            return "the mark of a card ready to place";
        case T::DiscardBar:
        case T::DiscardBarLit:
            return "the discard bar";
        case T::SmallBar:
        case T::SmallBarLit:
            return "the tip's small bar";
        case T::Ok:
        case T::OkLit:
            return "OK";
        case T::BonusMark:
            return "the bonus round's mark";
        case T::StarAnchor:
        case T::StarAnchorGlint:
            return "the star";
        case T::Next:
        case T::NextLit:
            return "NEXT";
        default:
            return "its element";
    }
}

// Pixels of `r` (clamped to the picture) farther than a few levels from `ground`, and how many
// were looked at.
std::pair<int, int> standingOut(const Bitmap& picture, const Rect& r, ColorRef ground) {
    int out = 0, seen = 0;
    for (int y = std::max(0, r.top); y <= std::min(picture.height() - 1, r.bottom); ++y)
        for (int x = std::max(0, r.left); x <= std::min(picture.width() - 1, r.right); ++x) {
            ++seen;
            out += channelDiff(picture.pixel(x, y), ground) > 8;
        }
    return {out, seen};
}

// A template cut where the picture shows nothing: the template is near one colour and so is
// the rim around it. (A flat template inside something else, a bar's plain middle, is fine: its
// rim differs.)
bool cutFromNothing(const Bitmap& picture, const Rect& r) {
    std::map<ColorRef, int> count;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            ++count[picture.pixel(x, y)];
    ColorRef ground = 0;
    int most = 0;
    for (const auto& [c, n] : count)
        if (n > most) {
            most = n;
            ground = c;
        }
    const auto [inside, area] = standingOut(picture, r, ground);
    // More than 2% of differing pixels is enough to count as content: of a 20 x 20 cut, 8 may
    // differ and the ninth makes it a real element.
    if (inside * 50 > area) return false;
    constexpr int kRim = 2;
    const Rect outer{r.left - kRim, r.top - kRim, r.right + kRim, r.bottom + kRim};
    const auto [all, allArea] = standingOut(picture, outer, ground);
    // The rim is what the larger rectangle has beyond the inner one. For a 20 x 20 cut it has 576
    // - 400 = 176 pixels; up to 17 differing ones still mean nothing is there. Without a rim
    // inside the picture there is no evidence, and the cut is accepted.
    const int rim = all - inside, rimArea = allArea - area;
    return rimArea > 0 && rim * 10 < rimArea;
}

// Where `templ` matches `picture` at the reader's tolerance and allowance with its top-left
// corner in `corners` (picture coordinates of top-left corners), apart from within 2 pixels of
// `own` (a top-left corner; none when nullopt). The centre of the first such match.
std::optional<Point> matchElsewhere(const Bitmap& picture, const Bitmap& templ,
                                    const AnchorDef& def, Rect corners, std::optional<Point> own) {
    const int w = templ.width(), h = templ.height();
    // Corners are limited to those where the whole template fits: in a picture 100 wide, a
    // template 30 wide can start at 70 at the latest.
    corners.left = std::max(corners.left, 0);
    corners.top = std::max(corners.top, 0);
    corners.right = std::min(corners.right, picture.width() - w);
    corners.bottom = std::min(corners.bottom, picture.height() - h);
    std::vector<Rect> bands;
    if (!own) {
        bands.push_back(corners);
    } else {
        const Point o = *own;
        // The four bands cover all corners but a 5 x 5 square around the own one. With the own
        // corner at (100, 50) they are the rows up to 47, the rows from 53, and, in rows 48 to 52,
        // the columns up to 97 and from 103.
        bands.push_back({corners.left, corners.top, corners.right, o.y - 3});
        bands.push_back({corners.left, o.y + 3, corners.right, corners.bottom});
        bands.push_back({corners.left, o.y - 2, o.x - 3, o.y + 2});
        bands.push_back({o.x + 3, o.y - 2, corners.right, o.y + 2});
    }
    for (Rect band : bands) {
        band.top = std::max(band.top, corners.top);
        band.bottom = std::min(band.bottom, corners.bottom);
        band.left = std::max(band.left, corners.left);
        band.right = std::min(band.right, corners.right);
        if (band.empty()) continue;
        // A band holds corners, not pixels, so the crop is extended by w - 1 and h - 1: corners 10
        // to 20 with a template 30 wide need columns 10 to 49.
        const Bitmap area =
            cropBitmap(picture, band.left, band.top, band.right + w - 1, band.bottom + h - 1);
        Point at;
        const bool found =
            def.mismatchPercent == 0
                ? findTemplate(area, templ, at, def.tolerance)
                : findTemplateFuzzy(area, templ, at, def.mismatchPercent, def.tolerance);
        if (found) return Point{at.x + band.left, at.y + band.top};
    }
    return std::nullopt;
}

struct Placed {
    const Input* in;
    double x, y;  // the anchor's centre, before rounding
};

}  // namespace

namespace {

// Runs the anchor templates over one sample picture per screen. A template should match at its own
// place alone, or the reader could take a picture for another screen. The check needs the final
// templates and origins, so calibrate calls it after the cutting.
void checkAnchorsAreDistinct(const std::vector<Input>& inputs, Result& result) {
    // One picture of each named screen (its own look, the mouse away) stands for it.
    std::vector<const Input*> samples;
    std::set<int> taken;
    for (const Input& in : inputs) {
        // A lit picture, an empty one and one that could not be placed cannot stand for a screen.
        // Of the rest the first of each screen is taken, since insert reports success just once
        // per value.
        if (in.answer.lit || in.image.empty() || !result.origins.count(in.answer.picture)) continue;
        if (taken.insert(static_cast<int>(in.answer.screen)).second) samples.push_back(&in);
    }
    std::vector<std::pair<const AnchorDef*, const Bitmap*>> anchors;
    for (const AnchorDef& def : kAnchors) {
        // The ring is looked for exactly, then with an allowance: the allowance finds more.
        if (def.id == TemplateId::PlayRing && def.mismatchPercent == 0) continue;
        const auto t = result.templates.find(def.id);
        if (t == result.templates.end()) continue;
        // One look can fill several template ids when fewer looks were seen, and testing the same
        // bitmap again would repeat the same problem.
        if (std::any_of(anchors.begin(), anchors.end(),
                        [&](const auto& seen) { return sameBitmap(*seen.second, t->second); }))
            continue;
        anchors.push_back({&def, &t->second});
    }
    for (const auto& [def, templ] : anchors) {
        const std::string what =
            "template " + std::to_string(resourceId(def->id)) + " (" + shownBy(def->id) + ")";
        for (const Input* in : samples) {
            const Answer& a = in->answer;
            const Bitmap& picture = in->image;
            // The comparison is made by the reader's screen, not by the picture's name. On its own
            // screen the template is expected at its place, and that spot is left out of the
            // search; elsewhere any match is a problem.
            const bool own = readerScreenOf(a.screen) == def->screen;
            // The star is looked for only in the window's upper left quarter.
            Rect corners{0, 0, picture.width() - 1, picture.height() - 1};
            if (def->cornerOnly) corners = {0, 0, picture.width() / 2, picture.height() / 2};
            std::optional<Point> ownCorner;
            if (own) {
                const Point origin = result.origins.at(a.picture);
                const Rect r = offsetRect(templatePlace(def->id), origin);
                ownCorner = Point{r.left, r.top};
            }
            const auto at = matchElsewhere(picture, *templ, *def, corners, ownCorner);
            if (!at) continue;
            std::string where = "(";
            where += std::to_string(at->x);
            where += ", ";
            where += std::to_string(at->y);
            where += ")";
            if (own)
                result.problems.push_back(
                    a.picture + ": " + what + " matches twice, at its place and at " + where +
                    ": the reader could place the " + std::string(screenName(a.screen)) +
                    " screen wrongly; is the picture named right?");
            else
                result.problems.push_back(
                    a.picture + ": " + what + " matches at " + where + " of this " +
                    std::string(screenName(a.screen)) +
                    " picture: the reader would take it for another screen; check that the "
                    "pictures it was cut from are named right");
        }
    }
}

}  // namespace

// Finds the home icon on a picture without a typed anchor point, by correlation, so that dimming
// does not matter. The search is held to a strip at the right edge; a picture not tall enough to
// reach the strip gives nullopt.
std::optional<Point> findDimmedHomeIcon(const Bitmap& picture, const Bitmap& homeIcon) {
    if (picture.empty() || homeIcon.empty()) return std::nullopt;
    const int w = picture.width();
    const Rect strip{std::max(0, w - kHomeIconStripWidth), kHomeIconStripTop, w - 1,
                     std::min(kHomeIconStripBottom, picture.height() - 1)};
    if (strip.empty()) return std::nullopt;
    // The strip in squares, the best place of each; the best of all.
    constexpr int kReach = 8;
    std::optional<Point> best;
    double bestScore = -2;
    // Each call covers centres up to 8 pixels either way, so steps of 17 join the squares without
    // gap or overlap: counted from the strip's edge, 0 covers up to 8, then 17 covers 9 to 25. The
    // loops run 8 pixels past the strip so that its last rows and columns are covered too.
    for (int y = strip.top; y <= strip.bottom + kReach; y += 2 * kReach + 1)
        for (int x = strip.left; x <= strip.right + kReach; x += 2 * kReach + 1) {
            double score = -2;
            const auto at = bestCorrelation(picture, homeIcon, {x, y}, kReach, &score);
            if (at && strip.contains(*at) && score > bestScore) {
                bestScore = score;
                best = at;
            }
        }
    return best;
}

// Works in passes that build on each other: place and settle the page pictures, cut the home icon,
// place and settle the other screens, then cut, then check. Origins are stored under the picture's
// name, so two inputs with the same name would share one origin; names have to be unique.
Result calibrate(const std::vector<Input>& inputs) {
    Result result;
    // Every picture's anchor, screen by screen; the home icon first: the overlays dim it, and
    // are placed by it.
    std::array<std::vector<Placed>, kScreenCount> placed;
    auto place = [&](const Input& in) {
        const Answer& a = in.answer;
        const Bitmap& picture = in.image;
        const std::string& name = a.picture;
        if (picture.empty()) {
            result.problems.push_back(name + ": no picture");
            return;
        }
        const auto home = result.templates.find(TemplateId::HomeIcon);
        if (overlay(a.screen) && home != result.templates.end()) {
            // The typed point may be off by up to 6 pixels each way. If the icon correlates too
            // weakly, the search for a shape below gets its turn before the picture is given up.
            if (auto c = bestCorrelation(picture, home->second, a.anchor, 6)) {
                placed[static_cast<size_t>(a.screen)].push_back({&in, double(c->x), double(c->y)});
                return;
            }
        }
        const auto shape = findAnchorShape(picture, a.anchor);
        if (!shape) {
            result.problems.push_back(
                name + ": nothing stands out at (" + std::to_string(a.anchor.x) + ", " +
                std::to_string(a.anchor.y) + "), where " + anchorWords(a.screen) + " should be");
            return;
        }
        // The shape must fit the anchor's template: a larger one is not the anchor (a panel,
        // a bar, the badge's frame), and its centre would place every template wrongly.
        const int size = templatePlace(anchorOf(a.screen).id).width();
        if (shape->touchesSearchEdge || shape->bounds.width() > size ||
            shape->bounds.height() > size) {
            result.problems.push_back(
                name + ": the shape at (" + std::to_string(a.anchor.x) + ", " +
                std::to_string(a.anchor.y) + ") is " +
                (shape->touchesSearchEdge
                     ? std::string("larger than")
                     : std::to_string(shape->bounds.width()) + " x " +
                           std::to_string(shape->bounds.height()) + " pixels, larger than") +
                " the " + std::string(screenName(a.screen)) + " screen's anchor (" +
                std::to_string(size) + " x " + std::to_string(size) + "): point at the middle of " +
                anchorWords(a.screen));
            return;
        }
        placed[static_cast<size_t>(a.screen)].push_back({&in, shape->exactX, shape->exactY});
    };
    // One origin per screen, from all its pictures together: each picture's shift from the
    // first, and the mean of their centres brought onto the first. Looks of an animated anchor
    // each centred on their own lie a pixel apart, and templates cut from them would too.
    auto settle = [&](Screen s) {
        const auto& group = placed[static_cast<size_t>(s)];
        if (group.empty()) return;
        const Bitmap& ref = group[0].in->image;
        const Point refAt{static_cast<int>(std::floor(group[0].x + 0.5)),
                          static_cast<int>(std::floor(group[0].y + 0.5))};
        std::vector<Point> shift;
        double sumX = 0, sumY = 0;
        for (const Placed& p : group) {
            const Point own{static_cast<int>(std::floor(p.x + 0.5)),
                            static_cast<int>(std::floor(p.y + 0.5))};
            const Point d = &p == &group[0] ? Point{0, 0}
                                            : alignTo(ref, refAt, p.in->image,
                                                      {own.x - refAt.x, own.y - refAt.y});
            shift.push_back(d);
            // Taking the shift away brings a centre into the first picture's coordinates. Centres
            // 100.4 and 203.2 with a shift of 102 average (100.4 + 101.2) / 2 = 100.8, so the
            // common centre is 101 in the first picture and 203 in the second.
            sumX += p.x - d.x;
            sumY += p.y - d.y;
        }
        const double n = static_cast<double>(group.size());
        const Point centre{static_cast<int>(std::floor(sumX / n + 0.5)),
                           static_cast<int>(std::floor(sumY / n + 0.5))};
        const Point offset = anchorOf(s).offset;
        // The shift is added back, so each picture gets the origin in its own coordinates, while
        // the rounding is shared: the pictures of a screen are cut at the same place relative to
        // their content.
        for (size_t i = 0; i < group.size(); ++i)
            result.origins[group[i].in->answer.picture] = {centre.x + shift[i].x + offset.x,
                                                           centre.y + shift[i].y + offset.y};
    };
    for (const Input& in : inputs)
        if (in.answer.screen == Screen::Page) place(in);
    settle(Screen::Page);
    for (const Input& in : inputs) {
        // The first placed page picture that holds the whole icon gives the template. Pictures
        // where the rectangle sticks out are passed over here and reported in the cutting pass.
        if (in.answer.screen != Screen::Page || result.templates.count(TemplateId::HomeIcon))
            continue;
        const auto o = result.origins.find(in.answer.picture);
        if (o == result.origins.end()) continue;
        const Rect r = offsetRect(templatePlace(TemplateId::HomeIcon), o->second);
        if (r.left >= 0 && r.top >= 0 && r.right < in.image.width() && r.bottom < in.image.height())
            result.templates[TemplateId::HomeIcon] =
                cropBitmap(in.image, r.left, r.top, r.right, r.bottom);
    }
    for (const Input& in : inputs)
        if (in.answer.screen != Screen::Page) place(in);
    // Starts at 1 because the page, screen 0, is settled already.
    for (int s = 1; s < kScreenCount; ++s)
        settle(static_cast<Screen>(s));

    std::map<TemplateId, std::vector<Bitmap>> looks;  // anchors seen in several looks
    FontCollector ranks(kFontCardRank, "AKQJT98765432");
    FontCollector suits(kFontCardSuit, "SCHD");
    FontCollector count(kFontCount21s, "0123456789");
    for (const Input& input : inputs) {
        const Input* in = &input;
        const Answer& a = in->answer;
        const Bitmap& picture = in->image;
        const std::string& name = a.picture;
        const auto placedAt = result.origins.find(name);
        if (placedAt == result.origins.end()) continue;
        const AnchorOf anchor = anchorOf(a.screen);
        const Point origin = placedAt->second;
        const Rect anchorRect = offsetRect(templatePlace(anchor.id), origin);
        result.cuts.push_back({name, anchorRect, "anchor"});
        // Cuts one template at its place relative to the origin. Each refusal adds a problem and
        // returns an empty Bitmap, which the callers test. A cut inside the picture is recorded
        // before its content is judged, so annotate also frames those refused as flat.
        auto cutAt = [&](TemplateId id) -> Bitmap {
            const Rect r = offsetRect(templatePlace(id), origin);
            if (r.left < 0 || r.top < 0 || r.right >= picture.width() ||
                r.bottom >= picture.height()) {
                result.problems.push_back(name + ": template " + std::to_string(resourceId(id)) +
                                          " lies outside the picture (origin " +
                                          std::to_string(origin.x) + ", " +
                                          std::to_string(origin.y) + ")");
                return {};
            }
            result.cuts.push_back({name, r, std::to_string(resourceId(id))});
            if (cutFromNothing(picture, r)) {
                if (a.screen == Screen::Lobby &&
                    (id == TemplateId::LobbyBar || id == TemplateId::LobbyBarLit))
                    result.problems.push_back(name +
                                              ": this lobby shows no long bar: take one that "
                                              "does (the lobby with PLAY beside a short bar is "
                                              "another look of it, not wanted)");
                else
                    result.problems.push_back(
                        name + ": template " + std::to_string(resourceId(id)) +
                        " would be cut from a near-flat area at (" + std::to_string(r.left) + ", " +
                        std::to_string(r.top) + "): the picture should show " + shownBy(id) +
                        " there (is it a " + std::string(screenName(a.screen)) +
                        (a.lit ? "-lit" : "") + " picture?)");
                return {};
            }
            return cropBitmap(picture, r.left, r.top, r.right, r.bottom);
        };
        // Anchors that change their look: every distinct look counts.
        if (!a.lit && (a.screen == Screen::Title || a.screen == Screen::Results)) {
            // The disc and the star can look different from picture to picture, so each look is
            // compared with those kept and joins the list when it matches none of them. The order
            // of the inputs decides which look comes first.
            Bitmap look = cutAt(anchor.id);
            if (!look.empty()) {
                auto& seen = looks[anchor.id];
                const AnchorDef& def = anchorDef(anchor.id);
                if (std::none_of(seen.begin(), seen.end(),
                                 [&](const Bitmap& b) { return sameLook(b, look, def); }))
                    seen.push_back(std::move(look));
            }
        }
        // Every picture's cuts are checked, not only the first of each template.
        for (TemplateId id : templatesOf(a.screen, a.lit)) {
            // The first good cut of a template stays. A refused one leaves the id open, so a later
            // picture can still supply it.
            Bitmap b = cutAt(id);
            if (!b.empty() && !result.templates.count(id)) result.templates[id] = std::move(b);
        }
        // Glyphs.
        const std::string where = name;
        for (FontCollector* f : {&ranks, &suits, &count})
            f->from(name);
        // The typed number is turned back into text without leading zeros, and its digits have to
        // match the glyphs one by one: 21s=17 asks for exactly two.
        if (a.count21s)
            count.add(picture, offsetRect(kCount21sRect, origin), kCount21sInk, kCount21sTolerance,
                      std::to_string(*a.count21s), where + ": the count of 21s", "", result);
        if (a.hand) {
            // The suit sets the ink for rank and suit alike. The place text has to be spelled as
            // in the missing() call near the end, or the rank would count as not seen there.
            const TypedCard& c = *a.hand;
            ranks.add(picture, offsetRect(kHandSlot.rank, origin), inkOfSuit(c.suit),
                      kCardInkTolerance, std::string(1, c.rank), where + ": the card in hand",
                      "in the hand or the bonus round", result);
            suits.add(picture, offsetRect(kHandSlot.suit, origin), inkOfSuit(c.suit),
                      kCardInkTolerance, std::string(1, c.suit), where + ": the card in hand", "",
                      result);
        }
        if (a.columns) {
            for (int c = 0; c < 4; ++c) {
                const auto& column = (*a.columns)[static_cast<size_t>(c)];
                const bool bonus = a.screen == Screen::Bonus;
                const int slots = bonus ? kBonusSlots : kBoardSlots;
                // Cards typed beyond the number of slots are ignored. On a bonus picture c1 to c4
                // are rows, on a board they are columns; the slot function and the messages follow
                // that.
                for (size_t i = 0; i < column.size() && static_cast<int>(i) < slots; ++i) {
                    const TypedCard& card = column[i];
                    const SlotRects slot = bonus ? bonusSlot(c, static_cast<int>(i))
                                                 : boardSlot(c, static_cast<int>(i));
                    const std::string at = where + ": " + (bonus ? "row " : "column ") +
                                           std::to_string(c + 1) + " card " + std::to_string(i + 1);
                    // For a board column c1=AS,10H both ranks, A and T, are read, but of the suits
                    // just the H.
                    ranks.add(picture, offsetRect(slot.rank, origin), inkOfSuit(card.suit),
                              kCardInkTolerance, std::string(1, card.rank), at,
                              bonus ? "in the hand or the bonus round" : "on the board", result);
                    // A board card's suit shows whole only on the last card of its column.
                    if (bonus || i + 1 == column.size())
                        suits.add(picture, offsetRect(slot.suit, origin), inkOfSuit(card.suit),
                                  kCardInkTolerance, std::string(1, card.suit), at, "", result);
                }
            }
        }
    }
    // The anchors' looks, in the order seen; fewer looks than templates repeat the first.
    const std::pair<TemplateId, std::vector<TemplateId>> lookIds[] = {
        {TemplateId::CircleDisc,
         {TemplateId::CircleDisc, TemplateId::CircleDiscGlintA, TemplateId::CircleDiscGlintB}},
        {TemplateId::StarAnchor, {TemplateId::StarAnchor, TemplateId::StarAnchorGlint}}};
    for (const auto& [anchor, ids] : lookIds) {
        const auto it = looks.find(anchor);
        if (it == looks.end()) continue;
        const auto& seen = it->second;
        // Index i is capped at the last look seen, so two looks for the three disc ids are used as
        // 0, 1, 1. Looks beyond the number of ids are dropped, with a note. The crop serves as a
        // copy, since a Bitmap cannot be copied implicitly.
        for (size_t i = 0; i < ids.size(); ++i)
            result.templates[ids[i]] = cropBitmap(seen[std::min(i, seen.size() - 1)], 0, 0,
                                                  seen[0].width() - 1, seen[0].height() - 1);
        if (seen.size() < ids.size())
            result.notes.push_back(std::to_string(resourceId(anchor)) + ": " +
                                   std::to_string(seen.size()) + " look(s) seen of up to " +
                                   std::to_string(ids.size()) +
                                   "; if the anchor changes its look, add pictures of it");
        if (seen.size() > ids.size())
            result.notes.push_back(std::to_string(resourceId(anchor)) + ": " +
                                   std::to_string(seen.size()) + " looks seen, the first " +
                                   std::to_string(ids.size()) + " kept");
    }
    // Comes after the looks are filled in, or the disc and star would be listed as missing.
    for (TemplateId id : allTemplateIds())
        if (!result.templates.count(id))
            result.missing.push_back("template " + std::to_string(resourceId(id)) + " (" +
                                     sourceOf(id) + ")");
    // A rank has to be seen on the board and also in the hand or the bonus round; for suits and
    // digits one sighting anywhere is enough.
    ranks.missing("rank", {"on the board", "in the hand or the bonus round"}, result.missing);
    suits.missing("suit", {}, result.missing);
    count.missing("count-of-21s digit", {}, result.missing);
    GlyphTableBuilder b;
    ranks.emit(b);
    suits.emit(b);
    count.emit(b);
    result.glyphTable = b.table();
    checkAnchorsAreDistinct(inputs, result);
    // The last word: the pictures read with what was made, as the program would read them.
    if (result.complete())
        for (std::string& p : readBack(inputs, result))
            result.problems.push_back(std::move(p));
    return result;
}

static bool writeFileWhole(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing before the test makes the last buffered bytes count: a full disk may show up just
    // when they are flushed.
    out.close();
    return !out.fail();
}

bool writeTemplatesFolder(const Result& result, const std::filesystem::path& folder,
                          std::string* problem, const FileWriter& write) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        if (problem) *problem = why;
        return false;
    };
    if (!result.complete()) return fail("the calibration is not complete: nothing written");
    std::string why;
    if (!checkGlyphTable(result.glyphTable, &why)) return fail("the glyph table is faulty: " + why);
    // Every file's bytes first.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& [id, bitmap] : result.templates) {
        DibImage image;
        if (!image.createFromBitmap(bitmap))
            return fail("template " + std::to_string(resourceId(id)) + " is empty");
        files.push_back({std::to_string(resourceId(id)) + ".bmp", encodeBmp(image)});
    }
    const std::string glyphText =
        "// Glyphs made by kivro-calibrate: card ranks (2004), card suits (2006), the count "
        "of 21s (2005).\n" +
        formatGlyphTableText(result.glyphTable);
    files.push_back({"glyphs.txt", std::vector<uint8_t>(glyphText.begin(), glyphText.end())});

    // The folder is built beside the target and takes its place only when whole and read back
    // as written: a failure part-way (a full disk, a file that cannot be made) leaves the old
    // folder as it was.
    std::error_code ec;
    // A bare folder name has no parent path; made absolute, it does, and the siblings below can be
    // placed next to it.
    const fs::path target = fs::absolute(folder, ec);
    if (ec) return fail("cannot place " + folder.string() + ": " + ec.message());
    const fs::path parent = target.parent_path();
    const std::string base = target.filename().string();
    fs::create_directories(parent, ec);
    if (ec) return fail("cannot make " + parent.string() + ": " + ec.message());
    auto sibling = [&](const char* what) {
        // The first free name wins: templates.new, then templates.new-1, templates.new-2. A folder
        // left over from an earlier run is thus neither written into nor removed.
        for (int n = 0;; ++n) {
            std::string name = base + "." + what;
            if (n) {
                name += "-";
                name += std::to_string(n);
            }
            fs::path p = parent / name;
            if (!fs::exists(p, ec)) return p;
        }
    };
    const fs::path staging = sibling("new");
    auto abandon = [&](const std::string& reason) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return fail(reason + "; nothing changed in " + folder.string());
    };
    fs::create_directory(staging, ec);
    if (ec) return fail("cannot make " + staging.string() + ": " + ec.message());
    // An empty writer means the plain one. The reference binds to a temporary here and keeps it
    // alive to the end of the function.
    const FileWriter& put = write ? write : FileWriter(writeFileWhole);
    for (const auto& [name, bytes] : files)
        if (!put(staging / name, bytes))
            return abandon("cannot write " + (staging / name).string());
    for (const auto& [name, bytes] : files) {
        // Reading in binary mode keeps line ends as they are, so the bytes can be compared one to
        // one. This catches a short write that the writer reported as a success.
        std::ifstream in(staging / name, std::ios::binary);
        const std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (back != bytes)
            return abandon((staging / name).string() + " does not read back as written (" +
                           std::to_string(back.size()) + " of " + std::to_string(bytes.size()) +
                           " bytes)");
    }
    // The swap: the old folder aside, the new one in, the old one removed.
    fs::path old;
    if (fs::exists(target, ec)) {
        if (!fs::is_directory(target, ec))
            return abandon(folder.string() + " is a file, not a folder");
        old = sibling("old");
        // The old folder has to leave first, since a rename onto a folder with files in it fails.
        // Its path is kept in old for both outcomes: restoring it or removing it.
        fs::rename(target, old, ec);
        if (ec)
            return abandon("cannot move the old " + folder.string() + " aside: " + ec.message());
    }
    fs::rename(staging, target, ec);
    if (ec) {
        const std::string message = ec.message();
        std::error_code ignored;
        // If the new folder cannot take its place, the old one is moved back before the staging
        // folder is removed.
        if (!old.empty()) fs::rename(old, target, ignored);
        return abandon("cannot put the new folder in place: " + message);
    }
    // By now the new folder is in place, so a failure to remove the old one does not change the
    // result; what is left of it stays beside the target under its ".old" name.
    if (!old.empty()) fs::remove_all(old, ec);
    return true;
}

Bitmap annotate(const Bitmap& picture, const std::string& name, const Result& result) {
    Bitmap out = cropBitmap(picture, 0, 0, picture.width() - 1, picture.height() - 1);
    auto frame = [&](const Rect& r, ColorRef c) {
        // The frame runs one pixel outside the rectangle, so the pixels that were cut stay
        // visible: columns 10 to 20 get lines at 9 and 21. Parts outside the picture are not
        // drawn.
        for (int x = r.left - 1; x <= r.right + 1; ++x)
            for (int y : {r.top - 1, r.bottom + 1})
                if (out.contains(x, y)) out.setPixel(x, y, c);
        for (int y = r.top - 1; y <= r.bottom + 1; ++y)
            for (int x : {r.left - 1, r.right + 1})
                if (out.contains(x, y)) out.setPixel(x, y, c);
    };
    // The anchor last: its template's frame lies on the same place.
    std::vector<const Cut*> mine;
    for (const Cut& c : result.cuts)
        if (c.picture == name && c.what != "anchor") mine.push_back(&c);
    for (const Cut& c : result.cuts)
        if (c.picture == name && c.what == "anchor") mine.push_back(&c);
    for (const Cut* cut : mine) {
        const Cut& c = *cut;
        // Red marks the anchor, cyan the places where glyphs were read, yellow the templates.
        // rfind with start 0 tests just the beginning of the text, where FontCollector puts
        // "read".
        const ColorRef colour = c.what == "anchor"             ? rgb(255, 0, 0)
                                : c.what.rfind("read", 0) == 0 ? rgb(0, 255, 255)
                                                               : rgb(255, 255, 0);
        frame(c.rect, colour);
    }
    const auto o = result.origins.find(name);
    // A magenta cross, 9 pixels long each way, marks the origin. A picture that could not be
    // placed has none.
    if (o != result.origins.end())
        for (int d = -4; d <= 4; ++d) {
            if (out.contains(o->second.x + d, o->second.y))
                out.setPixel(o->second.x + d, o->second.y, rgb(255, 0, 255));
            if (out.contains(o->second.x, o->second.y + d))
                out.setPixel(o->second.x, o->second.y + d, rgb(255, 0, 255));
        }
    return out;
}

}  // namespace kivro::calibrate
