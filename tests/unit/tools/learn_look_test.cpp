// Learning the game's look while a person plays: the simulator in a browser window on the
// in-process desktop, played by hand through its screens, its pictures handed to the model as
// kivro records them. The person marks the home icon once, names the groups the model makes, and
// labels the cards; the model must group only pictures of one screen together, see the lit
// looks by itself, say what is missing until it is complete, and give calibrate() answers from
// which the assistant plays the second look.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "base/random.h"
#include "calibration/glyph_sheet.h"
#include "calibration/learn_look.h"
#include "imaging/capture.h"
#include "platform/fake/browser.h"
#include "platform/fake/desktop.h"
#include "play_run.h"
#include "play_world.h"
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

// The home icon's centre on the page the assistant sizes the browser to.
constexpr Point kSimHome{kGamePageSize.width - sim::kHomeIconRightInset + kHomeIconSize / 2,
                         sim::kHomeIconTop + kHomeIconSize / 2};

// What the page shows, as the person names it (nullopt: none of the screens in the list).
std::optional<Screen> truthScreen(const Simulator& sim) {
    const sim::GroundTruth t = sim.truth();
    switch (sim.stage()) {
        case Stage::PageLoading:
        case Stage::Transition:
            return Screen::Page;
        case Stage::Intermission:
            return Screen::Intermission;
        case Stage::Title:
            return Screen::Title;
        case Stage::Lobby:
            if (t.shows(Element::LobbyBar)) return Screen::Lobby;
            return std::nullopt;
        case Stage::LobbyLoading:
            return std::nullopt;
        case Stage::LobbyReturn:
            return Screen::LobbyStar;
        case Stage::PlayIdle:
            return Screen::Play;
        case Stage::Playing:
            if (t.shows(Element::SmallBar)) return Screen::Tip;
            if (t.shows(Element::Ok)) return Screen::Message;
            if (t.shows(Element::OkSecondPlace)) return std::nullopt;
            if (t.shows(Element::NewGameA) && t.shows(Element::NewGameB)) return Screen::NewGame;
            return Screen::Board;
        case Stage::Bonus:
            return Screen::Bonus;
        case Stage::Results:
            return Screen::Results;
        case Stage::ReturnOverlay:
            return sim.returnSaysBack() ? Screen::BackToGame : Screen::ContinueGame;
    }
    return std::nullopt;
}

std::string said(const std::optional<Screen>& s) {
    return s ? std::string(screenName(*s)) : "none of the screens";
}

// What lights up on each screen when the pointer rests on it.
const Rect* buttonOf(Screen s) {
    switch (s) {
        case Screen::Intermission:
            return &sim::kContinueButton;
        case Screen::ContinueGame:
        case Screen::BackToGame:
            return &sim::kReturnButton;
        case Screen::Title:
            return &sim::kStartButton;
        case Screen::Lobby:
            return &sim::kJoinBar;
        case Screen::LobbyStar:
            return &sim::kGoBar;
        case Screen::Play:
            return &sim::kPlayButton;
        case Screen::NewGame:
        case Screen::Board:
            return &sim::kDiscardBar;
        case Screen::Tip:
            return &sim::kTipPanel;
        case Screen::Message:
            return &sim::kOkFirst;
        case Screen::Results:
            return &sim::kNextButton;
        default:
            return nullptr;
    }
}

// A picture shifted by (dx, dy) inside the same window: the page scrolled.
Bitmap shifted(const Bitmap& b, int dx, int dy) {
    Bitmap out(b.width(), b.height());
    out.fill(rgb(222, 225, 230));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.setPixel(x + dx, y + dy, b.pixel(x, y));
    return out;
}

// The simulator in a browser window, and a person playing it by hand while kivro records.
class Person {
  public:
    Person(LearnModel& model, SimOptions o, uint32_t seed)
        : model_(model),
          page_(o, kGamePageSize),
          browser_(desktop_, page_, {60, 40}, kGamePageSize, "Turbo 21 - Pogo Games"),
          hand_(seed) {}

