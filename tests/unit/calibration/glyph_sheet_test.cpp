// The glyph sheet: every rank, suit and count digit the board pictures show, cut where the reader
// reads them and grouped by their ink mask; labelled once, the labels type every picture's cards.
// The simulator stands in for the game (both looks, screenshots of a browser window on the
// in-process desktop); small drawn boards show the grouping's edges.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "base/random.h"
#include "calibration/calibration.h"
#include "calibration/glyph_sheet.h"
#include "imaging/capture.h"
#include "imaging/glyph_table.h"
#include "imaging/image_files.h"
#include "platform/fake/browser.h"
#include "platform/fake/desktop.h"
#include "screen/game_browser.h"
#include "screen/game_layout.h"
#include "sim/pixel_font.h"
#include "sim/screen_art.h"
#include "sim/sim_driver.h"
#include "sim/sim_page.h"

namespace kivro::calibrate {
namespace {

using sim::SimOptions;
using sim::Simulator;
using sim::Stage;

// Screenshots of one look of the simulator: every screen a calibration needs, and board
// pictures while they show something new, each with the answer of a person who typed what the
// simulator knows (the cards on every new-game, board and bonus picture, lit ones too).
class Photographer {
  public:
    // The seed drives the scatter of the typed anchors in shoot(), so one look and one seed give
    // the same pictures and answers on each run.
    Photographer(int look, uint32_t seed) : look_(look), user_(seed) {}

    // Plays one session from page load to the results and then takes the popup screens in sessions
    // of their own. The steps follow the simulator's stages, so a picture must be taken before the
    // click or the clock step that leaves its screen. The pictures are moved out at the end, so a
    // Photographer is good for one call.
    std::vector<Input> takeAll() {
        SimOptions o = sim::quietOptions(11);
        o.look = look_;
        Session s(o);
        Simulator& sim = s.sim();
        shoot(s, Screen::Page);
        sim.advance(sim.options().pageLoadMs);
        shootWithLit(s, Screen::Intermission, sim::kContinueButton);
        sim::clickArt(sim, sim::kContinueButton);
        // The same screen is taken three times, one glint interval apart, so that the pictures
        // catch it at different moments. The fourth title picture, with the pointer on the start
        // button, comes after a further interval.
        for (int frame = 0; frame < 3; ++frame) {
            shoot(s, Screen::Title);
            sim.advance(sim.options().glintMs);
        }
        shoot(s, Screen::Title, &sim::kStartButton);
        sim::clickArt(sim, sim::kStartButton);
        shootWithLit(s, Screen::Lobby, sim::kJoinBar);
        sim::clickArt(sim, sim::kJoinBar);
        sim.advance(sim.options().lobbyLoadMs);
        shootWithLit(s, Screen::Play, sim::kPlayButton);
        sim::startGame(sim);
        shootWithLit(s, Screen::NewGame, sim::kDiscardBar);
        // Six games are the upper limit; play stops earlier once 13 ranks were seen in the hand,
        // 13 in the columns and all ten digits in the count. The test is made between games, so a
        // game that was begun is played to its end and the results screen can follow.
        for (int game = 0; game < 6 && !boardComplete(); ++game) {
            // The first game is already running, started for the new-game picture, so only later
            // rounds have to drive back to the play screen.
            if (game > 0) {
                sim::driveToPlayIdle(sim);
                sim::startGame(sim);
            }
            while (sim.stage() == Stage::Playing) {
                sim::playCard(sim, sim::chooseColumn(sim.game()));
                // The card just played may have ended the game, so the stage is asked again. The
                // hand must be tested before worthAPicture(), which reads it without a test of its
                // own.
                if (sim.stage() == Stage::Playing && sim.game().hand() && worthAPicture(sim))
                    shoot(s, Screen::Board);
            }
            if (sim.stage() == Stage::Bonus) sim::finishGame(sim);
        }
        // Two moments of the results screen are needed: one plain and lit pair, then a plain one
        // after a glint interval.
        shootWithLit(s, Screen::Results, sim::kNextButton);
        sim.advance(sim.options().glintMs);
        shoot(s, Screen::Results);
        takeChanceScreens();
        return std::move(inputs_);
    }

  private:
    // One simulated page in a browser window on a desktop of its own. Each run that needs other
    // options builds a new Session, so no game state passes from one to the next.
    class Session {
      public:
        explicit Session(const SimOptions& o)
            : page_(o, kGamePageSize),
              browser_(desktop_, page_, {60, 40}, kGamePageSize, "Turbo 21 - Pogo Games") {}
        Simulator& sim() { return page_.simulator(); }
        // The picture is the whole browser window with its frame, not just the page, which is why
        // positions on the page need pageOffset() before they fit it.
        Bitmap picture() { return desktop_.screenImage(*desktop_.windowRect(browser_.window())); }
        // The page's top left corner counted from the window's. A point on the page plus this
        // offset is the same point in picture().
        Point pageOffset() const {
            const Rect w = *desktop_.windowRect(browser_.window());
            const Rect p = *desktop_.windowRect(browser_.page());
            return {p.left - w.left, p.top - w.top};
        }

      private:
        // The order of these members matters: browser_ is built from desktop_ and page_, and
        // members are built in the order they are declared, so it must stay last.
        fake::Desktop desktop_{1280, 900, 1000};
        sim::SimPage page_;
        fake::Browser browser_;
    };

    // Takes the screens that come up by chance. Each kind has its chance option raised in a
    // session of its own, so that a tip does not get in the way of a message, or either of them in
    // the way of a whole game played for the bonus and return screens.
    void takeChanceScreens() {
        {
            SimOptions o = sim::quietOptions(12);
            o.look = look_;
            o.tipChance = 1000;
            Session s(o);
            sim::driveToPlayIdle(s.sim());
            sim::startGame(s.sim());
            shootWithLit(s, Screen::Tip, sim::kTipPanel);
        }
        {
            SimOptions o = sim::quietOptions(13);
            o.look = look_;
            o.messageChance = 1000;
            Session s(o);
            Simulator& sim = s.sim();
            sim::driveToPlayIdle(sim);
            sim::startGame(sim);
            // Looks for message 1 by clicking the first slot of the four columns in turn, clearing
            // popups before each click and letting the deal finish after it. The limit of 40 tries
            // keeps the loop from running on if that message does not come.
            for (int i = 0; i < 40 && sim.messageShowing() != 1; ++i) {
                sim::dismissPopups(sim);
                sim::clickArt(sim, boardSlot(i % 4, 0).rank);
                sim.advance(sim.options().dealMs);
            }
            shootWithLit(s, Screen::Message, sim::kOkFirst);
        }
        SimOptions o = sim::quietOptions(14);
        o.look = look_;
        o.bonusChance = 1000;
        o.overlayChance = 1000;
        Session s(o);
        Simulator& sim = s.sim();
        bool bonusShot = false, back = false, cont = false, lobbyStar = false;
        // Plays whole games until the bonus, both texts of the return overlay and the lobby with
        // the star were photographed, or 12 rounds are over. A game brings up at most one of the
        // two texts, so several rounds are needed.
        for (int round = 0; round < 12 && !(bonusShot && back && cont && lobbyStar); ++round) {
            sim::driveToPlayIdle(sim);
            sim::startGame(sim);
            while (sim.stage() == Stage::Playing)
                sim::playCard(sim, sim::chooseColumn(sim.game()));
            if (sim.stage() == Stage::Bonus) {
                // The bonus is photographed once, but the bar is clicked in every round that
                // reaches it, since the round cannot go on to the results otherwise.
                if (!bonusShot) shoot(s, Screen::Bonus);
                bonusShot = true;
                sim::clickArt(sim, sim::kDiscardBar);
            }
            sim::clickArt(sim, sim::kNextButton);
            sim.advance(sim.options().transitionMs);
            if (sim.stage() == Stage::ReturnOverlay) {
                // The overlay has two texts, and each is a screen of its own for the calibration.
                // The choice between back and cont is made twice: once to see whether this text is
                // still wanted, and once as the target of the assignment that marks it as taken.
                const bool says = sim.returnSaysBack();
                if (!(says ? back : cont))
                    shootWithLit(s, says ? Screen::BackToGame : Screen::ContinueGame,
                                 sim::kReturnButton);
                (says ? back : cont) = true;
                // The click stands outside the test for a wanted picture: an overlay already
                // photographed must still be closed before the next round.
                sim::clickArt(sim, sim::kReturnButton);
            }
            if (sim.stage() == Stage::LobbyReturn && !lobbyStar) {
                shootWithLit(s, Screen::LobbyStar, sim::kGoBar);
                lobbyStar = true;
            }
        }
    }

