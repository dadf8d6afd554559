#pragma once
// The notification-area icon of the main window. The shell may refuse the icon (no taskbar yet,
// shell busy) or forget it (the taskbar restarted); the window then must not stay hidden with no
// way back, so adding reports its result and the icon can be added again.

#include <windows.h>
// (after windows.h, which it needs)
#include <shellapi.h>

namespace kivro::win32 {

inline constexpr UINT kTrayCallbackMessage = WM_USER + 25;
inline constexpr UINT kTrayIconId = 1;

// The shell's side: Shell_NotifyIconA in the program, a stand-in in tests.
class TrayShell {
  public:
    virtual ~TrayShell() = default;
    virtual bool notify(DWORD action, NOTIFYICONDATAA& data) = 0;
};

class Win32TrayShell : public TrayShell {
  public:
    bool notify(DWORD action, NOTIFYICONDATAA& data) override {
        return Shell_NotifyIconA(action, &data) != FALSE;
    }
};

class TrayIcon {
  public:
    explicit TrayIcon(TrayShell& shell) : shell_(shell) {}
    // The record: the structure's own size (the right one for 32- and 64-bit programs alike),
    // icon id 1, message, icon and tip.
    void fill(HWND window, HICON icon, const char* tip);
    const NOTIFYICONDATAA& data() const { return data_; }
    bool add();
    void remove();
    bool shown() const { return shown_; }

  private:
    TrayShell& shell_;
    NOTIFYICONDATAA data_{};
    bool shown_ = false;
};

}  // namespace kivro::win32
