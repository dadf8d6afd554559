// kivro-calibrate: templates from screenshots of the game and a user's answers. The simulator
// stands in for the game: screenshots of the browser window on the in-process desktop, anchor
// points a few pixels off as a user clicks them, cards typed as the board shows them. Its second
// look is a game none of the built-in pictures matches; calibrated from its screenshots, the
// whole assistant plays it. Its first look, calibrated the same way, gives the built-in
// templates back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "base/random.h"
#include "calibration/calibration.h"
#include "calibration/read_back.h"
#include "imaging/capture.h"
#include "imaging/glyph_table.h"
#include "imaging/glyph_table_file.h"
#include "imaging/image_files.h"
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
    Photographer(int look, uint32_t seed) : look_(look), user_(seed) {}

    const std::vector<Input>& inputs() const { return inputs_; }

    // Every screen, lit looks, and board pictures until every rank, suit and count digit has
    // been seen where the tool needs it.
    void takeAll() {
        SimOptions o = sim::quietOptions(11);
        o.look = look_;
        Session s(o);
        Simulator& sim = s.sim();
        shoot(s, Screen::Page);
        sim.advance(sim.options().pageLoadMs);
        shootWithLit(s, Screen::Intermission, sim::kContinueButton);
        sim::clickArt(sim, sim::kContinueButton);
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
        shootWithLit(s, Screen::NewGame, sim::kDiscardBar, true);
        for (int game = 0; game < 6 && !boardComplete(); ++game) {
            if (game > 0) {
                sim::driveToPlayIdle(sim);
                sim::startGame(sim);
            }
            while (sim.stage() == Stage::Playing) {
                sim::playCard(sim, sim::chooseColumn(sim.game()));
                if (sim.stage() == Stage::Playing && sim.game().hand() && worthAPicture(sim))
                    shoot(s, Screen::Board, nullptr, true);
            }
            if (sim.stage() == Stage::Bonus) sim::finishGame(sim);
        }
        shootWithLit(s, Screen::Results, sim::kNextButton);
        sim.advance(sim.options().glintMs);
        shoot(s, Screen::Results);
        takeChanceScreens();
    }

  private:
    class Session {
      public:
        explicit Session(const SimOptions& o)
            : page_(o, kGamePageSize),
              browser_(desktop_, page_, {60, 40}, kGamePageSize, "Turbo 21 - Pogo Games") {}
        Simulator& sim() { return page_.simulator(); }
        Bitmap picture() { return desktop_.screenImage(*desktop_.windowRect(browser_.window())); }
        // Page coordinates in the picture.
        Point pageOffset() const {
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
        for (int round = 0; round < 12 && !(bonusShot && back && cont && lobbyStar); ++round) {
            sim::driveToPlayIdle(sim);
            sim::startGame(sim);
            while (sim.stage() == Stage::Playing)
                sim::playCard(sim, sim::chooseColumn(sim.game()));
            if (sim.stage() == Stage::Bonus) {
                if (!bonusShot) shoot(s, Screen::Bonus, nullptr, true);
                bonusShot = true;
                sim::clickArt(sim, sim::kDiscardBar);
            }
            sim::clickArt(sim, sim::kNextButton);
            sim.advance(sim.options().transitionMs);
            if (sim.stage() == Stage::ReturnOverlay) {
                const bool says = sim.returnSaysBack();
                if (!(says ? back : cont))
                    shootWithLit(s, says ? Screen::BackToGame : Screen::ContinueGame,
                                 sim::kReturnButton);
                (says ? back : cont) = true;
                sim::clickArt(sim, sim::kReturnButton);
            }
            if (sim.stage() == Stage::LobbyReturn && !lobbyStar) {
                shootWithLit(s, Screen::LobbyStar, sim::kGoBar);
                lobbyStar = true;
            }
        }
    }

    void shootWithLit(Session& s, Screen screen, const Rect& button, bool cards = false) {
        shoot(s, screen, nullptr, cards);
        shoot(s, screen, &button);
    }

    // A picture with the mouse away (or over `hover`), and the user's answer for it: a point on
    // the anchor up to 3 pixels off, the cards as the board shows them.
    void shoot(Session& s, Screen screen, const Rect* hover = nullptr, bool cards = false) {
        Simulator& sim = s.sim();
        sim.mouseMove(hover ? sim::artCentre(sim, *hover) : Point{2, 2});
        Input in;
        in.image = s.picture();
        sim.mouseMove({2, 2});
        Answer& a = in.answer;
        a.picture = std::string(screenName(screen)) + (hover ? "-lit-" : "-") +
                    std::to_string(inputs_.size()) + ".bmp";
        a.screen = screen;
        a.lit = hover != nullptr;
        const Point o = sim.origin();
        Point anchor = o;
        if (screen == Screen::Lobby || screen == Screen::LobbyStar) anchor = {o.x + 730, o.y - 510};
        if (screen >= Screen::Play && screen <= Screen::Bonus) anchor = {o.x + 241, o.y - 54};
        const Point page = s.pageOffset();
        a.anchor = {anchor.x + page.x + static_cast<int>(user_.next() % 7) - 3,
                    anchor.y + page.y + static_cast<int>(user_.next() % 7) - 3};
        if (cards) {
            std::array<std::vector<TypedCard>, 4> columns;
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
                if (sim.game().hand()) {
                    a.hand = TypedCard{sim.game().hand()->rank, sim.game().hand()->suit};
                    seenInHand_.insert(a.hand->rank);
                }
                a.count21s = sim.truth().twentyOnes;
                for (char d : std::to_string(*a.count21s))
                    seenDigits_.insert(d);
            }
            a.columns = columns;
        }
        inputs_.push_back(std::move(in));
    }

    // A user takes another picture of the board while it shows something not seen yet.
    bool worthAPicture(const Simulator& sim) const {
        if (!seenInHand_.count(sim.game().hand()->rank)) return true;
        for (char d : std::to_string(sim.truth().twentyOnes))
            if (!seenDigits_.count(d)) return true;
        for (const auto& column : sim.game().columns())
            for (const card& c : column)
                if (!seenOnBoard_.count(c.rank)) return true;
        return false;
    }
    bool boardComplete() const {
        return seenInHand_.size() == 13 && seenOnBoard_.size() == 13 && seenDigits_.size() == 10;
    }

    int look_;
    CrtRandom user_;
    std::vector<Input> inputs_;
    std::set<char> seenInHand_, seenOnBoard_, seenDigits_;
};

