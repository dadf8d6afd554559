#include "platform/ini/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace kivro {

namespace {

// ---- The file on disk ----------------------------------------------------------------------

#ifdef _WIN32
constexpr int kBinary = O_BINARY;
constexpr int kNoBlock = 0;
int syncFile(int fd) {
    return _commit(fd);
}
int processId() {
    return _getpid();
}
#else
constexpr int kBinary = 0;
constexpr int kNoBlock = O_NONBLOCK;
int syncFile(int fd) {
    return ::fsync(fd);
}
int processId() {
    return static_cast<int>(::getpid());
}
#endif

class FdGuard {
  public:
    explicit FdGuard(int fd) : fd_(fd) {}
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    ~FdGuard() { close(); }
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

enum class FileState { Missing, Unreadable, Read };

struct FileContents {
    FileState state = FileState::Unreadable;
    std::string bytes;
    bool writable = false;  // only known for files that were read
    unsigned mode = 0;
};

// Reads the whole file. A file that does not exist is Missing; one that exists but cannot be read
// as a regular file (a directory, a device, no permission, an error while reading) is Unreadable.
FileContents readFile(const char* path) {
    FileContents result;
    const int fd = ::open(path, O_RDONLY | kBinary | kNoBlock);
    if (fd < 0) {
        result.state = errno == ENOENT ? FileState::Missing : FileState::Unreadable;
        return result;
    }
    FdGuard guard(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return result;
    try {
        if (info.st_size > 0) result.bytes.reserve(static_cast<std::size_t>(info.st_size));
        std::vector<char> chunk(1 << 16);
        for (;;) {
            const auto got = ::read(fd, chunk.data(), static_cast<unsigned>(chunk.size()));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return result;
            if (got == 0) break;
            result.bytes.append(chunk.data(), static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        result.bytes = std::string();
        return result;
    }
    result.state = FileState::Read;
    result.mode = static_cast<unsigned>(info.st_mode);
    // Like the platform, a file marked read-only is not written, whoever asks.
    if (info.st_mode & S_IWUSR) {
        const int probe = ::open(path, O_WRONLY | kBinary | kNoBlock);
        if (probe >= 0) {
            ::close(probe);
            result.writable = true;
        }
    }
    return result;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = std::min<std::size_t>(bytes.size(), 1 << 20);
        const auto put = ::write(fd, bytes.data(), static_cast<unsigned>(chunk));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Writes the bytes to a new file beside the old one and moves it over the old one, so the path
// holds either the old file or the whole new one, never a part of it.
bool replaceFile(const std::string& path, std::string_view bytes, std::optional<unsigned> mode) {
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp" + std::to_string(processId()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | kBinary, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    FdGuard guard(fd);
    bool ok = writeAll(fd, bytes) && syncFile(fd) == 0;
#ifndef _WIN32
    if (ok && mode) ok = ::fchmod(fd, static_cast<mode_t>(*mode & 07777)) == 0;
#else
    (void)mode;
#endif
    ok = guard.close() && ok;
    if (ok) {
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(temp), std::filesystem::path(path), error);
        ok = !error;
        if (error) errno = error.value();
    }
    if (!ok) {
        const int failure = errno;  // the reason, not the clean-up's
        ::remove(temp.c_str());
        errno = failure;
    }
    return ok;
}

// ---- The text ------------------------------------------------------------------------------

constexpr bool isBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x09 && u <= 0x0d) || u == 0x1a || u == 0x20;
}

constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// A name or value as the functions see it: up to its first NUL byte.
std::string_view cString(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

bool sameName(std::string_view a, std::string_view b) {
    a = cString(a);
    b = cString(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view trim(std::string_view text) {
    text = trimLeft(text);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct Entry {
    std::string name;
    std::optional<std::string> value;
};

struct Section {
    std::string name;
    bool header = false;  // false only for the lines before the first section header
    std::vector<Entry> entries;
};

struct Document {
    std::string byteOrderMark;
    std::vector<Section> sections;
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool isUtf16(std::string_view bytes) {
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                 (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

Document parse(std::string_view text) {
    Document doc;
    if (text.empty()) return doc;
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        doc.byteOrderMark = kUtf8Mark;
        text.remove_prefix(kUtf8Mark.size());
    }
    doc.sections.push_back(Section{});
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r')
            ++pos;
        const std::string_view line = trim(text.substr(start, pos - start));
        while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r'))
            ++pos;
        if (line.empty()) continue;

        if (line.front() == '[') {
            const std::size_t close = line.rfind(']');
            if (close != std::string_view::npos) {
                doc.sections.push_back(
                    Section{std::string(trim(line.substr(1, close - 1))), true, {}});
                continue;
            }
        }
        Entry entry;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            entry.name = line;
        } else {
            entry.name = trim(line.substr(0, equals));
            entry.value = std::string(trimLeft(line.substr(equals + 1)));
        }
        doc.sections.back().entries.push_back(std::move(entry));
    }
    return doc;
}

std::string serialize(const Document& doc) {
    std::string out = doc.byteOrderMark;
    // Blank lines are left out, so a line that stood behind them can come to the front of the
    // file. Starting with the bytes of a UTF-16 mark, the file would read as defaults and refuse
    // every later write: one blank line first keeps those bytes off the front, and reads the same.
    if (out.empty() && !doc.sections.empty() && !doc.sections.front().header &&
        !doc.sections.front().entries.empty() && isUtf16(doc.sections.front().entries.front().name))
        out = "\r\n";
    for (const Section& section : doc.sections) {
        if (section.header) {
            out += '[';
            out += section.name;
            out += "]\r\n";
        }
        for (const Entry& entry : section.entries) {
            out += entry.name;
            if (entry.value) {
                out += '=';
                out += *entry.value;
            }
            out += "\r\n";
        }
    }
    return out;
}

Section* findSection(Document& doc, std::string_view name) {
    name = trim(cString(name));
    for (Section& section : doc.sections) {
        if (sameName(section.name, name)) return &section;
    }
    return nullptr;
}

Entry* findEntry(Section& section, std::string_view name) {
    name = trim(cString(name));
    for (Entry& entry : section.entries) {
        if (sameName(entry.name, name)) return &entry;
    }
    return nullptr;
}

// The text a value or default gives in a buffer of bufferSize: one pair of matching outer quotes
// (single or double) removed, cut to bufferSize - 1 bytes. As with the platform, a quoted text
// that fills the buffer loses its last byte instead of the closing quote.
std::string copyEntry(std::string_view value, std::size_t bufferSize) {
    value = cString(value);
    bool quoted = false;
    if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        quoted = true;
        value.remove_prefix(1);
    }
    std::string out(value.substr(0, bufferSize - 1));
    if (quoted && bufferSize >= value.size() && !out.empty()) out.pop_back();
    return out;
}

// The integer at the start of a text: leading bytes up to the space, one sign, a base prefix
// 0x, 0o or 0b (lower case only), then the digits of that base; arithmetic modulo 2^32.
int integerAtStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint32_t base = 10;
    if (text.size() - i >= 2 && text[i] == '0') {
        const char prefix = text[i + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10) i += 2;
    }
    uint32_t total = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        uint32_t digit = 99;
        if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
        if (c >= 'A' && c <= 'Z') digit = static_cast<uint32_t>(c - 'A' + 10);
        if (c >= 'a' && c <= 'z') digit = static_cast<uint32_t>(c - 'a' + 10);
        if (digit >= base) break;
        total = total * base + digit;
    }
    return static_cast<int>(negative ? 0u - total : total);
}

}  // namespace

std::string IniFile::getString(const char* path, const char* section, const char* key,
                               const char* defaultValue, std::size_t bufferSize) {
    if (bufferSize == 0) return std::string();
    // Trailing spaces of the default are dropped (all but the first byte of an all-space one).
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (fallback.size() > 1 && fallback.back() == ' ')
        fallback.remove_suffix(1);

    FileContents file = readFile(path);
    if (file.state == FileState::Unreadable ||
        (file.state == FileState::Read && isUtf16(file.bytes)))
        return std::string(fallback.substr(0, bufferSize - 1));
    Document doc = parse(file.bytes);
    const Entry* entry = nullptr;
    if (Section* found = findSection(doc, section ? section : "")) {
        entry = findEntry(*found, key ? key : "");
    }
    return copyEntry(entry && entry->value ? std::string_view(*entry->value) : fallback,
                     bufferSize);
}

std::string IniFile::getString(const char* path, const char* section, const char* key,
                               const char* defaultValue) {
    return getString(path, section, key, defaultValue, kStringBufferSize);
}

int IniFile::getInt(const char* path, const char* section, const char* key, int defaultValue) {
    const std::string text = getString(path, section, key, "", 30);
    return text.empty() ? defaultValue : integerAtStart(text);
}

bool IniFile::writeString(const char* path, const char* section, const char* key,
                          const char* value) {
    if (!path || !section || !key || !value) return false;
    try {
        FileContents file = readFile(path);
        if (file.state == FileState::Unreadable) {
            lastWriteError_ = "The file cannot be read.";
            return false;
        }
        if (file.state == FileState::Read && !file.writable) {
            lastWriteError_ = "The file is read-only.";
            return false;
        }
        if (file.state == FileState::Read && isUtf16(file.bytes)) {
            lastWriteError_ = "The file is not in the program's text format.";
            return false;
        }

        Document doc = parse(file.bytes);
        Entry* entry = nullptr;
        if (Section* found = findSection(doc, section)) {
            entry = findEntry(*found, key);
            if (!entry) {
                found->entries.push_back(Entry{std::string(trimLeft(key)), std::nullopt});
                entry = &found->entries.back();
            }
        } else {
            const std::string name(trimLeft(section));
            doc.sections.push_back(
                Section{name, !name.empty(), {Entry{std::string(trimLeft(key)), std::nullopt}}});
            entry = &doc.sections.back().entries.back();
        }
        const std::string_view text = trimLeft(value);
        if (entry->value && cString(*entry->value) == text) return true;
        entry->value = std::string(text);

        std::optional<unsigned> mode;
        if (file.state == FileState::Read) mode = file.mode;
        if (replaceFile(path, serialize(doc), mode)) return true;
        lastWriteError_ = std::string(std::strerror(errno)) + ".";
        return false;
    } catch (const std::bad_alloc&) {
        lastWriteError_ = "Out of memory.";
        return false;
    }
}

}  // namespace kivro