    // Takes a screen twice in the same state, first with the pointer away and then on the button,
    // so the pair differs by the button's highlight.
    void shootWithLit(Session& s, Screen screen, const Rect& button) {
        shoot(s, screen);
        shoot(s, screen, &button);
    }

    // Takes one picture and writes the answer a person would type for it. With hover set, the
    // pointer rests on the centre of that button; otherwise it is parked near the corner of the
    // page. It also records which ranks and digits have been shown, which steers worthAPicture()
    // and boardComplete().
    void shoot(Session& s, Screen screen, const Rect* hover = nullptr) {
        Simulator& sim = s.sim();
        sim.mouseMove(hover ? sim::artCentre(sim, *hover) : Point{2, 2});
        Input in;
        in.image = s.picture();
        // The pointer goes back to its parking place after the picture, so a highlight does not
        // last into the next step of the run.
        sim.mouseMove({2, 2});
        Answer& a = in.answer;
        // The running number makes the name unique within one look. The tests use the name as the
        // key for answers, origins and images, so two pictures with one name would be mixed up.
        // The thirteenth picture, taken with twelve in the list, ends in 12.
        a.picture = std::string(screenName(screen)) + (hover ? "-lit-" : "-") +
                    std::to_string(inputs_.size()) + ".bmp";
        a.screen = screen;
        a.lit = hover != nullptr;
        const Point o = sim.origin();
        Point anchor = o;
        // The point a person types lies elsewhere on some screens: the two lobbies use one offset
        // from the page's origin, and the screens from Play to Bonus another. The second test is a
        // range over the Screen enumerators, so their order matters here.
        if (screen == Screen::Lobby || screen == Screen::LobbyStar) anchor = {o.x + 730, o.y - 510};
        if (screen >= Screen::Play && screen <= Screen::Bonus) anchor = {o.x + 241, o.y - 54};
        const Point page = s.pageOffset();
        // The typed point misses the true one by up to 3 pixels each way, as a hand-read point
        // would: a draw of 9 gives 9 % 7 - 3 = -1. Braces evaluate from left to right, so x takes
        // the first draw and y the second, which keeps the answers repeatable.
        a.anchor = {anchor.x + page.x + static_cast<int>(user_.next() % 7) - 3,
                    anchor.y + page.y + static_cast<int>(user_.next() % 7) - 3};
        // The bonus picture shows its own rows, not the game's columns. They are typed in the same
        // field, but there is no hand or count to type, and their ranks are not entered as seen on
        // the board.
        if (screen == Screen::Bonus) {
            std::array<std::vector<TypedCard>, 4> rows;
            for (size_t r = 0; r < 4; ++r)
                for (const card& c : sim.bonusRound().rows()[r])
                    rows[r].push_back({c.rank, c.suit});
            a.columns = rows;
        } else if (screen == Screen::NewGame || screen == Screen::Board) {
            std::array<std::vector<TypedCard>, 4> columns;
            for (size_t c = 0; c < 4; ++c)
                for (const card& k : sim.game().columns()[c]) {
                    columns[c].push_back({k.rank, k.suit});
                    seenOnBoard_.insert(k.rank);
                }
            a.columns = columns;
            if (sim.game().hand()) {
                a.hand = TypedCard{sim.game().hand()->rank, sim.game().hand()->suit};
                seenInHand_.insert(a.hand->rank);
            }
            // The count is typed as one number but read digit by digit, so a count of 12 enters
            // both 1 and 2 as seen.
            a.count21s = sim.truth().twentyOnes;
            for (char d : std::to_string(*a.count21s))
                seenDigits_.insert(d);
        }
        inputs_.push_back(std::move(in));
    }

    // A picture is worth taking when it shows a rank new to the hand, a digit new to the count or
    // a rank new to the columns. The hand and the columns are kept apart because some ranks have a
    // face of their own in the hand. Needs a hand to be present.
    bool worthAPicture(const Simulator& sim) const {
        if (!seenInHand_.count(sim.game().hand()->rank)) return true;
        for (char d : std::to_string(sim.truth().twentyOnes))
            if (!seenDigits_.count(d)) return true;
        for (const auto& column : sim.game().columns())
            for (const card& c : column)
                if (!seenOnBoard_.count(c.rank)) return true;
        return false;
    }
    // The sets are filled by shoot(), so this speaks of what was photographed, not of what merely
    // came up in the game.
    bool boardComplete() const {
        return seenInHand_.size() == 13 && seenOnBoard_.size() == 13 && seenDigits_.size() == 10;
    }

