#pragma once
// The settings file's port: single keys of a Windows ini ("profile") file, read and written the
// way the platform's profile functions do it (GetPrivateProfileIntA, GetPrivateProfileStringA,
// WritePrivateProfileStringA). Names and values are C strings of bytes in the system's ANSI code
// page; nothing is converted.

#include <cstddef>
#include <string>

namespace kivro {

class ProfileFile {
  public:
    // The longest value getString returns: the value the functions give for a buffer of 32767.
    static constexpr std::size_t kStringBufferSize = 32767;

    virtual ~ProfileFile() = default;

    // The key's value read as an integer from the start of its text (blanks, a sign, an optional
    // 0x/0o/0b prefix and the digits that follow, kept to 32 bits); defaultValue when the file,
    // the section or the key is missing or the value is empty.
    virtual int getInt(const char* path, const char* section, const char* key,
                       int defaultValue) = 0;
    // The key's value as text (outer quotes removed, at most kStringBufferSize - 1 bytes);
    // defaultValue when the file, the section or the key is missing.
    virtual std::string getString(const char* path, const char* section, const char* key,
                                  const char* defaultValue) = 0;
    // Sets the key's value, creating the file, the section and the key as needed; every other
    // section and key stays. False when the file could not be written (it is then unchanged).
    virtual bool writeString(const char* path, const char* section, const char* key,
                             const char* value) = 0;
    // Why the last writeString that failed failed, as a sentence for the user ("Access is
    // denied."); empty when the platform does not say.
    virtual std::string lastWriteError() const { return {}; }
};

// The program's profile file: the platform's own functions on Windows, the ini reader and writer
// of the settings library elsewhere.
ProfileFile& platformProfileFile();

// The full path of the running program's executable; empty when it cannot be told.
std::string executablePath();

// The position of the last directory separator in a path as the platform writes them (a
// backslash on Windows, found with the ANSI code page's lead bytes in mind; a slash elsewhere),
// or std::string::npos.
std::size_t lastPathSeparator(const std::string& path);

// The last separator byte of a text in a multibyte code page: the text is walked from the start,
// and the byte after a lead byte is the second half of its character, never a separator (in code
// page 932, "\x95\x5C" is one character whose second byte equals '\\').
template <typename IsLeadByte>
std::size_t lastSeparatorByte(const std::string& text, char separator, IsLeadByte isLeadByte) {
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            ++i;
        } else if (text[i] == separator) {
            last = i;
        }
    }
    return last;
}

}  // namespace kivro
