// Loading the settings record (start values, corrections) and saving the options dialog's values.
#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "platform/ini/ini_file.h"
#include "temp_folder.h"

namespace kivro {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// The tests share one path, where the settings file is expected but not yet made. They either load
// given text through loadFrom() or build a CConfig on path_ and call loadSettings() and
// saveSettings() themselves, which lets them look at a missing file, a folder in its place or the
// saved bytes.
class SettingsTest : public ::testing::Test {
  protected:
    // Each call replaces the file and fills a new record, so nothing from an earlier case can show
    // up in the next.
    AppSettings loadFrom(const std::string& content) {
        writeBytes(path_, content);
        AppSettings settings;
        CConfig config(ini_, path_);
        loadSettings(settings, config);
        return settings;
    }

    TempFolder folder_;
    IniFile ini_;
    // path_ is made from folder_, so it has to be declared after it: members are initialised in
    // the order of declaration.
    std::string path_ = folder_.file("Marvolt.ini");
};

// The record starts with other values, so the loader has to set these fields itself even when
// there is no file. The comparison with AppSettings{} also ties the loader's defaults to those of
// the record; a default changed in one place only fails here.
TEST_F(SettingsTest, MissingFileGivesTheStartValues) {
    AppSettings settings;
    settings.playSpeed = 9;  // whatever was there before is replaced
    settings.soundFile = "old.wav";
    settings.skipBonus = true;
    CConfig config(ini_, path_);
    loadSettings(settings, config);
    EXPECT_EQ(settings.playSpeed, 2);
    EXPECT_TRUE(settings.alwaysHint);
    EXPECT_FALSE(settings.minimizeToTray);
    EXPECT_TRUE(settings.alwaysOnTop);
    EXPECT_TRUE(settings.alwaysPlayAgain);
    EXPECT_EQ(settings.playTime, 6);
    EXPECT_FALSE(settings.playSoundOnStart);
    EXPECT_EQ(settings.soundFile, "Marvolt.wav");
    EXPECT_EQ(settings.playStyle, 0);
    EXPECT_FALSE(settings.skipBonus);
    EXPECT_EQ(settings, AppSettings{});
    EXPECT_FALSE(std::filesystem::exists(path_));  // loading never creates the file
}

// A value out of range goes back to the start value and not to the nearest limit: a speed of 11
// loads as 2, not 10. Speeds run from 1 to 10 and styles from 0 to 5. A play time from 0 to 5 also
// forces alwaysPlayAgain to true, so PlayTime 2 with AlwaysPlayAgain 0 loads as true.
TEST_F(SettingsTest, OutOfRangeValuesAreCorrected) {
    const struct {
        const char* file;
        int playSpeed;
        int playStyle;
        int playTime;
        bool alwaysPlayAgain;
    } cases[] = {
        {"[SPEED]\nPlaySpeed:=0\n", 2, 0, 6, true},
        {"[SPEED]\nPlaySpeed:=11\n", 2, 0, 6, true},
        {"[SPEED]\nPlaySpeed:=-3\n", 2, 0, 6, true},
        {"[SPEED]\nPlaySpeed:=1\n", 1, 0, 6, true},
        {"[SPEED]\nPlaySpeed:=10\n", 10, 0, 6, true},
        {"[SPEED]\nPlaySpeed=5\n", 2, 0, 6, true},  // the key without its colon is not ours
        {"[GAME]\nplaystyle=9\n", 2, 0, 6, true},
        {"[GAME]\nplaystyle=-1\n", 2, 0, 6, true},
        {"[GAME]\nplaystyle=5\n", 2, 5, 6, true},
        {"[GAME]\nPlayStyle=3\n", 2, 3, 6, true},  // names are compared without case
        {"[AUTO-PLAY]\nPlayTime:=2\nAlwaysPlayAgain:=0\n", 2, 0, 2, true},
        {"[AUTO-PLAY]\nPlayTime:=0\nAlwaysPlayAgain:=0\n", 2, 0, 0, true},
        // No selection in the dialog writes -1: no limit, so the user's choice stands.
        {"[AUTO-PLAY]\nPlayTime:=-1\nAlwaysPlayAgain:=0\n", 2, 0, -1, false},
        {"[AUTO-PLAY]\nPlayTime:=6\nAlwaysPlayAgain:=0\n", 2, 0, 6, false},
        {"[AUTO-PLAY]\nPlayTime:=9\nAlwaysPlayAgain:=0\n", 2, 0, 9, false},  // kept as read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const AppSettings settings = loadFrom(c.file);
        EXPECT_EQ(settings.playSpeed, c.playSpeed);
        EXPECT_EQ(settings.playStyle, c.playStyle);
        EXPECT_EQ(settings.playTime, c.playTime);
        EXPECT_EQ(settings.alwaysPlayAgain, c.alwaysPlayAgain);
    }
}

// The start sound is read from the key that ends in 2. The file gives the key without the 2 the
// opposite value, so mixing them up would fail here.
TEST_F(SettingsTest, BooleansSoundFileAndSkipBonus) {
    const AppSettings settings = loadFrom(
        "[GENERAL]\r\nAlwaysHint:=0\r\nMinimizeToTray:=7\r\nAlwaysOnTop:=-1\r\n"
        "[SOUND]\r\nPlaySoundOnStart2:=1\r\nPlaySoundOnStart:=0\r\n"
        "SoundFile:=C:\\sounds\\start.wav\r\n[GAME]\r\nskipbonus=1\r\n");
    EXPECT_FALSE(settings.alwaysHint);
    EXPECT_TRUE(settings.minimizeToTray);  // any non-zero value is true
    EXPECT_TRUE(settings.alwaysOnTop);
    EXPECT_TRUE(settings.playSoundOnStart);
    EXPECT_EQ(settings.soundFile, "C:\\sounds\\start.wav");
    EXPECT_FALSE(settings.skipBonus);  // written by the dialog, never read

    // An empty value after '=' counts as a choice and stays empty, while a line without '=' reads
    // as missing and gives the default name.
    EXPECT_EQ(loadFrom("[SOUND]\r\nSoundFile:=\r\n").soundFile, "");
    EXPECT_EQ(loadFrom("[SOUND]\r\nSoundFile:\r\n").soundFile, "Marvolt.wav");
}

// Text that does not make a usable key gives the default as a whole, with no part of it kept:
// "Ctrl+Alt+" lacks the key itself, and a bare "Q" lacks a modifier. "pause" shows that case does
// not matter and that some keys may stand alone. 0x78 and 0x13 are the Windows key codes of F9 and
// Pause.
TEST_F(SettingsTest, StopKeyFromTheFileOrTheDefault) {
    EXPECT_EQ(AppSettings{}.stopKey, kDefaultStopKey);
    const struct {
        const char* file;
        HotKey key;
    } cases[] = {
        {"[AUTO-PLAY]\r\nStopKey:=Ctrl+Shift+F9\r\n", {kModControl | kModShift, 0x78}},
        {"[AUTO-PLAY]\r\nStopKey:=pause\r\n", {0, 0x13}},
        {"[AUTO-PLAY]\r\nStopKey:=\r\n", kDefaultStopKey},
        {"[AUTO-PLAY]\r\nStopKey:=Ctrl+Alt+\r\n", kDefaultStopKey},
        {"[AUTO-PLAY]\r\nStopKey:=Q\r\n", kDefaultStopKey},
        {"[AUTO-PLAY]\r\nStopKey:=\xff\xfe\r\n", kDefaultStopKey},
        {"[GENERAL]\r\nStopKey:=Ctrl+Alt+P\r\n", kDefaultStopKey},  // another section
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadFrom(c.file).stopKey, c.key) << c.file;
}

TEST_F(SettingsTest, UnreadableFileGivesTheStartValues) {
    std::filesystem::create_directory(path_);
    AppSettings settings;
    CConfig config(ini_, path_);
    loadSettings(settings, config);
    EXPECT_EQ(settings, AppSettings{});
}

// No exact result is expected here, only the limits that must hold after each load. The seed is
// fixed, so a failing round comes back with the same standard library.
TEST_F(SettingsTest, GarbageLoadsWithinTheSettingsRanges) {
    // Files of random lines: our sections and keys with random numbers or bytes as values,
    // mixed with lines of random bytes.
    std::mt19937 random(5113);
    std::uniform_int_distribution<int> byte(0, 255);
    // From -20 to 20 the numbers fall on both sides of each limit, so good values and corrected
    // ones both turn up.
    std::uniform_int_distribution<int> number(-20, 20);
    const char* headers[] = {"[SPEED]", "[GAME]", "[AUTO-PLAY]", "[GENERAL]", "[SOUND]"};
    const char* keys[] = {"PlaySpeed:", "playstyle", "PlayTime:", "AlwaysPlayAgain:", "skipbonus"};
    auto randomBytes = [&](int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i)
            bytes += static_cast<char>(byte(random));
        return bytes;
    };
    for (int round = 0; round < 50; ++round) {
        std::string content;
        for (int line = 0; line < 40; ++line) {
            // Each line is a header, a key with a number, a key with up to 7 random bytes, or up
            // to 39 random bytes. Keys are drawn without regard to the section above them, so many
            // land where the loader does not look.
            const int kind = byte(random) % 4;
            if (kind == 0) content += headers[byte(random) % std::size(headers)];
            if (kind == 1)
                content += std::string(keys[byte(random) % std::size(keys)]) + "=" +
                           std::to_string(number(random));
            if (kind == 2)
                content += std::string(keys[byte(random) % std::size(keys)]) + "=" +
                           randomBytes(byte(random) % 8);
            if (kind == 3) content += randomBytes(byte(random) % 40);
            content += byte(random) % 2 ? "\r\n" : "\n";
        }
        const AppSettings settings = loadFrom(content);
        EXPECT_GE(settings.playSpeed, 1);
        EXPECT_LE(settings.playSpeed, 10);
        EXPECT_GE(settings.playStyle, 0);
        EXPECT_LE(settings.playStyle, 5);
        EXPECT_FALSE(settings.skipBonus);
        // This is the play time rule turned round: alwaysPlayAgain may be false only if the play
        // time is negative or at least 6.
        EXPECT_TRUE(settings.playTime < 0 || settings.playTime >= 6 || settings.alwaysPlayAgain);
    }
}