    Simulator& sim() { return page_.simulator(); }
    const std::map<std::string, std::optional<Screen>>& truth() const { return truth_; }
    const std::map<std::string, bool>& litTruth() const { return litTruth_; }
    const std::map<std::string, SaidCards>& cards() const { return cards_; }
    int namings() const { return namings_; }
    int games() const { return games_; }
    // From now on the page shows scrolled by this much.
    void scroll(Point by) { scroll_ = by; }

    // The window's picture with the pointer resting over `art` (or away from the game), as
    // kivro records it; then the person does what the wizard asks.
    void look(const Rect* art = nullptr) {
        Simulator& s = sim();
        const Point page = art ? sim::artCentre(s, *art) : Point{-1, -1};
        s.mouseMove(art ? page : Point{2, 2});
        const Point offset = pageOffset();
        const Point pointer =
            art ? Point{page.x + offset.x + scroll_.x, page.y + offset.y + scroll_.y}
                : Point{-1, -1};
        Bitmap picture = desktop_.screenImage(*desktop_.windowRect(browser_.window()));
        if (scroll_ != Point{0, 0}) picture = shifted(picture, scroll_.x, scroll_.y);
        if (model_.offer(std::move(picture), pointer)) {
            const std::string& name = model_.pictures().back().name;
            truth_[name] = truthScreen(s);
            litTruth_[name] = art != nullptr && truth_[name] && buttonOf(*truth_[name]) == art;
            cards_[name] = cardsShown(s);
        }
        s.mouseMove({2, 2});
        answerTheWizard();
    }

    // The person's part in the wizard: the home icon marked once (a few pixels off, as a hand
    // clicks), each new group named as what its first picture shows.
    void answerTheWizard() {
        if (!model_.marked()) {
            const size_t last = model_.pictures().size() - 1;
            const Point home{kSimHome.x + pageOffset().x + scroll_.x + jitter(),
                             kSimHome.y + pageOffset().y + scroll_.y + jitter()};
            if (model_.setMark(last, home)) ++namings_;
        }
        while (const auto g = model_.nextToName()) {
            const auto said = truth_.at(model_.pictures()[model_.groups()[*g].pictures[0]].name);
            if (said)
                model_.name(*g, *said);
            else
                model_.nameNotTheGame(*g);
            ++namings_;
        }
    }