    int look_;
    CrtRandom user_;
    std::vector<Input> inputs_;
    // Filled from new-game and board pictures, lit ones too. Being sets, they ignore repeats, so
    // their sizes can be compared with 13 ranks and 10 digits.
    std::set<char> seenInHand_, seenOnBoard_, seenDigits_;
};

// Copies the pictures by cropping each to its full extent. cropBitmap() takes the last column and
// row, not the size, hence the - 1 on both.
std::vector<Input> copyOf(const std::vector<Input>& inputs) {
    std::vector<Input> out;
    for (const Input& in : inputs)
        out.push_back(
            {in.answer, cropBitmap(in.image, 0, 0, in.image.width() - 1, in.image.height() - 1)});
    return out;
}

// The pictures of a look with what the person typed, taken once.
const std::vector<Input>& typedPictures(int look) {
    // The pictures are costly to make and several tests share them, so they stay for the life of
    // the process. References into a std::map outlast later insertions, so a caller may hold one
    // look's pictures while another's are made. Callers that change answers work on a copy from
    // untyped().
    static std::map<int, std::vector<Input>> cache;
    auto it = cache.find(look);
    if (it == cache.end())
        it = cache.emplace(look, Photographer(look, 77u + static_cast<uint32_t>(look)).takeAll())
                 .first;
    return it->second;
}

// The same pictures as the glyph sheet's person has them: no card typed anywhere.
std::vector<Input> untyped(const std::vector<Input>& typed) {
    // The picture name, screen, lit flag and anchor stay; they are what calibrate() and the sheet
    // still need from a person.
    std::vector<Input> out = copyOf(typed);
    for (Input& in : out) {
        in.answer.columns.reset();
        in.answer.hand.reset();
        in.answer.count21s.reset();
    }
    return out;
}

// The sheet of a look's pictures, each at the origin the calibration finds for it.
GlyphSheet sheetOf(const std::vector<Input>& inputs) {
    // The origins come from a calibration of the same inputs, which may have no card typed:
    // finding where the board lies must not depend on the cards.
    return cutGlyphSheet(inputs, calibrate(inputs).origins);
}

// The person: each glyph labelled once, from the first picture and place it was seen at, with
// what that picture's typed answer says is there.
GlyphLabels labelOnce(const GlyphSheet& sheet, const std::vector<Input>& typed) {
    // Labels go by glyph number. try_emplace keeps the first label a number gets, so a glyph that
    // stood for two characters would go unnoticed here; the first test looks for that separately.
    GlyphLabels labels;
    std::map<std::string, const Answer*> answers;
    for (const Input& in : typed)
        answers[in.answer.picture] = &in.answer;
    for (const SheetPicture& p : sheet.pictures) {
        const Answer& a = *answers.at(p.picture);
        // Pairs a run of glyph numbers with the characters typed for it, up to the shorter of the
        // two. A rank or suit is a run of one; a count of 12 gives its first glyph the label 1 and
        // its second the label 2.
        auto label = [&](const std::vector<int>& numbers, const std::string& text) {
            for (size_t i = 0; i < numbers.size() && i < text.size(); ++i)
                labels.try_emplace(numbers[i], text[i]);
        };
        // The sheet may hold fewer cards in a column than were typed, and the columns may be
        // untyped altogether, so the loop stops at whichever ends first.
        for (size_t c = 0; c < 4; ++c)
            for (size_t s = 0; s < p.columns[c].size() && a.columns && s < (*a.columns)[c].size();
                 ++s) {
                label(p.columns[c][s].rank, std::string(1, (*a.columns)[c][s].rank));
                label(p.columns[c][s].suit, std::string(1, (*a.columns)[c][s].suit));
            }
        if (p.hand && a.hand) {
            label(p.hand->rank, std::string(1, a.hand->rank));
            label(p.hand->suit, std::string(1, a.hand->suit));
        }
        if (p.count && a.count21s) label(*p.count, std::to_string(*a.count21s));
    }
    return labels;
}

// Puts an answer's cards into one line, so that two answers can be compared and a failure can be
// read. A seven of spades over a four of hearts in the first column gives \" c1=7S,4H, c2= c3=
// c4=\". Fields left untyped add nothing, so untyped columns differ from empty ones.
std::string cardsOf(const Answer& a) {
    std::ostringstream s;
    if (a.columns)
        for (size_t c = 0; c < 4; ++c) {
            s << " c" << c + 1 << '=';
            for (const TypedCard& k : (*a.columns)[c])
                s << k.rank << k.suit << ',';
        }
    if (a.hand) s << " hand=" << a.hand->rank << a.hand->suit;
    if (a.count21s) s << " 21s=" << *a.count21s;
    return s.str();
}

// Labelled once, the labels give every picture the cards the simulator shows; every glyph
// stands for one character, and each character's look (the hand's own face of a rank, the top of
// a covered suit) is one glyph: nothing merged, nothing split.
TEST(GlyphSheetOnTheSimulator, LabelledOnceTheLabelsTypeEveryBoardPicture) {
    for (int look : {1, 2}) {
        SCOPED_TRACE("look " + std::to_string(look));
        const std::vector<Input>& typed = typedPictures(look);
        std::vector<Input> inputs = untyped(typed);
        const GlyphSheet sheet = sheetOf(inputs);
        // The text after << is evaluated only when the expectation fails, so notes[0] is not read
        // from an empty list. The later checks of this kind rely on the same.
        EXPECT_TRUE(sheet.notes.empty()) << sheet.notes[0];
        size_t cardPictures = 0;
        for (const Input& in : typed)
            cardPictures += in.answer.columns.has_value();
        EXPECT_EQ(sheet.pictures.size(), cardPictures);

        // What each glyph is, from every place it was seen: one character each.
        std::map<std::string, const Answer*> answers;
        for (const Input& in : typed)
            answers[in.answer.picture] = &in.answer;
        // From glyph number to the characters typed where it was seen. A number with two
        // characters means that two different looks were merged into one glyph.
        std::map<int, std::set<char>> meanings;
        // The distinct looks the simulator draws: kind, character and, for a rank, the face.
        std::set<std::tuple<GlyphKind, char, bool>> looks;
        for (const SheetPicture& p : sheet.pictures) {
            const Answer& a = *answers.at(p.picture);
            const bool bonus = p.screen == Screen::Bonus;
            for (size_t c = 0; c < 4; ++c) {
                const auto& column = (*a.columns)[c];
                // The sheet holds at most four cards of a column, so longer columns are compared
                // up to there. This has to be an ASSERT, since the loop below indexes both lists
                // by the same slot.
                ASSERT_EQ(p.columns[c].size(), std::min<size_t>(column.size(), 4))
                    << p.picture << " column " << c + 1;
                for (size_t s = 0; s < p.columns[c].size(); ++s) {
                    const SheetCard& k = p.columns[c][s];
                    ASSERT_EQ(k.rank.size(), 1u) << p.picture;
                    ASSERT_EQ(k.suit.size(), 1u) << p.picture;
                    meanings[k.rank[0]].insert(column[s].rank);
                    meanings[k.suit[0]].insert(column[s].suit);
                    // A rank can have two looks, the one in the columns and the hand's own face,
                    // and bonus rows use the hand's face. The flag is set only for ranks where the
                    // faces differ, so the others count once wherever they appear.
                    looks.insert({GlyphKind::Rank, column[s].rank,
                                  bonus && sim::rankHasOwnHandFace(column[s].rank)});
                    // In the columns a card with another one after it shows just the top of its
                    // suit, which is a look of its own. Bonus rows show their suits whole.
                    const bool covered = !bonus && s + 1 < p.columns[c].size();
                    looks.insert(
                        {covered ? GlyphKind::SuitTop : GlyphKind::Suit, column[s].suit, false});
                }
            }
            ASSERT_EQ(p.hand.has_value(), a.hand.has_value()) << p.picture;
            if (p.hand) {
                meanings[p.hand->rank.at(0)].insert(a.hand->rank);
                meanings[p.hand->suit.at(0)].insert(a.hand->suit);
                looks.insert(
                    {GlyphKind::Rank, a.hand->rank, sim::rankHasOwnHandFace(a.hand->rank)});
                looks.insert({GlyphKind::Suit, a.hand->suit, false});
            }
            ASSERT_EQ(p.count.has_value(), a.count21s.has_value()) << p.picture;
            if (p.count) {
                const std::string digits = std::to_string(*a.count21s);
                ASSERT_EQ(p.count->size(), digits.size()) << p.picture;
                for (size_t i = 0; i < digits.size(); ++i) {
                    meanings[(*p.count)[i]].insert(digits[i]);
                    looks.insert({GlyphKind::Digit, digits[i], false});
                }
            }
        }
        // This and the count below belong together. One character for each glyph shows that
        // nothing was merged; as many glyphs as distinct looks shows that nothing was split. The
        // count alone would miss one merge offset by one split.
        for (const auto& [number, chars] : meanings)
            EXPECT_EQ(chars.size(), 1u)
                << "glyph " << number << " stands for " << std::string(chars.begin(), chars.end());
        EXPECT_EQ(sheet.glyphs.size(), looks.size());
        // Each glyph is cut again where the sheet says it was first seen.
        std::map<std::string, const Bitmap*> images;
        for (const Input& in : typed)
            images[in.answer.picture] = &in.image;
        for (const SheetGlyph& g : sheet.glyphs) {
            ASSERT_FALSE(g.seen.empty());
            if (g.kind == GlyphKind::SuitTop) continue;
            // The cut must use the tolerance that belongs to the ink, or edge pixels would fall on
            // the other side of the mask and the comparison would fail.
            const int tolerance =
                g.kind == GlyphKind::Digit ? kCount21sTolerance : kCardInkTolerance;
            bool found = false;
            // The rectangle may give more than one glyph, so one equal cut is enough. Width and
            // height are compared first; only then is the pixel memory compared as one block,
            // because std::equal would otherwise read past the end of a smaller mask.
            for (const Bitmap& again : cutGlyphs(*images.at(g.seen[0].picture), g.seen[0].rect,
                                                 g.ink, kCardPaper, tolerance))
                found = found ||
                        (again.width() == g.mask.width() && again.height() == g.mask.height() &&
                         std::equal(
                             again.row(0),
                             again.row(0) + again.rowStride() * static_cast<size_t>(again.height()),
                             g.mask.row(0)));
            EXPECT_TRUE(found) << "glyph " << g.number << " at " << g.seen[0].picture << " "
                               << g.seen[0].place;
        }

        const GlyphLabels labels = labelOnce(sheet, typed);
        // Each glyph was cut from at least one picture whose cards are typed, so labelling by
        // first sight must reach all of them.
        EXPECT_EQ(labels.size(), sheet.glyphs.size());
        std::vector<std::string> left;
        // Fills the untyped answers in place from the labels; left receives a line for each part
        // that could not be typed, and here there must be none.
        fillAnswers(sheet, labels, inputs, &left);
        EXPECT_TRUE(left.empty()) << left[0];
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(cardsOf(inputs[i].answer), cardsOf(typed[i].answer))
                << inputs[i].answer.picture;

        // The tops of covered suits left unlabelled: each is the top of one whole suit, whose
        // label it takes, and the cards come out the same.
        GlyphLabels fewer = labels;
        for (const SheetGlyph& g : sheet.glyphs)
            if (g.kind == GlyphKind::SuitTop) {
                // Exactly one whole suit must match. With none there would be no label to take,
                // and with two the label would be ambiguous.
                EXPECT_EQ(g.topOf.size(), 1u) << "glyph " << g.number;
                fewer.erase(g.number);
            }
        // Makes sure that the loop really removed something; without suit tops the second pass
        // would only repeat the first.
        EXPECT_LT(fewer.size(), labels.size());
        // The earlier inputs are already filled in, so the second pass starts from a new untyped
        // copy. Old answers could otherwise hide a card that the fewer labels fail to type.
        std::vector<Input> again = untyped(typed);
        fillAnswers(sheet, fewer, again, &left);
        EXPECT_TRUE(left.empty()) << left[0];
        for (size_t i = 0; i < again.size(); ++i)
            EXPECT_EQ(cardsOf(again[i].answer), cardsOf(typed[i].answer))
                << again[i].answer.picture;
    }
}

// Labels typed for a sheet of a few pictures carry over, glyph by glyph, to the sheet of more
// pictures, whose numbers differ.
TEST(GlyphSheetOnTheSimulator, LabelsCarryOverToASheetOfMorePictures) {
    const std::vector<Input>& typed = typedPictures(2);
    const std::vector<Input> all = untyped(typed);
    // The origins are found once from all pictures and used for both sheets, so the few boards
    // need not suffice for a calibration and the sheets differ only in the pictures they cover.
    const std::map<std::string, Point> origins = calibrate(all).origins;
    std::vector<Input> few;
    for (const Input& in : all)
        if (few.size() < 3 && in.answer.screen == Screen::Board)
            few.push_back({in.answer, cropBitmap(in.image, 0, 0, in.image.width() - 1,
                                                 in.image.height() - 1)});
    const GlyphSheet small = cutGlyphSheet(few, origins), big = cutGlyphSheet(all, origins);
    ASSERT_LT(small.glyphs.size(), big.glyphs.size());
    const GlyphLabels bigLabels = labelOnce(big, typed);
    const GlyphLabels carried = carryLabels(small, labelOnce(small, typed), big);
    // The few pictures are among the many, so each glyph of the small sheet must be found again in
    // the big one.
    EXPECT_EQ(carried.size(), small.glyphs.size());
    bool renumbered = false;
    for (const auto& [number, c] : carried) {
        EXPECT_EQ(bigLabels.at(number), c) << "glyph " << number;
        const SheetGlyph& g = *big.glyph(number);
        // Numbers run from 1 to the size of a sheet, so a number beyond the small sheet's size has
        // no glyph there. That test must come first, because the later ones dereference
        // small.glyph(number). One number that means something else is enough to show that
        // carrying the labels was more than copying them.
        renumbered = renumbered || small.glyphs.size() < static_cast<size_t>(number) ||
                     small.glyph(number)->kind != g.kind ||
                     small.glyph(number)->seen[0].picture != g.seen[0].picture;
    }
    EXPECT_TRUE(renumbered);
}

// Maps each file name to its bytes. The directory is listed in no fixed order; the map sorts by
// name, so two folders with the same files compare equal.
std::map<std::string, std::string> filesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::ifstream f(e.path(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        files[e.path().filename().string()] = s.str();
    }
    return files;
}

struct TempFolder {
    // The process number keeps test processes that run at the same time out of each other's
    // folders. Leftovers are removed first, but the folder is not created: a test that puts files
    // in itself must create it.
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The second look calibrated twice, once from the cards typed on every board picture and once
// from the sheet's labels: the same folder, file for file.
TEST(GlyphSheetOnTheSimulator, LabelsInPlaceOfTypedCardsWriteTheSameFolder) {
    const std::vector<Input>& typed = typedPictures(2);
    std::vector<Input> fromLabels = untyped(typed);
    const GlyphSheet sheet = sheetOf(fromLabels);
    std::vector<std::string> left;
    fillAnswers(sheet, labelOnce(sheet, typed), fromLabels, &left);
    EXPECT_TRUE(left.empty());

    std::map<GlyphKind, int> kinds;
    size_t cards = 0;
    for (const SheetGlyph& g : sheet.glyphs)
        ++kinds[g.kind];
    // Counts how many cards a person would have typed, columns and hands together, to set against
    // the number of glyphs in the line printed below.
    for (const Input& in : typed) {
        if (in.answer.columns)
            for (const auto& column : *in.answer.columns)
                cards += column.size();
        cards += in.answer.hand.has_value();
    }
    std::cout << "second look: " << sheet.pictures.size() << " card pictures, " << cards
              << " cards; " << sheet.glyphs.size() << " glyphs to label (" << kinds[GlyphKind::Rank]
              << " ranks, " << kinds[GlyphKind::Suit] << " suits, " << kinds[GlyphKind::SuitTop]
              << " suit tops, " << kinds[GlyphKind::Digit] << " digits)\n";

    // Both calibrations get the same pictures and anchors; only the source of the cards differs.
    // Any difference between the folders therefore comes from the labels.
    const Result byHand = calibrate(typed);
    const Result byLabels = calibrate(fromLabels);
    ASSERT_TRUE(byHand.complete());
    ASSERT_TRUE(byLabels.complete())
        << (byLabels.problems.empty() ? byLabels.missing[0] : byLabels.problems[0]);
    TempFolder a("kivro-glyphs-typed"), b("kivro-glyphs-labels");
    std::string why;
    ASSERT_TRUE(writeTemplatesFolder(byHand, a.path, &why)) << why;
    ASSERT_TRUE(writeTemplatesFolder(byLabels, b.path, &why)) << why;
    const auto typedFiles = filesOf(a.path), labelFiles = filesOf(b.path);
    EXPECT_EQ(typedFiles.size(), 40u);
    // Compared inside EXPECT_TRUE, so that a failure does not print the bytes of every file, as
    // EXPECT_EQ would.
    EXPECT_TRUE(typedFiles == labelFiles);
}

// A glyph without a label leaves untyped exactly what shows it, and says where; the rest of
// those pictures and all other pictures are typed.
TEST(GlyphSheetOnTheSimulator, AGlyphWithoutALabelLeavesWhatShowsItUntyped) {
    const std::vector<Input>& typed = typedPictures(2);
    std::vector<Input> inputs = untyped(typed);
    const GlyphSheet sheet = sheetOf(inputs);
    GlyphLabels labels = labelOnce(sheet, typed);
    // The digit glyph of the first count shown: every count with that digit is left untyped.
    const SheetPicture& first = sheet.pictures.front();
    ASSERT_TRUE(first.count && !first.count->empty());
    const int digit = first.count->front();
    labels.erase(digit);
    // A whole red suit labelled as a black one fits no glyph: as if not labelled.
    int redSuit = 0;
    // Glyph numbers start at 1, so 0 can stand for no red suit found. If the sheet has several,
    // the last one is taken.
    for (const SheetGlyph& g : sheet.glyphs)
        if (g.kind == GlyphKind::Suit && g.ink == kRedCardInk) redSuit = g.number;
    ASSERT_NE(redSuit, 0);
    labels[redSuit] = 'S';
    std::vector<std::string> left;
    fillAnswers(sheet, labels, inputs, &left);
    // Counts the parts, not the pictures, that must be left untyped. A picture whose columns and
    // count both show a spoilt glyph adds two.
    size_t named = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Answer& a = inputs[i].answer;
        const Answer& t = typed[i].answer;
        const auto p = std::find_if(sheet.pictures.begin(), sheet.pictures.end(),
                                    [&](const SheetPicture& s) { return s.picture == a.picture; });
        if (p == sheet.pictures.end()) continue;
        auto shows = [&](const std::vector<int>& v, int n) {
            return std::find(v.begin(), v.end(), n) != v.end();
        };
        bool columnsShow = false, handShows = false;
        // Only the suits are searched, because the spoilt label belongs to a whole suit. Covered
        // cards of that suit show its top, a glyph with its own number whose label is still in
        // place.
        for (const auto& column : p->columns)
            for (const SheetCard& k : column)
                columnsShow = columnsShow || shows(k.suit, redSuit);
        if (p->hand) handShows = shows(p->hand->suit, redSuit);
        const bool countShows = p->count && shows(*p->count, digit);
        // The columns are typed together or not at all: one card that cannot be read leaves all
        // four untyped, while the hand and the count are decided on their own.
        EXPECT_EQ(a.columns.has_value(), !columnsShow) << a.picture;
        EXPECT_EQ(a.hand.has_value(), p->hand && !handShows) << a.picture;
        EXPECT_EQ(a.count21s.has_value(), p->count && !countShows) << a.picture;
        // The columns are compared alone, through two answers that hold nothing else, since the
        // hand or the count of the same picture may rightly be untyped.
        if (a.columns) {
            Answer onlyColumns, typedColumns;
            onlyColumns.columns = a.columns;
            typedColumns.columns = t.columns;
            EXPECT_EQ(cardsOf(onlyColumns), cardsOf(typedColumns)) << a.picture;
        }
        if (a.count21s) {
            EXPECT_EQ(a.count21s, t.count21s) << a.picture;
        }
        named += columnsShow + handShows + countShows;
        const std::pair<bool, int> why[] = {
            {columnsShow, redSuit}, {handShows, redSuit}, {countShows, digit}};
        for (const auto& [shown, glyph] : why) {
            if (!shown) continue;
            const std::string says = "glyph " + std::to_string(glyph) + " has no label";
            // A line of left must begin with the picture's name, which rfind at position 0 tests,
            // and must name the glyph. This pins each message to the picture it belongs to.
            EXPECT_TRUE(std::any_of(left.begin(), left.end(),
                                    [&](const std::string& s) {
                                        return s.rfind(a.picture + ": ", 0) == 0 &&
                                               s.find(says) != std::string::npos;
                                    }))
                << a.picture << " " << says;
        }
    }
    EXPECT_GT(named, 2u);
    // One line for each untyped part and none besides, so a message too many fails as surely as
    // one missing.
    EXPECT_EQ(left.size(), named);
}

// kivro-calibrate with --labels on the second look's pictures, with an answers file that types
// no card: the first run writes the sheet and a labels template and nothing else; filled in (each
// glyph once), the second run writes the folder the typed cards give.
TEST(GlyphSheetTool, TheLabelsFileTakesThePlaceOfTypedCards) {
    const std::vector<Input>& typed = typedPictures(2);
    TempFolder dir("kivro-glyphs-tool");
    std::filesystem::create_directories(dir.path);
    {
        // The stream lives in this inner block so that it is closed, and the file complete, before
        // the tool reads it. Each line holds the picture, its screen with -lit added where it
        // applies, and the anchor.
        std::ofstream answers(dir.path / "answers.txt");
        for (const Input& in : typed) {
            const Answer& a = in.answer;
            ASSERT_TRUE(writeBmpFile(dir.path / a.picture, in.image));
            answers << a.picture << ' ' << screenName(a.screen) << (a.lit ? "-lit " : " ")
                    << a.anchor.x << ' ' << a.anchor.y << '\n';
        }
    }
    const std::filesystem::path labels = dir.path / "labels.txt",
                                sheetPng = dir.path / "labels.png";
    // The same command is run twice; only the labels file changes between the runs. Both output
    // streams go to out.txt, which each run writes anew.
    const std::string run = std::string(KIVRO_CALIBRATE_EXE) + " " +
                            (dir.path / "answers.txt").string() + " --labels " + labels.string() +
                            " --out " + (dir.path / "templates").string() + " > " +
                            (dir.path / "out.txt").string() + " 2>&1";
    // std::system returns a wait status, not the exit code. A run that did not end by itself gives
    // -1, which matches none of the expected codes.
    auto exitCode = [](int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; };
    auto output = [&] {
        std::ifstream f(dir.path / "out.txt");
        std::stringstream t;
        t << f.rdbuf();
        return t.str();
    };
    EXPECT_EQ(exitCode(std::system(run.c_str())), 1) << output();
    // These counts follow from the pictures takeAll() makes for the second look; a change to its
    // route or its seeds can change them.
    EXPECT_NE(output().find("glyph sheet: 29 pictures, 39 glyphs"), std::string::npos) << output();
    EXPECT_TRUE(std::filesystem::exists(sheetPng));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "templates"));
    std::ifstream templateFile(labels);
    std::stringstream templateText;
    templateText << templateFile.rdbuf();