// The play time is 6, which is also its start value, because a selection from 0 to 5 would turn
// alwaysPlayAgain back to true on loading and the values could not be compared one by one.
OptionsValues everyFieldChanged() {
    OptionsValues values;
    values.speedPosition = 7;
    values.alwaysHint = false;
    values.minimizeToTray = true;
    values.alwaysOnTop = false;
    values.alwaysPlayAgain = false;
    values.playTimeSelection = 6;
    values.playSoundOnStart = true;
    values.soundFile = "D:\\My Sounds\\go.wav";
    values.playStyle = 4;
    values.skipBonus = true;
    return values;
}

// What is saved loads back the same, apart from skipBonus: it is written as 1 but loads as false.
// The second save goes over the first file, so old values have to be replaced and not merely added
// to.
TEST_F(SettingsTest, SavedValuesLoadBack) {
    CConfig config(ini_, path_);
    ASSERT_TRUE(saveSettings(everyFieldChanged(), config));
    AppSettings loaded;
    loadSettings(loaded, config);
    EXPECT_EQ(loaded.playSpeed, 7);
    EXPECT_FALSE(loaded.alwaysHint);
    EXPECT_TRUE(loaded.minimizeToTray);
    EXPECT_FALSE(loaded.alwaysOnTop);
    EXPECT_FALSE(loaded.alwaysPlayAgain);
    EXPECT_EQ(loaded.playTime, 6);
    EXPECT_TRUE(loaded.playSoundOnStart);
    EXPECT_EQ(loaded.soundFile, "D:\\My Sounds\\go.wav");
    EXPECT_EQ(loaded.playStyle, 4);
    EXPECT_FALSE(loaded.skipBonus);

    // And back to the start values, over the file just written.
    OptionsValues defaults;
    // These two fields are set by hand so that the saved values match the start values of the
    // record. The stop key is not among the saved values, so it loads as its default.
    defaults.playTimeSelection = 6;
    defaults.soundFile = "Marvolt.wav";
    ASSERT_TRUE(saveSettings(defaults, config));
    loadSettings(loaded, config);
    EXPECT_EQ(loaded, AppSettings{});
}

