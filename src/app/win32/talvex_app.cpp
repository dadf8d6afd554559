/*
 * Wires the program together and runs it. The Win32 adapters, settings, screen reader, engine and
 * board feed are built as locals of one function, which then gives the dialog a record of
 * references and callbacks to them. While the dialog initialises, it calls back to have the play
 * loop and the picture maker created, wrapped as one controller. From then on timers, commands and
 * hot keys go from the dialog's message handler through that controller to either object. The
 * callbacks capture the locals by reference, so those must outlive the dialog, which is declared
 * last and therefore destroyed first.
 */
#include "app/win32/talvex_app.h"

#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <memory>

#include "app/game_picture.h"
#include "app/play_loop.h"
#include "app/recalibration.h"
#include "app/win32/board_feed.h"
#include "app/win32/talvex_dlg.h"
#include "engine/engine.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/hot_keys_win32.h"
#include "platform/win32/input_device_win32.h"
#include "platform/win32/resources_win32.h"
#include "platform/win32/screen_capture_win32.h"
#include "platform/win32/ui/common_dialogs.h"
#include "platform/win32/window_manager_win32.h"
#include "platform/win32/window_timers_win32.h"
#include "screen/game_screen.h"
#include "screen/play_flags.h"
#include "screen/reader_setup.h"

namespace kivro::win32 {

namespace {

// Web pages go to the user's default browser.
class ShellUrlOpener : public UrlOpener {
  public:
    void open(const std::string& url) override {
        ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOW);
    }
};

// The play loop as the main window's controller.
class PlayLoopController : public MainController {
  public:
    PlayLoopController(std::unique_ptr<PlayLoop> loop, std::unique_ptr<GamePicture> picture,
                       GameScreen& screen)
        : loop_(std::move(loop)), picture_(std::move(picture)), screen_(screen) {}
    void startUp() override { loop_->startUp(); }
    // The picture is asked first and the loop sees the timer only if the picture returns false, so
    // a timer id must not be shared between the two.
    bool onTimer(uintptr_t id) override { return picture_->onTimer(id) || loop_->onTimer(id); }
    bool onCommand(int id) override {
        // The save-picture command is the only one kept from the loop; the picture's later steps
        // arrive through onTimer.
        if (id != ID_HELP_SAVE_PICTURE) return loop_->onCommand(id);
        picture_->start();
        return true;
    }
    bool onHotKey(int id) override { return loop_->onHotKey(id); }
    void onOptionsConfirmed() override { loop_->onOptionsConfirmed(); }
    bool autoPlayOn() const override { return loop_->autoPlayOn(); }
    // Read from the loop at each call, so the dialog's queryAnswer reports the present figures and
    // not a copy from start-up.
    int average21s() const override { return loop_->statistics().average21s; }
    int best21s() const override { return loop_->statistics().best21s; }
    std::string bugReportInfo() const override {
        // With screen number 0 the text stays empty, and the dialog's bugReport then leaves out
        // its first write to the info pane.
        if (screen_.screenNumber() == 0) return {};
        const Point origin = screen_.getOrigin();
        char text[64];
        // Screen 2 with its origin at 310,145 gives "Screen: 2:310,145". Even three 11-character
        // numbers need only 44 bytes with the terminator, so 64 are enough.
        snprintf(text, sizeof text, "Screen: %d:%d,%d", screen_.screenNumber(), origin.x, origin.y);
        return text;
    }

  private:
    std::unique_ptr<PlayLoop> loop_;
    // Declared after loop_, so it is destroyed before the loop.
    std::unique_ptr<GamePicture> picture_;
    GameScreen& screen_;
};

}  // namespace

bool CTalvexApp::initInstance() {
    // Must precede the dialog, whose makeTooltips creates a window of the common controls' tooltip
    // class.
    initCommonControls();
    // The ports over the platform.
    Win32WindowManager windows;
    Win32ScreenCapture capture;
    Win32Resources resources(module_);
    // Pictures and glyphs recalibrated by the user, beside the program, take the place of the
    // built-in ones.
    const Recalibration recalibration = loadRecalibration(programFolder(), resources);
    Win32InputDevice input;
    Win32Clock clock;
    Win32WindowTimers timers;
    Win32HotKeys hotKeys;
    Win32TrayShell trayShell;
    ShellUrlOpener urls;
    // The process-wide records: the settings, and with the screen reader the engine's inputs
    // and the play flags.
    AppSettings settings;
    ReaderSetup reader(windows, capture, input, clock, resources, recalibration.templates,
                       recalibration.glyphTable);
    // These three are references into reader, not copies: the engine, the loop and the picture
    // work on the same records, and reader has to outlive them.
    EngineInputs& inputs = reader.inputs;
    PlayFlags& flags = reader.flags;
    GameScreen& screen = reader.screen;
    // The working objects, made in this order and destroyed in the reverse one.
    Engine engine(inputs);
    BoardFeed board(resources, engine, screen, settings);

    // A non-owning pointer to the loop, which the controller will own. The dialog binds its
    // display before it asks for the controller, so the statistics callback below can run while
    // this is still null and then returns a default GameStatistics.
    PlayLoop* loop = nullptr;
    // The initialisers follow the member order of Services; moving a member there means moving its
    // entry here.
    CTalvexDlg::Services services{
        urls,
        trayShell,
        settings,
        [&](MainView& view) -> std::unique_ptr<MainController> {
            PlayLoopOptions options;
            options.hotKeys = &hotKeys;
            auto made = std::make_unique<PlayLoop>(engine, screen, view, timers, clock, input,
                                                   windows, settings, inputs, flags, options);
            // Taken before made is moved into the controller below; the move leaves made null but
            // the loop at the same address.
            loop = made.get();
            // The one pane nothing else writes says why the glyph file was not taken.
            if (!recalibration.problem.empty())
                view.setStatusText(PANE_RECALIBRATION, recalibration.problem, true);
            auto picture = std::make_unique<GamePicture>(
                windows, capture, timers, view, screen, inputs,
                std::filesystem::path(programFolder()) / kPicturesFolder);
            return std::make_unique<PlayLoopController>(std::move(made), std::move(picture),
                                                        screen);
        },
        CProgramOptions::Actions{
            [](const OptionsValues& values) { return saveSettings(values); },
            [&engine] { engine.markOptionsChanged(); },
            [](const std::string& path) { sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT); },
            [](HWND owner) -> std::optional<std::string> {
                return openFileDialog(owner, "wav", "*.wav",
                                      OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
            },
            [] { return programFolder(); }},
        board.feed([&] { return loop ? loop->statistics() : GameStatistics{}; }),
        [&](const std::string& text) { board.setBoardText(text); },
        [&](const MoveList& moves) { board.setMoves(moves); },
    };
    CTalvexDlg dialog(std::move(services), module_);
    // Blocks until the main window ends; the controller is made inside this call, during the
    // window's initialisation.
    dialog.runModal(nullptr);
    return false;
}

}  // namespace kivro::win32