    // The person's part: the sheet as the tool cut it, each glyph labelled once.
    std::vector<Input> inputs = untyped(typed);
    // Labels go by number and are tied to one sheet by its sheet line, so the sheet cut here must
    // equal the one the tool cut. The template is parsed against it next, which would report a
    // problem if they differed.
    const GlyphSheet sheet = sheetOf(inputs);
    std::vector<std::string> problems;
    EXPECT_TRUE(parseLabels(templateText.str(), sheet, &problems).empty());
    EXPECT_TRUE(problems.empty()) << problems[0];
    // Suit tops that are the top of a whole suit are left empty, as the template says.
    GlyphLabels keys = labelOnce(sheet, typed);
    // Tops that match no whole suit keep their label, since there is no other glyph to take it
    // from.
    for (const SheetGlyph& g : sheet.glyphs)
        if (!g.topOf.empty()) keys.erase(g.number);
    std::cout << "second look: " << keys.size() << " keys for " << sheet.glyphs.size()
              << " glyphs\n";
    { std::ofstream(labels, std::ios::binary) << formatLabels(sheet, keys); }
    EXPECT_EQ(exitCode(std::system(run.c_str())), 0) << output();
    EXPECT_EQ(output().find("untyped"), std::string::npos) << output();

    TempFolder byHand("kivro-glyphs-tool-typed");
    std::string why;
    ASSERT_TRUE(writeTemplatesFolder(calibrate(typed), byHand.path, &why)) << why;
    EXPECT_TRUE(filesOf(dir.path / "templates") == filesOf(byHand.path));
}