    // One pass through the game's flow: from wherever the page is to the end of one game and
    // back in the lobby, looking at every screen and resting on its buttons now and then.
    void playOneGame() {
        Simulator& s = sim();
        for (int guard = 0; guard < 30 && s.stage() != Stage::PlayIdle; ++guard) {
            switch (s.stage()) {
                case Stage::PageLoading:
                case Stage::Transition:
                    look();
                    s.advance(400);
                    break;
                case Stage::Intermission:
                    look();
                    look(&sim::kContinueButton);
                    sim::clickArt(s, sim::kContinueButton);
                    break;
                case Stage::Title:
                    for (int glint = 0; glint < 4; ++glint) {
                        look();
                        s.advance(s.options().glintMs);
                    }
                    look(&sim::kStartButton);
                    sim::clickArt(s, sim::kStartButton);
                    break;
                case Stage::Lobby: {
                    look();
                    const Rect& button =
                        s.truth().shows(Element::LobbyBar) ? sim::kJoinBar : sim::kGoBarSecond;
                    look(&button);
                    sim::clickArt(s, button);
                    break;
                }
                case Stage::LobbyLoading:
                    look();
                    s.advance(s.options().lobbyLoadMs);
                    break;
                case Stage::LobbyReturn:
                    look();
                    look(&sim::kGoBar);
                    sim::clickArt(s, sim::kGoBar);
                    break;
                case Stage::Results:
                    look();
                    s.advance(s.options().glintMs);
                    look();
                    look(&sim::kNextButton);
                    sim::clickArt(s, sim::kNextButton);
                    break;
                case Stage::ReturnOverlay:
                    look();
                    look(&sim::kReturnButton);
                    sim::clickArt(s, sim::kReturnButton);
                    break;
                default:
                    return;
            }
        }
        look();
        look(&sim::kPlayButton);
        sim::clickArt(s, sim::kPlayButton);
        s.advance(s.options().dealMs);
        ++games_;
        look();
        look(&sim::kDiscardBar);
        for (int guard = 0; guard < 200 && s.stage() == Stage::Playing; ++guard) {
            const sim::GroundTruth t = s.truth();
            if (t.shows(Element::SmallBar)) {
                look(&sim::kTipPanel);
                sim::clickArt(s, sim::kTipCloseBar);
                look();
                continue;
            }
            if (t.shows(Element::Ok) || t.shows(Element::OkSecondPlace)) {
                const bool first = t.shows(Element::Ok);
                look(first ? &sim::kOkFirst : &sim::kOkSecond);
                sim::clickArt(s, first ? sim::kOkFirst : sim::kOkSecond);
                look();
                continue;
            }
            if (s.game().over()) {
                s.advance(s.options().finishMs);
                look();
                continue;
            }
            const int column = sim::chooseColumn(s.game());
            if (column < 0)
                sim::clickArt(s, sim::kDiscardBar);
            else
                sim::clickArt(s, boardSlot(column, 0).rank);
            s.advance(s.options().dealMs);
            look();
        }
        for (int guard = 0; guard < 8 && s.stage() == Stage::Bonus; ++guard) {
            look();
            int row = -1;
            for (int r = 0; r < sim::kBonusRowCount && row < 0; ++r)
                if (s.bonusRound().rowIsTwentyOne(r)) row = r;
            sim::clickArt(s, row < 0 ? sim::kDiscardBar : bonusSlot(row, 0).rank);
        }
    }

  private:
    Point pageOffset() const {
        const Rect w = *desktop_.windowRect(browser_.window());
        const Rect p = *desktop_.windowRect(browser_.page());
        return {p.left - w.left, p.top - w.top};
    }
    int jitter() { return static_cast<int>(hand_.next() % 7) - 3; }

    // The cards as the person reads them off the picture (labelling the glyph sheet gives the
    // same).
    static SaidCards cardsShown(const Simulator& s) {
        SaidCards said;
        const sim::GroundTruth t = s.truth();
        if (s.stage() == Stage::Bonus) {
            std::array<std::vector<TypedCard>, 4> rows;
            for (size_t r = 0; r < 4; ++r)
                for (const card& c : s.bonusRound().rows()[r])
                    rows[r].push_back({c.rank, c.suit});
            said.columns = rows;
            return said;
        }
        if (s.stage() != Stage::Playing) return said;
        std::array<std::vector<TypedCard>, 4> columns;
        for (size_t c = 0; c < 4; ++c)
            for (const card& k : t.position.columns[c])
                if (k.occupiesSlot()) columns[c].push_back({k.rank, k.suit});
        said.columns = columns;
        if (!t.position.hand.empty() && t.position.hand[0].occupiesSlot())
            said.hand = TypedCard{t.position.hand[0].rank, t.position.hand[0].suit};
        said.count21s = t.twentyOnes;
        return said;
    }

    LearnModel& model_;
    fake::Desktop desktop_{1280, 900, 1000};
    sim::SimPage page_;
    fake::Browser browser_;
    CrtRandom hand_;
    Point scroll_{0, 0};
    std::map<std::string, std::optional<Screen>> truth_;
    std::map<std::string, bool> litTruth_;
    std::map<std::string, SaidCards> cards_;
    int namings_ = 0;
    int games_ = 0;
};

