#pragma once
// What the options dialog shows and how its controls depend on each other, apart from the
// dialog: the values of its controls, which of them are enabled, the speed caption, the Default
// button and what OK hands to the settings file. The dialog copies this to and from its controls.

#include <string>

#include "base/play_speed.h"
#include "base/play_style.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"

namespace kivro {

inline constexpr int kPlayTimeItemCount = 7;             // "1 hour" ... "24 hour", "Never Stop"
inline constexpr int kNeverStopItem = kNoPlayTimeLimit;  // the list's last item
inline constexpr const char* kPlayTimeItems[kPlayTimeItemCount] = {
    "1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"};

// The play styles' radio buttons by style number 0..5.
inline constexpr int kStyleRadioIds[kPlayStyleCount] = {
    IDC_STYLE_NORMAL,       IDC_STYLE_NO_BUST,   IDC_STYLE_TWO_CARD,
    IDC_STYLE_LUCKY_SEVENS, IDC_STYLE_FIVE_CARD, IDC_STYLE_PERFECT_ONLY};

// The speed group box's caption for a slider position.
std::string speedCaption(int position);

// What OK shows when the settings could not be written: the file and the reason. The dialog
// then stays open with the user's choices.
std::string saveFailedText(const SaveResult& result);
inline constexpr char kSaveFailedCaption[] = "21 Kivro - Options not saved";

// The controls' values and enabling.
struct OptionsState {
    bool alwaysOnTop = false;
    bool alwaysHint = false;
    bool minimizeToTray = false;
    bool alwaysPlayAgain = false;
    bool playSoundOnStart = false;
    bool skipBonus = false;
    std::string soundFile;
    int playTimeSelection = -1;  // -1: no item selected
    int speed = kMinPlaySpeed;
    int checkedStyle = -1;  // the play style whose radio button is checked, -1 for none
    bool playTimeEnabled = false;
    bool soundControlsEnabled = false;  // the sound file box, test and browse buttons

    friend bool operator==(const OptionsState&, const OptionsState&) = default;
};

class OptionsModel {
  public:
    // Shows the settings. A speed out of range is set to the default in the settings themselves.
    void show(AppSettings& settings);

    // The user's edits (the controls' new values).
    void alwaysPlayAgainClicked(bool checked);
    void playTimeChosen(int selection);
    void playSoundClicked(bool checked);
    void sliderMoved(int position);
    // The Default button: the program's default settings, shown but not written.
    void setDefaults();

    // OK: the play style from the radio buttons (none checked keeps the settings' style, which
    // is updated), and the values to write.
    OptionsValues confirm(AppSettings& settings) const;

    // The test-sound button: the file to play against the program's folder, empty for none.
    std::string testSoundPath(const std::string& programFolder) const;

    OptionsState& state() { return state_; }
    const OptionsState& state() const { return state_; }
    std::string caption() const { return speedCaption(state_.speed); }

  private:
    void applyEnabling();
    OptionsState state_;
};

}  // namespace kivro