// What the tool refuses, with its exit code, and nothing of the user's lost: the sheet over a
// picture it reads, over the labels, a labels file made for other pictures, --sheet alone.
TEST(GlyphSheetTool, RefusesWhatWouldLoseAnInputOrMisreadTheLabels) {
    const std::vector<Input>& typed = typedPictures(2);
    const auto board = std::find_if(typed.begin(), typed.end(), [](const Input& in) {
        return in.answer.screen == Screen::Board && !in.answer.lit;
    });
    ASSERT_NE(board, typed.end());
    TempFolder dir("kivro-glyphs-refuse");
    std::filesystem::create_directories(dir.path);
    const std::filesystem::path picture = dir.path / board->answer.picture;
    ASSERT_TRUE(writeBmpFile(picture, board->image));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the tool starts.
    std::ofstream(dir.path / "answers.txt")
        << board->answer.picture << " board " << board->answer.anchor.x << ' '
        << board->answer.anchor.y << '\n';
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream t;
        t << f.rdbuf();
        return t.str();
    };
    const std::string pictureBytes = slurp(picture);
    const std::filesystem::path labels = dir.path / "labels.txt";
    // Exit code 2 marks a refusal; the last row is the counterpart, an ordinary first run, which
    // ends with 1 and asks for labels. Each row also names words the output must contain, so a
    // refusal for another reason does not pass.
    const struct {
        const char* what;
        std::string labelsText;  // empty: no labels file
        std::string options;
        int exit;
        const char* says;
    } cases[] = {
        {"the sheet over a picture", "",
         " --labels " + labels.string() + " --sheet " + picture.string(), 2,
         "would overwrite the picture"},
        {"the sheet over the labels", "",
         " --labels " + labels.string() + " --sheet " + labels.string(), 2, "are one file"},
        {"labels of another sheet", "sheet 00000000\n", " --labels " + labels.string(), 2,
         "another glyph sheet"},
        {"--sheet alone", "", " --sheet " + (dir.path / "s.png").string(), 2,
         "--sheet goes with --labels"},
        {"a first run", "", " --labels " + labels.string(), 1, "type each glyph's character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left a labels file, and its presence changes what the tool
        // does, so each case starts without one.
        std::filesystem::remove(labels);
        if (!c.labelsText.empty()) std::ofstream(labels) << c.labelsText;
        const std::string run = std::string(KIVRO_CALIBRATE_EXE) + " " +
                                (dir.path / "answers.txt").string() + " --out " +
                                (dir.path / "templates").string() + c.options + " > " +
                                (dir.path / "out.txt").string() + " 2>&1";
        const int status = std::system(run.c_str());
        const std::string out = slurp(dir.path / "out.txt");
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exit) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_EQ(slurp(picture), pictureBytes);
        if (!c.labelsText.empty()) {
            EXPECT_EQ(slurp(labels), c.labelsText);
        }
        // The folder is shared by the cases and not cleared between them, so a template folder
        // written by one case would show up here and in the later ones.
        EXPECT_FALSE(std::filesystem::exists(dir.path / "templates"));
    }
}

