/*
 * Holds the state of the options dialog between opening and OK. show copies the settings in, the
 * click and slider handlers and setDefaults change only that state, and confirm hands the result
 * back. confirm writes just the play style into the settings itself and returns the choices as
 * OptionsValues for the caller to use. Abandoning the dialog therefore needs no undo here.
 */
#include "ui/options_model.h"

#include <algorithm>
#include <cstdio>

namespace kivro {
namespace {

bool validStyle(int style) {
    return style >= 0 && style < kPlayStyleCount;
}

}  // namespace

std::string speedCaption(int position) {
    char text[48];
    // The text takes at most 32 bytes with its terminator, even for the longest int.
    std::snprintf(text, sizeof text, "Play Speed        %d  ", position);
    return text;
}

void OptionsModel::show(AppSettings& settings) {
    OptionsState& s = state_;
    s.alwaysHint = settings.alwaysHint;
    s.minimizeToTray = settings.minimizeToTray;
    s.alwaysOnTop = settings.alwaysOnTop;
    s.alwaysPlayAgain = settings.alwaysPlayAgain;
    s.playSoundOnStart = settings.playSoundOnStart;
    s.soundFile = settings.soundFile;
    s.skipBonus = settings.skipBonus;
    // -1 stands for no selected item, used for a stored value outside the list.
    s.playTimeSelection =
        settings.playTime >= 0 && settings.playTime < kPlayTimeItemCount ? settings.playTime : -1;
    // Replaces a bad speed in the caller's settings too, not just in the dialog's state, which is
    // why show takes them by non-const reference.
    if (!isPlaySpeed(settings.playSpeed)) settings.playSpeed = kDefaultPlaySpeed;
    s.speed = settings.playSpeed;
    // Must follow the copying of alwaysPlayAgain and playSoundOnStart, as it derives the enabled
    // flags from them.
    applyEnabling();
    s.checkedStyle = validStyle(settings.playStyle) ? settings.playStyle : -1;
}

void OptionsModel::alwaysPlayAgainClicked(bool checked) {
    const bool was = state_.alwaysPlayAgain;
    state_.alwaysPlayAgain = checked;
    state_.playTimeEnabled = checked;
    // Without "play again" a time limit means nothing: the list goes back to "Never Stop".
    if (was && !checked) state_.playTimeSelection = kNeverStopItem;
}

void OptionsModel::playTimeChosen(int selection) {
    state_.playTimeSelection = selection >= 0 && selection < kPlayTimeItemCount ? selection : -1;
    // Picking a time limit implies playing again, so the choice switches that option on, even when
    // the selection is out of range and becomes -1.
    state_.alwaysPlayAgain = true;
}

void OptionsModel::playSoundClicked(bool checked) {
    state_.playSoundOnStart = checked;
    state_.soundControlsEnabled = checked;
}

void OptionsModel::sliderMoved(int position) {
    // A position out of range goes to the nearest limit, unlike in show, where a bad speed becomes
    // the default.
    state_.speed = std::clamp(position, kMinPlaySpeed, kMaxPlaySpeed);
}

void OptionsModel::setDefaults() {
    // The defaults are the settings record's start values, as a missing file gives them.
    const AppSettings d;
    OptionsState& s = state_;
    s.alwaysHint = d.alwaysHint;
    s.minimizeToTray = d.minimizeToTray;
    s.alwaysOnTop = d.alwaysOnTop;
    s.alwaysPlayAgain = d.alwaysPlayAgain;
    s.playSoundOnStart = d.playSoundOnStart;
    s.soundFile = d.soundFile;
    s.skipBonus = d.skipBonus;
    s.playTimeSelection = d.playTime;
    s.speed = d.playSpeed;
    // Comes after the two flags it reads, as in show, so the controls match the restored defaults.
    applyEnabling();
    s.checkedStyle = d.playStyle;
}

std::string saveFailedText(const SaveResult& result) {
    std::string text = "The options could not be saved to " + result.file + ".";
    if (!result.reason.empty()) text += "\n\n" + result.reason;
    text +=
        "\n\nYour choices are still in the dialog: make the file writable (or close the "
        "program that holds it) and press OK again, or press Cancel.";
    return text;
}

OptionsValues OptionsModel::confirm(AppSettings& settings) const {
    // With no valid style checked, the settings keep their old one. This must run before
    // v.playStyle is filled below, which reads the settings and so carries either the new or the
    // kept style.
    if (validStyle(state_.checkedStyle)) settings.playStyle = state_.checkedStyle;
    OptionsValues v;
    v.speedPosition = state_.speed;
    v.alwaysHint = state_.alwaysHint;
    v.minimizeToTray = state_.minimizeToTray;
    v.alwaysOnTop = state_.alwaysOnTop;
    v.alwaysPlayAgain = state_.alwaysPlayAgain;
    v.playTimeSelection = state_.playTimeSelection;
    v.playSoundOnStart = state_.playSoundOnStart;
    v.soundFile = state_.soundFile;
    v.playStyle = settings.playStyle;
    v.skipBonus = state_.skipBonus;
    return v;
}

std::string OptionsModel::testSoundPath(const std::string& programFolder) const {
    // Without this an empty name would be resolved against the program folder; the empty result
    // tells the caller that no sound is chosen.
    if (state_.soundFile.empty()) return {};
    return resolveProgramPath(programFolder, state_.soundFile);
}

void OptionsModel::applyEnabling() {
    // Each group of controls follows its own check box: the sound controls the start sound, the
    // time list "play again".
    state_.soundControlsEnabled = state_.playSoundOnStart;
    state_.playTimeEnabled = state_.alwaysPlayAgain;
}

}  // namespace kivro
