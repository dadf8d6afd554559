/*
 * Runs the options dialog as a loop between controls and model. A click that affects other
 * controls is handled in three steps: store reads all the controls into the model, the model
 * applies its rule, and load writes the result back. Plain check boxes, the style buttons and the
 * slider have no such step and are picked up by the next store. OK stores once more, lets the
 * model produce the values, saves them, and closes only if that succeeded.
 */
#include "ui/win32/program_options.h"

#include <commctrl.h>

#include "platform/win32/ui/common_dialogs.h"
#include "resources/resource_ids.h"

namespace kivro::win32 {

CProgramOptions::CProgramOptions(AppSettings& settings, Actions actions, HICON playIcon,
                                 HICON folderIcon, HINSTANCE module)
    : Dialog(IDD_PROGRAM_OPTIONS, module),
      settings_(settings),
      actions_(std::move(actions)),
      playIcon_(playIcon),
      folderIcon_(folderIcon) {}

INT_PTR CProgramOptions::runModal(HWND owner) {
    initCommonControls();
    return Dialog::runModal(owner);
}

void CProgramOptions::init() {
    centreOnOwner(window());
    HWND combo = item(IDC_PLAY_TIME);
    // The order carries the meaning, as the model works with the item's index: 0 is "1 hour", 6 is
    // "Never Stop".
    for (const char* text : kPlayTimeItems) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    HWND slider = item(IDC_SPEED_SLIDER);
    // The range is set before load places the slider, because a trackbar limits a new position to
    // the range it has at that time.
    SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(kMinPlaySpeed, kMaxPlaySpeed));
    SendMessageA(slider, TBM_SETTICFREQ, 1, 0);
    SendMessageA(item(IDC_BROWSE_SOUND), BM_SETIMAGE, IMAGE_ICON,
                 reinterpret_cast<LPARAM>(folderIcon_));
    SendMessageA(item(IDC_TEST_SOUND), BM_SETIMAGE, IMAGE_ICON,
                 reinterpret_cast<LPARAM>(playIcon_));
    // The model must be filled before load, which would otherwise show its initial values. This
    // call may also correct the speed inside settings_.
    model_.show(settings_);
    load();
}

// Safe to call from the command handlers: setting the list's selection by message sends no
// CBN_SELCHANGE, so the handler is not entered again.
void CProgramOptions::load() {
    const OptionsState& s = model_.state();
    setChecked(IDC_ALWAYS_ON_TOP, s.alwaysOnTop);
    setChecked(IDC_ALWAYS_HINT, s.alwaysHint);
    setChecked(IDC_MINIMIZE_TO_TRAY, s.minimizeToTray);
    setChecked(IDC_ALWAYS_PLAY_AGAIN, s.alwaysPlayAgain);
    setChecked(IDC_PLAY_SOUND_ON_START, s.playSoundOnStart);
    setChecked(IDC_SKIP_BONUS, s.skipBonus);
    setItemText(IDC_SOUND_FILE, s.soundFile);
    // A selection of -1 clears the list's choice.
    SendMessageA(item(IDC_PLAY_TIME), CB_SETCURSEL, static_cast<WPARAM>(s.playTimeSelection), 0);
    SendMessageA(item(IDC_SPEED_SLIDER), TBM_SETPOS, TRUE, s.speed);
    // Every radio button is written, not just the checked one, so a style of -1 leaves them all
    // unchecked.
    for (int style = 0; style < kPlayStyleCount; ++style) {
        setChecked(kStyleRadioIds[style], style == s.checkedStyle);
    }
    // Follows TBM_SETPOS because the caption is made from the slider's position, not from the
    // model's speed.
    updateCaption();
    applyEnabling();
}

// Leaves the two enabling flags alone: they are the model's results and have no value to read back
// from a control.
void CProgramOptions::store() {
    OptionsState& s = model_.state();
    s.alwaysOnTop = isChecked(IDC_ALWAYS_ON_TOP);
    s.alwaysHint = isChecked(IDC_ALWAYS_HINT);
    s.minimizeToTray = isChecked(IDC_MINIMIZE_TO_TRAY);
    s.alwaysPlayAgain = isChecked(IDC_ALWAYS_PLAY_AGAIN);
    s.playSoundOnStart = isChecked(IDC_PLAY_SOUND_ON_START);
    s.skipBonus = isChecked(IDC_SKIP_BONUS);
    s.soundFile = itemText(IDC_SOUND_FILE);
    // With nothing selected the list returns CB_ERR, which is -1, the model's own value for no
    // selection.
    s.playTimeSelection = static_cast<int>(SendMessageA(item(IDC_PLAY_TIME), CB_GETCURSEL, 0, 0));
    s.speed = static_cast<int>(SendMessageA(item(IDC_SPEED_SLIDER), TBM_GETPOS, 0, 0));
    // Reset first, so that a style from an earlier store does not survive when no button is
    // checked.
    s.checkedStyle = -1;
    for (int style = 0; style < kPlayStyleCount; ++style) {
        if (isChecked(kStyleRadioIds[style])) {
            s.checkedStyle = style;
            break;
        }
    }
}