// The writer puts new sections at the end of the file and new keys at the end of their section, so
// for a new file the order of lines is the order in which saveSettings() writes. Changing that
// order breaks this comparison.
TEST_F(SettingsTest, SaveWritesEveryKeyInOrder) {
    OptionsValues values = everyFieldChanged();
    values.playTimeSelection = -1;  // nothing chosen in the play-time list
    CConfig config(ini_, path_);
    ASSERT_TRUE(saveSettings(values, config));
    EXPECT_EQ(readBytes(path_),
              "[SPEED]\r\nPlaySpeed:=7\r\n"
              "[GENERAL]\r\nAlwaysHint:=0\r\nMinimizeToTray:=1\r\nAlwaysOnTop:=0\r\n"
              "[AUTO-PLAY]\r\nAlwaysPlayAgain:=0\r\nPlayTime:=-1\r\n"
              "[SOUND]\r\nPlaySoundOnStart2:=1\r\nSoundFile:=D:\\My Sounds\\go.wav\r\n"
              "[GAME]\r\nplaystyle=4\r\nskipbonus=1\r\n");
    AppSettings loaded;
    loadSettings(loaded, config);
    EXPECT_EQ(loaded.playTime, -1);
    EXPECT_FALSE(loaded.alwaysPlayAgain);  // no limit chosen: the user's choice stands
}

