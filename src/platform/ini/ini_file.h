#pragma once
// Our own ini reader and writer, for the platforms that have no profile functions (and for the
// tools and tests). It answers as the platform's functions do: the same sections and keys are
// found, the same values come back, and a write leaves the same file behind. Every call reads the
// file afresh; nothing is cached.
//
// How a file is read:
// - Lines end at CR, LF or any run of them. Blanks (tab, LF, VT, FF, CR, Ctrl-Z and space) around
//   a line are ignored, and blank lines are skipped.
// - "[name]" starts a section; the name runs to the last ']' on the line, blanks around it
//   ignored. A line starting with '[' that has no ']' is an ordinary line.
// - Any other line is a key: the name up to the first '=' and the value after it, blanks around
//   both ignored. A line without '=' is a key without a value; it is found like any key, but
//   reading it gives the default. Comment lines (';') are keys too.
// - Section and key names are compared without regard to ASCII case, after the blanks around the
//   asked-for names are dropped; a name ends at its first NUL byte. Only the first section of a
//   name is searched and only the first key of a name in it is found.
// - A file starting with a UTF-8 byte order mark is read after it; a file starting with a UTF-16
//   one cannot be read as ANSI text and counts as unreadable.
//
// How a file is written: the key's value is replaced where the key stands, or the key is added at
// the end of its section, or the section is added at the end of the file. The whole file is then
// written again, one entry a line: "[name]", "name=value" or the line without '=', each ending in
// CR LF, with the blanks around lines and names dropped and blank lines left out. Setting a key
// to the value it already has writes nothing. The new file replaces the old one in one step, so
// a failed write leaves the old file as it was.
//
// Where the platform would lose text on rewriting, the rewrite keeps it: bytes after a NUL byte
// in a name or value, a "[]" section header, and a second or later consecutive "=value" line.
// And a rewrite never starts with the two bytes of a UTF-16 mark (a line beginning with them
// that stood behind blank lines): one blank line stays first, or the file would read as defaults
// from then on.

#include <string>

#include "platform/ports/profile_file.h"

namespace kivro {

class IniFile final : public ProfileFile {
  public:
    int getInt(const char* path, const char* section, const char* key, int defaultValue) override;
    std::string getString(const char* path, const char* section, const char* key,
                          const char* defaultValue) override;
    bool writeString(const char* path, const char* section, const char* key,
                     const char* value) override;
    std::string lastWriteError() const override { return lastWriteError_; }

    // getString with another buffer size: at most bufferSize - 1 bytes come back.
    static std::string getString(const char* path, const char* section, const char* key,
                                 const char* defaultValue, std::size_t bufferSize);

  private:
    std::string lastWriteError_;
};

}  // namespace kivro