// --- small drawn boards --------------------------------------------------------------------

// Glyph designs as rows of '#'.
using Design = std::vector<std::string>;
// Each # becomes a block of 2 by 2 pixels on the board, so this design of 5 by 7 covers 10 by 14.
const Design kSeven = {"#####", "....#", "...#.", "..#..", "..#..", ".#...", ".#..."};
// Differs from kSeven by one # in the fifth row, the smallest difference a design can have.
const Design kSevenNick = {"#####", "....#", "...#.", "..#..", "..##.", ".#...", ".#..."};
const Design kFour = {"#..#.", "#..#.", "#####", "...#.", "...#.", "...#.", "...#."};
// A covered card shows its suit's first three and a half rows: a spade's and a diamond's are the
// same.
const Design kSpade = {"..#..", ".###.", "#####", "#####", "..#..", ".###."};
const Design kDiamond = {"..#..", ".###.", "#####", "#####", ".###.", "..#.."};
const Design kHeart = {".#.#.", "#####", "#####", ".###.", "..#.."};
const Design kZero = {"###", "#.#", "#.#", "#.#", "###"};

// The drawn boards are placed from this point, and the tests hand it to cutGlyphSheet() as the
// origin, so no calibration is needed for them.
constexpr Point kOrigin{120, 110};