// Reads the model's flags as they stand, so a change in them shows up only once load has run.
void CProgramOptions::applyEnabling() {
    const OptionsState& s = model_.state();
    enableItem(IDC_SOUND_FILE, s.soundControlsEnabled);
    enableItem(IDC_TEST_SOUND, s.soundControlsEnabled);
    enableItem(IDC_BROWSE_SOUND, s.soundControlsEnabled);
    enableItem(IDC_PLAY_TIME, s.playTimeEnabled);
}

// Asks the slider itself, since the model's speed is not updated while the thumb is being dragged.
void CProgramOptions::updateCaption() {
    const int position = static_cast<int>(SendMessageA(item(IDC_SPEED_SLIDER), TBM_GETPOS, 0, 0));
    setItemText(IDC_SPEED_GROUP, speedCaption(position));
}

void CProgramOptions::onOk() {
    // Needed even after earlier stores, to collect the edits in controls without a handler of
    // their own.
    store();
    const OptionsValues values = model_.confirm(settings_);
    // With no save action set, the values count as accepted and the dialog closes.
    if (actions_.save) {
        const SaveResult saved = actions_.save(values);
        if (!saved) {
            // Closing now would reload the old file and lose the choices.
            MessageBoxA(window(), saveFailedText(saved).c_str(), kSaveFailedCaption,
                        MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // Reached only after a successful save, so a failed one neither marks the options as changed
    // nor closes the dialog.
    if (actions_.markOptionsChanged) actions_.markOptionsChanged();
    endDialog(IDOK);
}

INT_PTR CProgramOptions::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            init();
            SetFocus(item(IDOK));
            return FALSE;  // the focus is set: on OK, not on the first check box
        case WM_HSCROLL:
            // lParam is the handle of the control that scrolled, which tells the speed slider from
            // other sources.
            if (reinterpret_cast<HWND>(lParam) == item(IDC_SPEED_SLIDER)) updateCaption();
            return FALSE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            switch (id) {
                case IDOK:
                    onOk();
                    return TRUE;
                case IDCANCEL:
                    // Ends without a store, so edits still in the controls are dropped. Esc
                    // arrives here as well.
                    endDialog(IDCANCEL);
                    return TRUE;
                case IDC_ALWAYS_PLAY_AGAIN:
                    if (code != BN_CLICKED) break;
                    {
                        // The model decides from the state before the click.
                        const bool before = model_.state().alwaysPlayAgain;
                        // The check box has already changed when BN_CLICKED arrives, so store
                        // would overwrite the old value. It is put back afterwards, while the
                        // other edits just read are kept.
                        store();
                        model_.state().alwaysPlayAgain = before;
                    }
                    model_.alwaysPlayAgainClicked(isChecked(IDC_ALWAYS_PLAY_AGAIN));
                    load();
                    return TRUE;
                case IDC_PLAY_TIME:
                    // The list reports other events under the same id, such as opening; those
                    // leave the switch and return FALSE.
                    if (code != CBN_SELCHANGE) break;
                    // Without this store, the load below would overwrite edits made in other
                    // controls since the last one.
                    store();
                    model_.playTimeChosen(model_.state().playTimeSelection);
                    load();
                    return TRUE;
                case IDC_PLAY_SOUND_ON_START:
                    if (code != BN_CLICKED) break;
                    store();
                    // Unlike the play-again box, no earlier value is restored: the model is given
                    // the state that store has just set.
                    model_.playSoundClicked(model_.state().playSoundOnStart);
                    load();
                    return TRUE;
                case IDC_BROWSE_SOUND:
                    if (code != BN_CLICKED || !actions_.chooseSoundFile) break;
                    // A cancelled choice leaves the file name as it was. Otherwise model and text
                    // box are both set here, so no load is needed.
                    if (auto file = actions_.chooseSoundFile(window())) {
                        model_.state().soundFile = *file;
                        setItemText(IDC_SOUND_FILE, *file);
                    }
                    return TRUE;
                case IDC_TEST_SOUND: {
                    if (code != BN_CLICKED) break;
                    // The test uses the name now in the text box, even if it has not been saved.
                    store();
                    const std::string folder =
                        actions_.programFolder ? actions_.programFolder() : std::string();
                    const std::string path = model_.testSoundPath(folder);
                    if (!path.empty() && actions_.playSound) actions_.playSound(path);
                    return TRUE;
                }
                case IDC_DEFAULT:
                    if (code != BN_CLICKED) break;
                    // No store comes first, because the edits in the controls are about to be
                    // replaced by the defaults.
                    model_.setDefaults();
                    load();
                    return TRUE;
                default:
                    break;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

}  // namespace kivro::win32
