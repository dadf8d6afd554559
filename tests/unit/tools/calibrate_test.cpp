// kivro-calibrate: templates from screenshots of the game and a user's answers. The simulator
// stands in for the game: screenshots of the browser window on the in-process desktop, anchor
// points a few pixels off as a user clicks them, cards typed as the board shows them. Its second
// look is a game none of the built-in pictures matches; calibrated from its screenshots, the
// whole assistant plays it. Its first look, calibrated the same way, gives the built-in
// templates back.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>

#include "base/random.h"
#include "calibration/calibration.h"
#include "calibration/read_back.h"
#include "imaging/capture.h"
#include "imaging/glyph_table.h"
#include "imaging/glyph_table_file.h"
#include "imaging/image_files.h"
#include "lib/png/png_file.h"
#include "platform/fake/browser.h"
#include "platform/fake/desktop.h"
#include "play_run.h"
#include "screen/game_browser.h"
#include "screen/game_layout.h"
#include "sim/screen_art.h"
#include "sim/sim_driver.h"
#include "sim/sim_page.h"

namespace kivro::calibrate {
namespace {

using sim::SimOptions;
using sim::Simulator;
using sim::Stage;

// Screenshots of one look of the simulator in a browser window on the in-process desktop, with
// the answers a user gives for each.
class Photographer {
  public:
    // The seed feeds only the offsets of the clicked points in shoot. The simulators get their own
    // numbers from quietOptions, so another seed moves the clicks and leaves the games as they
    // are.
    Photographer(int look, uint32_t seed) : look_(look), user_(seed) {}

    // Pictures stand in the order they were taken. The reference is into this object, so a caller
    // that outlives the Photographer or wants to alter a picture clones the images first, as
    // shotsOf does.
    const std::vector<Input>& inputs() const { return inputs_; }
    // Where each picture's game origin truly is (picture coordinates).
    const std::map<std::string, Point>& truth() const { return truth_; }

    // The way to the lobby and its pictures, in a game whose lobby shows PLAY beside a short
    // bar in place of the long bar: the lobby a person may meet first and name "lobby".
    void takeLobbyWithoutItsLongBar() {
        // The chance of 1000 makes the second place certain, as the chances in takeChanceScreens
        // do for their screens. Without it the lobby could show its long bar and the tests of that
        // refusal would have nothing to refuse.
        SimOptions o = sim::quietOptions(15);
        o.look = look_;
        o.secondPlaceChance = 1000;
        Session s(o);
        Simulator& sim = s.sim();
        // The page has to finish loading before the first click. Then Continue leads to the title
        // and Start to the lobby, the same way takeAll goes.
        sim.advance(sim.options().pageLoadMs);
        sim::clickArt(sim, sim::kContinueButton);
        sim::clickArt(sim, sim::kStartButton);
        // Two pictures come out, one plain and one lit. The tests that borrow this lobby pair them
        // with the usual lobby pictures by the lit flag.
        shootWithLit(s, Screen::Lobby, sim::kGoBarSecond);
    }

    // Every screen, lit looks, and board pictures until every rank, suit and count digit has
    // been seen where the tool needs it.
    void takeAll() {
        // One session walks the screens in the order the game shows them, since each is reached
        // only by clicking through the one before. Moving a picture to another place in this
        // method would photograph another screen under its name.
        SimOptions o = sim::quietOptions(11);
        o.look = look_;
        Session s(o);
        Simulator& sim = s.sim();
        // Taken before the clock moves, while the page is still loading. After pageLoadMs the
        // first overlay is there instead.
        shoot(s, Screen::Page);
        sim.advance(sim.options().pageLoadMs);
        shootWithLit(s, Screen::Intermission, sim::kContinueButton);
        sim::clickArt(sim, sim::kContinueButton);
        // The title's disc changes its look with time, so one picture is not enough. Stepping the
        // clock by one glint interval between pictures gives the calibration the looks it needs
        // for the separate disc templates.
        for (int frame = 0; frame < 3; ++frame) {
            shoot(s, Screen::Title);
            sim.advance(sim.options().glintMs);
        }
        // Only the lit title is taken here, as the loop above already has the plain ones. shoot is
        // therefore called directly and not through shootWithLit.
        shoot(s, Screen::Title, &sim::kStartButton);
        sim::clickArt(sim, sim::kStartButton);
        shootWithLit(s, Screen::Lobby, sim::kJoinBar);
        sim::clickArt(sim, sim::kJoinBar);
        // The click on the join bar only starts the load. The play screen is there once
        // lobbyLoadMs has passed.
        sim.advance(sim.options().lobbyLoadMs);
        shootWithLit(s, Screen::Play, sim::kPlayButton);
        sim::startGame(sim);
        shootWithLit(s, Screen::NewGame, sim::kDiscardBar, true);
        // Stops as soon as the ranks and digits are all seen, or after six games. If six games
        // were not enough, the calibration would report what is missing and the tests would fail
        // there, not here.
        for (int game = 0; game < 6 && !boardComplete(); ++game) {
            // The first round uses the game started above for the new-game pictures. Later rounds
            // begin on a finished game and must be driven back to the play screen first.
            if (game > 0) {
                sim::driveToPlayIdle(sim);
                sim::startGame(sim);
            }
            // Each game is played to its end even when the sets fill up part-way, because the
            // results screen is photographed after the loop.
            while (sim.stage() == Stage::Playing) {
                sim::playCard(sim, sim::chooseColumn(sim.game()));
                // The card just played may have ended the game, so the stage is asked again. The
                // hand is tested before worthAPicture, which reads the card in hand without a test
                // of its own.
                if (sim.stage() == Stage::Playing && sim.game().hand() && worthAPicture(sim))
                    shoot(s, Screen::Board, nullptr, true);
            }
            // A game that earned a bonus round stops there and not at the results. Finishing it
            // brings both kinds of game to the results screen that the next pictures need.
            if (sim.stage() == Stage::Bonus) sim::finishGame(sim);
        }
        shootWithLit(s, Screen::Results, sim::kNextButton);
        // The star on the results changes its look as the disc does. One glint interval later the
        // second picture shows the other look, which has a template of its own.
        sim.advance(sim.options().glintMs);
        shoot(s, Screen::Results);
        takeChanceScreens();
    }

  private:
    // A simulator, the browser window showing it and the desktop they live on. Each session starts
    // from a fresh page, so pictures that need other options take a new one.
    class Session {
      public:
        // The browser is built from the desktop and the page, so those two must be declared before
        // it below. Members are constructed in the order of their declaration, whatever the order
        // in this list.
        explicit Session(const SimOptions& o)
            : page_(o, kGamePageSize),
              browser_(desktop_, page_, {60, 40}, kGamePageSize, "Turbo 21 - Pogo Games") {}
        Simulator& sim() { return page_.simulator(); }
        // Cuts the screen image to the whole browser window, frame and toolbar included, as a
        // person's window screenshot would be. Points in the picture are therefore page points
        // plus pageOffset.
        Bitmap picture() { return desktop_.screenImage(*desktop_.windowRect(browser_.window())); }
        // Page coordinates in the picture.
        Point pageOffset() const {
            // Measured from the two windows and not from fixed frame sizes. With a window at (60,
            // 40) and a page at (70, 130), say, a page point (5, 5) would be (15, 95) in the
            // picture.
            const Rect w = *desktop_.windowRect(browser_.window());
            const Rect p = *desktop_.windowRect(browser_.page());
            return {p.left - w.left, p.top - w.top};
        }

      private:
        fake::Desktop desktop_{1280, 900, 1000};
        sim::SimPage page_;
        fake::Browser browser_;
    };