TEST(LearnLayout, TheAnchorsLieWhereTheGameDrawsThemFromTheHomeIcon) {
    struct Case {
        Screen screen;
        Point origin;  // page coordinates
    };
    const Case cases[] = {
        {Screen::Page, kSimHome},           {Screen::Intermission, kSimHome},
        {Screen::BackToGame, kSimHome},     {Screen::Title, sim::kCircleOrigin},
        {Screen::Lobby, sim::kPanelOrigin}, {Screen::LobbyStar, sim::kPanelOrigin},
        {Screen::Play, sim::kPlayOrigin},   {Screen::Board, sim::kPlayOrigin},
        {Screen::Bonus, sim::kPlayOrigin},  {Screen::Results, sim::kStarOrigin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(screenName(c.screen)));
        const Point a = anchorFromHome(c.screen), o = originFromAnchor(c.screen);
        EXPECT_EQ((Point{kSimHome.x + a.x + o.x, kSimHome.y + a.y + o.y}), c.origin);
    }
}

TEST(LearnPictures, FileNamesKeepTheNumberAndThePointer) {
    EXPECT_EQ(pictureFileName(7, {412, 330}), "pic-0007-p412x330.bmp");
    EXPECT_EQ(pictureFileName(12, {-1, -1}), "pic-0012.bmp");
    for (const auto& [number, pointer] :
         std::vector<std::pair<int, Point>>{{7, {412, 330}}, {12, {-1, -1}}, {10000, {0, 0}}}) {
        const auto back = parsePictureFileName(pictureFileName(number, pointer));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->first, number);
        EXPECT_EQ(back->second, pointer);
    }
    for (const char* other : {"pic-0007.bmp.bak", "shot.bmp", "pic-0007-p1x.bmp", "pic--3.bmp",
                              "pic-0000.bmp", "pic-0007-p-4x5.bmp", "pic-0007 (2).bmp"})
        EXPECT_FALSE(parsePictureFileName(other)) << other;
}

// The person's whole part on one look of the game: pictures grouped by screen only, lit looks
// seen by the model, a checklist that ends, and answers that calibrate.
struct Story {
    LearnModel model;
    std::optional<Person> person;
    std::vector<std::string> checklistSeen;
};

std::unique_ptr<Story> tellStory(int look, bool scroll) {
    auto story = std::make_unique<Story>();
    SimOptions o;
    o.seed = 40u + static_cast<uint32_t>(look);
    o.look = look;
    o.tipChance = 400;
    o.messageChance = 60;
    o.bonusChance = 500;
    o.overlayChance = 600;
    o.secondPlaceChance = 0;
    story->person.emplace(story->model, o, 9u);
    Person& p = *story->person;
    for (int game = 0; game < 30; ++game) {
        if (scroll && game == 1) p.scroll({-6, 9});
        if (scroll && game == 2) p.scroll({0, 0});
        p.playOneGame();
        const auto list = story->model.checklist(p.cards());
        for (const ChecklistItem& item : list)
            story->checklistSeen.push_back(item.what);
        if (list.empty()) break;
    }
    return story;
}

class LearnStory : public ::testing::TestWithParam<int> {};

