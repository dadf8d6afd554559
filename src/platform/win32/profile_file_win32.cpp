/*
 * Reads and writes single ini keys through the platform's profile functions and finds the running
 * executable's path. Each ini call checks its path first. A failed write leaves its reason in
 * lastWriteError_, which a later success does not clear; callers share one static object and so
 * share that text.
 */
#include "platform/win32/profile_file_win32.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace kivro {

namespace {

bool usablePath(const char* path) {
    // The terminating NUL counts towards MAX_PATH (260), so the longest path accepted has 259
    // bytes.
    return path && std::strlen(path) < MAX_PATH;
}

}  // namespace

int Win32ProfileFile::getInt(const char* path, const char* section, const char* key,
                             int defaultValue) {
    if (!usablePath(path)) return defaultValue;
    // The function returns an unsigned value; the cast brings negatives back, 4294967291 becoming
    // -5.
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, path));
}

std::string Win32ProfileFile::getString(const char* path, const char* section, const char* key,
                                        const char* defaultValue) {
    std::vector<char> buffer(kStringBufferSize, '\0');
    if (!usablePath(path)) {
        // The default as given: the functions are not asked about a path they would cut short.
        lstrcpynA(buffer.data(), defaultValue ? defaultValue : "", static_cast<int>(buffer.size()));
        return std::string(buffer.data());
    }
    GetPrivateProfileStringA(section, key, defaultValue, buffer.data(),
                             static_cast<DWORD>(buffer.size()), path);
    return std::string(buffer.data());
}

bool Win32ProfileFile::writeString(const char* path, const char* section, const char* key,
                                   const char* value) {
    if (!usablePath(path)) {
        lastWriteError_ = "The path is too long.";
        return false;
    }
    // The platform takes a null value as deleting the key, and a null key as deleting the whole
    // section.
    if (WritePrivateProfileStringA(section, key, value, path) != FALSE) return true;
    // Read at once, before another call can overwrite it.
    const DWORD error = GetLastError();
    char text[512] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, text, sizeof text, nullptr);
    lastWriteError_ = n > 0 ? std::string(text, n) : "Error " + std::to_string(error) + ".";
    // System messages end in a line break: "Access is denied.\r\n" is cut to "Access is denied."
    while (!lastWriteError_.empty() &&
           (lastWriteError_.back() == '\n' || lastWriteError_.back() == '\r' ||
            lastWriteError_.back() == ' '))
        lastWriteError_.pop_back();
    return false;
}

ProfileFile& platformProfileFile() {
    static Win32ProfileFile file;
    return file;
}

std::string executablePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        // Cleared so that an error left by an earlier call is not taken for a truncated path
        // below.
        SetLastError(ERROR_SUCCESS);
        const DWORD length =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::string();
        if (length < buffer.size() && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return std::string(buffer.data(), length);
        }
        // Doubling from 260 passes 16640 and ends at 33280; a path that does not fit there gives
        // an empty string.
        if (buffer.size() >= 32768) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::size_t lastPathSeparator(const std::string& path) {
    return lastSeparatorByte(path, '\\',
                             [](unsigned char c) { return IsDBCSLeadByte(c) != FALSE; });
}

}  // namespace kivro
