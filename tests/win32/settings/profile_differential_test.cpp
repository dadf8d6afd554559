// Our ini reader/writer held against the platform's profile functions: the same tricky files and
// the same calls go through both, and the answers and the files left behind must be identical.
// Then the path rules against the C runtime's _splitpath/_makepath, and the settings store on
// the real functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ini/ini_file.h"
#include "platform/win32/profile_file_win32.h"
#include "settings/app_settings.h"

namespace kivro {
namespace {

// Makes file bytes readable in a failure message. Both sides of a comparison go through it, so a
// stray control byte or a different line end shows up as text.
std::string printable(const std::string& bytes) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up compare as 128 to 255 and are written as two hex
    // digits: 0xE9 becomes \xE9.
    for (unsigned char c : bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            // The mark is followed by a real line break, so the message falls into the same lines
            // as the file.
            out += "\\n\n";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A fresh folder for this run's files.
class Scratch {
  public:
    // The process id in the name keeps runs at the same time apart. GetTempPathA ends its answer
    // with a backslash, so none is added. A folder left over under the same name is simply used
    // again.
    Scratch() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "kivro-settings-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
    }
    ~Scratch() {
        // Leave read-only marks off so the folder can be removed by hand or by the next run.
        for (const auto& file : files_) {
            SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            // DeleteFileA refuses a directory, and the directory case makes one at such a path;
            // RemoveDirectoryA then takes it. For a name that was never created both calls fail
            // without effect.
            if (!DeleteFileA(file.c_str())) RemoveDirectoryA(file.c_str());
        }
        // Must come last: a folder can only be removed once it is empty.
        RemoveDirectoryA(folder_.c_str());
    }
    // Only composes the name and notes it for the destructor; nothing is created on disk. The
    // result is a copy, so it stays valid when files_ grows.
    std::string path(const std::string& name) {
        files_.push_back(folder_ + "\\" + name);
        return files_.back();
    }
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    std::vector<std::string> files_;
};

// Binary mode keeps CR, LF and lone CR exactly as the case spells them, and the explicit size lets
// NUL bytes through.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file as it stands after a run: its bytes, or what stands there instead.
std::string fileState(const std::string& path) {
    // Checked before reading, because a missing file and a directory would both read as no bytes
    // and look like an empty file.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "<no file>";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "<directory>";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One profile call as data, so that the same list can be replayed against both implementations.
// section and key are bare pointers and must outlive the Call; the cases pass string literals.
struct Call {
    enum Kind { Int, String, Write } kind;
    const char* section;
    const char* key;
    std::string text;  // default (String) or value (Write)
    int number = 0;    // default (Int)
};

// No case file holds -77, so that number among the answers shows that the default was returned.
Call getInt(const char* section, const char* key, int fallback = -77) {
    return {Call::Int, section, key, "", fallback};
}
// The default can be overridden because its own treatment is compared too, such as quotes around
// it or blanks at its end.
Call getString(const char* section, const char* key, std::string fallback = "dflt") {
    return {Call::String, section, key, std::move(fallback)};
}
// The value is passed on exactly as given; leading blanks and quotes in it are part of what is
// compared.
Call write(const char* section, const char* key, std::string value) {
    return {Call::Write, section, key, std::move(value)};
}

// What stands at the path before the first call. Case::content is used for File and ReadOnlyFile
// only.
enum class Start { File, NoFile, Directory, ReadOnlyFile };

// A starting state and the calls made on it, in order. Calls build on each other: a read after a
// write sees the changed file.
struct Case {
    const char* name;
    Start start;
    std::string content;
    std::vector<Call> calls;
};

// Replays the calls on one implementation and turns each answer into a line of text. It checks
// nothing itself; the test compares the two lists, so a mismatch shows which call differed.
std::vector<std::string> runCalls(ProfileFile& file, const std::string& path,
                                  const std::vector<Call>& calls) {
    std::vector<std::string> answers;
    for (const Call& call : calls) {
        switch (call.kind) {
            case Call::Int:
                answers.push_back("int " + std::to_string(file.getInt(path.c_str(), call.section,
                                                                      call.key, call.number)));
                break;
            case Call::String:
                // The brackets make an empty answer and blanks at either end visible.
                answers.push_back("string [" +
                                  printable(file.getString(path.c_str(), call.section, call.key,
                                                           call.text.c_str())) +
                                  "]");
                break;
            case Call::Write:
                // A refused write is an answer like the others, not a test failure: on a directory
                // or a read-only file the two sides have to agree on the result.
                answers.push_back(
                    std::string("write ") +
                    (file.writeString(path.c_str(), call.section, call.key, call.text.c_str())
                         ? "ok"
                         : "failed"));
                break;
        }
    }
    return answers;
}

// Called once for each of the two paths, so both implementations begin from the same state without
// sharing a file.
void prepare(const std::string& path, const Case& c) {
    switch (c.start) {
        case Start::File:
            writeBytes(path, c.content);
            break;
        // Relies on the path being unused: nothing is deleted here.
        case Start::NoFile:
            break;
        case Start::Directory:
            CreateDirectoryA(path.c_str(), nullptr);
            break;
        case Start::ReadOnlyFile:
            writeBytes(path, c.content);
            // Set after the content is written, since the mark would stop writeBytes as well.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
            break;
    }
}

// Whether the file system here keeps a file marked read-only from being written. Wine run by the
// superuser drops the mark, so a read-only case cannot be compared there.
bool readOnlyIsKept(const std::string& path) {
    // Two ways to lose the protection: the mark may not be stored at all, or it may be stored and
    // a writer still let in. The second is only found by trying.
    if (!(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY)) return false;
    // OPEN_EXISTING neither creates nor empties the file, so the content is still intact for the
    // comparison.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return true;
    CloseHandle(handle);
    return false;
}

// The table holds no expected answers: whatever the platform's functions do is the reference. A
// new case needs only a starting state and calls, and its place in the list does not matter
// because each case gets its own files.
std::vector<Case> differentialCases() {
    // 40000 is past 32767, the largest signed 16-bit number. The quoted value in the same case
    // sits right at that edge: 32766 characters between the quotes, 32768 with them.
    const std::string longValue(40000, 'v');
    const std::string longLine = "[L]\r\nk=" + std::string(100000, 'w') + "\r\n";
    // Two spellings below matter. The literal ending in \x02 is closed before the 8, because a hex
    // escape swallows every hex digit after it. The text with NUL bytes is given its length, 21 (5
    // for the section line, 9 and 7 for the keys), because a string built from the bare literal
    // would end at the first NUL.
    std::vector<Case> cases = {
        {"keys with and without their colon",
         Start::File,
         "[SPEED]\r\nPlaySpeed:=5\r\nPlaySpeed=7\r\n",
         {getInt("SPEED", "PlaySpeed:"), getInt("SPEED", "PlaySpeed"),
          write("SPEED", "PlaySpeed", "3"), write("SPEED", "PlaySpeed:", "9"),
          getInt("SPEED", "PlaySpeed:"), getInt("SPEED", "PlaySpeed")}},
        {"case and blanks around names and values",
         Start::File,
         "  [ speed ]  \n\tplayspeed:   =   7  \n\n\n[GAME]\nPLAYSTYLE=3\n",
         {getInt("SPEED", "PlaySpeed:"), getString("SPEED", "PlaySpeed:"),
          getInt(" SPEED ", " PlaySpeed: "), getInt("game", "playstyle"),
          write("SPEED", "PlaySpeed:", "  4")}},
        {"a write of the value already there leaves the file alone",
         Start::File,
         "  [S]  \n  k = v  \n\n junk line \n",
         {write("S", "k", "v"), write("s", "K", "  v")}},
        {"duplicate sections and keys",
         Start::File,
         "[A]\r\nk=1\r\nk=2\r\n[B]\r\nx=0\r\n[a]\r\nk=3\r\nj=4\r\n",
         {getInt("A", "k"), getInt("A", "j"), getInt("a", "x"), write("A", "j", "5"),
          write("A", "k", "6"), getInt("A", "k")}},
        {"outer quotes",
         Start::File,
         "[Q]\r\nd=\"double\"\r\ns='single'\r\nm=\"mixed'\r\none=\"\r\nempty=\"\"\r\n"
         "inner=a\"b\"\r\nn=\"12\"\r\nsp=  \" padded \"  \r\n",
         {getString("Q", "d"), getString("Q", "s"), getString("Q", "m"), getString("Q", "one"),
          getString("Q", "empty"), getString("Q", "inner"), getInt("Q", "n"), getString("Q", "sp"),
          getString("Q", "missing", "\"quoted default\""), getString("Q", "missing", "trailing   "),
          write("Q", "w", "\"kept\"")}},
        {"lines without '=' and comments",
         Start::File,
         ";top comment\r\n[S]\r\nPlaySpeed:\r\nPlaySpeed:=4\r\nlonely line\r\n;k=1\r\n"
         "# hash=2\r\n[no close\r\n",
         {getInt("S", "PlaySpeed:"), getString("S", "lonely line"), getInt("S", ";k"),
          getString("S", "# hash"), getString("S", "[no close"), write("S", "PlaySpeed:", "6"),
          getInt("S", "PlaySpeed:")}},
        {"integers from the start of the value",
         Start::File,
         "[N]\r\nhex=0x1F\r\nHEX=0X1F\r\nneg=-5\r\npos=+7x\r\nlead=   12\r\nword=abc\r\n"
         "big=99999999999\r\nbin=0b101\r\noct=0o17\r\nempty=\r\nlong=000000000000000000000000000"
         "00000123\r\nsign=-\r\nnegneg=--3\r\nctrl=\x01\x02"
         "8\r\n",
         {getInt("N", "hex"), getInt("N", "HEX"), getInt("N", "neg"), getInt("N", "pos"),
          getInt("N", "lead"), getInt("N", "word"), getInt("N", "big"), getInt("N", "bin"),
          getInt("N", "oct"), getInt("N", "empty"), getInt("N", "long"), getInt("N", "sign"),
          getInt("N", "negneg"), getInt("N", "ctrl")}},
        {"CR LF, LF and lone CR line ends",
         Start::File,
         "[S]\rk=1\rj=2\n\nl=3\r\n\r\nm=4",
         {getInt("S", "k"), getInt("S", "j"), getInt("S", "l"), getInt("S", "m"),
          write("S", "n", "5")}},
        {"very long values",
         Start::File,
         "[L]\r\nlong=" + longValue + "\r\nquoted=\"" + std::string(32766, 'q') + "\"\r\n",
         {getString("L", "long"), getString("L", "quoted"), getInt("L", "long"),
          write("L", "long", "short")}},
        {"a 100000-byte line", Start::File, longLine, {getString("L", "k"), write("L", "j", "1")}},
        {"an empty file",
         Start::File,
         "",
         {getInt("S", "k"), getString("S", "k"), write("S", "k", "1"), getInt("S", "k")}},
        {"a file that does not exist",
         Start::NoFile,
         "",
         {getInt("S", "k", 42), getString("S", "k"), write("SPEED", "PlaySpeed:", "2"),
          write("GAME", "playstyle", "4"), write("SPEED", "PlaySpeed:", "3")}},
        {"a new section after the last one",
         Start::File,
         "[A]\r\na=1\r\n;last line",
         {write("B", "b", "2"), write("A", "c", "3")}},
        {"text after the closing bracket",
         Start::File,
         "[S] comment ]x\r\nk=1\r\n[T]]\r\nk=2\r\n",
         {getInt("S", "k"), getInt("S] comment", "k"), getInt("T]", "k"), write("S", "k", "7")}},
        {"a UTF-8 byte order mark",
         Start::File,
         "\xEF\xBB\xBF[S]\r\nk=1\r\n",
         {getInt("S", "k"), write("S", "k", "2")}},
        {"a NUL byte in a value and a name (read only)",
         Start::File,
         std::string("[S]\r\nk=ab\0cd\r\nn\0x=5\r\n", 21),
         {getString("S", "k"), getInt("S", "n"), getInt("S", "n x")}},
        {"the path is a directory",
         Start::Directory,
         "",
         {getInt("S", "k", 3), getString("S", "k"), write("S", "k", "1")}},
        {"a read-only file",
         Start::ReadOnlyFile,
         "[S]\r\nk=1\r\n",
         {getInt("S", "k"), write("S", "k", "2"), write("T", "k", "2"), getInt("S", "k")}},
        {"control bytes and spaces inside names",
         Start::File,
         "[My Section]\r\nkey with spaces = a b \r\n\x1A[Z]\x1A\r\nz=1\x1A\r\n",
         {getString("My Section", "key with spaces"), getInt("Z", "z"),
          write("My Section", "key with spaces", "c d")}},
    };
    // These bytes are whole characters only in some code pages; in 932, for instance, 0xE9 is the
    // first half of a two-byte character. The case is therefore added only where its text means
    // what it spells.
    if (GetACP() == 1252) {
        cases.push_back({"bytes above 127 (code page 1252)",
                         Start::File,
                         "[Caf\xE9]\r\nk=na\xEFve \x80\xA0\r\n\xC9T\xC9=1\r\n",
                         {getString("Caf\xE9", "k"), getInt("Caf\xE9", "\xC9T\xC9"),
                          write("Caf\xE9", "k", "\xFCml\xE4ut")}});
    }
    return cases;
}

// Each case runs on two files with equal content, one for each implementation. First the answers
// are compared, then the bytes left on disk, so a write that reports the same result but lays out
// the file differently still fails.
TEST(ProfileDifferentialTest, OurIniFileAnswersAndWritesLikeTheProfileFunctions) {
    // The set of cases depends on the code page, so the log says which one was in force.
    std::printf("ANSI code page %u\n", GetACP());
    Scratch scratch;
    IniFile ours;
    Win32ProfileFile real;
    int index = 0;
    for (const Case& c : differentialCases()) {
        SCOPED_TRACE(c.name);
        const std::string oursPath = scratch.path("ours" + std::to_string(index) + ".ini");
        const std::string realPath = scratch.path("real" + std::to_string(index) + ".ini");
        // Advanced before the possible skip below, so no two cases share a file name.
        ++index;
        prepare(oursPath, c);
        prepare(realPath, c);
        // One file is enough to ask: both lie in the same folder and were prepared alike.
        if (c.start == Start::ReadOnlyFile && !readOnlyIsKept(realPath)) {
            std::printf("not compared here (read-only mark not kept): %s\n", c.name);
            continue;
        }
        EXPECT_EQ(runCalls(ours, oursPath, c.calls), runCalls(real, realPath, c.calls));
        // Also covers cases where no file should appear or a directory should remain, as fileState
        // gives those a text of their own.
        EXPECT_EQ(printable(fileState(oursPath)), printable(fileState(realPath)));
    }
}

TEST(Win32ProfileFileTest, APathTooLongForTheFunctionsIsNeitherReadNorWritten) {
    Scratch scratch;
    // The name alone has MAX_PATH letters, so the path is too long whatever the temporary folder
    // is.
    const std::string tooLong = scratch.folder() + "\\" + std::string(MAX_PATH, 'a') + ".ini";
    // The longest beginning that fits a MAX_PATH buffer with its terminator. A path cut to size on
    // the way would leave its file here, which is why this place is checked as well.
    const std::string cutShort = tooLong.substr(0, MAX_PATH - 1);
    Win32ProfileFile real;
    EXPECT_FALSE(real.writeString(tooLong.c_str(), "S", "k", "1"));
    // Getting the defaults back shows that the reads gave up instead of finding some other file.
    EXPECT_EQ(real.getInt(tooLong.c_str(), "S", "k", 7), 7);
    EXPECT_EQ(real.getString(tooLong.c_str(), "S", "k", "dflt"), "dflt");
    EXPECT_EQ(fileState(cutShort), "<no file>");
    EXPECT_EQ(fileState(tooLong), "<no file>");
}

// ---- Paths ----------------------------------------------------------------------------------

TEST(ProgramPathDifferentialTest, SplitAndMakeLikeTheRuntime) {
    // Shapes that are easy to split wrongly: a drive without a separator, a network path, several
    // dots, a dot only in the folder, a trailing separator and a digit as drive. The runtime
    // supplies the expected parts.
    const char* paths[] = {"",
                           "Marvolt.wav",
                           "C:\\sounds\\start.wav",
                           "c:start.wav",
                           "C:",
                           "sub/dir\\name.ext",
                           "\\\\server\\share\\x.wav",
                           "name.with.dots",
                           ".hidden",
                           "dir.d\\noext",
                           "trailing\\",
                           "/unix/style/path.txt",
                           "1:odd.drive",
                           ":colon"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // _splitpath is told no sizes. MAX_PATH for each part is ample for the short literals
        // above.
        char drive[MAX_PATH], dir[MAX_PATH], name[MAX_PATH], ext[MAX_PATH];
        _splitpath(path, drive, dir, name, ext);
        const PathParts parts = splitPath(path);
        // "C:\sounds\start.wav" comes apart as "C:", "\sounds\", "start" and ".wav": the colon,
        // the closing separator and the dot stay with their parts.
        EXPECT_EQ(parts, (PathParts{drive, dir, name, ext}));

        char made[MAX_PATH * 4];
        _makepath(made, drive, dir, name, ext);
        EXPECT_EQ(makePath(parts), std::string(made));
    }
    // _makepath on parts that _splitpath does not give.
    const PathParts odd[] = {{"D", "x", "n", "e"}, {"", "a/", "", "txt"}, {"Q:", "", "", ".e"}};
    for (const PathParts& parts : odd) {
        char made[MAX_PATH];
        // _makepath adds punctuation that is missing, and makePath has to match it: "D", "x", "n",
        // "e" gives "D:x\n.e".
        _makepath(made, parts.drive.c_str(), parts.dir.c_str(), parts.name.c_str(),
                  parts.ext.c_str());
        EXPECT_EQ(makePath(parts), std::string(made)) << parts.drive << parts.dir;
    }
}

// The sound file's path, by the rules, with the runtime's split and make doing the work.
std::string resolvedByRuntime(std::string folder, const std::string& fileName) {
    // Only the folder is normalised. Separators in fileName stay as the caller wrote them.
    for (char& c : folder) {
        if (c == '/') c = '\\';
    }
    // Added even if one is there already, since the loop below removes doubles. An empty folder
    // becomes "\", which is why "Marvolt.wav" then resolves to "\Marvolt.wav".
    folder += '\\';
    // Searches from the start after each removal, so a run of three shrinks to one. The pair that
    // opens a network path goes too: "\\server\share" ends as "\server\share\".
    for (std::size_t at; (at = folder.find("\\\\")) != std::string::npos;)
        folder.erase(at, 1);
    char drive[MAX_PATH], dir[MAX_PATH], name[MAX_PATH], ext[MAX_PATH];
    _splitpath(fileName.c_str(), drive, dir, name, ext);
    // Any drive makes the folder irrelevant, even one without a separator: "d:start.wav" comes
    // back unchanged.
    if (drive[0]) return fileName;
    char homeDrive[MAX_PATH], homeDir[MAX_PATH * 2], unused[MAX_PATH], unusedExt[MAX_PATH];
    // As the folder ends in a backslash, everything after its drive lands in homeDir. Without that
    // backslash "Kivro" would count as a file name and be lost.
    _splitpath(folder.c_str(), homeDrive, homeDir, unused, unusedExt);
    // Joined after the clean-up, so a double separator can arise here and stays: "\root.wav" in
    // C:\Games\Kivro gives "C:\Games\Kivro\\root.wav", as the table below expects.
    std::string directory = std::string(homeDir) + dir;
    char made[MAX_PATH * 4];
    _makepath(made, homeDrive, directory.c_str(), name, ext);
    return made;
}

// Each row is held against two references, the written-out path and the runtime's result. The
// first pins the exact text, the second ties the rule to _splitpath and _makepath.
TEST(ProgramPathDifferentialTest, ResolveProgramPathLikeTheRuntime) {
    const struct {
        const char* folder;
        const char* file;
        const char* expected;
    } cases[] = {
        {"C:\\Games\\Kivro", "Marvolt.wav", "C:\\Games\\Kivro\\Marvolt.wav"},
        {"C:\\Games\\Kivro\\", "Marvolt.wav", "C:\\Games\\Kivro\\Marvolt.wav"},
        {"C:/Games//Kivro", "start.wav", "C:\\Games\\Kivro\\start.wav"},
        {"C:\\Games\\\\\\Kivro", "sounds\\start.wav", "C:\\Games\\Kivro\\sounds\\start.wav"},
        {"C:\\Games\\Kivro", "C:\\sounds\\start.wav", "C:\\sounds\\start.wav"},
        {"C:\\Games\\Kivro", "d:start.wav", "d:start.wav"},
        {"C:\\Games\\Kivro", "\\root.wav", "C:\\Games\\Kivro\\\\root.wav"},
        {"C:\\Games\\Kivro", "", "C:\\Games\\Kivro\\"},
        {"", "Marvolt.wav", "\\Marvolt.wav"},
        {"\\\\server\\share", "x.wav", "\\server\\share\\x.wav"},
        {"C:\\Games\\Kivro", "noext", "C:\\Games\\Kivro\\noext"},
        {"C:\\Games\\Kivro", "a.b.c", "C:\\Games\\Kivro\\a.b.c"},
    };
    // The trace names both inputs, because several rows share a folder or a file.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " | " + c.file);
        EXPECT_EQ(resolveProgramPath(c.folder, c.file), c.expected);
        EXPECT_EQ(resolveProgramPath(c.folder, c.file), resolvedByRuntime(c.folder, c.file));
    }
}

// ---- The settings store on the real functions -----------------------------------------------

TEST(SettingsOnWindowsTest, TheSettingsFileIsBesideTheProgram) {
    char module[MAX_PATH];
    // The length leaves out the terminator and is 0 on failure, so the string below is built from
    // exactly the characters returned.
    const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::string executable(module, length);
    // Cut before the last backslash, so folder has no separator at its end and the expectations
    // below add their own.
    const std::string folder = executable.substr(0, executable.rfind('\\'));
    EXPECT_EQ(programFolder(), folder);
    EXPECT_EQ(CConfig().path(), folder + "\\Marvolt.ini");
    EXPECT_EQ(resolveProgramPath(programFolder(), "Marvolt.wav"), folder + "\\Marvolt.wav");
}

TEST(SettingsOnWindowsTest, SeparatorSearchKnowsTheCodePagesLeadBytes) {
    // "\x95\x5C" is one character in code page 932 and two bytes in code page 1252.
    const std::string path = "C:\\\x95\x5C";
    // The bytes are C, colon, backslash at 2, 0x95 at 3 and 0x5C at 4. 0x5C is also the code of
    // the backslash, but here it is the second half of a character, so the separator is the one at
    // 2.
    if (GetACP() == 932) {
        EXPECT_EQ(lastPathSeparator(path), 2u);
    } else if (!IsDBCSLeadByte(0x95)) {
        // 0x95 stands alone in this code page, so the 0x5C after it is a real backslash. Code
        // pages other than 932 where 0x95 is a lead byte are left unchecked.
        EXPECT_EQ(lastPathSeparator(path), 4u);
    }
}

// A round trip through a real file: the dialog's values are saved, then loaded into a different
// type. Field names differ between the two, as with speedPosition and playSpeed, so the expected
// settings are written out by hand.
TEST(SettingsOnWindowsTest, SaveThenLoadThroughTheProfileFunctions) {
    Scratch scratch;
    Win32ProfileFile real;
    CConfig config(real, scratch.path("Marvolt.ini"));
    OptionsValues values;
    values.speedPosition = 7;
    values.alwaysHint = false;
    values.minimizeToTray = true;
    values.alwaysOnTop = false;
    values.alwaysPlayAgain = false;
    values.playTimeSelection = kNoPlayTimeLimit;
    values.playSoundOnStart = true;
    // A path with a drive, backslashes and a blank in the middle, all of which must survive being
    // stored as an ini value.
    values.soundFile = "D:\\My Sounds\\go.wav";
    values.playStyle = 4;
    // True here, so that a load which did pick it up would differ from the false expected below.
    values.skipBonus = true;
    // Stops the test on failure, as loading would then say nothing about the values above.
    ASSERT_TRUE(saveSettings(values, config));

    AppSettings loaded;
    loadSettings(loaded, config);
    // Spelled out field by field and not derived from values, so a mix-up between two settings in
    // saving or loading is not copied into the expectation.
    AppSettings expected;
    expected.playSpeed = 7;
    expected.alwaysHint = false;
    expected.minimizeToTray = true;
    expected.alwaysOnTop = false;
    expected.alwaysPlayAgain = false;
    expected.playTime = kNoPlayTimeLimit;
    expected.playSoundOnStart = true;
    expected.soundFile = "D:\\My Sounds\\go.wav";
    expected.playStyle = 4;
    expected.skipBonus = false;  // written, never read
    EXPECT_EQ(loaded, expected);
}

}  // namespace
}  // namespace kivro