TEST_P(LearnStory, GroupsHoldOneScreenAndTheAnswersCalibrate) {
    const int look = GetParam();
    const auto story = tellStory(look, true);
    const LearnModel& m = story->model;
    const Person& p = *story->person;
    // Every group shows one screen.
    for (const LearnGroup& g : m.groups()) {
        const auto first = p.truth().at(m.pictures()[g.pictures[0]].name);
        for (size_t i : g.pictures)
            EXPECT_EQ(said(p.truth().at(m.pictures()[i].name)), said(first))
                << m.pictures()[i].name << " grouped with " << m.pictures()[g.pictures[0]].name;
        EXPECT_EQ(said(g.screen), said(first)) << m.pictures()[g.pictures[0]].name;
    }
    // The lit looks, as the pointer made them.
    int lit = 0;
    for (size_t i = 0; i < m.pictures().size(); ++i) {
        const std::string& name = m.pictures()[i].name;
        if (!p.truth().at(name)) continue;
        EXPECT_EQ(m.lit(i), p.litTruth().at(name)) << name << " " << said(p.truth().at(name));
        lit += m.lit(i);
    }
    EXPECT_GT(lit, 10);
    const auto left = m.checklist(p.cards());
    for (const ChecklistItem& item : left)
        ADD_FAILURE() << "still missing: " << item.what;
    ASSERT_TRUE(left.empty());
    EXPECT_FALSE(m.groupNeedingAnchor());
    // The person's part in the wizard stays within a few dozen clicks.
    EXPECT_LE(p.namings(), 30);
    std::cout << "look " << look << ": " << p.games() << " games, " << m.pictures().size()
              << " pictures kept, " << m.groups().size() << " groups, " << p.namings()
              << " clicks to mark and name\n";
    if (look == 1) {
        // Stopped and gone on later: the pictures folder and the memo give the same model back;
        // a file that cannot be read is named and the rest still loads.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("kivro-learn-pictures-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        // A few through the folder (the rest as they would come back from it).
        std::string why;
        constexpr size_t kThroughTheFolder = 12;
        for (size_t i = 0; i < kThroughTheFolder; ++i)
            ASSERT_TRUE(writePicture(folder, m.pictures()[i], &why)) << why;
        std::ofstream(folder / "pic-9999.bmp") << "not a picture";
        std::ofstream(folder / "notes.txt") << "the person's own file";
        std::vector<std::string> problems;
        std::vector<Recorded> back = readPictures(folder, &problems);
        std::filesystem::remove_all(folder);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].rfind("pic-9999.bmp", 0), 0u) << problems[0];
        ASSERT_EQ(back.size(), kThroughTheFolder);
        for (size_t i = kThroughTheFolder; i < m.pictures().size(); ++i) {
            const Recorded& r = m.pictures()[i];
            back.push_back({r.name, r.image.clone(), r.pointer});
        }
        LearnModel again;
        for (Recorded& r : back)
            again.restore(std::move(r));
        again.recall(m.memo());
        ASSERT_EQ(again.pictures().size(), m.pictures().size());
        EXPECT_EQ(again.groups().size(), m.groups().size());
        EXPECT_FALSE(again.nextToName());
        EXPECT_TRUE(again.checklist(p.cards()).empty());
        const auto before = m.inputs(p.cards()), after = again.inputs(p.cards());
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].answer.picture, before[i].answer.picture);
            EXPECT_EQ(after[i].answer.screen, before[i].answer.screen);
            EXPECT_EQ(after[i].answer.lit, before[i].answer.lit);
            EXPECT_EQ(after[i].answer.anchor, before[i].answer.anchor);
            EXPECT_TRUE(after[i].image == before[i].image);
        }
        // A second picture offered after the restore gets a number of its own.
        Bitmap extra(40, 30);
        extra.fill(rgb(1, 2, 3));
        ASSERT_TRUE(again.offer(std::move(extra), {-1, -1}));
        EXPECT_EQ(parsePictureFileName(again.pictures().back().name)->first,
                  parsePictureFileName(m.pictures().back().name)->first + 1);
    }
    const Result r = calibrate(m.inputs(p.cards()));
    for (const std::string& problem : r.problems)
        ADD_FAILURE() << problem;
    for (const std::string& missing : r.missing)
        ADD_FAILURE() << "missing " << missing;
    ASSERT_TRUE(r.complete());
    if (look != 2) return;
    // The cards through the glyph sheet, as the wizard has the person give them: each glyph
    // labelled once (from the first picture and place it shows in), the tops of covered suits
    // taking their whole suit's label.
    std::vector<Input> typed = m.inputs(p.cards());
    std::vector<Input> inputs = m.inputs({});
    std::map<std::string, Point> origins;
    for (const Input& in : inputs) {
        const Point o = originFromAnchor(in.answer.screen);
        origins[in.answer.picture] = {in.answer.anchor.x + o.x, in.answer.anchor.y + o.y};
    }
    const GlyphSheet sheet = cutGlyphSheet(inputs, origins);
    GlyphLabels labels;
    std::map<std::string, const Answer*> answers;
    for (const Input& in : typed)
        answers[in.answer.picture] = &in.answer;
    for (const SheetPicture& sp : sheet.pictures) {
        const Answer& a = *answers.at(sp.picture);
        auto label = [&](const std::vector<int>& numbers, const std::string& text) {
            for (size_t i = 0; i < numbers.size() && i < text.size(); ++i)
                if (!sheet.glyph(numbers[i])->topOf.size()) labels.try_emplace(numbers[i], text[i]);
        };
        for (size_t c = 0; c < 4; ++c)
            for (size_t k = 0; k < sp.columns[c].size() && a.columns && k < (*a.columns)[c].size();
                 ++k) {
                label(sp.columns[c][k].rank, std::string(1, (*a.columns)[c][k].rank));
                label(sp.columns[c][k].suit, std::string(1, (*a.columns)[c][k].suit));
            }
        if (sp.hand && a.hand) {
            label(sp.hand->rank, std::string(1, a.hand->rank));
            label(sp.hand->suit, std::string(1, a.hand->suit));
        }
        if (sp.count && a.count21s) label(*sp.count, std::to_string(*a.count21s));
    }
    std::vector<std::string> untyped;
    fillAnswers(sheet, labels, inputs, &untyped);
    EXPECT_TRUE(untyped.empty()) << untyped[0];
    std::cout << "look 2: " << labels.size() << " keys for the glyph sheet (" << sheet.glyphs.size()
              << " glyphs)\n";
    EXPECT_LE(labels.size(), 60u);
    const Result fromSheet = calibrate(inputs);
    for (const std::string& problem : fromSheet.problems)
        ADD_FAILURE() << "from the sheet: " << problem;
    ASSERT_TRUE(fromSheet.complete());
    const auto folder =
        std::filesystem::temp_directory_path() / ("kivro-learn-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::string why;
    ASSERT_TRUE(writeTemplatesFolder(fromSheet, folder, &why)) << why;
    play::RunOptions options;
    options.config.look = 2;
    options.config.templates = folder;
    options.config.budgetMs = 1;
    options.games = 1;
    options.faults = true;
    const play::StyleRun run = play::playStyle(options, {});
    // Taken while the assistant runs: it did not find the game with its own pictures, and finds
    // and plays it from the next search pass on, with the same reader.
    play::PlayConfig config;
    config.look = 2;
    config.budgetMs = 1;
    play::PlayWorld world(config);
    world.loop().startUp();
    EXPECT_FALSE(world.switchOn(20000));
    EXPECT_EQ(world.takeLearnedLook(folder),
              "The game's look learned: " + folder.filename().string() + " taken");
    // The person, playing on, leaves the page's first overlay (which hides the home icon).
    if (world.sim().stage() == Stage::Intermission)
        sim::clickArt(world.sim(), sim::kContinueButton);
    ASSERT_TRUE(world.switchOn(20000)) << world.statusText();
    for (int i = 0; i < 3000 && world.games().empty(); ++i)
        world.run(100);
    ASSERT_EQ(world.games().size(), 1u);
    EXPECT_EQ(world.checks().misreads, 0);
    EXPECT_EQ(world.checks().wrongClicks, 0);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.checks.misreads, 0) << (run.checks.notes.empty() ? "" : run.checks.notes[0]);
    EXPECT_EQ(run.checks.wrongClicks, 0);
    EXPECT_EQ(run.counted, run.finished);
    EXPECT_GT(run.checks.readings, 50);
}

