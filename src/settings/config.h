#pragma once
// CConfig reads and writes single keys of the settings file, "Marvolt.ini" in the program's
// folder, through the profile-file port. A CConfig is a short-lived local: each load or save
// makes one and lets it go at the end. None of its operations reports a failure to the user; a
// write that fails leaves the file as it was and returns false.

#include <string>

#include "platform/ports/profile_file.h"

namespace kivro {

inline constexpr const char* kSettingsFileName = "Marvolt.ini";

// The settings file for an executable: everything after the executable path's last separator
// replaced by the settings file name (the bare name when the path has no separator).
std::string settingsPathFor(const std::string& executable);

class CConfig {
  public:
    // The platform's profile file, the settings file beside the running executable.
    CConfig();
    // Another profile file or another settings file (tools, tests).
    CConfig(ProfileFile& file, std::string path);
    virtual ~CConfig();

    CConfig(const CConfig&) = delete;
    CConfig& operator=(const CConfig&) = delete;

    int getInt(const char* section, const char* key, int defaultValue) const;
    std::string getString(const char* section, const char* key, const char* defaultValue) const;
    // The value as decimal text ("%d"), then writeString.
    bool writeInt(const char* section, const char* key, int value);
    bool writeString(const char* section, const char* key, const std::string& value);

    const std::string& path() const { return path_; }
    // Why the last write that failed failed (the profile file's words); empty if it does not say.
    std::string lastWriteError() const;

  private:
    ProfileFile* file_;
    // The full path, in the ANSI code page. Kept whole however long it is: a path cut to a fixed
    // buffer would name a file in another folder.
    std::string path_;
};

}  // namespace kivro
