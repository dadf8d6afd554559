// The options dialog against a real settings file, and About's hot spots.
#include <gtest/gtest.h>

#include <windows.h>
// (after windows.h, which it needs)
#include <commctrl.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/win32/about_dlg.h"
#include "platform/win32/profile_file_win32.h"
#include "settings/config.h"
#include "ui_harness.h"

namespace kivro::test {
namespace {

// Drives the options dialog and the About dialog as real windows and checks what they show, save
// and open. The options dialog is modal and blocks its caller, so a timer is started first, and
// its callback, dispatched by the dialog's own message loop, finds the window and runs the test's
// steps. Those steps have to end by closing the dialog, or the run does not return. Settings go to
// a real file in the temp folder that the tests read back, while sounds, browsing and web pages go
// to recorders or fixed answers. About is modeless, so its test sends it messages directly.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// GetTempPathA ends the folder with a backslash, so the name is appended as it is. Deleting a
// leftover file keeps an earlier run's settings out of this one; DeleteFileA does not remove a
// folder of that name.
std::string tempIni(const char* name) {
    char dir[MAX_PATH] = {};
    GetTempPathA(sizeof dir, dir);
    std::string path = std::string(dir) + name;
    DeleteFileA(path.c_str());
    return path;
}

// Runs the options dialog modally; `act` runs inside its loop once it is up.
struct OptionsRun {
    // Static because a timer callback is a plain function with no argument for context; so one run
    // at a time can use it.
    static inline std::function<void(HWND)> act;
    static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND dlg = FindWindowA(nullptr, "Program options");
        if (!dlg) return;
        // Stopped before the steps run: they can open a message box, whose loop would dispatch
        // this timer again and start the steps a second time.
        KillTimer(nullptr, id);
        act(dlg);
    }
};

std::vector<std::string> played;

// Returns the id of the button that closed the dialog. The actions are given by position: save,
// count a confirmation, play, browse, program folder. They may capture locals by reference because
// runModal returns before those locals go.
INT_PTR runOptions(AppSettings& settings, const std::string& ini, int& marks,
                   std::function<void(HWND)> act) {
    Win32ProfileFile file;
    win32::CProgramOptions::Actions actions{
        [&](const OptionsValues& v) {
            CConfig config(file, ini);
            return saveSettings(v, config);
        },
        [&] { ++marks; }, [](const std::string& path) { played.push_back(path); },
        [](HWND) -> std::optional<std::string> { return std::string("D:\\sounds\\ding.wav"); },
        [] { return std::string("C:\\kivro"); }};
    win32::CProgramOptions dialog(settings, actions, nullptr, nullptr);
    OptionsRun::act = std::move(act);
    // With no window the timer belongs to the thread, and Windows picks the id that the callback
    // receives. It has to be set before runModal, which blocks.
    SetTimer(nullptr, 0, 50, OptionsRun::tick);
    return dialog.runModal(nullptr);
}

// SendMessage returns after the dialog has handled the click, so the next statement can check its
// effect.
void click(HWND dlg, int id) {
    SendMessageA(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
}
bool checked(HWND dlg, int id) {
    return IsDlgButtonChecked(dlg, id) == BST_CHECKED;
}
std::string text(HWND dlg, int id) {
    char t[128] = {};
    GetDlgItemTextA(dlg, id, t, sizeof t);
    return t;
}

TEST(OptionsDialog, ShowsDefaultsAndOkWritesTheFile) {
    const std::string ini = tempIni("kivro_options_ok.ini");
    AppSettings settings;
    int marks = 0;
    bool shownAsSpecified = false;
    const INT_PTR r = runOptions(settings, ini, marks, [&](HWND dlg) {
        // The initial state is collected before any step changes a control. Index 6 of 7 entries
        // is the last one in the play time list.
        shownAsSpecified =
            checked(dlg, IDC_ALWAYS_ON_TOP) && checked(dlg, IDC_ALWAYS_HINT) &&
            !checked(dlg, IDC_MINIMIZE_TO_TRAY) && checked(dlg, IDC_ALWAYS_PLAY_AGAIN) &&
            SendDlgItemMessageA(dlg, IDC_PLAY_TIME, CB_GETCURSEL, 0, 0) == 6 &&
            SendDlgItemMessageA(dlg, IDC_PLAY_TIME, CB_GETCOUNT, 0, 0) == 7 &&
            !checked(dlg, IDC_PLAY_SOUND_ON_START) &&
            !IsWindowEnabled(GetDlgItem(dlg, IDC_SOUND_FILE)) &&
            !IsWindowEnabled(GetDlgItem(dlg, IDC_TEST_SOUND)) &&
            !IsWindowEnabled(GetDlgItem(dlg, IDC_BROWSE_SOUND)) &&
            SendDlgItemMessageA(dlg, IDC_SPEED_SLIDER, TBM_GETPOS, 0, 0) == 2 &&
            text(dlg, IDC_SPEED_GROUP) == "Play Speed        2  " &&
            checked(dlg, IDC_STYLE_NORMAL) && !IsWindowVisible(GetDlgItem(dlg, IDC_SKIP_BONUS));
        // "4 hour", then unchecking "Always play again" goes back to "Never Stop".
        SendDlgItemMessageA(dlg, IDC_PLAY_TIME, CB_SETCURSEL, 2, 0);
        // CB_SETCURSEL does not notify the parent, so the test sends the notification a user's
        // choice would cause.
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_PLAY_TIME, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_PLAY_TIME)));
        // The box starts checked: this click unchecks it, which moves the list from 2 to 6 and
        // disables it. The second click enables the list again, and 6 is what the file holds in
        // the end.
        click(dlg, IDC_ALWAYS_PLAY_AGAIN);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_PLAY_TIME)));
        EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_PLAY_TIME, CB_GETCURSEL, 0, 0), 6);
        click(dlg, IDC_ALWAYS_PLAY_AGAIN);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_PLAY_TIME)));
        // The slider's caption follows it at once.
        SendDlgItemMessageA(dlg, IDC_SPEED_SLIDER, TBM_SETPOS, TRUE, 7);
        // TBM_SETPOS moves the slider without telling the parent; this message is what makes the
        // dialog update the caption.
        SendMessageA(dlg, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 7),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_SPEED_SLIDER)));
        EXPECT_EQ(text(dlg, IDC_SPEED_GROUP), "Play Speed        7  ");
        click(dlg, IDC_PLAY_SOUND_ON_START);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_TEST_SOUND)));
        // Test sound plays the file against the program's folder; an empty box plays nothing.
        click(dlg, IDC_TEST_SOUND);
        SetDlgItemTextA(dlg, IDC_SOUND_FILE, "");
        click(dlg, IDC_TEST_SOUND);
        // Browse puts the chosen file's full path in the box.
        click(dlg, IDC_BROWSE_SOUND);
        EXPECT_EQ(text(dlg, IDC_SOUND_FILE), "D:\\sounds\\ding.wav");
        click(dlg, IDC_STYLE_FIVE_CARD);
        click(dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_TRUE(shownAsSpecified);
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(settings.playStyle, 4);
    const std::string written = readFile(ini);
    EXPECT_NE(written.find("playstyle=4"), std::string::npos) << written;
    EXPECT_NE(written.find("PlaySpeed:=7"), std::string::npos) << written;
    EXPECT_NE(written.find("PlaySoundOnStart2:=1"), std::string::npos) << written;
    EXPECT_NE(written.find("PlayTime:=6"), std::string::npos) << written;
    EXPECT_NE(written.find("SoundFile:=D:\\sounds\\ding.wav"), std::string::npos) << written;
    // The default name joined to the program folder gives this path. A single entry also shows
    // that neither the empty box nor Browse played a sound.
    EXPECT_EQ(played, (std::vector<std::string>{"C:\\kivro\\Marvolt.wav"}));
    DeleteFileA(ini.c_str());
}

