// The profile-file port where the platform has no profile functions: our own ini reader and
// writer, and the executable's path from the process's own link.

#include <unistd.h>

#include <vector>

#include "platform/ini/ini_file.h"
#include "platform/ports/profile_file.h"

namespace kivro {

ProfileFile& platformProfileFile() {
    static IniFile file;
    return file;
}

std::string executablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::string();
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::size_t lastPathSeparator(const std::string& path) {
    return path.rfind('/');
}

}  // namespace kivro