// Keeps a folder for the run's length.
struct TempFolder {
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// With KIVRO_CALIBRATE_PICTURES set, the pictures and an answers file go there, for
// kivro-calibrate to be run on them by hand.
void keepPictures(const std::vector<Input>& inputs) {
    const char* dir = std::getenv("KIVRO_CALIBRATE_PICTURES");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    std::ofstream answers(std::filesystem::path(dir) / "answers.txt");
    for (const Input& in : inputs) {
        const Answer& a = in.answer;
        writeBmpFile(std::filesystem::path(dir) / a.picture, in.image);
        answers << a.picture << ' ' << screenName(a.screen) << (a.lit ? "-lit " : " ") << a.anchor.x
                << ' ' << a.anchor.y;
        if (a.columns)
            for (size_t c = 0; c < 4; ++c) {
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
    const auto a =
        parseAnswerLine("shot3.bmp board-lit 400 96 c1=AS,10d c2= c4=7H hand=qc 21s=12 # x", &why);
    ASSERT_TRUE(a) << why;
    EXPECT_EQ(a->picture, "shot3.bmp");
    EXPECT_EQ(a->screen, Screen::Board);
    EXPECT_TRUE(a->lit);
    EXPECT_EQ(a->anchor, (Point{400, 96}));
    ASSERT_TRUE(a->columns);
    ASSERT_EQ((*a->columns)[0].size(), 2u);
    EXPECT_EQ((*a->columns)[0][1].rank, 'T');
    EXPECT_EQ((*a->columns)[0][1].suit, 'D');
    EXPECT_TRUE((*a->columns)[1].empty());
    EXPECT_EQ((*a->columns)[3][0].rank, '7');
    EXPECT_EQ(a->hand->rank, 'Q');
    EXPECT_EQ(*a->count21s, 12);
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

// The pictures of both looks, each taken once.
const std::vector<Input>& picturesOf(int look) {
    static std::map<int, std::vector<Input>> cache;
    auto it = cache.find(look);
    if (it == cache.end()) {
        Photographer p(look, 77u + static_cast<uint32_t>(look));
        p.takeAll();
        std::vector<Input> copy;
        for (const Input& in : p.inputs())
            copy.push_back({in.answer, cropBitmap(in.image, 0, 0, in.image.width() - 1,
                                                  in.image.height() - 1)});
        it = cache.emplace(look, std::move(copy)).first;
    }
    return it->second;
}

TEST(CalibrateAnchors, APointAFewPixelsOffFindsTheSameCentre) {
    for (int look = 1; look <= 2; ++look) {
        for (const Input& in : picturesOf(look)) {
            if (in.answer.lit) continue;
            SCOPED_TRACE(in.answer.picture);
            const auto centre = findAnchorCentre(in.image, in.answer.anchor);
            ASSERT_TRUE(centre);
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
    for (const std::string& p : r.problems)
        ADD_FAILURE() << p;
    for (const std::string& m : r.missing)
        ADD_FAILURE() << "missing " << m;
    ASSERT_TRUE(r.complete());
    auto builtIn = [](TemplateId id) {
        return readBmpFile(std::filesystem::path(KIVRO_GAME_TEMPLATES_DIR) /
                           (std::to_string(resourceId(id)) + ".bmp"));
    };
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
    const play::StyleRun builtInRun = play::playStyle(options, {});
    options.config.templates = folder.path;
    const play::StyleRun calibratedRun = play::playStyle(options, {});
    EXPECT_EQ(calibratedRun.checks.misreads, 0);
    EXPECT_EQ(calibratedRun.checks.readings, builtInRun.checks.readings);
    EXPECT_EQ(calibratedRun.checks.clicks, builtInRun.checks.clicks);
    EXPECT_EQ(calibratedRun.twentyOnes, builtInRun.twentyOnes);
    EXPECT_EQ(calibratedRun.counted21s, builtInRun.counted21s);
}

TEST(CalibrateLookTwo, WhatIsMissingIsNamedAndNothingIsWritten) {
    std::vector<Input> some;
    for (const Input& in : picturesOf(2))
        if (in.answer.screen != Screen::Title && in.answer.screen != Screen::Bonus)
            some.push_back({in.answer, cropBitmap(in.image, 0, 0, in.image.width() - 1,
                                                  in.image.height() - 1)});
    // One typing mistake: a card in hand typed as another rank.
    for (Input& in : some)
        if (in.answer.hand && in.answer.screen == Screen::Board) {
            in.answer.hand->rank = in.answer.hand->rank == 'K' ? 'Q' : 'K';
            break;
        }
    const Result r = calibrate(some);
    EXPECT_FALSE(r.complete());
    auto has = [](const std::vector<std::string>& list, const std::string& text) {
        for (const std::string& s : list)
            if (s.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(r.missing, "template 228 (title")) << r.missing.size();
    EXPECT_TRUE(has(r.missing, "template 229 (title)"));
    EXPECT_TRUE(has(r.missing, "template 230 (title-lit)"));
    EXPECT_TRUE(has(r.missing, "template 216 (bonus)"));
    EXPECT_FALSE(has(r.missing, "template 157"));
    EXPECT_TRUE(has(r.problems, "the same glyph is")) << r.problems.size();
    TempFolder folder("kivro-calibrate-partial");
    std::string why;
    EXPECT_FALSE(writeTemplatesFolder(r, folder.path, &why));
    EXPECT_FALSE(why.empty());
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
    const auto glyphs = readGlyphTableFile(folder.path / "glyphs.txt", &why);
    ASSERT_TRUE(glyphs) << why;
    for (int32_t font : {kFontCardRank, kFontCardSuit, kFontCount21s})
        EXPECT_TRUE(findFontSection(*glyphs, font)) << font;

    // The annotated picture frames the anchor where the ring's template was cut.
    for (const Input& in : inputs) {
        if (in.answer.screen != Screen::Play || in.answer.lit) continue;
        std::optional<Rect> anchor, ring;
        for (const Cut& c : r.cuts) {
            if (c.picture != in.answer.picture) continue;
            if (c.what == "anchor") anchor = c.rect;
            if (c.what == "157") ring = c.rect;
        }
        ASSERT_TRUE(anchor && ring);
        EXPECT_EQ(*anchor, *ring);
        const Bitmap drawn = annotate(in.image, in.answer.picture, r);
        EXPECT_EQ(drawn.pixel(anchor->left - 1, anchor->top - 1), rgb(255, 0, 0));
        EXPECT_EQ(drawn.pixel(anchor->left, anchor->top),
                  in.image.pixel(anchor->left, anchor->top));
        break;
    }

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
        EXPECT_GT(run.checks.readings, 50);
    }
}

}  // namespace
}  // namespace kivro::calibrate
