#pragma once
// The main window (template 102, skin 156): the board display, the statistics, the four buttons,
// the status panes, the menus, the tray icon and the About and options dialogs. It decides
// nothing about the game: it routes its timers, buttons and the options dialog's result to the
// controller (the play loop) and shows what the controller tells it through MainView.

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/main_view.h"
#include "app/main_window_query.h"
#include "app/win32/main_controller.h"
#include "app/win32/skin_dialog.h"
#include "app/win32/tray_icon.h"
#include "platform/win32/scoped_gdi.h"
#include "settings/app_settings.h"
#include "ui/support.h"
#include "ui/win32/kivro_display.h"
#include "ui/win32/program_options.h"

namespace kivro::win32 {

class CTalvexDlg : public CSkinDialog {
  public:
    struct Services {
        UrlOpener& urls;
        TrayShell& tray;
        AppSettings& settings;
        // Made at the end of the window's initialisation, with the window's view.
        std::function<std::unique_ptr<MainController>(MainView&)> makeController;
        CProgramOptions::Actions options;
        // The board display: what it shows, and where the board text and moves go.
        KivroDisplay::Feed displayFeed;
        std::function<void(const std::string&)> boardText;
        std::function<void(const MoveList&)> moves;
    };

    explicit CTalvexDlg(Services services, HINSTANCE module = GetModuleHandleA(nullptr));
    ~CTalvexDlg() override;

    MainView& view() { return view_; }
    MainController* controller() { return controller_.get(); }
    const TrayIcon& trayIcon() const { return tray_; }
    KivroDisplay& display() { return display_; }
    // The message the taskbar broadcasts when it has been (re)created.
    UINT taskbarCreatedMessage() const { return taskbarCreated_; }
    // Another program (the demo, the end-to-end tests) asks what the window shows: wParam is a
    // pane 0..5 or a kQuery item; the answer is a global atom of '=' and the text, which the
    // asker deletes. Read-only: it changes nothing in the window.
    UINT queryMessage() const { return query_; }
    // The AutoPlay button's tooltip text as it stands.
    const std::string& autoPlayTipText() const { return autoPlayTipText_; }
    // A pane's tooltip: its whole text while the pane cuts it off, empty while it shows whole.
    const std::string& paneTipText(int pane) const;
    const std::string& statusTipText() const { return paneTipText(PANE_STATUS); }
    HWND tooltips() const { return tooltips_; }

  protected:
    INT_PTR onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    class View : public MainView {
      public:
        explicit View(CTalvexDlg& dlg) : dlg_(dlg) {}
        WindowHandle window() const override;
        bool setStatusText(int pane, const std::string& text, bool redraw) override;
        void onAutoPlayChanged(bool on) override;
        void setTopmost(bool topmost) override;
        void playSound(const std::string& path) override;
        void openWebPage(const std::string& url) override;
        void setBoardText(const std::string& text) override;
        void setMoves(const MoveList& moves) override;
        bool ownWindowActive() const override;
        bool menuOpen() const override;
        bool isOverAutoPlayButton(Point screen) const override;
        void releaseMouseCapture() override;

      private:
        CTalvexDlg& dlg_;
    };

    void onInitDialog();
    void layout();
    void placeTopRight();
    void onCommand(int id);
    void onTrayCallback(WPARAM id, LPARAM event);
    void hideToTray();
    void restoreFromTray();
    void close();
    void runOptions();
    void runAbout();
    void bugReport();
    void paintIcon();
    // The tooltips: the AutoPlay button's, in the words of its present look, and each status
    // pane's, its whole text where the pane cuts it off.
    void makeTooltips();
    void updateAutoPlayTip(bool autoPlayOn);
    void updatePaneTip(int pane);
    void updatePaneTips();

    Services services_;
    SupportPages support_;
    View view_;
    TrayIcon tray_;
    KivroDisplay display_;
    std::unique_ptr<MainController> controller_;
    ScopedIcon icon_;
    ScopedIcon smallIcon_;
    ScopedIcon playIcon_;
    ScopedIcon folderIcon_;
    HWND tooltips_ = nullptr;  // unowned (see makeTooltips); destroyed with this object
    std::string autoPlayTipText_;
    std::array<std::string, kPaneCount> paneTipTexts_;
    UINT taskbarCreated_ = 0;
    UINT query_ = 0;
    bool hiddenInTray_ = false;
};

// What the query message answers for an item; nothing for an unknown one.
std::optional<std::string> queryAnswer(const StatusPanes& panes, const MainController* controller,
                                       int item);

// The delay after which the minimised window hides in the tray (timer IDT_HIDE_TO_TRAY).
inline constexpr UINT kHideToTrayMs = 100;

}  // namespace kivro::win32
