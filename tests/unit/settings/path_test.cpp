// Where the settings and sound files are: the program's folder, the settings file beside the
// executable, and a file named in a setting resolved against a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/app_settings.h"
#include "settings/config.h"

namespace kivro {
namespace {

// The folder is taken apart at both kinds of slash, empty parts are dropped, and the rest is
// joined with single backslashes: "C:/Games//Kivro/" becomes "C:\Games\Kivro". The file name is
// then added after one more backslash just as it is, so its own slashes stay. A file name with a
// drive is used alone.
TEST(ProgramPathTest, ResolveAgainstTheProgramFolder) {
    const struct {
        const char* folder;
        const char* file;
        const char* expected;
    } cases[] = {
        {"C:\\Games\\Kivro", "Marvolt.wav", "C:\\Games\\Kivro\\Marvolt.wav"},
        {"C:\\Games\\Kivro\\", "Marvolt.wav", "C:\\Games\\Kivro\\Marvolt.wav"},
        {"C:/Games//Kivro/", "start.wav", "C:\\Games\\Kivro\\start.wav"},
        {"C:\\Games\\\\\\Kivro", "sounds\\start.wav", "C:\\Games\\Kivro\\sounds\\start.wav"},
        {"C:\\Games\\Kivro", "sounds/start.wav", "C:\\Games\\Kivro\\sounds/start.wav"},
        {"C:\\Games\\Kivro", "C:\\sounds\\start.wav", "C:\\sounds\\start.wav"},  // has a drive
        {"C:\\Games\\Kivro", "d:start.wav", "d:start.wav"},
        {"C:\\Games\\Kivro", "\\root.wav", "C:\\Games\\Kivro\\\\root.wav"},
        {"C:\\Games\\Kivro", "", "C:\\Games\\Kivro\\"},
        {"", "Marvolt.wav", "\\Marvolt.wav"},
        {"\\\\server\\share", "x.wav", "\\server\\share\\x.wav"},  // doubled backslashes go
        {"/opt/kivro", "Marvolt.wav", "\\opt\\kivro\\Marvolt.wav"},
        {"C:\\Games\\Kivro", "a.b.c", "C:\\Games\\Kivro\\a.b.c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveProgramPath(c.folder, c.file), c.expected) << c.folder << " | " << c.file;
    }
}

// The extension starts at the last dot behind the last separator, so "dir.d\noext" has none and
// ".hidden" is nothing but extension. The directory keeps its closing separator, which lets
// makePath() give back the same text.
TEST(ProgramPathTest, SplitAndMakeLikeTheRuntime) {
    const struct {
        const char* path;
        PathParts parts;
    } cases[] = {
        {"", {}},
        {"Marvolt.wav", {"", "", "Marvolt", ".wav"}},
        {"C:\\sounds\\start.wav", {"C:", "\\sounds\\", "start", ".wav"}},
        {"c:start.wav", {"c:", "", "start", ".wav"}},
        {"sub/dir\\name.ext", {"", "sub/dir\\", "name", ".ext"}},
        {"name.with.dots", {"", "", "name.with", ".dots"}},
        {".hidden", {"", "", "", ".hidden"}},
        {"dir.d\\noext", {"", "dir.d\\", "noext", ""}},
        {"1:odd", {"1:", "", "odd", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitPath(c.path), c.parts) << c.path;
        EXPECT_EQ(makePath(c.parts), c.path) << c.path;
    }
    // Parts that lack their punctuation get it: the drive is cut to its first letter and a colon,
    // and the directory gains a backslash and the extension a dot.
    EXPECT_EQ(makePath({"Drive", "dir", "name", "ext"}), "D:dir\\name.ext");
}

// In Shift-JIS the second byte of a character can be 0x5C, the same value as a backslash. Whether
// such a byte is a separator depends on the byte before it. In "C:\" followed by 95 5C, the real
// separator is byte 2, while a search byte by byte gives 4.
TEST(ProgramPathTest, SeparatorsInsideDoubleByteCharactersAreSkipped) {
    // Lead bytes as in code page 932 (Shift-JIS).
    auto shiftJisLead = [](unsigned char c) {
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    };
    auto noLead = [](unsigned char) { return false; };
    const struct {
        std::string text;
        std::size_t withLeadBytes;
        std::size_t byteWise;
    } cases[] = {
        {"C:\\Games\\kivro.exe", 8, 8},
        {"C:\\\x95\x5C\\kivro.exe", 5, 5},  // a separator after the character
        {"C:\\\x95\x5C", 2, 4},             // the trail byte is no separator
        {"C:\\\x95\x5C\x95\x5C", 2, 6},     // two such characters
        {"C:\\a\x95", 2, 2},                // a lead byte at the very end
        {"\x95\x5C", std::string::npos, 1},
        {"", std::string::npos, std::string::npos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lastSeparatorByte(c.text, '\\', shiftJisLead), c.withLeadBytes) << c.text;
        EXPECT_EQ(lastSeparatorByte(c.text, '\\', noLead), c.byteWise) << c.text;
    }
}

TEST(ProgramPathTest, SettingsFileBesideTheExecutable) {
#ifdef _WIN32
    EXPECT_EQ(settingsPathFor("C:\\Games\\Kivro\\kivro.exe"), "C:\\Games\\Kivro\\Marvolt.ini");
    EXPECT_EQ(settingsPathFor("C:/Games/kivro.exe"), "Marvolt.ini");  // Windows names use '\\'
#else
    EXPECT_EQ(settingsPathFor("/opt/kivro/kivro"), "/opt/kivro/Marvolt.ini");
#endif
    EXPECT_EQ(settingsPathFor("kivro"), "Marvolt.ini");
    EXPECT_EQ(settingsPathFor(""), "Marvolt.ini");

    const std::string executable = executablePath();
    ASSERT_FALSE(executable.empty());
    // Comparing as paths ignores which slash Windows uses, but a separator left at the end of
    // programFolder() would still make the two differ.
    EXPECT_EQ(std::filesystem::path(programFolder()),
              std::filesystem::path(executable).parent_path());
    EXPECT_EQ(std::filesystem::path(CConfig().path()),
              std::filesystem::path(executable).parent_path() / "Marvolt.ini");
}

}  // namespace
}  // namespace kivro
