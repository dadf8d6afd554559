#pragma once
// The options dialog (template 130): shows the settings, lets the user edit them, and on OK
// writes them to the settings file and marks the engine's options as changed. When the file
// cannot be written, OK says so (the file and the reason) and the dialog stays open with the
// user's choices. Cancel writes and changes nothing. The controls' logic is OptionsModel's; this
// class copies the model to the controls (load) and the controls to the model (store).

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/win32/ui/dialog.h"
#include "settings/app_settings.h"
#include "ui/options_model.h"

namespace kivro::win32 {

class CProgramOptions : public Dialog {
  public:
    struct Actions {
        // Writes the values to the settings file.
        std::function<SaveResult(const OptionsValues&)> save;
        // The engine's options-changed mark.
        std::function<void()> markOptionsChanged;
        // Plays a sound file (nothing for a missing file).
        std::function<void(const std::string&)> playSound;
        // The file-open dialog; nothing when cancelled.
        std::function<std::optional<std::string>(HWND owner)> chooseSoundFile;
        std::function<std::string()> programFolder;
    };

    CProgramOptions(AppSettings& settings, Actions actions, HICON playIcon, HICON folderIcon,
                    HINSTANCE module = GetModuleHandleA(nullptr));

    // Registers the common controls first: the template's trackbar needs its class.
    INT_PTR runModal(HWND owner);

    const OptionsModel& model() const { return model_; }

  protected:
    INT_PTR onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void init();
    void load();   // model -> controls
    void store();  // controls -> model
    void applyEnabling();
    void updateCaption();
    void onOk();

    AppSettings& settings_;
    Actions actions_;
    HICON playIcon_;
    HICON folderIcon_;
    OptionsModel model_;
};

}  // namespace kivro::win32
