/*
 * Forwards each read and write of a key to the profile file, together with the path fixed at
 * construction. It keeps no values itself, so each call goes to the port.
 */
#include "settings/config.h"

#include <utility>

namespace kivro {

std::string settingsPathFor(const std::string& executable) {
    const std::size_t separator = lastPathSeparator(executable);
    if (separator == std::string::npos) return kSettingsFileName;
    // The separator is kept: "C:\Games\x.exe" gives "C:\Games\" followed by the settings file
    // name.
    return executable.substr(0, separator + 1) + kSettingsFileName;
}

CConfig::CConfig() : CConfig(platformProfileFile(), settingsPathFor(executablePath())) {}

// The profile file is not owned and must outlive this object; the path is its own copy.
CConfig::CConfig(ProfileFile& file, std::string path) : file_(&file), path_(std::move(path)) {}

CConfig::~CConfig() = default;

int CConfig::getInt(const char* section, const char* key, int defaultValue) const {
    return file_->getInt(path_.c_str(), section, key, defaultValue);
}

std::string CConfig::getString(const char* section, const char* key,
                               const char* defaultValue) const {
    return file_->getString(path_.c_str(), section, key, defaultValue);
}

bool CConfig::writeInt(const char* section, const char* key, int value) {
    return writeString(section, key, std::to_string(value));
}

bool CConfig::writeString(const char* section, const char* key, const std::string& value) {
    return file_->writeString(path_.c_str(), section, key, value.c_str());
}

std::string CConfig::lastWriteError() const {
    return file_->lastWriteError();
}

}  // namespace kivro
