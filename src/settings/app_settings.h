#pragma once
// The user's settings: the record the rest of the program reads, filled from the settings file by
// loadSettings, and the writing of the options dialog's values by saveSettings.
//
// The file's sections and keys (values as decimal text, booleans 0 or 1):
//   [SPEED]     PlaySpeed:
//   [GENERAL]   AlwaysHint:  MinimizeToTray:  AlwaysOnTop:
//   [AUTO-PLAY] AlwaysPlayAgain:  PlayTime:  StopKey: (text, "Ctrl+Alt+H"; see stop_key.h)
//   [SOUND]     PlaySoundOnStart2:  SoundFile:
//   [GAME]      playstyle  skipbonus
// The colons and the lower case of the two GAME keys belong to the names: "PlaySpeed=5" is not
// the speed setting.

#include <string>

#include "base/play_speed.h"
#include "settings/config.h"
#include "settings/stop_key.h"

namespace kivro {

inline constexpr const char* kDefaultSoundFile = "Marvolt.wav";
// playTime 0..5 choose a limit of 1, 2, 4, 8, 16 or 24 hours; this one (or anything else) none.
inline constexpr int kNoPlayTimeLimit = 6;

// The process-wide settings record. It has one owner, which passes it to whoever reads it; the
// start values below are what the program uses while the file is missing.
struct AppSettings {
    int playSpeed = kDefaultPlaySpeed;
    bool alwaysHint = true;
    bool minimizeToTray = false;
    bool alwaysOnTop = true;
    bool alwaysPlayAgain = true;
    int playTime = kNoPlayTimeLimit;
    bool playSoundOnStart = false;
    std::string soundFile = kDefaultSoundFile;  // relative names are in the program's folder
    int playStyle = 0;                          // a PlayStyle value, 0..5
    bool skipBonus = false;                     // written by the options dialog, never read
    HotKey stopKey = kDefaultStopKey;           // stops auto-play at once, from anywhere

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// Fills the record from the settings file: a missing file, section or key gives the start value;
// a speed outside kMinPlaySpeed..kMaxPlaySpeed becomes the default, a play style outside 0..5
// becomes 0, skipBonus is always false, a stop key that is no chord (parseHotKey) becomes the
// default one, and a play-time limit (playTime 0..5) turns alwaysPlayAgain on. playTime itself is
// kept as read.
void loadSettings(AppSettings& settings, const CConfig& config);
void loadSettings(AppSettings& settings);  // the settings file beside the program

// What the options dialog's controls hold when it is confirmed.
struct OptionsValues {
    int speedPosition = 2;          // the speed slider
    bool alwaysHint = true;         // "Always hint"
    bool minimizeToTray = false;    // "Minimize to tray"
    bool alwaysOnTop = true;        // "Always on top"
    bool alwaysPlayAgain = true;    // "Always play again"
    int playTimeSelection = -1;     // the play-time list's selection, -1 for none
    bool playSoundOnStart = false;  // "Play sound on startup"
    std::string soundFile;          // the sound file edit box
    int playStyle = 0;              // from the radio buttons (the dialog sets the record's too)
    bool skipBonus = false;         // the hidden "Skip bonus round"
};

// What became of a save: true when every key was written; else the file and why it failed.
struct SaveResult {
    bool saved = true;
    std::string file;    // the settings file's full path
    std::string reason;  // the first failed write's reason (the platform's words), may be empty
    explicit operator bool() const { return saved; }
};

// Writes the dialog's values to the settings file, key by key in the file's order. It changes no
// settings record; the caller loads the file again afterwards. A failed write does not stop the
// others: every key that can be written is, and the result says when any failed. The file is
// never left half written.
SaveResult saveSettings(const OptionsValues& values, CConfig& config);
SaveResult saveSettings(const OptionsValues& values);  // the settings file beside the program

// The running program's folder: its executable's path up to, not including, the last separator;
// empty when there is none.
std::string programFolder();

// The full path of a file named in a setting, such as the sound file, against a folder:
// - in the folder every '/' becomes '\', a '\' is appended, and every pair of backslashes is
//   made one until none is left;
// - a file name with a drive ("C:...") is the result as it stands;
// - otherwise the result is the folder's drive, the folder's directory followed by the file
//   name's directory, and the file name's base name and extension, put together as _makepath
//   does. A plain name is the folder, one backslash and the name.
std::string resolveProgramPath(const std::string& folder, const std::string& fileName);

// A path's parts as _splitpath cuts them: the drive ("C:" when the second byte is ':'), the
// directory up to and including the last '/' or '\', the base name, and the extension from the
// last '.' of what is left.
struct PathParts {
    std::string drive;
    std::string dir;
    std::string name;
    std::string ext;
    friend bool operator==(const PathParts&, const PathParts&) = default;
};
PathParts splitPath(const std::string& path);
// A path made from parts as _makepath does: the drive's first byte and ':', the directory with a
// '\' added when it ends in neither slash, the base name, and the extension with a '.' added when
// it has none.
std::string makePath(const PathParts& parts);

}  // namespace kivro