INSTANTIATE_TEST_SUITE_P(BothLooks, LearnStory, ::testing::Values(1, 2));

// One plain game (no chance screens): the checklist names what is left, says which of it comes
// only now and then, and asks for the cards once there are pictures of them.
TEST(LearnChecklist, SaysWhatIsMissingAndHowToBringItUp) {
    LearnModel m;
    SimOptions o = sim::quietOptions(5);
    o.look = 2;
    Person p(m, o, 3u);
    auto has = [](const std::vector<ChecklistItem>& list, const std::string& what) {
        for (const ChecklistItem& item : list)
            if (item.what.find(what) != std::string::npos) return std::optional<bool>(item.rare);
        return std::optional<bool>();
    };
    Bitmap blank(200, 100);
    blank.fill(rgb(30, 30, 30));
    m.offer(std::move(blank), {-1, -1});
    const auto unmarked = m.checklist({});
    ASSERT_EQ(unmarked.size(), 1u);
    EXPECT_EQ(unmarked[0].what, "the home icon");
    EXPECT_FALSE(m.setMark(0, {100, 50}));  // nothing stands out there

    p.playOneGame();
    p.playOneGame();
    ASSERT_TRUE(m.marked());
    struct Case {
        std::string what;
        std::optional<bool> rare;  // nullopt: not on the list
    };
    const Case withoutCards[] = {
        {"the cards", false},
        {"a tip over the board", true},
        {"a message box with OK on the left", true},
        {"the bonus round", true},
        {"BACK TO GAME after a game", true},
        {"CONTINUE GAME after a game", true},
        {"the title with START", std::nullopt},
        {"the lobby with the long bar", std::nullopt},
        {"the play screen with PLAY", std::nullopt},
        {"a game under way", std::nullopt},
        {"the results with NEXT", std::nullopt},
        {"the lobby with the star", std::nullopt},
        {"the page while the game loads", std::nullopt},
        {"names for the pictures", std::nullopt},
        {"PLAY lit", std::nullopt},
        {"ranks", std::nullopt},
    };
    const auto list = m.checklist({});
    for (const Case& c : withoutCards)
        EXPECT_EQ(has(list, c.what), c.rare) << c.what;
    // With the cards labelled: what the two games did not show is named, character by
    // character.
    // Without the boards whose count shows a 7.
    std::map<std::string, SaidCards> cards;
    for (const auto& [name, said] : p.cards())
        if (!said.count21s || std::to_string(*said.count21s).find('7') == std::string::npos)
            cards[name] = said;
    const auto labelled = m.checklist(cards);
    EXPECT_FALSE(has(labelled, "the cards"));
    std::set<char> digits;
    for (const auto& [name, said] : cards)
        if (said.count21s)
            for (char d : std::to_string(*said.count21s))
                digits.insert(d);
    std::string lacking;
    for (char d : std::string("0123456789"))
        if (!digits.count(d)) lacking += (lacking.empty() ? "" : " ") + std::string(1, d);
    ASSERT_FALSE(lacking.empty());
    EXPECT_TRUE(has(labelled, "digits of the count of 21s: " + lacking));
}