TEST(OptionsDialog, DefaultThenCancelWritesNothing) {
    const std::string ini = tempIni("kivro_options_cancel.ini");
    {
        // Binary mode keeps the line ends exactly as written, for the byte comparison at the end.
        std::ofstream out(ini, std::ios::binary);
        out << "[SPEED]\r\nPlaySpeed:=9\r\n[GAME]\r\nplaystyle=3\r\n";
    }
    const std::string before = readFile(ini);
    AppSettings settings;
    // Set by hand to match the file, since runOptions does not load it. The values differ from the
    // defaults, so the Default button has something to change: speed 9 becomes 2 in the dialog.
    settings.playSpeed = 9;
    settings.playStyle = 3;
    settings.alwaysHint = false;
    const AppSettings original = settings;
    int marks = 0;
    const INT_PTR r = runOptions(settings, ini, marks, [&](HWND dlg) {
        click(dlg, IDC_DEFAULT);
        EXPECT_TRUE(checked(dlg, IDC_STYLE_NORMAL));
        EXPECT_FALSE(checked(dlg, IDC_STYLE_LUCKY_SEVENS));
        EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_SPEED_SLIDER, TBM_GETPOS, 0, 0), 2);
        EXPECT_EQ(text(dlg, IDC_SOUND_FILE), "Marvolt.wav");
        click(dlg, IDCANCEL);
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(marks, 0);
    // Comparing the whole text also catches a rewrite that keeps the same values.
    EXPECT_EQ(readFile(ini), before);
    EXPECT_EQ(settings, original);
    DeleteFileA(ini.c_str());
}