// A board drawn the way the game lays it out: green cloth, white cards 30 rows apart in each
// column, each card's rank and suit at its top left corner (scaled 2), the count of 21s.
class Board {
  public:
    Board() : picture_(900, 700) {
        fill({0, 0, 899, 699}, rgb(20, 110, 60));
        fill(offsetRect(kCount21sRect, kOrigin), rgb(255, 255, 255));
    }
    // A card on column c at slot s; `shade` moves the ink's channels by up to that much (still
    // within the ink test's tolerance), pixel by pixel.
    Board& card(int c, int s, const Design& rank, const Design& suit, ColorRef ink, int shade = 0) {
        // Column 1, slot 1 starts at 120 + 3 + 169 = 292 across and 110 + 217 + 30 = 357 down. A
        // card is 116 rows high, so it paints over all but the top 30 rows of the one before it:
        // draw a column from slot 0 downwards. The suit starts at row 25, which leaves five rows
        // of it on a covered card.
        const int left = kOrigin.x + 3 + 169 * c, top = kOrigin.y + 217 + 30 * s;
        fill({left, top, left + 100, top + 115}, rgb(255, 255, 255));
        draw(rank, left + 6, top + 4, ink, shade);
        draw(suit, left + 6, top + 25, ink, shade);
        return *this;
    }
    Board& count(const Design& digit) {
        draw(digit, kOrigin.x + 20, kOrigin.y - 29, kCount21sInk, 0);
        return *this;
    }
    // The picture is copied, so one Board can give several inputs. No anchor is set, since the
    // tests that use it supply the origin themselves.
    Input input(const std::string& name) const {
        Input in;
        in.answer.picture = name;
        in.answer.screen = Screen::Board;
        in.image = cropBitmap(picture_, 0, 0, picture_.width() - 1, picture_.height() - 1);
        return in;
    }

  private:
    void fill(const Rect& r, ColorRef c) {
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                picture_.setPixel(x, y, c);
    }
    void draw(const Design& d, int x0, int y0, ColorRef ink, int shade) {
        // A small generator with a fixed start gives the shading, so a drawing is the same on
        // every run. Unsigned arithmetic wraps, so the multiplication may overflow.
        uint32_t n = 7;
        for (size_t y = 0; y < d.size(); ++y)
            for (size_t x = 0; x < d[y].size(); ++x) {
                if (d[y][x] != '#') continue;
                n = n * 1103515245u + 12345u;
                // With a shade of 24 the value runs from 0 to 24 and is added to all three
                // channels, held at 255. It is drawn once for each #, so a block has one colour.
                // With a shade of 0 the ink is exact.
                const int v =
                    shade ? static_cast<int>((n >> 16) % static_cast<uint32_t>(shade + 1)) : 0;
                const ColorRef c =
                    rgb(std::min(255, redOf(ink) + v), std::min(255, greenOf(ink) + v),
                        std::min(255, blueOf(ink) + v));
                fill({x0 + 2 * static_cast<int>(x), y0 + 2 * static_cast<int>(y),
                      x0 + 2 * static_cast<int>(x) + 1, y0 + 2 * static_cast<int>(y) + 1},
                     c);
            }
    }
    Bitmap picture_;
};

struct SheetCase {
    const char* what;
    std::vector<Board> boards;
    // Expected: the glyphs of each kind, and the cards found per column of the first board.
    int ranks, suits, suitTops, digits;
    std::array<size_t, 4> cards;
    // Each suit top's number of whole suits it is the top of.
    std::map<int, size_t> tops = {};
};

// Each case draws boards and states how many glyphs of each kind must come out. Numbers run
// through the ranks, then the suits, the suit tops and the digits: with one rank and one suit, the
// first suit top is glyph 3.
TEST(GlyphSheetGrouping, SameMaskOneGlyphAnyDifferenceTwo) {
    const ColorRef black = kBlackCardInk, red = kRedCardInk;
    std::vector<SheetCase> cases;
    cases.push_back({"a spade's top and a diamond's top: the same rows, told apart by ink",
                     {},
                     1,
                     1,
                     2,
                     1,
                     {2, 2, 0, 0}});
    cases.back().boards.emplace_back();
    cases.back()
        .boards.back()
        .card(0, 0, kSeven, kSpade, black)
        .card(0, 1, kSeven, kSpade, black)
        .card(1, 0, kSeven, kDiamond, red)
        .card(1, 1, kSeven, kSpade, black)
        .count(kZero);
    // Glyph 3 is the black top, which fits the whole spade shown elsewhere. Glyph 4 has the same
    // rows in red, but no whole diamond is shown, so it is the top of none.
    cases.back().tops = {{3, 1}, {4, 0}};
    cases.push_back({"two sevens one pixel apart are two glyphs", {}, 2, 1, 0, 1, {1, 1, 0, 0}});
    cases.back().boards.emplace_back();
    cases.back()
        .boards.back()
        .card(0, 0, kSeven, kHeart, red)
        .card(1, 0, kSevenNick, kHeart, red)
        .count(kZero);
    // A rank is one glyph whatever its ink, so the black, the shaded and the red four count once,
    // while the spade and the heart stay two suits.
    cases.push_back({"one glyph in two pictures, two columns, both inks and shaded ink: one",
                     {},
                     1,
                     2,
                     0,
                     1,
                     {1, 0, 0, 1}});
    cases.back().boards.emplace_back();
    cases.back()
        .boards.back()
        .card(0, 0, kFour, kSpade, black, 24)
        .card(3, 0, kFour, kHeart, red)
        .count(kZero);
    cases.back().boards.emplace_back();
    cases.back().boards.back().card(2, 0, kFour, kSpade, black).count(kZero);
    // The last spade is 12 rows high and covers rows 25 to 36 of its card. The next slot would
    // start at row 30 with its rank at row 34, so the spade's last rows lie where a fourth rank
    // would be read.
    cases.push_back({"the suit of a column's last card reaching into the next slot is no card",
                     {},
                     1,
                     1,
                     1,
                     1,
                     {3, 0, 0, 0}});
    cases.back().boards.emplace_back();
    cases.back()
        .boards.back()
        .card(0, 0, kFour, kSpade, black)
        .card(0, 1, kFour, kSpade, black)
        .card(0, 2, kFour, kSpade, black)
        .count(kZero);
    cases.back().tops = {{3, 1}};
    cases.push_back({"the top of a suit no picture shows whole is a glyph of its own",
                     {},
                     1,
                     1,
                     1,
                     1,
                     {2, 0, 0, 0}});
    cases.back().boards.emplace_back();
    cases.back()
        .boards.back()
        .card(0, 0, kFour, kHeart, red)
        .card(0, 1, kFour, kDiamond, red)
        .count(kZero);
    // The covered heart's top is glyph 3. The diamond is the one whole suit and has the same ink,
    // but its rows differ, so the top belongs to none.
    cases.back().tops = {{3, 0}};
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Input> inputs;
        std::map<std::string, Point> origins;
        for (size_t i = 0; i < c.boards.size(); ++i) {
            inputs.push_back(c.boards[i].input("board-" + std::to_string(i) + ".bmp"));
            origins[inputs.back().answer.picture] = kOrigin;
        }
        const GlyphSheet sheet = cutGlyphSheet(inputs, origins);
        std::map<GlyphKind, int> kinds;
        for (const SheetGlyph& g : sheet.glyphs)
            ++kinds[g.kind];
        EXPECT_EQ(kinds[GlyphKind::Rank], c.ranks);
        EXPECT_EQ(kinds[GlyphKind::Suit], c.suits);
        EXPECT_EQ(kinds[GlyphKind::SuitTop], c.suitTops);
        EXPECT_EQ(kinds[GlyphKind::Digit], c.digits);
        ASSERT_EQ(sheet.pictures.size(), c.boards.size());
        for (size_t col = 0; col < 4; ++col)
            EXPECT_EQ(sheet.pictures[0].columns[col].size(), c.cards[col]) << "column " << col + 1;
        // The sheet keeps the same facts twice: each glyph lists its places, and each picture
        // lists its glyphs. The totals must agree, or a place was lost or entered twice. The drawn
        // boards have no hand, so none is counted.
        size_t seen = 0;
        for (const SheetGlyph& g : sheet.glyphs)
            seen += g.seen.size();
        size_t shown = 0;
        for (const SheetPicture& p : sheet.pictures) {
            for (const auto& column : p.columns)
                for (const SheetCard& k : column)
                    shown += k.rank.size() + k.suit.size();
            shown += p.count ? p.count->size() : 0;
        }
        EXPECT_EQ(seen, shown);
        // A suit top is the top of the whole suits of its ink it matches, and of no other.
        std::map<int, size_t> tops;
        for (const SheetGlyph& g : sheet.glyphs)
            if (g.kind == GlyphKind::SuitTop) tops[g.number] = g.topOf.size();
        EXPECT_EQ(tops, c.tops);
    }
}