// Known keys are replaced where they stand, and missing ones join the section that is already
// there: skipbonus goes behind favourite, ahead of [OTHER]. "PlaySpeed" without the colon is a
// different key, so it keeps its 5 and "PlaySpeed:" is added below it. Sections not yet in the
// file follow at the end.
TEST_F(SettingsTest, SaveKeepsWhatElseIsInTheFile) {
    writeBytes(path_,
               "; my notes\r\n[GAME]\r\nplaystyle=1\r\nfavourite=yes\r\n[OTHER]\r\nx=1\r\n"
               "[SPEED]\r\nPlaySpeed=5\r\n");
    CConfig config(ini_, path_);
    ASSERT_TRUE(saveSettings(everyFieldChanged(), config));
    EXPECT_EQ(readBytes(path_),
              "; my notes\r\n[GAME]\r\nplaystyle=4\r\nfavourite=yes\r\nskipbonus=1\r\n"
              "[OTHER]\r\nx=1\r\n[SPEED]\r\nPlaySpeed=5\r\nPlaySpeed:=7\r\n"
              "[GENERAL]\r\nAlwaysHint:=0\r\nMinimizeToTray:=1\r\nAlwaysOnTop:=0\r\n"
              "[AUTO-PLAY]\r\nAlwaysPlayAgain:=0\r\nPlayTime:=6\r\n"
              "[SOUND]\r\nPlaySoundOnStart2:=1\r\nSoundFile:=D:\\My Sounds\\go.wav\r\n");
}

// Saving does not create the missing folder, so neither the file nor a part of it may appear.
TEST_F(SettingsTest, FailedSaveIsReportedAndLeavesNoFile) {
    const std::string inMissingFolder = folder_.file("gone/Marvolt.ini");
    CConfig config(ini_, inMissingFolder);
    EXPECT_FALSE(saveSettings(everyFieldChanged(), config));
    EXPECT_FALSE(std::filesystem::exists(inMissingFolder));
}

TEST_F(SettingsTest, AFailedSaveNamesTheFileAndWhy) {
    // A folder where the file should be, and a file whose folder is missing: the system's words.
    const std::string folderInTheWay = folder_.file("Marvolt.ini");
    std::filesystem::create_directory(folderInTheWay);
    // Both ways to fail must give the path exactly as it was handed in, along with a reason that
    // is not empty.
    for (const std::string& path : {folderInTheWay, folder_.file("gone/Marvolt.ini")}) {
        SCOPED_TRACE(path);
        CConfig config(ini_, path);
        const SaveResult result = saveSettings(everyFieldChanged(), config);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.file, path);
        EXPECT_FALSE(result.reason.empty());
    }
    // The counterpart: after a save that works, the reason must be empty, so a caller does not
    // show an old or made-up one.
    CConfig good(ini_, folder_.file("Other.ini"));
    const SaveResult saved = saveSettings(everyFieldChanged(), good);
    EXPECT_TRUE(saved.saved);
    EXPECT_TRUE(saved.reason.empty());
}

// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int. It must
// survive the way to text and back with its sign and all ten digits, and getString() sees a
// written 0 as the text "0", not as a missing value.
TEST(ConfigTest, WriteIntIsDecimalText) {
    TempFolder folder;
    IniFile ini;
    CConfig config(ini, folder.file("Marvolt.ini"));
    ASSERT_TRUE(config.writeInt("N", "a", -2147483647 - 1));
    ASSERT_TRUE(config.writeInt("N", "b", 0));
    EXPECT_EQ(readBytes(config.path()), "[N]\r\na=-2147483648\r\nb=0\r\n");
    EXPECT_EQ(config.getInt("N", "a", 5), -2147483647 - 1);
    EXPECT_EQ(config.getString("N", "b", "x"), "0");
}

}  // namespace
}  // namespace kivro