    // Tips, message boxes, the bonus round, both overlays and the lobby with the star: each
    // from a simulator where it always comes.
    void takeChanceScreens() {
        {
            // The braces end this session before the next one starts. A tip chance of 1000 puts a
            // tip over the first board, so no search is needed.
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
            // Looks for the message numbered 1, up to 40 clicks. Other popups are dismissed first
            // because they would cover the board, then the clicks go round the columns: click 5
            // lands on column 5 % 4 = 1. The deal time lets the card arrive before the next look.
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
        // One flag for each screen still wanted. Which of them a round brings is up to the game,
        // so rounds repeat until all four are there or twelve have passed.
        bool bonusShot = false, back = false, cont = false, lobbyStar = false;
        for (int round = 0; round < 12 && !(bonusShot && back && cont && lobbyStar); ++round) {
            sim::driveToPlayIdle(sim);
            sim::startGame(sim);
            while (sim.stage() == Stage::Playing)
                sim::playCard(sim, sim::chooseColumn(sim.game()));
            // The bonus round has to be clicked away even when its picture is already taken, or
            // the round would never reach the results and the click on Next would miss.
            if (sim.stage() == Stage::Bonus) {
                if (!bonusShot) shoot(s, Screen::Bonus, nullptr, true);
                bonusShot = true;
                sim::clickArt(sim, sim::kDiscardBar);
            }
            // Next leaves the results, and the transition time must pass before the stage tells
            // whether an overlay or the lobby came.
            sim::clickArt(sim, sim::kNextButton);
            sim.advance(sim.options().transitionMs);
            if (sim.stage() == Stage::ReturnOverlay) {
                // Kept in a variable because the click further down leaves the overlay, and the
                // same answer picks the screen's name, the flag tested and the flag set.
                const bool says = sim.returnSaysBack();
                if (!(says ? back : cont))
                    shootWithLit(s, says ? Screen::BackToGame : Screen::ContinueGame,
                                 sim::kReturnButton);
                (says ? back : cont) = true;
                // Clicked whether or not a picture was taken. The overlay stands between the
                // results and the lobby that the next step looks for.
                sim::clickArt(sim, sim::kReturnButton);
            }
            if (sim.stage() == Stage::LobbyReturn && !lobbyStar) {
                shootWithLit(s, Screen::LobbyStar, sim::kGoBar);
                lobbyStar = true;
            }
        }
    }

    // The plain picture comes first and is the only one to carry typed cards. The lit picture
    // serves for the button's look alone, so its answer has no columns, hand or count.
    void shootWithLit(Session& s, Screen screen, const Rect& button, bool cards = false) {
        shoot(s, screen, nullptr, cards);
        shoot(s, screen, &button);
    }

    // A picture with the mouse away (or over `hover`), and the user's answer for it: a point on
    // the anchor up to 3 pixels off, the cards as the board shows them.
    void shoot(Session& s, Screen screen, const Rect* hover = nullptr, bool cards = false) {
        // The order matters here: the mouse is placed, the picture is taken, then the mouse goes
        // away again. The answer is read from the simulator with no time passing in between, so
        // picture and answer show the same moment.
        Simulator& sim = s.sim();
        sim.mouseMove(hover ? sim::artCentre(sim, *hover) : Point{2, 2});
        Input in;
        in.image = s.picture();
        // Back to the corner of the page, so that the button does not stay lit in the pictures or
        // the play that follow.
        sim.mouseMove({2, 2});
        Answer& a = in.answer;
        // The number of pictures taken so far keeps names apart within one Photographer. In
        // takeAll the loading page ends in -0.bmp, and the lit intermission, the third picture, in
        // -lit-2.bmp. The names are keys of truth_, so a repeated one would overwrite an origin.
        a.picture = std::string(screenName(screen)) + (hover ? "-lit-" : "-") +
                    std::to_string(inputs_.size()) + ".bmp";
        a.screen = screen;
        a.lit = hover != nullptr;
        // The origin is in page coordinates and is the anchor itself on most screens. The two
        // groups below have their anchor elsewhere: with an origin at (100, 600) the lobby's is at
        // (830, 90) and the board's at (341, 546).
        const Point o = sim.origin();
        Point anchor = o;
        if (screen == Screen::Lobby || screen == Screen::LobbyStar) anchor = {o.x + 730, o.y - 510};
        // Compares Screen values by order, so it holds only while the screens that share this
        // anchor stand together in the enum from Play to Bonus. A screen added between them gets
        // this offset too.
        if (screen >= Screen::Play && screen <= Screen::Bonus) anchor = {o.x + 241, o.y - 54};
        const Point page = s.pageOffset();
        // The exact origin is kept apart from the answer, which gets only the inexact point. The
        // tests compare the calibration's own origins with this one.
        truth_[a.picture] = {o.x + page.x, o.y + page.y};
        // A remainder of 7 less 3 gives offsets from -3 to 3: a draw of 10 leaves the point alone,
        // a draw of 13 moves it 3 pixels. Two draws are used for each picture, in the order x then
        // y, so added or removed pictures shift the offsets of later ones.
        a.anchor = {anchor.x + page.x + static_cast<int>(user_.next() % 7) - 3,
                    anchor.y + page.y + static_cast<int>(user_.next() % 7) - 3};
        if (cards) {
            std::array<std::vector<TypedCard>, 4> columns;
            // The bonus round lays its cards in rows, so here the four lists hold rows and not
            // columns. No hand or count goes into the answer, and the seen sets are left alone.
            if (screen == Screen::Bonus) {
                for (size_t r = 0; r < 4; ++r)
                    for (const card& c : sim.bonusRound().rows()[r])
                        columns[r].push_back({c.rank, c.suit});
            } else {
                for (size_t c = 0; c < 4; ++c)
                    for (const card& k : sim.game().columns()[c]) {
                        columns[c].push_back({k.rank, k.suit});
                        seenOnBoard_.insert(k.rank);
                    }
                // The hand can be empty, and then the answer says nothing about it rather than
                // naming a card.
                if (sim.game().hand()) {
                    a.hand = TypedCard{sim.game().hand()->rank, sim.game().hand()->suit};
                    seenInHand_.insert(a.hand->rank);
                }
                // The count goes into the seen set digit by digit: a count of 12 adds '1' and '2'.
                // That is enough, because the glyphs are learnt one character at a time.
                a.count21s = sim.truth().twentyOnes;
                for (char d : std::to_string(*a.count21s))
                    seenDigits_.insert(d);
            }
            a.columns = columns;
        }
        // The answer was filled through a reference into this input, so the move has to be the
        // last use of it.
        inputs_.push_back(std::move(in));
    }

    // A user takes another picture of the board while it shows something not seen yet.
    bool worthAPicture(const Simulator& sim) const {
        // Expects a card in hand; the caller tests that first. The cheapest question is asked
        // first, and one unseen rank or digit is enough for a picture.
        if (!seenInHand_.count(sim.game().hand()->rank)) return true;
        for (char d : std::to_string(sim.truth().twentyOnes))
            if (!seenDigits_.count(d)) return true;
        for (const auto& column : sim.game().columns())
            for (const card& c : column)
                if (!seenOnBoard_.count(c.rank)) return true;
        return false;
    }
    // Thirteen ranks must have been seen in the hand and thirteen on the columns. They are kept
    // apart because a rank seen in one place does not count for the other. The ten digits come
    // from the count of 21s.
    bool boardComplete() const {
        return seenInHand_.size() == 13 && seenOnBoard_.size() == 13 && seenDigits_.size() == 10;
    }

    int look_;
    // Drawn from in the order of the pictures, so the same seed and the same way through the game
    // give the same points on each run.
    CrtRandom user_;
    std::vector<Input> inputs_;
    std::map<std::string, Point> truth_;
    // Filled by shoot from the pictures whose cards are typed, then read by worthAPicture and
    // boardComplete. A rank dealt but not photographed does not count as seen.
    std::set<char> seenInHand_, seenOnBoard_, seenDigits_;
};

// Keeps a folder for the run's length.
struct TempFolder {
    // The process id keeps test programs running side by side out of each other's folders. Within
    // one process the name alone tells folders apart, so each test needs its own.
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        // Clears what an earlier run left behind and does not create the folder. Tests rely on
        // that when they check that a refused calibration left no folder; those that need one
        // create it themselves.
        std::filesystem::remove_all(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// With KIVRO_CALIBRATE_PICTURES set, the pictures and an answers file go there, for
// kivro-calibrate to be run on them by hand.
void keepPictures(const std::vector<Input>& inputs) {
    // Unset and empty mean the same here: nothing is written and the test goes on.
    const char* dir = std::getenv("KIVRO_CALIBRATE_PICTURES");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    std::ofstream answers(std::filesystem::path(dir) / "answers.txt");
    for (const Input& in : inputs) {
        const Answer& a = in.answer;
        writeBmpFile(std::filesystem::path(dir) / a.picture, in.image);
        // Writes the line form that parseAnswerLine reads, for example: name board 400 96 c1=AS,TD
        // c2= hand=QC 21s=12. The names are written without quotes, which works because shoot
        // makes them without blanks.
        answers << a.picture << ' ' << screenName(a.screen) << (a.lit ? "-lit " : " ") << a.anchor.x
                << ' ' << a.anchor.y;
        if (a.columns)
            for (size_t c = 0; c < 4; ++c) {
                // Columns count from 1 in the file and from 0 in the vector. An empty column is
                // still written, as c2= with nothing after it, and reads back as an empty list.
                answers << " c" << c + 1 << '=';
                for (size_t i = 0; i < (*a.columns)[c].size(); ++i)
                    answers << (i ? "," : "") << (*a.columns)[c][i].rank << (*a.columns)[c][i].suit;
            }
        if (a.hand) answers << " hand=" << a.hand->rank << a.hand->suit;
        if (a.count21s) answers << " 21s=" << *a.count21s;
        answers << '\n';
    }
}

TEST(CalibrateAnswers, LinesParseOrSayWhatIsWrong) {
    std::string why;
    // One line with the liberties a person may take: lower case, 10 for T, an empty column, a
    // column left out and a comment at the end. c3 is the one left out, so c4 must still land at
    // index 3.
    const auto a =
        parseAnswerLine("shot3.bmp board-lit 400 96 c1=AS,10d c2= c4=7H hand=qc 21s=12 # x", &why);
    ASSERT_TRUE(a) << why;
    EXPECT_EQ(a->picture, "shot3.bmp");
    EXPECT_EQ(a->screen, Screen::Board);
    EXPECT_TRUE(a->lit);
    EXPECT_EQ(a->anchor, (Point{400, 96}));
    ASSERT_TRUE(a->columns);
    ASSERT_EQ((*a->columns)[0].size(), 2u);
    // The ten was typed as 10 and its suit in lower case. Both come back in the one-letter capital
    // form that the simulator's cards use, so typed and read cards can be compared directly.
    EXPECT_EQ((*a->columns)[0][1].rank, 'T');
    EXPECT_EQ((*a->columns)[0][1].suit, 'D');
    EXPECT_TRUE((*a->columns)[1].empty());
    EXPECT_EQ((*a->columns)[3][0].rank, '7');
    EXPECT_EQ(a->hand->rank, 'Q');
    EXPECT_EQ(*a->count21s, 12);
    // The assignment in the argument clears the text and then passes its address. An empty result
    // with an empty reason means there was nothing to read, which is how a comment line differs
    // from a wrong one.
    EXPECT_FALSE(parseAnswerLine("   # only a comment", &(why = "")));
    EXPECT_TRUE(why.empty());

    const char* bad[] = {
        "a.bmp title 10",             // no y
        "a.bmp lobbby 10 20",         // no such screen
        "a.bmp page-lit 10 20",       // nothing to light
        "a.bmp play x 20",            // not a number
        "a.bmp board 10 20 c5=AS",    // five columns
        "a.bmp board 10 20 c1=1S",    // no such rank
        "a.bmp board 10 20 hand=AX",  // no such suit
        "a.bmp board 10 20 21s=-1",   // not a count
        "a.bmp title 10 20 hand=AS",  // cards on a screen without them
        "a.bmp board 10 20 AS",       // not key=value
    };
    // The reason is cleared before each line, or the text left by the previous line would satisfy
    // the second check.
    for (const char* line : bad) {
        why.clear();
        EXPECT_FALSE(parseAnswerLine(line, &why)) << line;
        EXPECT_FALSE(why.empty()) << line;
    }
    std::vector<std::string> problems;
    EXPECT_EQ(parseAnswers("a.bmp page 1 2\n\nb.bmp nowhere 1 2\n", &problems).size(), 1u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("line 3:", 0), 0u) << problems[0];
}

// The pictures of both looks, each taken once, and where their origins truly are.
struct Shots {
    std::vector<Input> inputs;
    std::map<std::string, Point> truth;
};
// Taking the pictures means playing several games, so each look is photographed once per process
// and shared. A std::map does not move its entries, so the references handed out stay valid when
// the other look is added. Tests that alter pictures must work on copyOf.
const Shots& shotsOf(int look) {
    static std::map<int, Shots> cache;
    auto it = cache.find(look);
    if (it == cache.end()) {
        // The looks get different seeds, 78 and 79, so their clicked points are off in different
        // ways.
        Photographer p(look, 77u + static_cast<uint32_t>(look));
        p.takeAll();
        Shots shots;
        // The images are cloned because the Photographer and its pictures end with this block.
        for (const Input& in : p.inputs())
            shots.inputs.push_back({in.answer, in.image.clone()});
        shots.truth = p.truth();
        it = cache.emplace(look, std::move(shots)).first;
    }
    return it->second;
}
const std::vector<Input>& picturesOf(int look) {
    return shotsOf(look).inputs;
}

// Clones the images too, so a test can paint over or rename its pictures without changing the
// cached set that later tests read.
std::vector<Input> copyOf(const std::vector<Input>& inputs) {
    std::vector<Input> out;
    for (const Input& in : inputs)
        out.push_back({in.answer, in.image.clone()});
    return out;
}

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list)
        out += s + "\n";
    return out;
}

TEST(CalibrateAnchors, APointAFewPixelsOffFindsTheSameCentre) {
    for (int look = 1; look <= 2; ++look) {
        for (const Input& in : picturesOf(look)) {
            // A lit picture may show other colours around its anchor, and the point given with a
            // plain one is what this test is about.
            if (in.answer.lit) continue;
            SCOPED_TRACE(in.answer.picture);
            const auto centre = findAnchorCentre(in.image, in.answer.anchor);
            ASSERT_TRUE(centre);
            // Nine points, at -3, 0 and 3 in each direction. The answer is already up to 3 pixels
            // off, so the farthest of them lies 6 pixels from the true anchor along an axis.
            for (int dy = -3; dy <= 3; dy += 3)
                for (int dx = -3; dx <= 3; dx += 3)
                    EXPECT_EQ(findAnchorCentre(in.image,
                                               {in.answer.anchor.x + dx, in.answer.anchor.y + dy}),
                              centre);
        }
    }
}

TEST(CalibrateLookOne, ItsOwnScreenshotsGiveTheBuiltInTemplatesBack) {
    const Result r = calibrate(picturesOf(1));
    // Everything reported is printed before the assertion below stops the test, so a failed run
    // shows all the reasons at once.
    for (const std::string& p : r.problems)
        ADD_FAILURE() << p;
    for (const std::string& m : r.missing)
        ADD_FAILURE() << "missing " << m;
    ASSERT_TRUE(r.complete());
    auto builtIn = [](TemplateId id) {
        return readBmpFile(std::filesystem::path(KIVRO_GAME_TEMPLATES_DIR) /
                           (std::to_string(resourceId(id)) + ".bmp"));
    };
    // Counts the pixels that differ. Bitmaps of unlike size give -1, which can never pass for the
    // 0 that means the same picture.
    auto differing = [](const Bitmap& a, const Bitmap& b) {
        if (a.width() != b.width() || a.height() != b.height()) return -1;
        int differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differ += a.pixel(x, y) != b.pixel(x, y);
        return differ;
    };
    // The anchors that change their look: the looks in the order the pictures met them.
    const std::vector<std::vector<TemplateId>> looks = {
        {TemplateId::CircleDisc, TemplateId::CircleDiscGlintA, TemplateId::CircleDiscGlintB},
        {TemplateId::StarAnchor, TemplateId::StarAnchorGlint}};
    // A template of a changing anchor may match the built-in picture of any look in its group,
    // since the order of the looks depends on when each picture was taken. The other templates
    // have to equal their own built-in picture pixel for pixel.
    for (const auto& [id, bitmap] : r.templates) {
        SCOPED_TRACE(resourceId(id));
        std::vector<TemplateId> candidates{id};
        for (const auto& group : looks)
            if (std::find(group.begin(), group.end(), id) != group.end()) candidates = group;
        bool same = false;
        for (TemplateId c : candidates)
            same = same || differing(bitmap, builtIn(c)) == 0;
        EXPECT_TRUE(same) << differing(bitmap, builtIn(id));
    }
    // With the folder (its glyphs too), the assistant reads and plays a game of the first look
    // exactly as with the built-in pictures and fonts.
    TempFolder folder("kivro-calibrate-look1");
    std::string why;
    ASSERT_TRUE(writeTemplatesFolder(r, folder.path, &why)) << why;
    play::RunOptions options;
    options.config.budgetMs = 1;
    options.games = 1;
    // Run before the folder is set, so this one uses the built-in templates. The second run
    // changes nothing but the folder, and equal counts of readings and clicks then mean the two
    // sets of pictures led to the same play.
    const play::StyleRun builtInRun = play::playStyle(options, {});
    options.config.templates = folder.path;
    const play::StyleRun calibratedRun = play::playStyle(options, {});
    // Checked against zero and not against the other run, since two runs with the same misreads
    // would also agree.
    EXPECT_EQ(calibratedRun.checks.misreads, 0);
    EXPECT_EQ(calibratedRun.checks.readings, builtInRun.checks.readings);
    EXPECT_EQ(calibratedRun.checks.clicks, builtInRun.checks.clicks);
    EXPECT_EQ(calibratedRun.twentyOnes, builtInRun.twentyOnes);
    EXPECT_EQ(calibratedRun.counted21s, builtInRun.counted21s);
}

TEST(CalibrateLookTwo, WhatIsMissingIsNamedAndNothingIsWritten) {
    // Leaves out the title and the bonus, so their templates have no picture to be cut from. The
    // crop over the full width and height is a plain copy; its right and bottom edges are
    // inclusive, hence the -1.
    std::vector<Input> some;
    for (const Input& in : picturesOf(2))
        if (in.answer.screen != Screen::Title && in.answer.screen != Screen::Bonus)
            some.push_back({in.answer, cropBitmap(in.image, 0, 0, in.image.width() - 1,
                                                  in.image.height() - 1)});
    // One typing mistake: a card in hand typed as another rank.
    for (Input& in : some)
        if (in.answer.hand && in.answer.screen == Screen::Board) {
            // A king becomes a queen and any other rank a king, so the typed card differs from the
            // shown one whatever it was. Only the first such picture is altered, leaving the
            // others to contradict it.
            in.answer.hand->rank = in.answer.hand->rank == 'K' ? 'Q' : 'K';
            break;
        }
    const Result r = calibrate(some);
    EXPECT_FALSE(r.complete());
    // Looks for a part of a message, so the tests do not depend on the rest of its wording.
    auto has = [](const std::vector<std::string>& list, const std::string& text) {
        for (const std::string& s : list)
            if (s.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(r.missing, "template 228 (title")) << r.missing.size();
    EXPECT_TRUE(has(r.missing, "template 229 (title)"));
    EXPECT_TRUE(has(r.missing, "template 230 (title-lit)"));
    EXPECT_TRUE(has(r.missing, "template 216 (bonus)"));
    // The play pictures are still among those given, so the ring's template must not be listed.
    // This catches a calibration that calls everything missing.
    EXPECT_FALSE(has(r.missing, "template 157"));
    EXPECT_TRUE(has(r.problems, "the same glyph is")) << r.problems.size();
    TempFolder folder("kivro-calibrate-partial");
    std::string why;
    EXPECT_FALSE(writeTemplatesFolder(r, folder.path, &why));
    EXPECT_FALSE(why.empty());
    // TempFolder does not create its folder, so if it exists here, the refused write made it.
    EXPECT_FALSE(std::filesystem::exists(folder.path));
}

// The whole story: the second look's screenshots, the user's answers, the calibration, then
// the assistant plays the second look with that folder and reads and clicks as on the first.
TEST(CalibrateLookTwo, TheCalibratedFolderPlaysTheSecondLook) {
    const std::vector<Input>& inputs = picturesOf(2);
    keepPictures(inputs);
    const Result r = calibrate(inputs);
    for (const std::string& p : r.problems)
        ADD_FAILURE() << p;
    for (const std::string& m : r.missing)
        ADD_FAILURE() << "missing " << m;
    ASSERT_TRUE(r.complete());
    TempFolder folder("kivro-calibrate-look2");
    std::string why;
    ASSERT_TRUE(writeTemplatesFolder(r, folder.path, &why)) << why;
    // The folder holds every template and the three fonts, and nothing the reader refuses.
    EXPECT_EQ(r.templates.size(), 39u);
    // Read back with the program's own reader, which is stricter evidence than the file being
    // there: a table it cannot parse leaves the reason in why.
    const auto glyphs = readGlyphTableFile(folder.path / "glyphs.txt", &why);
    ASSERT_TRUE(glyphs) << why;
    for (int32_t font : {kFontCardRank, kFontCardSuit, kFontCount21s})
        EXPECT_TRUE(findFontSection(*glyphs, font)) << font;

    // The annotated picture frames the anchor where the ring's template was cut.
    for (const Input& in : inputs) {
        // One plain play picture is enough: the loop ends with the break after the first one it
        // checks.
        if (in.answer.screen != Screen::Play || in.answer.lit) continue;
        std::optional<Rect> anchor, ring;
        // Both cuts must come from this very picture. The anchor is listed under that word and the
        // ring's template under its number.
        for (const Cut& c : r.cuts) {
            if (c.picture != in.answer.picture) continue;
            if (c.what == "anchor") anchor = c.rect;
            if (c.what == "157") ring = c.rect;
        }
        ASSERT_TRUE(anchor && ring);
        EXPECT_EQ(*anchor, *ring);
        const Bitmap drawn = annotate(in.image, in.answer.picture, r);
        // The frame is drawn one pixel outside the rectangle, so its corner is red while the first
        // pixel inside still has the picture's own colour. A frame drawn on the edge itself would
        // hide part of what was cut.
        EXPECT_EQ(drawn.pixel(anchor->left - 1, anchor->top - 1), rgb(255, 0, 0));
        EXPECT_EQ(drawn.pixel(anchor->left, anchor->top),
                  in.image.pixel(anchor->left, anchor->top));
        break;
    }

    // The same options serve for both styles. Look and templates must go together: the second look
    // is one that the built-in pictures do not match.
    play::RunOptions options;
    options.config.look = 2;
    options.config.templates = folder.path;
    options.config.budgetMs = 1;
    options.games = 1;
    options.faults = true;
    for (int style : {0, 3}) {
        SCOPED_TRACE(style);
        options.config.style = style;
        const play::StyleRun run = play::playStyle(options, {});
        EXPECT_EQ(run.checks.misreads, 0) << (run.checks.notes.empty() ? "" : run.checks.notes[0]);
        EXPECT_EQ(run.checks.wrongClicks, 0);
        EXPECT_FALSE(run.checks.buttonLeftDown);
        EXPECT_EQ(run.counted, run.finished);
        EXPECT_EQ(run.counted21s, run.finished21s);
        // The zeros above would also come from a run that read nothing, so a minimum of readings
        // is asked for.
        EXPECT_GT(run.checks.readings, 50);
    }
}

TEST(CalibrateAnswers, NamesWithBlanksOrHashesAByteOrderMarkAndWindowsLineEnds) {
    struct Case {
        std::string text;
        std::string picture;
    };
    // A hash starts a comment only where a word would start, so shot#1.png keeps its hash, and a
    // name that begins with one needs quotes. The byte order mark is a string literal of its own
    // because a \x escape takes all hex digits after it, and the f of first is one.
    const Case cases[] = {
        {"\"Screenshot 2025-01-31 101500.png\" title 10 20\n", "Screenshot 2025-01-31 101500.png"},
        {"shot#1.png title 10 20 # a comment\n", "shot#1.png"},
        {"\"#2.png\" title 10 20\n", "#2.png"},
        {"\xEF\xBB\xBF"
         "first.png title 10 20\r\n",
         "first.png"},
        {"\"C:\\shots\\a b.png\"\ttitle 10 20\r\n", "C:\\shots\\a b.png"},
        {"  # a comment first\n\"x y.bmp\" title 10 20", "x y.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        // The whole text goes through parseAnswers and not line by line, because the byte order
        // mark and the line ends belong to the file. Each case must give exactly one answer, so a
        // comment line before it adds none.
        const auto answers = parseAnswers(c.text, &problems);
        EXPECT_TRUE(problems.empty()) << joined(problems);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].picture, c.picture);
        EXPECT_EQ(answers[0].screen, Screen::Title);
        EXPECT_EQ(answers[0].anchor, (Point{10, 20}));
    }
    std::string why;
    // Without its closing quote the name would swallow the rest of the line, and the message has
    // to say so rather than complain of a missing point.
    EXPECT_FALSE(parseAnswerLine("\"open.png title 10 20", &why));
    EXPECT_NE(why.find("not closed"), std::string::npos) << why;
}

// The second look calibrated once, for the tests that spoil what it made.
const Result& lookTwoCalibrated() {
    // Calculated on first use and shared as const. A test that spoils a result builds a Result of
    // its own from this one.
    static const Result r = calibrate(picturesOf(2));
    return r;
}

// Skips lit pictures. If no plain picture of the screen is there it returns the first picture, so
// callers should ask only for screens that takeAll photographs.
const Input& firstOf(const std::vector<Input>& inputs, Screen screen) {
    for (const Input& in : inputs)
        if (in.answer.screen == screen && !in.answer.lit) return in;
    return inputs.front();
}
Input& firstOf(std::vector<Input>& inputs, Screen screen) {
    for (Input& in : inputs)
        if (in.answer.screen == screen && !in.answer.lit) return in;
    return inputs.front();
}

// The rectangle's right and bottom edges are included. Its corner lands on the given point: with a
// left of 10, column 12 goes to at.x + 2. Both places must lie inside their bitmaps, and a copy
// within one picture should read from a clone, since pixels are written as it goes.
void paste(const Bitmap& from, const Rect& r, Bitmap& to, Point at) {
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            to.setPixel(at.x + x - r.left, at.y + y - r.top, from.pixel(x, y));
}

// Each check on a small fixture that shows its fault: the second look's pictures with one thing
// wrong. The calibration names the picture and what is wrong, and nothing is written.
TEST(CalibrateChecks, EachFaultIsNamedWithItsPictureAndNothingIsWritten) {
    // Every case starts from a fresh copy of the same pictures, so the faults do not add up. The
    // true origins stay untouched and tell the cases where to paint.
    const Shots& shots = shotsOf(2);
    struct Case {
        const char* fault;
        std::function<std::string(std::vector<Input>&)> spoil;  // the picture to be named
        std::string says;
    };
    const Case cases[] = {
        {"the lobby met first shows PLAY beside a short bar and no long bar",
         [](std::vector<Input>& in) {
             Photographer variant(2, 5u);
             variant.takeLobbyWithoutItsLongBar();
             std::string name;
             // Image and point are exchanged together, plain for plain and lit for lit, while the
             // picture keeps its name. Only the plain picture's name is returned, as that is the
             // one the message must carry.
             for (const Input& v : variant.inputs())
                 for (Input& i : in)
                     if (i.answer.screen == Screen::Lobby && i.answer.lit == v.answer.lit) {
                         i.image = v.image.clone();
                         i.answer.anchor = v.answer.anchor;
                         if (!i.answer.lit) name = i.answer.picture;
                     }
             return name;
         },
         "this lobby shows no long bar: take one that does"},
        {"PLAY is not on the play picture (a template from a near-flat area)",
         [&](std::vector<Input>& in) {
             Input& play = firstOf(in, Screen::Play);
             const Point o = shots.truth.at(play.answer.picture);
             const Rect r = offsetRect(kElementRects[slot(Element::Play)], o);
             // The colour is taken 6 pixels outside the button and the paint reaches 4 pixels
             // outside, so the sample lies beyond the painted area. One colour over the whole
             // patch leaves the template nothing to be recognised by.
             const ColorRef ground = play.image.pixel(r.left - 6, r.top - 6);
             for (int y = r.top - 4; y <= r.bottom + 4; ++y)
                 for (int x = r.left - 4; x <= r.right + 4; ++x)
                     play.image.setPixel(x, y, ground);
             return play.answer.picture;
         },
         "near-flat area"},
        {"the ring shows on the title too (an anchor matching another screen)",
         [&](std::vector<Input>& in) {
             // The ring is found by the true origin and copied onto the title at a spot away from
             // the title's own anchor. The play picture stays as it was.
             const Input& play = firstOf(in, Screen::Play);
             const Rect ring = offsetRect(templatePlace(TemplateId::PlayRing),
                                          shots.truth.at(play.answer.picture));
             Input& title = firstOf(in, Screen::Title);
             paste(play.image, ring, title.image, {120, 500});
             return title.answer.picture;
         },
         "the reader would take it for another screen"},
        {"the disc shows twice on the title (an anchor matching twice on its own screen)",
         [&](std::vector<Input>& in) {
             Input& title = firstOf(in, Screen::Title);
             const Rect disc = offsetRect(templatePlace(TemplateId::CircleDisc),
                                          shots.truth.at(title.answer.picture));
             // Source and target are the same picture here, so the disc is read from a clone.
             const Bitmap copy = title.image.clone();
             paste(copy, disc, title.image, {120, 500});
             return title.answer.picture;
         },
         "matches twice"},
        {"a tip over the board named board (only the read-back sees it)",
         [](std::vector<Input>& in) {
             const Input& tip = firstOf(in, Screen::Tip);
             // The copy is finished before it is added, because push_back may move the vector's
             // storage and leave the tip reference dangling. A tip picture has no typed cards, so
             // no card or count can give the false name away.
             Input another{tip.answer, tip.image.clone()};
             another.answer.picture = "another-board.bmp";
             another.answer.screen = Screen::Board;
             in.push_back(std::move(another));
             return std::string("another-board.bmp");
         },
         "SmallBar seen, which a board picture does not show"},
        {"the lobby's point is on the long bar, a shape larger than the anchor",
         [&](std::vector<Input>& in) {
             Input& lobby = firstOf(in, Screen::Lobby);
             const Point o = shots.truth.at(lobby.answer.picture);
             // Moves the point from the badge to the bar. The picture itself is unchanged, so the
             // answer alone is at fault.
             lobby.answer.anchor = {o.x + 256, o.y - 81};
             return lobby.answer.picture;
         },
         "larger than the lobby screen's anchor (19 x 19)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Copied inside the loop, so a case cannot see what the one before it did.
        std::vector<Input> inputs = copyOf(shots.inputs);
        const std::string picture = c.spoil(inputs);
        ASSERT_FALSE(picture.empty());
        const Result r = calibrate(inputs);
        EXPECT_FALSE(r.complete());
        bool named = false;
        // The message has to begin with the picture's name and contain the expected words. Either
        // alone would let a right message about the wrong picture pass.
        for (const std::string& p : r.problems)
            named =
                named || (p.rfind(picture + ": ", 0) == 0 && p.find(c.says) != std::string::npos);
        EXPECT_TRUE(named) << picture << " / " << c.says << "\n" << joined(r.problems);
        TempFolder folder("kivro-calibrate-refused");
        std::string why;
        EXPECT_FALSE(writeTemplatesFolder(r, folder.path, &why));
        EXPECT_FALSE(std::filesystem::exists(folder.path));
    }
}

// The disc's looks, each centred on its own, lie a pixel apart; the title's pictures together
// give one origin, the true one, and every title frame reads back there.
TEST(CalibrateOrigins, OneOriginPerScreenFromAllItsPictures) {
    const Shots& shots = shotsOf(2);
    // Guards the fixture: if each title picture gave the same centre by itself, the checks below
    // would pass without showing that the pictures are judged together.
    std::set<std::pair<int, int>> ownCentres;
    for (const Input& in : shots.inputs)
        if (in.answer.screen == Screen::Title)
            if (const auto c = findAnchorCentre(in.image, in.answer.anchor))
                ownCentres.insert({c->x, c->y});
    EXPECT_GT(ownCentres.size(), 1u) << "the fixture no longer shows looks a pixel apart";
    const Result& r = lookTwoCalibrated();
    // Covers lit and plain pictures of each screen, and asks for exact equality. The clicked
    // points were up to 3 pixels off, so nothing of that may remain in the origins.
    for (const Input& in : shots.inputs) {
        SCOPED_TRACE(in.answer.picture);
        ASSERT_TRUE(r.origins.count(in.answer.picture));
        EXPECT_EQ(r.origins.at(in.answer.picture), shots.truth.at(in.answer.picture));
    }
    EXPECT_TRUE(readBack(shots.inputs, r).empty()) << joined(readBack(shots.inputs, r));
}

// A point a few pixels outside the badge's corner: the whole badge is found (or the point is
// refused), never a part of it whose centre lies pixels off.
TEST(CalibrateAnchors, APointJustOutsideTheBadgeFindsTheWholeBadge) {
    // The badge is 19 x 19, so it reaches 9 pixels from its centre. Each offset has at least one
    // coordinate of 12 or more, which puts the point 3 to 5 pixels beyond an edge.
    const Point offsets[] = {{-12, -12}, {12, -12}, {-12, 12}, {12, 12}, {-13, -8},
                             {-8, -13},  {13, 8},   {8, 13},   {-14, 0}, {0, 14}};
    for (int look = 1; look <= 2; ++look) {
        const Shots& shots = shotsOf(look);
        const Input& lobby = firstOf(shots.inputs, Screen::Lobby);
        const Point o = shots.truth.at(lobby.answer.picture);
        const Point badge{o.x + 730, o.y - 510};
        for (const Point d : offsets) {
            SCOPED_TRACE(::testing::Message() << "look " << look << " off " << d.x << "," << d.y);
            const auto c = findAnchorCentre(lobby.image, {badge.x + d.x, badge.y + d.y});
            // Finding nothing is allowed, as the user can then be asked for a better point. A
            // wrong centre is not, since every template cut from the picture would be shifted by
            // it.
            if (c) {
                EXPECT_EQ(*c, badge);
            }
        }
    }
    // The whole calibration with such a point places the lobby where it is.
    std::vector<Input> inputs = copyOf(shotsOf(2).inputs);
    Input& lobby = firstOf(inputs, Screen::Lobby);
    const Point o = shotsOf(2).truth.at(lobby.answer.picture);
    // The offset of (-13, -11) lies outside the badge on both axes. Here a refused point would not
    // do: the calibration has to complete with the exact origin.
    lobby.answer.anchor = {o.x + 730 - 13, o.y - 510 - 11};
    const Result r = calibrate(inputs);
    EXPECT_TRUE(r.complete()) << joined(r.problems);
    ASSERT_TRUE(r.origins.count(lobby.answer.picture));
    EXPECT_EQ(r.origins.at(lobby.answer.picture), o);
}

// What was made, spoiled one way at a time: the read-back names the picture and the difference.
TEST(CalibrateReadBack, APictureThatReadsOtherwiseThanNamedIsNamed) {
    const Shots& shots = shotsOf(2);
    const Result& good = lookTwoCalibrated();
    // Makes sure that the unspoiled result reads back without a complaint. Otherwise a message
    // found in a case below might have been there already.
    ASSERT_TRUE(good.complete()) << joined(good.problems);
    ASSERT_TRUE(readBack(shots.inputs, good).empty());
    // Replaces one template by a cut from the same picture, shifted by the given amount from its
    // true place. The size stays the same, so only the content of the template is wrong.
    auto recut = [&](Result& r, TemplateId id, const Input& from, Point by) {
        const Point o = shots.truth.at(from.answer.picture);
        const Rect place = offsetRect(templatePlace(id), {o.x + by.x, o.y + by.y});
        r.templates[id] = cropBitmap(from.image, place.left, place.top, place.right, place.bottom);
    };
    struct Case {
        const char* fault;
        std::function<std::string(Result&, std::vector<Input>&)> spoil;
        std::string says;
    };
    const Case cases[] = {
        {"the title's origin a pixel off",
         [](Result& r, std::vector<Input>& in) {
             const std::string name = firstOf(in, Screen::Title).answer.picture;
             // One pixel is the smallest error there is. The templates are left alone, so the
             // title is still found at its true place and disagrees with the changed origin.
             r.origins[name].x += 1;
             return name;
         },
         "read as screen 3 at"},
        {"the badge cut 8 pixels off",
         [&](Result& r, std::vector<Input>& in) {
             // The cut comes from the lobby picture, while the message is expected for the lobby
             // with the star, which is recognised by the same template.
             recut(r, TemplateId::PanelBadge, firstOf(in, Screen::Lobby), {8, 0});
             return firstOf(in, Screen::LobbyStar).answer.picture;
         },
         "named lobby-star (screen 5)"},
        {"the long bar cut from the plain panel above it: it is seen everywhere",
         [&](Result& r, std::vector<Input>& in) {
             recut(r, TemplateId::LobbyBar, firstOf(in, Screen::Lobby), {0, -20});
             return firstOf(in, Screen::LobbyStar).answer.picture;
         },
         "LobbyBar seen, which a lobby-star picture does not show"},
        {"a count of 21s typed otherwise",
         [](Result&, std::vector<Input>& in) {
             Input& board = firstOf(in, Screen::Board);
             *board.answer.count21s += 1;
             return board.answer.picture;
         },
         "the count of 21s read"},
        {"a card in hand typed otherwise",
         [](Result&, std::vector<Input>& in) {
             Input& board = firstOf(in, Screen::Board);
             // Swaps to a rank that differs from the shown one in either case, as the test of
             // missing templates does.
             board.answer.hand->rank = board.answer.hand->rank == 'K' ? 'Q' : 'K';
             return board.answer.picture;
         },
         "the card in hand read"},
        {"a board named play",
         [](Result&, std::vector<Input>& in) {
             // The typed cards are removed along with the name, so that the missing Play button is
             // what gives the picture away and not a dispute about cards.
             Input& board = firstOf(in, Screen::Board);
             board.answer.screen = Screen::Play;
             board.answer.columns.reset();
             board.answer.hand.reset();
             board.answer.count21s.reset();
             return board.answer.picture;
         },
         "Play not seen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Built field by field because the bitmaps need cloning. Only templates, glyph table and
        // origins are carried over; a check in readBack that used another field would find it
        // empty here.
        Result r;
        r.templates.clear();
        for (const auto& [id, b] : good.templates)
            r.templates[id] = b.clone();
        r.glyphTable = good.glyphTable;
        r.origins = good.origins;
        std::vector<Input> inputs = copyOf(shots.inputs);
        const std::string picture = c.spoil(r, inputs);
        const std::vector<std::string> said = readBack(inputs, r);
        bool named = false;
        for (const std::string& p : said)
            named =
                named || (p.rfind(picture + ": ", 0) == 0 && p.find(c.says) != std::string::npos);
        EXPECT_TRUE(named) << picture << " / " << c.says << "\n" << joined(said);
    }
}

// The folder is built beside its place and swapped in whole; any failure leaves the old one.
TEST(CalibrateFolder, WrittenWholeOrNotAtAll) {
    const Result& r = lookTwoCalibrated();
    ASSERT_TRUE(r.complete());
    TempFolder parent("kivro-calibrate-swap");
    // The target lies inside a folder of its own, so anything the writer leaves beside it shows up
    // in the listing of the parent.
    const std::filesystem::path target = parent.path / "templates";
    // Sets up the state that must survive a failure: a file whose name a template could have, with
    // other content, and one the writer knows nothing of.
    auto oldFolder = [&] {
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        std::ofstream(target / "243.bmp") << "old";
        std::ofstream(target / "notes.txt") << "mine";
    };
    auto names = [](const std::filesystem::path& folder) {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            out.insert(e.path().filename().string());
        return out;
    };
    // Wraps a writer with a count of the files written so far, starting at 0. The count is held
    // through a shared pointer, so copies of the writer go on counting together instead of each
    // from its own value.
    auto disk =
        [](std::function<bool(int, const std::filesystem::path&, std::span<const uint8_t>)> f) {
            auto n = std::make_shared<int>(0);
            return FileWriter([n, f](const std::filesystem::path& p, std::span<const uint8_t> b) {
                return f((*n)++, p, b);
            });
        };
    auto writeAll = [](const std::filesystem::path& p, std::span<const uint8_t> b) {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return true;
    };
    struct Case {
        const char* fault;
        FileWriter write;
    };
    const Case cases[] = {
        {"a failure part-way (the 15th file)",
         disk([&](int n, const std::filesystem::path& p, std::span<const uint8_t> b) {
             // The count starts at 0, so files 0 to 13 are written and the fifteenth reports
             // failure. The folder being built is then partly filled and has to be cleared away.
             return n < 14 && writeAll(p, b);
         })},
        {"a full disk that says nothing: from the 27th file on, nothing lands",
         disk([&](int n, const std::filesystem::path& p, std::span<const uint8_t> b) {
             // From count 26 on an empty file is written and success reported. The return value
             // gives no sign of it, so the fault shows only when what was written is looked at
             // again.
             return writeAll(p, n < 26 ? b : b.first(0));
         })},
        {"the glyph file cannot be written",
         disk([&](int, const std::filesystem::path& p, std::span<const uint8_t> b) {
             // All the templates land and only the glyph file fails, which must count as a failure
             // of the whole.
             return p.filename() != "glyphs.txt" && writeAll(p, b);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Set up afresh for each case, so damage done in one would not be blamed on the next.
        oldFolder();
        std::string why;
        EXPECT_FALSE(writeTemplatesFolder(r, target, &why, c.write));
        EXPECT_NE(why.find("nothing changed"), std::string::npos) << why;
        // Three things are checked after a failure: the same names in the folder, the old content
        // in the file that has a template's name, and nothing left beside the folder.
        EXPECT_EQ(names(target), (std::set<std::string>{"243.bmp", "notes.txt"}));
        std::ifstream old(target / "243.bmp");
        std::string text;
        old >> text;
        EXPECT_EQ(text, "old");
        EXPECT_EQ(names(parent.path), std::set<std::string>{"templates"});
    }
    oldFolder();
    std::string why;
    ASSERT_TRUE(writeTemplatesFolder(r, target, &why)) << why;
    const std::set<std::string> written = names(target);
    // One file for each template and one for the glyphs. The old notes are gone, because the
    // folder is replaced and not merged with what was there.
    EXPECT_EQ(written.size(), r.templates.size() + 1);
    EXPECT_TRUE(written.count("glyphs.txt"));
    EXPECT_FALSE(written.count("notes.txt"));
    // After success too, neither the old folder nor the one being built may remain beside the
    // target.
    EXPECT_EQ(names(parent.path), std::set<std::string>{"templates"});
}

// Picture names as Windows gives them keep every reading frame on the annotated picture.
TEST(CalibrateAnnotate, ReadingFramesKeepPicturesNamedWithADrive) {
    std::vector<Input> inputs = copyOf(picturesOf(1));
    for (Input& in : inputs)
        in.answer.picture = "C:\\Users\\me\\Pictures\\Screenshot " + in.answer.picture;
    const Result r = calibrate(inputs);
    ASSERT_TRUE(r.complete()) << joined(r.problems);
    const Input& board = firstOf(inputs, Screen::Board);
    int reads = 0;
    for (const Cut& c : r.cuts) {
        // Each cut has to name exactly one of the pictures given. A name shortened or split at its
        // colon, backslashes or blank would match none of them.
        EXPECT_EQ(std::count_if(inputs.begin(), inputs.end(),
                                [&](const Input& in) { return in.answer.picture == c.picture; }),
                  1)
            << c.picture;
        // Counts the frames that show where cards were read. More than four must carry the board's
        // full name, or the annotated copy would show the cuts only.
        if (c.picture == board.answer.picture && c.what.rfind("read", 0) == 0) ++reads;
    }
    EXPECT_GT(reads, 4);
    const Bitmap drawn = annotate(board.image, board.answer.picture, r);
    const Point o = r.origins.at(board.answer.picture);
    const Rect hand = offsetRect(kHandSlot.rank, o);
    // As with the red anchor frame, the line runs one pixel outside the rectangle, here in cyan
    // around the rank of the card in hand.
    EXPECT_EQ(drawn.pixel(hand.left - 1, hand.top - 1), rgb(0, 255, 255));
}

// Opened as binary so that the bytes are compared as they lie on the disk. A file that cannot be
// opened gives an empty string, so a check for some text in it fails.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A program run to its end, its output in a file: the exit code.
int runTool(const std::string& command, const std::filesystem::path& output) {
    // Both output streams go to one file, so a test can look for a message without knowing which
    // stream carries it. The file is overwritten by each run and must be read before the next one.
    const int status = std::system((command + " > \"" + output.string() + "\" 2>&1").c_str());
    // A program that did not exit by itself, for instance one ended by a signal, gives -1, which
    // no expected code equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The shell would split a path at its blanks, and the pictures' folder here has one in its name on
// purpose.
std::string quoted(const std::filesystem::path& p) {
    return "\"" + p.string() + "\"";
}

// The answers file of `inputs` as a person may save it on Windows: a byte order mark, Windows
// line ends, the names in quotes.
std::string answersText(const std::vector<Input>& inputs) {
    std::ostringstream out;
    // The mark stands before a comment line, so the reader has to drop it first: left in place, it
    // would turn the comment into a picture's name.
    out << "\xEF\xBB\xBF# pictures of the game\r\n";
    for (const Input& in : inputs) {
        const Answer& a = in.answer;
        // The quotes are needed here, unlike in keepPictures, since these names hold blanks and
        // hashes.
        out << '"' << a.picture << "\" " << screenName(a.screen) << (a.lit ? "-lit " : " ")
            << a.anchor.x << ' ' << a.anchor.y;
        if (a.columns)
            for (size_t c = 0; c < 4; ++c) {
                out << " c" << c + 1 << '=';
                for (size_t i = 0; i < (*a.columns)[c].size(); ++i)
                    out << (i ? "," : "") << (*a.columns)[c][i].rank << (*a.columns)[c][i].suit;
            }
        if (a.hand) out << " hand=" << a.hand->rank << a.hand->suit;
        if (a.count21s) out << " 21s=" << *a.count21s;
        out << "\r\n";
    }
    return out.str();
}

// kivro-calibrate as a person runs it: screenshots named as Windows names them (blanks, '#'),
// the answers saved by Notepad, the annotated copies asked into the pictures' own folder. The
// folder is written and no picture is touched; with the lobby that shows no long bar, nothing is
// written and the lobby picture is named.
TEST(CalibrateCommandLine, ScreenshotsAsWindowsNamesThemAndTheLobbyWithoutItsLongBar) {
    TempFolder work("kivro-calibrate-cli");
    const std::filesystem::path pictures = work.path / "My Pictures";
    std::filesystem::create_directories(pictures);
    std::vector<Input> inputs = copyOf(picturesOf(2));
    int n = 0;
    for (Input& in : inputs)
        in.answer.picture = "Screenshot 2025-01-31 #" + std::to_string(++n) + ".png";
    // Two pictures whose annotated copies could be taken for each other.
    firstOf(inputs, Screen::Board).answer.picture = "board.png";
    // Gives one other board picture the very name that the annotated copy of board.png would take.
    // The tool writes its copies into this folder, so it must notice the clash and say so.
    for (Input& in : inputs)
        if (in.answer.screen == Screen::Board && in.answer.picture != "board.png") {
            in.answer.picture = "board.annotated.png";
            break;
        }
    // The bytes of each picture are kept as written, to compare after the run.
    std::map<std::string, std::string> before;
    for (const Input& in : inputs) {
        ASSERT_TRUE(writePngFile(pictures / in.answer.picture, in.image));
        before[in.answer.picture] = fileBytes(pictures / in.answer.picture);
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the tool starts.
    std::ofstream(pictures / "answers.txt", std::ios::binary) << answersText(inputs);

    const std::filesystem::path templates = work.path / "templates", said = work.path / "out.txt";
    const int code =
        runTool(std::string(KIVRO_CALIBRATE_EXE) + " " + quoted(pictures / "answers.txt") +
                    " --out " + quoted(templates) + " --annotate " + quoted(pictures),
                said);
    const std::string output = fileBytes(said);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("written: "), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(templates / "glyphs.txt"));
    // Compared inside EXPECT_TRUE so that a failure prints the picture's name and not two whole
    // image files.
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(fileBytes(pictures / name) == bytes) << name << " was written over";
    EXPECT_TRUE(std::filesystem::exists(pictures / "Screenshot 2025-01-31 #1.annotated.png"));
    EXPECT_NE(output.find("board.png: its annotated copy would replace a picture given"),
              std::string::npos)
        << output;

    // The lobby a person meets first, named lobby: nothing is written, the picture is named.
    Photographer variant(2, 5u);
    variant.takeLobbyWithoutItsLongBar();
    // Only the file on the disk and the point change; the name stays and the image in memory is
    // still the old one. That is enough, as the tool reads the files.
    for (const Input& v : variant.inputs())
        for (Input& in : inputs)
            if (in.answer.screen == Screen::Lobby && in.answer.lit == v.answer.lit) {
                ASSERT_TRUE(writePngFile(pictures / in.answer.picture, v.image));
                in.answer.anchor = v.answer.anchor;
            }
    // Written again over the first answers file, because the lobby's points have changed.
    std::ofstream(pictures / "answers.txt", std::ios::binary) << answersText(inputs);
    const std::filesystem::path refused = work.path / "refused";
    const int refusedCode =
        runTool(std::string(KIVRO_CALIBRATE_EXE) + " " + quoted(pictures / "answers.txt") +
                    " --out " + quoted(refused),
                said);
    const std::string refusal = fileBytes(said);
    // The refusal has its own exit code, so a script can tell it from success without reading the
    // text.
    EXPECT_EQ(refusedCode, 1) << refusal;
    const std::string lobby = firstOf(inputs, Screen::Lobby).answer.picture;
    EXPECT_NE(
        refusal.find("problem: " + lobby + ": this lobby shows no long bar: take one that does"),
        std::string::npos)
        << refusal;
    EXPECT_NE(refusal.find("nothing written"), std::string::npos) << refusal;
    EXPECT_FALSE(std::filesystem::exists(refused));
    // With KIVRO_CALIBRATE_PICTURES set, this picture set (its lobby without the long bar) stays
    // there too, for kivro-calibrate to be run on it by hand.
    if (const char* keep = std::getenv("KIVRO_CALIBRATE_PICTURES"); keep && *keep) {
        const auto to = std::filesystem::path(keep) / "lobby-without-its-long-bar";
        std::filesystem::create_directories(to);
        for (const auto& e : std::filesystem::directory_iterator(pictures))
            std::filesystem::copy_file(e.path(), to / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

// kivro-inspect on pictures at the edges of what it takes, and on an overlay: the window's true
// size, an annotated picture, and the overlay placed from the home icon it dims.
TEST(InspectCommandLine, TinyAndWidestPicturesAndAnOverlay) {
    TempFolder work("kivro-inspect-cli");
    // TempFolder only names the folder, and the pictures below need it to exist.
    std::filesystem::create_directories(work.path);
    const Input& overlay = firstOf(picturesOf(1), Screen::Intermission);
    struct Case {
        const char* what;
        Bitmap picture;
        std::vector<std::string> says;
    };
    std::vector<Case> cases;
    cases.push_back({"one pixel", Bitmap(1, 1), {"window:   1 x 1 (not a candidate)"}});
    cases.push_back({"a small picture", Bitmap(5, 4), {"window:   5 x 4 (not a candidate)"}});
    // The largest width allowed, 32767 as the expected text shows, with a small height so that the
    // picture stays cheap to write.
    cases.push_back({"the widest picture", Bitmap(kMaxImageSide, 12), {"window:   32767 x 12"}});
    cases.push_back({"an overlay",
                     overlay.image.clone(),
                     {"located:  yes", "screen:   overlay (12)",
                      "placed:   as an overlay, from the home icon it dims at"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto picture = work.path / "picture.bmp", annotated = work.path / "annotated.png";
        // Removes the copy made for the case before, so that finding one at the end proves this
        // run wrote it.
        std::filesystem::remove(annotated);
        ASSERT_TRUE(writeBmpFile(picture, c.picture));
        const int code = runTool(std::string(KIVRO_INSPECT_EXE) + " " + quoted(picture) +
                                     " --annotate " + quoted(annotated),
                                 work.path / "out.txt");
        const std::string output = fileBytes(work.path / "out.txt");
        // A picture that cannot be the game's window is still a valid question, so the program
        // reports it and ends with 0.
        EXPECT_EQ(code, 0) << output;
        for (const std::string& s : c.says)
            EXPECT_NE(output.find(s), std::string::npos) << s << "\n" << output;
        EXPECT_EQ(output.find("-1 x -1"), std::string::npos) << output;
        EXPECT_TRUE(std::filesystem::exists(annotated));
    }
    // --help is the whole story, on standard output.
    EXPECT_EQ(runTool(std::string(KIVRO_INSPECT_EXE) + " --help", work.path / "help.txt"), 0);
    EXPECT_NE(fileBytes(work.path / "help.txt").find("--annotate OUT"), std::string::npos);
}
}  // namespace
}  // namespace kivro::calibrate