// The labels file: written for a sheet, filled, read back; every fault named by its line.
TEST(GlyphSheetLabels, TheFileReadsBackAndNamesWhatIsWrong) {
    Board board;
    board.card(0, 0, kSeven, kSpade, kBlackCardInk)
        .card(0, 1, kFour, kHeart, kRedCardInk)
        .count(kZero);
    std::vector<Input> inputs;
    inputs.push_back(board.input("b.bmp"));
    const GlyphSheet sheet = cutGlyphSheet(inputs, {{"b.bmp", kOrigin}});
    // Ranks 7 and 4, a whole heart, a spade's top, the digit 0.
    ASSERT_EQ(sheet.glyphs.size(), 5u);
    const GlyphLabels labels{{1, '7'}, {2, '4'}, {3, 'H'}, {4, 'S'}, {5, '0'}};
    const std::string text = formatLabels(sheet, labels);
    std::vector<std::string> problems;
    EXPECT_EQ(parseLabels(text, sheet, &problems), labels);
    EXPECT_TRUE(problems.empty());
    // A template reads as nothing labelled; a byte-order mark and lower case are taken.
    EXPECT_TRUE(parseLabels(formatLabels(sheet), sheet, &problems).empty());
    EXPECT_TRUE(problems.empty());
    // Cuts the sheet line out of the written file with its line end. It names this very sheet, so
    // the hand-written texts below need it in front to be accepted.
    const std::string sheetLine = text.substr(
        text.find("sheet "), text.find('\n', text.find("sheet ")) - text.find("sheet ") + 1);
    EXPECT_EQ(parseLabels("\xEF\xBB\xBF" + sheetLine + "1 rank 7\n3 suit h # a heart\n", sheet,
                          &problems),
              (GlyphLabels{{1, '7'}, {3, 'H'}}));
    EXPECT_TRUE(problems.empty()) << problems[0];

    const struct {
        const char* line;
        const char* says;
    } bad[] = {
        {"sheet 00000000", "another glyph sheet"},
        {"6 digit 1", "no glyph number"},
        {"x rank 7", "no glyph number"},
        {"1 suit S", "is a rank"},
        {"1 rank X", "is not a rank"},
        {"3 suit S", "red: H or D"},
        {"4 suit-top D", "black: S or C"},
        {"5 digit 12", "one character"},
        {"1 rank 7 7", "one character"},
    };
    for (const auto& b : bad) {
        problems.clear();
        // The faulty line is always the third, after the sheet line and one good label. The good
        // one is for glyph 2, which no faulty line uses, so a second label for one glyph cannot be
        // the cause.
        parseLabels(sheetLine + "2 rank 4\n" + b.line + "\n", sheet, &problems);
        ASSERT_EQ(problems.size(), 1u) << b.line;
        EXPECT_EQ(problems[0].rfind("line 3: ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(b.says), std::string::npos) << problems[0];
    }
    problems.clear();
    // A repeated glyph is refused even when both labels agree.
    parseLabels(sheetLine + "1 rank 7\n1 rank 7\n", sheet, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("twice"), std::string::npos);
    // The ten's glyph may be labelled 10.
    EXPECT_EQ(parseLabels(sheetLine + "1 rank 10\n", sheet, &problems), (GlyphLabels{{1, 'T'}}));
}

// The sheet's picture: every glyph enlarged in its own ink, each kind on rows of its own.
TEST(GlyphSheetPicture, ShowsEveryGlyphInItsInk) {
    Board board;
    board.card(0, 0, kSeven, kSpade, kBlackCardInk)
        .card(0, 1, kFour, kHeart, kRedCardInk)
        .count(kZero);
    std::vector<Input> inputs;
    inputs.push_back(board.input("b.bmp"));
    const GlyphSheet sheet = cutGlyphSheet(inputs, {{"b.bmp", kOrigin}});
    const Bitmap picture = drawGlyphSheet(sheet);
    ASSERT_FALSE(picture.empty());
    std::map<ColorRef, int> inks;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++inks[picture.pixel(x, y)];
    int ink = 0;
    // Counts the ink pixels of the red glyphs alone: the second factor is 0 for any other ink.
    // Enlarged four times each way, a pixel covers 4 * 4 = 16, which is the factor below.
    for (const SheetGlyph& g : sheet.glyphs)
        for (int y = 0; y < g.mask.height(); ++y)
            for (int x = 0; x < g.mask.width(); ++x)
                ink += (g.mask.pixel(x, y) == g.ink) * (g.ink == kRedCardInk);
    EXPECT_GE(inks[kRedCardInk], ink * 16);  // the red glyphs at least four times their size
    EXPECT_GT(inks[kBlackCardInk], 0);
    EXPECT_GT(inks[kCount21sInk], 0);
    // Four kinds, four rows.
    EXPECT_GT(picture.height(), 4 * 104);
    // An empty sheet is still a picture.
    EXPECT_FALSE(drawGlyphSheet(GlyphSheet{}).empty());
}

}  // namespace
}  // namespace kivro::calibrate
