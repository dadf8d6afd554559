/*
 * Runs the real main dialog on the test's own thread and keeps what it asks of the outside, so
 * that a test can check both its calls and its picture. MainWindowHarness passes the recorders and
 * a few lambdas to the dialog as its services, creates it and shows it in front. The test then
 * sends commands and reads the recorded lists, or copies the window's pixels into a Bitmap. No
 * message loop runs between these steps: posted messages, timers and repaints wait until pump is
 * called.
 */
#pragma once
// The main window made as the program makes it, but modeless, with recorders for the web pages,
// the tray and the controller, so a test can drive it message by message.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/win32/talvex_dlg.h"
#include "base/bitmap.h"
#include "platform/win32/gdi_bitmap.h"
#include "platform/win32/scoped_gdi.h"
#include "resources/resource_ids.h"

namespace kivro::test {

// Keeps each address in order instead of opening it.
struct RecordingUrls : UrlOpener {
    std::vector<std::string> opened;
    void open(const std::string& url) override { opened.push_back(url); }
};

struct RecordingTray : win32::TrayShell {
    // The answer to NIM_ADD; set to false, it plays a shell that refuses the icon, while other
    // actions still succeed.
    bool accept = true;
    std::vector<std::pair<DWORD, NOTIFYICONDATAA>> calls;
    bool notify(DWORD action, NOTIFYICONDATAA& data) override {
        // The structure is stored by value, so an entry keeps what was passed even if the caller
        // changes and reuses its own.
        calls.emplace_back(action, data);
        return action == NIM_ADD ? accept : true;
    }
    int count(DWORD action) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.first == action;
        return n;
    }
};

// Stands in for the play loop: records what reaches it and answers AutoPlay the way the loop
// does, through the view.
struct RecordingController : win32::MainController {
    // Only a reference to the view is held, so the view must outlive this controller.
    explicit RecordingController(MainView& v) : view(v) {}
    MainView& view;
    std::vector<int> commands;
    std::vector<uintptr_t> timers;
    std::vector<int> hotKeys;
    int optionsConfirmed = 0;
    bool on = false;
    void startUp() override {
        view.setStatusText(PANE_GAMES, "Games: 0", true);
        view.setStatusText(PANE_PERFECT, "Perfect: 0", true);
        view.setStatusText(PANE_STATUS, "Game Not Found", true);
    }
    bool onTimer(uintptr_t id) override {
        timers.push_back(id);
        return true;
    }
    bool onCommand(int id) override {
        commands.push_back(id);
        // The one command with an effect: the first click turns the state on and tells the view
        // true, the next turns it off and tells it false. Other ids are only recorded.
        if (id == IDC_AUTOPLAY_BTN) {
            on = !on;
            view.onAutoPlayChanged(on);
        }
        return true;
    }
    bool onHotKey(int id) override {
        hotKeys.push_back(id);
        return true;
    }
    void onOptionsConfirmed() override { ++optionsConfirmed; }
    bool autoPlayOn() const override { return on; }
};

// Dispatches the thread's messages for `ms` milliseconds.
inline void pump(DWORD ms = 50) {
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from 0xFFFFFFF0
    // to 0x10 is 32 ms. The queue is emptied at least once, even with ms = 0.
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

// What a window shows on the screen now (its client area).
inline Bitmap capture(HWND window) {
    RECT r{};
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    GetClientRect(window, &r);
    win32::ScopedGetDC dc(window);
    win32::ScopedCompatibleDC memory(dc.get());
    win32::ScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc.get(), r.right, r.bottom));
    {
        // The inner block ends the selection before readBitmap gets the bitmap.
        win32::ScopedSelectObject select(memory.get(), bitmap.get());
        BitBlt(memory.get(), 0, 0, r.right, r.bottom, dc.get(), 0, 0, SRCCOPY);
    }
    return win32::readBitmap(bitmap.get());
}

// The whole window, frame, caption and menu included, as the screen shows it.
inline Bitmap captureFrame(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    win32::ScopedGetDC screen(nullptr);
    win32::ScopedCompatibleDC memory(screen.get());
    win32::ScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.get(), w, h));
    {
        win32::ScopedSelectObject select(memory.get(), bitmap.get());
        // Copied from the screen at the window's position, so another window lying over it would
        // be in the picture; bring it to the front and let it paint first.
        BitBlt(memory.get(), 0, 0, w, h, screen.get(), r.left, r.top, SRCCOPY);
    }
    return win32::readBitmap(bitmap.get());
}

// The lambdas given to the dialog hold this object's address, so it must stay where it was built.
struct MainWindowHarness {
    RecordingUrls urls;
    RecordingTray tray;
    AppSettings settings;
    // Not owned: it is null until the dialog calls the factory below, and valid only as long as
    // the controller handed over there lives.
    RecordingController* controller = nullptr;
    std::vector<OptionsValues> saved;
    int marks = 0;
    std::string boardText;
    // Declared last, so it is destroyed first, while the members its callbacks write to still
    // exist.
    std::unique_ptr<win32::CTalvexDlg> dialog;

    explicit MainWindowHarness(win32::KivroDisplay::Feed feed = {}) {
        win32::CTalvexDlg::Services services{
            urls,
            tray,
            settings,
            [this](MainView& view) {
                auto c = std::make_unique<RecordingController>(view);
                // The plain pointer is taken before ownership leaves with the return.
                controller = c.get();
                return c;
            },
            win32::CProgramOptions::Actions{[this](const OptionsValues& v) {
                                                saved.push_back(v);
                                                return SaveResult{};
                                            },
                                            [this] { ++marks; },
                                            {},
                                            {},
                                            [] { return std::string("C:\\kivro"); }},
            std::move(feed),
            [this](const std::string& text) { boardText = text; },
            {},
        };
        dialog = std::make_unique<win32::CTalvexDlg>(std::move(services));
        dialog->createModeless(nullptr);
        SetForegroundWindow(dialog->window());
        // Gives the new window time to handle its queued messages and paint before the test looks
        // at it.
        pump(100);
    }
    HWND window() const { return dialog->window(); }
    HWND item(int id) const { return GetDlgItem(window(), id); }
    void command(int id) {
        // Sent as a button sends its click. For an id with no control the handle is null and,
        // BN_CLICKED being 0, the message equals a menu choice. The dialog has handled it when
        // SendMessageA returns; the pump is for what it posted or has to repaint.
        SendMessageA(window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(item(id)));
        pump(30);
    }
};

}  // namespace kivro::test