// The anchor of a screen that most of its pictures do not show where the game puts it: the
// person is asked to point at it, once for all its pictures.
TEST(LearnAnchors, WhereMostPicturesDoNotShowItThePersonPointsAtIt) {
    LearnModel m;
    Person p(m, sim::quietOptions(6), 4u);
    p.playOneGame();
    EXPECT_FALSE(m.groupNeedingAnchor());
    std::optional<size_t> page, lobby;
    for (size_t g = 0; g < m.groups().size(); ++g) {
        if (m.groups()[g].screen == Screen::Page && !page) page = g;
        if (m.groups()[g].screen == Screen::Lobby && !lobby) lobby = g;
    }
    ASSERT_TRUE(page && lobby);
    const size_t first = m.groups()[*lobby].pictures[0];
    const Point badge = *m.anchorIn(first);
    // The loading pages named as the lobby: they outnumber the lobby's pictures and show no
    // badge, so no place is taken for it.
    m.name(*page, Screen::Lobby);
    ASSERT_TRUE(m.groupNeedingAnchor());
    EXPECT_FALSE(m.anchorIn(first));
    EXPECT_FALSE(m.pointAnchor(*lobby, {2, 2}));  // nothing stands out in the corner
    ASSERT_TRUE(m.pointAnchor(*lobby, {badge.x + 2, badge.y - 1}));
    EXPECT_FALSE(m.groupNeedingAnchor());
    EXPECT_EQ(m.anchorIn(first), badge);
    m.name(*page, Screen::Page);
    EXPECT_EQ(m.anchorIn(first), badge);
}
}  // namespace
}  // namespace kivro::calibrate
