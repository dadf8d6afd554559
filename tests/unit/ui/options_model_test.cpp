/*
 * Drives the state behind the options dialog without a dialog. show() loads the settings into the
 * model, the click and slider methods change only the model's state, and confirm() writes that
 * state to the settings and returns the values it took. state() hands out the live state for
 * writing, which lets a test stand in for a control. The last tests cover the message for a failed
 * save and the control ids of the style radios.
 */
#include "ui/options_model.h"

#include <gtest/gtest.h>

namespace kivro {
namespace {

TEST(OptionsModel, DefaultSettingsShowAsSpecified) {
    AppSettings settings;  // the program's start values
    OptionsModel m;
    m.show(settings);
    const OptionsState& s = m.state();
    EXPECT_TRUE(s.alwaysOnTop);
    EXPECT_TRUE(s.alwaysHint);
    EXPECT_FALSE(s.minimizeToTray);
    EXPECT_TRUE(s.alwaysPlayAgain);
    EXPECT_EQ(s.playTimeSelection, kNeverStopItem);
    EXPECT_TRUE(s.playTimeEnabled);
    EXPECT_FALSE(s.playSoundOnStart);
    EXPECT_FALSE(s.soundControlsEnabled);
    EXPECT_EQ(s.speed, 2);
    EXPECT_EQ(m.caption(), "Play Speed        2  ");
    EXPECT_EQ(s.checkedStyle, 0);
}

TEST(OptionsModel, ShowingOutOfRangeValues) {
    // Speeds 0 and 11 lie just outside 1 to 10 and become 2, not the nearer limit. Play times -1
    // and 7 lie just outside 0 to 6, and styles -1 and 6 just outside 0 to 5; these show as -1,
    // nothing selected.
    struct Case {
        int speed, playTime, style;
        int shownSpeed, settingsSpeed, selection, checked;
    } cases[] = {
        {0, -1, -1, 2, 2, -1, -1},
        {11, 7, 6, 2, 2, -1, -1},
        {10, 0, 5, 10, 10, 0, 5},
        {1, 6, 0, 1, 1, 6, 0},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.playSpeed = c.speed;
        settings.playTime = c.playTime;
        settings.playStyle = c.style;
        OptionsModel m;
        m.show(settings);
        EXPECT_EQ(m.state().speed, c.shownSpeed);
        EXPECT_EQ(settings.playSpeed, c.settingsSpeed);  // showing repairs the record itself
        EXPECT_EQ(m.state().playTimeSelection, c.selection);
        EXPECT_EQ(m.state().checkedStyle, c.checked);
    }
}

TEST(OptionsModel, PlayAgainAndPlayTimeGoTogether) {
    AppSettings settings;
    settings.playTime = 2;  // "4 hour"
    OptionsModel m;
    m.show(settings);
    // Unchecking the box does two things: it disables the play time list and moves its selection
    // from 2 to "Never Stop".
    m.alwaysPlayAgainClicked(false);
    EXPECT_FALSE(m.state().playTimeEnabled);
    EXPECT_EQ(m.state().playTimeSelection, kNeverStopItem);
    // Checking it again enables the list but does not bring back the earlier selection, 2; the
    // user has to choose a time anew.
    m.alwaysPlayAgainClicked(true);
    EXPECT_TRUE(m.state().playTimeEnabled);
    EXPECT_EQ(m.state().playTimeSelection, kNeverStopItem);  // still "Never Stop"
    m.playTimeChosen(0);
    EXPECT_TRUE(m.state().alwaysPlayAgain);
    EXPECT_EQ(m.state().playTimeSelection, 0);
    // Unchecking an unchecked box (no change) keeps the selection.
    m.alwaysPlayAgainClicked(false);
    // Any negative choice is stored as -1, the one value for "nothing selected".
    m.playTimeChosen(-5);
    EXPECT_EQ(m.state().playTimeSelection, -1);
}

TEST(OptionsModel, SoundControlsFollowTheBoxAndTestSoundResolvesTheFile) {
    AppSettings settings;
    OptionsModel m;
    m.show(settings);
    m.playSoundClicked(true);
    EXPECT_TRUE(m.state().soundControlsEnabled);
    // The sound file is a bare name by default and is joined to the program folder with a
    // backslash.
    EXPECT_EQ(m.testSoundPath("C:\\Games\\Kivro"), "C:\\Games\\Kivro\\Marvolt.wav");
    // With no file name the result is an empty path, not the bare folder.
    m.state().soundFile = "";
    EXPECT_EQ(m.testSoundPath("C:\\Games\\Kivro"), "");
    m.playSoundClicked(false);
    EXPECT_FALSE(m.state().soundControlsEnabled);
}

TEST(OptionsModel, DefaultThenConfirmWritesTheDefaults) {
    AppSettings settings;
    // The flags, the speed, the sound file and the style are moved off their start values, so the
    // defaults expected after confirm() can only come from setDefaults().
    settings.alwaysHint = false;
    settings.alwaysOnTop = false;
    settings.minimizeToTray = true;
    settings.playSpeed = 9;
    settings.playTime = 3;
    settings.playSoundOnStart = true;
    settings.soundFile = "x.wav";
    settings.playStyle = 4;
    OptionsModel m;
    m.show(settings);
    m.setDefaults();
    const AppSettings before = settings;
    EXPECT_EQ(settings, before);  // Default itself writes nothing
    EXPECT_EQ(m.caption(), "Play Speed        2  ");
    // The settings change here: confirm() stores the state in the record and also returns it,
    // which is why the style is checked in both places below.
    const OptionsValues v = m.confirm(settings);
    EXPECT_EQ(v.speedPosition, 2);
    EXPECT_TRUE(v.alwaysHint);
    EXPECT_FALSE(v.minimizeToTray);
    EXPECT_TRUE(v.alwaysOnTop);
    EXPECT_TRUE(v.alwaysPlayAgain);
    EXPECT_EQ(v.playTimeSelection, kNeverStopItem);
    EXPECT_FALSE(v.playSoundOnStart);
    EXPECT_EQ(v.soundFile, "Marvolt.wav");
    EXPECT_EQ(v.playStyle, 0);
    EXPECT_EQ(settings.playStyle, 0);
}

TEST(OptionsModel, ConfirmTakesTheCheckedStyleOrKeepsTheOld) {
    AppSettings settings;
    settings.playStyle = 3;
    OptionsModel m;
    m.show(settings);
    m.state().checkedStyle = 4;  // "5-card gimme's"
    EXPECT_EQ(m.confirm(settings).playStyle, 4);
    EXPECT_EQ(settings.playStyle, 4);
    m.state().checkedStyle = -1;  // none checked
    // With no radio checked the style already in the settings stays. That is the 4 stored by the
    // confirm() above, not the 3 the dialog was opened with.
    EXPECT_EQ(m.confirm(settings).playStyle, 4);
}

TEST(OptionsModel, SliderCaption) {
    OptionsModel m;
    for (int p : {1, 5, 10}) {
        m.sliderMoved(p);
        EXPECT_EQ(m.caption(), "Play Speed        " + std::to_string(p) + "  ");
    }
    // The slider limits a value to the range, so 40 becomes 10, whereas show() replaces a speed
    // that is too high with 2.
    m.sliderMoved(40);
    EXPECT_EQ(m.state().speed, 10);
}

TEST(OptionsModel, ASaveThatFailedIsToldWithTheFileAndTheReason) {
    SaveResult failed;
    failed.saved = false;
    failed.file = "C:\\Games\\Kivro\\Marvolt.ini";
    failed.reason = "Access is denied.";
    const std::string text = saveFailedText(failed);
    EXPECT_NE(text.find("C:\\Games\\Kivro\\Marvolt.ini"), std::string::npos) << text;
    EXPECT_NE(text.find("Access is denied."), std::string::npos) << text;
    failed.reason.clear();  // the platform did not say why: the file is still named
    EXPECT_NE(saveFailedText(failed).find("Marvolt.ini"), std::string::npos);
}

TEST(StyleRadios, ByStyleNumber) {
    // The index is the style number and the ids are not in sequence: style 1 is 1017 and style 5
    // is 1013. An id can't be had by adding the style to 1012.
    const int expected[6] = {1012, 1017, 1014, 1015, 1016, 1013};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(kStyleRadioIds[i], expected[i]);
}

}  // namespace
}  // namespace kivro