// The settings file cannot be written (a folder stands where it should be): OK says so, naming
// the file, and the dialog stays open with the user's choices; Cancel then closes it.
TEST(OptionsDialog, OkThatCannotSaveKeepsTheDialogOpenAndSaysWhy) {
    const std::string ini = tempIni("kivro_options_blocked.ini");
    // Clears a folder left by an interrupted run, which would make the creation below fail.
    RemoveDirectoryA(ini.c_str());
    ASSERT_TRUE(CreateDirectoryA(ini.c_str(), nullptr));
    AppSettings settings;
    int marks = 0;
    // Static because the timer's lambda must capture nothing to serve as a callback. Statics
    // outlive the test body, so both are reset before the run.
    static std::string message;
    static bool stillOpen;
    message.clear();
    stillOpen = false;
    const INT_PTR r = runOptions(settings, ini, marks, [&](HWND dlg) {
        click(dlg, IDC_STYLE_LUCKY_SEVENS);
        // The message box comes up inside OK's click: a timer reads and closes it.
        SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
            HWND box = FindWindowA(nullptr, kSaveFailedCaption);
            if (!box) return;
            KillTimer(nullptr, id);
            char text[1024] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the box's static text
            message = text;
            SendMessageA(box, WM_COMMAND, IDOK, 0);
        });
        // Blocks until the timer has closed the message box, so the timer must already be running
        // here.
        click(dlg, IDOK);
        // Recorded before Cancel, which closes the dialog whatever OK did.
        stillOpen = IsWindow(dlg) != FALSE;
        EXPECT_TRUE(checked(dlg, IDC_STYLE_LUCKY_SEVENS)) << "the choice is kept";
        click(dlg, IDCANCEL);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(message.find(ini), std::string::npos) << message;
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(marks, 0);
    RemoveDirectoryA(ini.c_str());
}

TEST(AboutDialog, HotSpotsOpenOurPagesAndShowTheHand) {
    RecordingUrls urls;
    win32::CAboutDlg about(urls);
    ASSERT_TRUE(about.createModeless(nullptr));
    ShowWindow(about.window(), SW_SHOW);
    pump(50);
    auto centre = [](RECT r) { return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    const RECT web = about.websiteSpot();
    const RECT support = about.supportSpot();
    ASSERT_GT(web.right - web.left, 0);
    SendMessageA(about.window(), WM_LBUTTONDOWN, MK_LBUTTON, centre(web));
    SendMessageA(about.window(), WM_LBUTTONDOWN, MK_LBUTTON, centre(support));
    // A point outside both spots: the exact list below would show a third page if this click
    // opened one.
    SendMessageA(about.window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(urls.opened, (std::vector<std::string>{kWebsiteUrl, kSupportUrl}));
    // The cursor over a hot spot is the system's hand.
    POINT p{(web.left + web.right) / 2, (web.top + web.bottom) / 2};
    // WM_SETCURSOR carries no coordinates, so the real cursor is first put over the spot, in
    // screen coordinates.
    ClientToScreen(about.window(), &p);
    SetCursorPos(p.x, p.y);
    SendMessageA(about.window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(about.window()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
    // The notices and their font are made once, not on every paint.
    const HFONT font =
        reinterpret_cast<HFONT>(SendDlgItemMessageA(about.window(), 1000, WM_GETFONT, 0, 0));
    // UpdateWindow paints at once instead of waiting for the queue, so five full paints are done
    // before the font handle is compared.
    for (int i = 0; i < 5; ++i) {
        InvalidateRect(about.window(), nullptr, TRUE);
        UpdateWindow(about.window());
    }
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(about.window(), 1000, WM_GETFONT, 0, 0)),
              font);
    char notice[512] = {};
    GetDlgItemTextA(about.window(), 999, notice, sizeof notice);
    EXPECT_STREQ(notice, win32::kAboutTrademark);
}

}  // namespace
}  // namespace kivro::test
