/*
 * Moves the user's settings between the settings file and the program, and works out file paths
 * beside the executable. loadSettings reads each key into the record and then corrects values that
 * are out of range or depend on one another. saveSettings writes the dialog's values and reports
 * the first failure. resolveProgramPath combines a folder and a file name by taking both apart
 * with splitPath and joining the pieces with makePath.
 */
#include "settings/app_settings.h"

#include "base/play_style.h"

namespace kivro {

void loadSettings(AppSettings& s, const CConfig& config) {
    // A missing key reads as the record's start value.
    const AppSettings d;
    s.playSpeed = config.getInt("SPEED", "PlaySpeed:", d.playSpeed);
    // Switches are read as numbers, and any value but 0 turns them on, so 2 counts as true.
    s.alwaysHint = config.getInt("GENERAL", "AlwaysHint:", d.alwaysHint) != 0;
    s.minimizeToTray = config.getInt("GENERAL", "MinimizeToTray:", d.minimizeToTray) != 0;
    s.alwaysOnTop = config.getInt("GENERAL", "AlwaysOnTop:", d.alwaysOnTop) != 0;
    s.alwaysPlayAgain = config.getInt("AUTO-PLAY", "AlwaysPlayAgain:", d.alwaysPlayAgain) != 0;
    s.playTime = config.getInt("AUTO-PLAY", "PlayTime:", d.playTime);
    s.stopKey = parseHotKey(config.getString("AUTO-PLAY", "StopKey:", "")).value_or(d.stopKey);
    s.playSoundOnStart = config.getInt("SOUND", "PlaySoundOnStart2:", d.playSoundOnStart) != 0;
    s.soundFile = config.getString("SOUND", "SoundFile:", d.soundFile.c_str());
    s.playStyle = config.getInt("GAME", "playstyle", d.playStyle);
    if (s.playStyle < 0 || s.playStyle >= kPlayStyleCount) s.playStyle = d.playStyle;
    s.skipBonus = false;
    // Checked after reading, since the file can hold any number.
    if (!isPlaySpeed(s.playSpeed)) s.playSpeed = d.playSpeed;
    // Only a chosen limit (0..5) forces it; -1 (nothing chosen) leaves the user's choice.
    if (0 <= s.playTime && s.playTime < kNoPlayTimeLimit) s.alwaysPlayAgain = true;
}

void loadSettings(AppSettings& settings) {
    const CConfig config;
    loadSettings(settings, config);
}

SaveResult saveSettings(const OptionsValues& v, CConfig& config) {
    SaveResult result;
    result.file = config.path();
    // The write is done before this is called, as its argument, so a failure never skips a later
    // key. Only the first failure is noted, and its reason is fetched at once, before another
    // write can replace it.
    const auto note = [&](bool written) {
        if (written || !result.saved) return;
        result.saved = false;
        result.reason = config.lastWriteError();
    };
    note(config.writeInt("SPEED", "PlaySpeed:", v.speedPosition));
    note(config.writeInt("GENERAL", "AlwaysHint:", v.alwaysHint));
    note(config.writeInt("GENERAL", "MinimizeToTray:", v.minimizeToTray));
    note(config.writeInt("GENERAL", "AlwaysOnTop:", v.alwaysOnTop));
    note(config.writeInt("AUTO-PLAY", "AlwaysPlayAgain:", v.alwaysPlayAgain));
    // The -1 for no selection is written as it stands; loadSettings treats it as no limit.
    note(config.writeInt("AUTO-PLAY", "PlayTime:", v.playTimeSelection));
    note(config.writeInt("SOUND", "PlaySoundOnStart2:", v.playSoundOnStart));
    note(config.writeString("SOUND", "SoundFile:", v.soundFile));
    note(config.writeInt("GAME", "playstyle", v.playStyle));
    note(config.writeInt("GAME", "skipbonus", v.skipBonus));
    return result;
}

SaveResult saveSettings(const OptionsValues& values) {
    CConfig config;
    return saveSettings(values, config);
}

std::string programFolder() {
    const std::string executable = executablePath();
    const std::size_t separator = lastPathSeparator(executable);
    return separator == std::string::npos ? std::string() : executable.substr(0, separator);
}

PathParts splitPath(const std::string& path) {
    PathParts parts;
    std::string_view rest = path;
    // The path ends at its first zero byte, as a C string would; without one the whole path is
    // kept.
    rest = rest.substr(0, rest.find('\0'));
    if (rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    const std::size_t slash = rest.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        parts.dir = rest.substr(0, slash + 1);
        rest.remove_prefix(slash + 1);
    }
    // The directory is already cut off, so a dot in a folder name does not count. "C:\snd\a.b.wav"
    // gives "C:", "\snd\", "a.b" and ".wav", while ".wav" alone is an extension with an empty
    // name.
    const std::size_t dot = rest.rfind('.');
    parts.name = rest.substr(0, dot);
    if (dot != std::string_view::npos) parts.ext = rest.substr(dot);
    return parts;
}

std::string makePath(const PathParts& parts) {
    std::string path;
    if (!parts.drive.empty()) {
        path += parts.drive.front();
        path += ':';
    }
    if (!parts.dir.empty()) {
        path += parts.dir;
        // The directory is not empty here, so there is a last character to look at.
        if (path.back() != '/' && path.back() != '\\') path += '\\';
    }
    path += parts.name;
    if (!parts.ext.empty()) {
        if (parts.ext.front() != '.') path += '.';
        path += parts.ext;
    }
    return path;
}

std::string resolveProgramPath(const std::string& folder, const std::string& fileName) {
    std::string base = folder;
    for (char& c : base) {
        if (c == '/') c = '\\';
    }
    // The closing backslash makes splitPath take the whole folder as directory, not its last part
    // as a file name.
    base += '\\';
    // Each turn removes one backslash and searches from the start, so three in a row become two,
    // then one.
    for (std::size_t pair; (pair = base.find("\\\\")) != std::string::npos;)
        base.erase(pair, 1);

    const PathParts file = splitPath(fileName);
    if (!file.drive.empty()) return fileName;
    const PathParts home = splitPath(base);
    // The folder "C:\Games" with "snd/a.wav" gives "C:\Games\snd/a.wav"; slashes in the file name
    // are not changed.
    return makePath({home.drive, home.dir + file.dir, file.name, file.ext});
}

}  // namespace kivro
