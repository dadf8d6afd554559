#include "gen/templategen/templategen.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "imaging/capture.h"
#include "imaging/glyph_table.h"
#include "imaging/image_files.h"
#include "imaging/matching.h"
#include "screen/game_layout.h"
#include "sim/pixel_font.h"
#include "sim/screen_art.h"
#include "sim/sim_driver.h"

namespace kivro::templategen {

using sim::quietOptions;
using sim::SimOptions;
using sim::Simulator;
using sim::Stage;

Rect centredCut(const Rect& around, int width, int height) {
    const int left = around.left + (around.width() - width) / 2;
    const int top = around.top + (around.height() - height) / 2;
    return {left, top, left + width - 1, top + height - 1};
}

Bitmap cutTemplate(const Bitmap& picture, const Rect& r) {
    if (r.empty() || r.left < 0 || r.top < 0 || r.right >= picture.width() ||
        r.bottom >= picture.height())
        return {};
    return cropBitmap(picture, r.left, r.top, r.right, r.bottom);
}

namespace {

constexpr Point kMouseAway{2, 2};

// Pictures of one state of the page, normal and with the mouse over an art rectangle.
struct Shot {
    Simulator& sim;
    Bitmap take(const Rect* hoverArt = nullptr) {
        sim.mouseMove(hoverArt ? sim::artCentre(sim, *hoverArt) : kMouseAway);
        Bitmap b = sim.render();
        sim.mouseMove(kMouseAway);
        return b;
    }
    Rect at(const Rect& art) const { return offsetRect(art, sim.origin()); }
};

void cutPair(std::map<TemplateId, Bitmap>& out, Shot& shot, const Rect& art, TemplateId normalId,
             TemplateId litId, int w, int h, const Rect* hoverArt = nullptr) {
    const Rect r = centredCut(shot.at(art), w, h);
    out[normalId] = cutTemplate(shot.take(), r);
    if (litId != TemplateId::None)
        out[litId] = cutTemplate(shot.take(hoverArt ? hoverArt : &art), r);
}

void advanceTo(Simulator& s, int64_t multipleOf, int64_t remainder) {
    while (s.now() % multipleOf != remainder)
        s.advance(1);
}

}  // namespace

std::map<TemplateId, Bitmap> cutGameTemplates() {
    std::map<TemplateId, Bitmap> out;
    // Page loading: the home icon.
    {
        Simulator s(quietOptions(1));
        const Bitmap b = s.render();
        out[TemplateId::HomeIcon] =
            cutTemplate(b, {b.width() - sim::kHomeIconRightInset, sim::kHomeIconTop,
                            b.width() - sim::kHomeIconRightInset + kHomeIconSize - 1,
                            sim::kHomeIconTop + kHomeIconSize - 1});
    }
    // Intermission: CONTINUE, the whole word and (lit) its lower part.
    {
        Simulator s(quietOptions(1));
        s.advance(s.options().pageLoadMs);
        Shot shot{s};
        const Rect word = shot.at({-432, 393, -357, 406});
        out[TemplateId::Continue] = cutTemplate(shot.take(), word);
        out[TemplateId::ContinueLit] =
            cutTemplate(shot.take(&sim::kContinueButton), shot.at({-436, 401, -352, 408}));
        // Title: the disc in its three looks, START in two shades.
        sim::clickArt(s, sim::kContinueButton);
        const int64_t glint = s.options().glintMs;
        const Rect disc = shot.at({-9, -9, 9, 9});
        const TemplateId ids[3] = {TemplateId::CircleDisc, TemplateId::CircleDiscGlintA,
                                   TemplateId::CircleDiscGlintB};
        for (int frame = 0; frame < 3; ++frame) {
            advanceTo(s, 3 * glint, frame * glint);
            out[ids[frame]] = cutTemplate(shot.take(), disc);
        }
        const Rect& start = sim::kStartButton;
        const Rect left{start.left, start.top, start.left + 9, start.bottom};
        const Rect right{start.right - 24, start.top, start.right - 8, start.bottom};
        out[TemplateId::TitleBarLeft] = cutTemplate(shot.take(), shot.at(left));
        out[TemplateId::TitleBarLeftLit] = cutTemplate(shot.take(&start), shot.at(left));
        out[TemplateId::TitleBarRight] = cutTemplate(shot.take(), shot.at(right));
        out[TemplateId::TitleBarRightLit] = cutTemplate(shot.take(&start), shot.at(right));
        // Lobby with the long bar; its anchors.
        sim::clickArt(s, start);
        cutPair(out, shot, sim::kJoinBar, TemplateId::LobbyBar, TemplateId::LobbyBarLit, 214, 12);
        out[TemplateId::PanelBadge] = cutTemplate(shot.take(), shot.at(sim::kStripedBadge));
        out[TemplateId::PanelCentre] = cutTemplate(shot.take(), shot.at({-9, -9, 9, 9}));
        // Play screen: the ring and PLAY.
        sim::clickArt(s, sim::kJoinBar);
        s.advance(s.options().lobbyLoadMs);
        out[TemplateId::PlayRing] = cutTemplate(shot.take(), shot.at(sim::kAnchorRing));
        cutPair(out, shot, sim::kPlayButton, TemplateId::Play, TemplateId::PlayLit, 75, 17);
        // A fresh game: its marks, the ready mark, the discard bar.
        sim::startGame(s);
        cutPair(out, shot, sim::kFreshPatchA, TemplateId::NewGamePatchA, TemplateId::None, 16, 14);
        cutPair(out, shot, sim::kFreshPatchB, TemplateId::NewGamePatchB, TemplateId::None, 26, 19);
        cutPair(out, shot, sim::kFreshIcon, TemplateId::EmptyBoardIcon, TemplateId::None, 11, 15);
        cutPair(out, shot, sim::kReadyMark, TemplateId::ReadyMark, TemplateId::None, 6, 11);
        cutPair(out, shot, sim::kDiscardBar, TemplateId::DiscardBar, TemplateId::DiscardBarLit, 87,
                10);
    }
    // A tip at the start of a game.
    {
        SimOptions o = quietOptions(2);
        o.tipChance = 1000;
        Simulator s(o);
        sim::startGame(s);
        Shot shot{s};
        cutPair(out, shot, sim::kTipCloseBar, TemplateId::SmallBar, TemplateId::SmallBarLit, 11, 6,
                &sim::kTipPanel);
    }
    // A message box with OK in its first place.
    {
        SimOptions o = quietOptions(3);
        o.messageChance = 1000;
        Simulator s(o);
        sim::startGame(s);
        for (int i = 0; i < 40 && s.messageShowing() != 1; ++i) {
            sim::dismissPopups(s);
            sim::clickArt(s, kivro::boardSlot(i % 4, 0).rank);
            s.advance(s.options().dealMs);
        }
        Shot shot{s};
        if (s.messageShowing() == 1)
            cutPair(out, shot, sim::kOkFirst, TemplateId::Ok, TemplateId::OkLit, 37, 22);
    }
    // The bonus round, the results, the overlay after NEXT, the lobby with the star.
    {
        SimOptions o = quietOptions(4);
        o.bonusChance = 1000;
        o.overlayChance = 1000;
        Simulator s(o);
        sim::startGame(s);
        while (s.stage() == Stage::Playing)
            sim::playCard(s, -1);
        Shot shot{s};
        cutPair(out, shot, sim::kBonusMark, TemplateId::BonusMark, TemplateId::None, 17, 6);
        sim::clickArt(s, sim::kDiscardBar);
        const int64_t glint = s.options().glintMs;
        advanceTo(s, 2 * glint, 0);
        out[TemplateId::StarAnchor] = cutTemplate(shot.take(), shot.at({-9, -9, 9, 9}));
        advanceTo(s, 2 * glint, glint);
        out[TemplateId::StarAnchorGlint] = cutTemplate(shot.take(), shot.at({-9, -9, 9, 9}));
        cutPair(out, shot, sim::kNextButton, TemplateId::Next, TemplateId::NextLit, 75, 17);
        // Overlays until both captions have been seen.
        for (int round = 0; round < 12 && (!out.count(TemplateId::ContinueGame) ||
                                           !out.count(TemplateId::BackToGame));
             ++round) {
            if (s.stage() != Stage::Results) {
                sim::driveToPlayIdle(s);
                sim::startGame(s);
                while (s.stage() == Stage::Playing)
                    sim::playCard(s, -1);
                if (s.stage() == Stage::Bonus) sim::clickArt(s, sim::kDiscardBar);
            }
            sim::clickArt(s, sim::kNextButton);
            s.advance(s.options().transitionMs);
            if (s.stage() != Stage::ReturnOverlay) continue;
            if (s.returnSaysBack()) {
                out[TemplateId::BackToGame] =
                    cutTemplate(shot.take(), shot.at({-437, 146, -356, 154}));
                out[TemplateId::BackToGameLit] =
                    cutTemplate(shot.take(&sim::kReturnButton), shot.at({-438, 146, -356, 154}));
            } else {
                out[TemplateId::ContinueGame] =
                    cutTemplate(shot.take(), shot.at({-417, 146, -340, 154}));
                out[TemplateId::ContinueGameLit] =
                    cutTemplate(shot.take(&sim::kReturnButton), shot.at({-422, 146, -340, 153}));
            }
            sim::clickArt(s, sim::kReturnButton);
            if (!out.count(TemplateId::PanelBar)) {
                cutPair(out, shot, sim::kGoBar, TemplateId::PanelBar, TemplateId::PanelBarLit, 20,
                        46);
                out[TemplateId::LobbyStar] =
                    cutTemplate(shot.take(), centredCut(shot.at(sim::kLobbyStar), 17, 17));
            }
        }
    }
    return out;
}

ColorRef paperFor(ColorRef ink) {
    return ink == rgb(255, 255, 255) ? rgb(0, 0, 0) : rgb(255, 255, 255);
}

namespace {

// Glyph descriptions per character, each distinct description once, in the order first cut.
class GlyphCollector {
  public:
    void add(const Bitmap& picture, const Rect& rect, ColorRef ink, int tolerance,
             const std::string& characters) {
        const std::vector<Bitmap> glyphs = cutGlyphs(picture, rect, ink, paperFor(ink), tolerance);
        if (glyphs.size() != characters.size()) return;  // not a clean reading: leave it
        for (size_t i = 0; i < glyphs.size(); ++i) {
            std::vector<int32_t> d = describeGlyph(glyphs[i], paperFor(ink));
            if (d.empty()) continue;
            auto& list = byChar_[characters[i]];
            if (std::find(list.begin(), list.end(), d) == list.end()) list.push_back(d);
        }
    }
    bool has(char c) const { return byChar_.count(c) != 0; }
    size_t variants(char c) const { return has(c) ? byChar_.at(c).size() : 0; }
    void emit(GlyphTableBuilder& b, const std::string& order) const {
        for (char c : order) {
            if (!has(c)) continue;
            for (std::vector<int32_t> d : byChar_.at(c)) {
                d.back() = glyphCodeOf(c);
                b.addGlyph(d);
            }
        }
    }

