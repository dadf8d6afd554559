// Our ini writer where a write cannot be finished: the file is the old one or the new one, never a
// part of either. POSIX only: folder permissions, file size limits, pipes.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "platform/ini/ini_file.h"
#include "temp_folder.h"

namespace kivro {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Runs a check in a child process as an ordinary user (the superuser is never refused a folder),
// and gives its result.
bool runUnprivileged(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::size_t entriesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(IniFileFailureTest, ReadOnlyFolderKeepsTheOldFile) {
    TempFolder folder;
    const std::string before = "[S]\r\nk=1\r\n";
    const std::string path = folder.file("Marvolt.ini");
    writeBytes(path, before);
    chmod(path.c_str(), 0666);
    chmod(folder.path().c_str(), 0555);
    const bool refused = runUnprivileged([&] {
        IniFile ini;
        return !ini.writeString(path.c_str(), "S", "k", "2") &&
               ini.getInt(path.c_str(), "S", "k", 0) == 1;
    });
    chmod(folder.path().c_str(), 0755);
    EXPECT_TRUE(refused);
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(IniFileFailureTest, WriteCutShortLeavesTheOldFileWhole) {
    TempFolder folder;
    std::string before = "[S]\r\nk=1\r\n";
    while (before.size() < 200000)
        before += "filler" + std::to_string(before.size()) + "=x\r\n";
    const std::string path = folder.file("Marvolt.ini");
    writeBytes(path, before);

    // A disk that fills up half way through: no file may grow past 64 KiB.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    limit.rlim_cur = 64 << 10;
    setrlimit(RLIMIT_FSIZE, &limit);
    IniFile ini;
    const bool written = ini.writeString(path.c_str(), "S", "k", "2");
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(entriesIn(folder.path()), 1u);  // no half-written copy left behind
    EXPECT_TRUE(ini.writeString(path.c_str(), "S", "k", "2"));
    EXPECT_EQ(ini.getInt(path.c_str(), "S", "k", 0), 2);
}

TEST(IniFileFailureTest, RewriteKeepsTheFilesPermissions) {
    TempFolder folder;
    const std::string path = folder.file("Marvolt.ini");
    writeBytes(path, "[S]\r\nk=1\r\n");
    chmod(path.c_str(), 0640);
    IniFile ini;
    ASSERT_TRUE(ini.writeString(path.c_str(), "S", "k", "2"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(IniFileFailureTest, APipeIsNotWaitedOn) {
    TempFolder folder;
    const std::string path = folder.file("Marvolt.ini");
    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    IniFile ini;
    EXPECT_EQ(ini.getInt(path.c_str(), "S", "k", 5), 5);
    EXPECT_FALSE(ini.writeString(path.c_str(), "S", "k", "1"));
}

}  // namespace
}  // namespace kivro