  private:
    std::map<char, std::vector<std::vector<int32_t>>> byChar_;
};

ColorRef inkOfSuit(char suit) {
    return suit == 'H' || suit == 'D' ? kRedCardInk : kBlackCardInk;
}

}  // namespace

std::vector<int32_t> buildGlyphTable(std::string* missing) {
    GlyphCollector ranks, suits, count, numbers;
    const ColorRef white = rgb(255, 255, 255);
    const ColorRef darkGrey = rgb(50, 52, 58);
    SimOptions o = quietOptions(5);
    o.bonusChance = 1000;
    Simulator s(o);
    const std::string allRanks = "AKQJT98765432";
    auto done = [&] {
        for (char r : allRanks)
            if (ranks.variants(r) < (sim::rankHasOwnHandFace(r) ? 2u : 1u)) return false;
        for (char d = '0'; d <= '9'; ++d)
            if (!count.has(d) || numbers.variants(d) < 3) return false;
        return suits.has('S') && suits.has('C') && suits.has('H') && suits.has('D');
    };
    for (int game = 0; game < 30 && !done(); ++game) {
        sim::driveToPlayIdle(s);
        {  // the lobby's figures (small, dark grey) are seen on the way
        }
        sim::startGame(s);
        while (s.stage() == Stage::Playing) {
            sim::dismissPopups(s);
            const sim::GroundTruth t = s.truth();
            const Bitmap b = s.render();
            const Point o7 = t.origin;
            const card& hand = t.position.hand[0];
            if (hand.isKnown()) {
                const ColorRef ink = inkOfSuit(hand.suit);
                ranks.add(b, offsetRect(kHandSlot.rank, o7), ink, kCardInkTolerance,
                          std::string(1, hand.rank));
                suits.add(b, offsetRect(kHandSlot.suit, o7), ink, kCardInkTolerance,
                          std::string(1, hand.suit));
            }
            for (int c = 0; c < kColumnCount; ++c) {
                const auto& col = s.game().columns()[static_cast<size_t>(c)];
                for (size_t i = 0; i < col.size(); ++i) {
                    const SlotRects slot = boardSlot(c, static_cast<int>(i));
                    const ColorRef ink = inkOfSuit(col[i].suit);
                    ranks.add(b, offsetRect(slot.rank, o7), ink, kCardInkTolerance,
                              std::string(1, col[i].rank));
                    if (i + 1 == col.size())
                        suits.add(b, offsetRect(slot.suit, o7), ink, kCardInkTolerance,
                                  std::string(1, col[i].suit));
                }
                // The column's total, white on dark.
                const Rect lane = sim::columnLane(c);
                numbers.add(b, offsetRect({lane.left + 30, 190, lane.left + 64, 208}, o7), white,
                            20, std::to_string(sim::cardsTotal(col)));
            }
            count.add(b, offsetRect(kCount21sRect, o7), kCount21sInk, kCount21sTolerance,
                      std::to_string(t.twentyOnes));
            numbers.add(b, offsetRect({330, -12, 392, 12}, o7), white, 20,
                        std::to_string(s.game().cardsLeft()));
            sim::playCard(s, sim::chooseColumn(s.game()));
        }
        if (s.stage() == Stage::Bonus) {
            const sim::GroundTruth t = s.truth();
            const Bitmap b = s.render();
            for (int r = 0; r < kBonusRows; ++r)
                for (int i = 0; i < kBonusSlots; ++i) {
                    const card& c =
                        t.position.columns[static_cast<size_t>(r)][static_cast<size_t>(i)];
                    if (!c.isKnown()) continue;
                    const SlotRects slot = bonusSlot(r, i);
                    ranks.add(b, offsetRect(slot.rank, t.origin), inkOfSuit(c.suit),
                              kCardInkTolerance, std::string(1, c.rank));
                    suits.add(b, offsetRect(slot.suit, t.origin), inkOfSuit(c.suit),
                              kCardInkTolerance, std::string(1, c.suit));
                }
            sim::finishGame(s);
        }
        if (s.stage() == Stage::Results) {
            const Bitmap b = s.render();
            const sim::GroundTruth t = s.truth();
            const sim::GameFigures& f = t.figures;
            const int values[4] = {f.twentyOnes, f.fiveCardClears, f.busts,
                                   s.bonusRound().collected()};
            for (int i = 0; i < 4; ++i)
                numbers.add(b, offsetRect({210, 80 + 50 * i, 320, 100 + 50 * i}, t.origin), white,
                            20, std::to_string(values[i]));
            numbers.add(b, offsetRect({210, 280, 320, 300}, t.origin), white, 20,
                        std::to_string(s.dealNumber()));
        }
        sim::driveResultsToLobby(s);
        if (s.stage() == Stage::LobbyReturn) {
            const Bitmap b = s.render();
            for (int i = 0; i < 5; ++i)
                numbers.add(b, offsetRect({390, -340 + 38 * i, 470, -326 + 38 * i}, s.origin()),
                            darkGrey, 20, std::to_string(sim::lobbyFigure(i)));
        }
    }
    GlyphTableBuilder b;
    b.beginFont(kFontNumbers);
    numbers.emit(b, "0123456789");
    b.endFont();
    b.beginFont(kFontCardRank);
    ranks.emit(b, allRanks);
    b.endFont();
    b.beginFont(kFontCardSuit);
    suits.emit(b, "SCHD");
    b.endFont();
    b.beginFont(kFontCount21s);
    count.emit(b, "0123456789");
    b.endFont();
    if (done()) return b.table();
    if (missing) {
        std::ostringstream what;
        for (char r : allRanks)
            if (ranks.variants(r) < (sim::rankHasOwnHandFace(r) ? 2u : 1u)) what << " rank " << r;
        for (char d = '0'; d <= '9'; ++d) {
            if (!count.has(d)) what << " count " << d;
            if (numbers.variants(d) < 3) what << " number " << d << " x" << numbers.variants(d);
        }
        for (char c : std::string("SCHD"))
            if (!suits.has(c)) what << " suit " << c;
        *missing += what.str();
    }
    return {};
}

std::string glyphTableSource(const std::vector<int32_t>& table) {
    std::ostringstream out;
    out << "// Generated by kivro-templategen from pictures of the game: do not edit.\n"
           "// Font sections: fontId, minimum score, 0, glyph descriptions (rows of paper/ink\n"
           "// runs ending in 0, then the character code), 2000.\n\n"
           "#include \"resources/game_glyph_table.h\"\n\n"
           "#include <array>\n\n"
           "namespace kivro {\n\nnamespace {\n\n"
        << "// clang-format off\n"
        << "constexpr std::array<int32_t, " << table.size() << "> kTable = {\n";
    size_t i = 0;
    while (i < table.size()) {
        // One line per glyph row (a run list ending in 0) or per marker.
        std::string line = "   ";
        while (i < table.size()) {
            line.push_back(' ');
            line.append(std::to_string(table[i]));
            line.push_back(',');
            if (table[i] == 0 || table[i] < 0 || line.size() > 90) {
                ++i;
                break;
            }
            ++i;
        }
        out << line << "\n";
    }
    out << "};\n// clang-format on\n\n}  // namespace\n\n"
           "std::span<const int32_t> gameGlyphTable() {\n    return kTable;\n}\n\n"
           "}  // namespace kivro\n";
    return out.str();
}

std::map<std::string, Bitmap> screenPictures() {
    std::map<std::string, Bitmap> out;
    SimOptions o = quietOptions(6);
    o.tipChance = 1000;
    o.bonusChance = 1000;
    o.overlayChance = 1000;
    Simulator s(o);
    out["11_page_loading"] = s.render();
    s.advance(s.options().pageLoadMs);
    out["12_intermission"] = s.render();
    sim::clickArt(s, sim::kContinueButton);
    out["03_title"] = s.render();
    sim::clickArt(s, sim::kStartButton);
    out["05_lobby"] = s.render();
    sim::clickArt(s, sim::kJoinBar);
    s.advance(700);
    out["05_lobby_loading"] = s.render();
    sim::driveToPlayIdle(s);
    out["07_play_idle"] = s.render();
    sim::startGame(s);
    out["07_play_tip"] = s.render();
    sim::dismissPopups(s);
    for (int i = 0; i < 14; ++i)
        sim::playCard(s, sim::chooseColumn(s.game()));
    s.mouseMove(sim::artCentre(s, sim::kDiscardBar));
    out["07_play_board"] = s.render();
    while (s.stage() == Stage::Playing)
        sim::playCard(s, sim::chooseColumn(s.game()));
    out["07_play_bonus"] = s.render();
    sim::finishGame(s);
    out["01_results"] = s.render();
    sim::clickArt(s, sim::kNextButton);
    s.advance(s.options().transitionMs);
    out["12_return_overlay"] = s.render();
    sim::clickArt(s, sim::kReturnButton);
    out["05_lobby_star"] = s.render();
    return out;
}

bool writeResources(const std::filesystem::path& resources, std::string* problem) {
    auto fail = [problem](const std::string& what) {
        if (problem) *problem = what;
        return false;
    };
    const std::filesystem::path folder = resources / "templates";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& [id, bitmap] : cutGameTemplates()) {
        const std::string number = std::to_string(resourceId(id));
        if (bitmap.empty()) return fail("template " + number + " could not be cut");
        if (!writeBmpFile(folder / (number + ".bmp"), bitmap))
            return fail("cannot write template " + number);
    }
    std::string why;
    const std::vector<int32_t> table = buildGlyphTable(&why);
    if (table.empty() || !checkGlyphTable(table, &why))
        return fail("glyph table incomplete or malformed " + why);
    std::ofstream src(resources / "glyph_table.cpp", std::ios::binary);
    src << glyphTableSource(table);
    return src.good() ? true : fail("cannot write glyph_table.cpp");
}

}  // namespace kivro::templategen
