// Our ini reader and writer: which key a call finds, what its value reads as, and the file a
// write leaves behind. (The Windows tests hold the same behaviour against the real functions.)
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "temp_folder.h"

namespace kivro {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Each test gets a new fixture object, and with it a folder and an ini object of its own. A test
// lays down exact bytes with fileWith(), calls read(), readInt() or write() on the path it gave
// back, and compares readBytes() where the bytes left behind matter.
class IniFileTest : public ::testing::Test {
  protected:
    // The counter gives each call a new name, 0.ini, then 1.ini and so on, so a loop over cases
    // does not write over the file of an earlier case.
    std::string fileWith(const std::string& bytes) {
        std::string name = std::to_string(count_++);
        name += ".ini";
        const std::string path = folder_.file(name);
        writeBytes(path, bytes);
        return path;
    }
    std::string read(const std::string& path, const char* section, const char* key,
                     const char* fallback = "dflt") {
        return ini_.getString(path.c_str(), section, key, fallback);
    }
    // No case here stores -77, so that result means the default was taken. 0 would not do as a
    // default, because text without digits reads as 0 too.
    int readInt(const std::string& path, const char* section, const char* key, int fallback = -77) {
        return ini_.getInt(path.c_str(), section, key, fallback);
    }
    bool write(const std::string& path, const char* section, const char* key, const char* value) {
        return ini_.writeString(path.c_str(), section, key, value);
    }

    TempFolder folder_;
    IniFile ini_;
    int count_ = 0;
};

// Names are compared without case or outer blanks, and the search stops at the first match. That
// explains two of the misses: "other" stands only in the second speed section, and the bare
// "AlwaysHint:" line hides the "AlwaysHint:=0" line after it.
TEST_F(IniFileTest, WhichKeyIsFound) {
    const std::string path = fileWith(
        ";comment before any section\r\n"
        "  [ Speed ]  trailing text\r\n"
        "\tplayspeed:   =   7  \r\n"
        "PlaySpeed=5\r\n"
        "PlaySpeed:=8\r\n"
        "[GENERAL]\r\n"
        "AlwaysHint:\r\n"
        "AlwaysHint:=0\r\n"
        ";Commented=1\r\n"
        "[Open bracket\r\n"
        "[speed]\r\n"
        "other=1\r\n");
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"SPEED", "PlaySpeed:", "7"},          // case and blanks do not matter; the first key wins
        {" SPEED ", "\tPlaySpeed: ", "7"},     // nor do blanks around the asked-for names
        {"SPEED", "PlaySpeed", "5"},           // the colon belongs to the name
        {"SPEED", "other", "dflt"},            // only the first section of a name is searched
        {"GENERAL", "AlwaysHint:", "dflt"},    // a line without '=' is found, and reads as missing
        {"GENERAL", ";Commented", "1"},        // comment lines are keys like any other
        {"GENERAL", "[Open bracket", "dflt"},  // '[' without ']' is a line without '='
        {"Open bracket", "x", "dflt"},        {"", ";comment before any section", "dflt"},
        {"SPEED]", "PlaySpeed:", "dflt"},     {"MISSING", "PlaySpeed:", "dflt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(path, c.section, c.key), c.expected) << c.section << " / " << c.key;
    }
}

// A lone \r, a lone \n and \r\n each end a line, and the last line needs no end. The byte 0x1A is
// trimmed like a blank and does not end the file: "m=4\x1A" reads as "4", and the header between
// two such bytes still opens section T.
TEST_F(IniFileTest, LineEndsAndControlBytes) {
    const std::string path = fileWith("[S]\rk=1\rj=2\n\n\nl=3\r\n\r\nm=4\x1A\r\n\x1A[T]\x1A\nt=5");
    EXPECT_EQ(readInt(path, "S", "k"), 1);
    EXPECT_EQ(readInt(path, "S", "j"), 2);
    EXPECT_EQ(readInt(path, "S", "l"), 3);
    EXPECT_EQ(read(path, "S", "m"), "4");
    EXPECT_EQ(readInt(path, "T", "t"), 5);
}

TEST_F(IniFileTest, ValuesAndDefaults) {
    // Both lengths are past the 32766 bytes that a read gives at most. The plain value is cut from
    // 40000 bytes; the quoted one takes 1 + 32766 + 1 = 32768 bytes in the file.
    const std::string long40k(40000, 'v');
    const std::string quoted32766(32766, 'q');
    const std::string path = fileWith(
        "[Q]\r\nd=\"double\"\r\ns='single'\r\nm=\"mixed'\r\none=\"\r\n"
        "empty=\"\"\r\ninner=a\"b\"\r\nsp=  \" padded \"  \r\n"
        "long=" +
        long40k + "\r\nquoted=\"" + quoted32766 + "\"\r\n");
    // One pair of outer quotes comes off, and only if both ends carry the same kind. The mixed
    // pair and the lone quote therefore stay.
    EXPECT_EQ(read(path, "Q", "d"), "double");
    EXPECT_EQ(read(path, "Q", "s"), "single");
    EXPECT_EQ(read(path, "Q", "m"), "\"mixed'");
    EXPECT_EQ(read(path, "Q", "one"), "\"");
    EXPECT_EQ(read(path, "Q", "empty"), "");
    EXPECT_EQ(read(path, "Q", "inner"), "a\"b\"");
    // Blanks outside the quotes are trimmed before the quotes come off, so those inside survive.
    // Quoting is how a value keeps its outer spaces.
    EXPECT_EQ(read(path, "Q", "sp"), " padded ");
    EXPECT_EQ(read(path, "Q", "long"), long40k.substr(0, 32766));
    // A quoted value that fills the buffer loses a byte of its text as well as the quote.
    EXPECT_EQ(read(path, "Q", "quoted"), quoted32766.substr(0, 32765));
    // Defaults lose their trailing spaces and outer quotes too.
    EXPECT_EQ(read(path, "Q", "none", "def   "), "def");
    EXPECT_EQ(read(path, "Q", "none", "\"quoted\""), "quoted");
    EXPECT_EQ(read(path, "Q", "none", "   "), " ");
}

// The number ends at the first byte that does not fit, so "+7x" is 7, and a value without digits
// is 0. Larger numbers wrap to 32 bits: 99999999999 - 23 * 4294967296 = 1215752191.
TEST_F(IniFileTest, IntegersFromTheStartOfTheValue) {
    // The control byte case is written as two literals, since "\x028" would be one hex escape that
    // swallows the 8. In the case of many zeros, the 29 bytes that are read are all zeros, and the
    // 123 after them is lost.
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"5", 5},
        {"   12", 12},
        {"-5", -5},
        {"+7x", 7},
        {"0x1F", 31},
        {"0X1F", 0},  // only a lower-case prefix counts
        {"0b101", 5},
        {"0o17", 15},
        {"abc", 0},
        {"-", 0},
        {"--3", 0},
        {"\"12\"", 12},
        {"4294967295", -1},  // kept to 32 bits
        {"99999999999", 1215752191},
        {"00000000000000000000000000000123", 0},  // only the first 29 bytes are read
        {"\x01\x02"
         "8",
         8},
        {"", -77},  // an empty value gives the default
        {"\"\"", -77},
    };
    for (const auto& c : cases) {
        const std::string path = fileWith(std::string("[N]\r\nk=") + c.value + "\r\n");
        EXPECT_EQ(readInt(path, "N", "k"), c.expected) << c.value;
    }
    EXPECT_EQ(readInt(fileWith("[N]\r\nk\r\n"), "N", "k"), -77);
    EXPECT_EQ(readInt(folder_.file("missing.ini"), "N", "k", 42), 42);
}

// Comparing the whole file pins its layout as well as the new value. A write that changes
// something puts all lines out again, trimmed and ended with \r\n; one that changes nothing leaves
// even untidy bytes as they were.
TEST_F(IniFileTest, WritesReplaceInPlaceAndAddAtTheEnd) {
    // The NUL cases pass a length of 21, because a string made from the bare literal would stop at
    // the first NUL. The UTF-16 mark cases need their empty first line: with the mark as its first
    // two bytes, the file would be taken for UTF-16 text.
    const struct {
        const char* name;
        std::string before;  // "-" for no file
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"replace in place", "[A]\r\nk=1\r\nj=2\r\n[B]\r\nk=3\r\n", "a", "K", "9",
         "[A]\r\nk=9\r\nj=2\r\n[B]\r\nk=3\r\n"},
        {"add the key at the end of its (first) section", "[A]\r\nk=1\r\n;note\r\n[B]\r\n[a]\r\n",
         "A", "new", "2", "[A]\r\nk=1\r\n;note\r\nnew=2\r\n[B]\r\n[a]\r\n"},
        {"add the section at the end", "[A]\r\nk=1", "GAME", "playstyle", "3",
         "[A]\r\nk=1\r\n[GAME]\r\nplaystyle=3\r\n"},
        {"create the file", "-", "SPEED", "PlaySpeed:", "2", "[SPEED]\r\nPlaySpeed:=2\r\n"},
        {"an empty file", "", "S", "k", "1", "[S]\r\nk=1\r\n"},
        {"the key without '=' gets one", "[S]\r\nPlaySpeed:\r\n", "S", "PlaySpeed:", "4",
         "[S]\r\nPlaySpeed:=4\r\n"},
        {"lines are rewritten trimmed, blank lines dropped",
         "  ; c  \n\n  [ S ]  tail\n  k  =  1  \n\n\tlonely \n", "S", "k", "2",
         "; c\r\n[S]\r\nk=2\r\nlonely\r\n"},
        {"leading blanks of the value are dropped", "[S]\r\nk=1\r\n", "S", "k", "  \tv  ",
         "[S]\r\nk=v  \r\n"},
        {"a value already there writes nothing", "  [S]\n k =  v \n\n", "s", "K", " v",
         "  [S]\n k =  v \n\n"},
        {"a UTF-8 byte order mark stays", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2",
         "\xEF\xBB\xBF[S]\r\nk=2\r\n"},
        {"bytes above 127 pass through", "[Caf\xE9]\r\nk=1\r\n", "caf\xE9", "k", "\xFC\x80",
         "[Caf\xE9]\r\nk=\xFC\x80\r\n"},
        {"text after a NUL byte is kept", std::string("[S]\r\nk=1\r\nn\0x=ab\0cd\r\n", 21), "S",
         "k", "2", std::string("[S]\r\nk=2\r\nn\0x=ab\0cd\r\n", 21)},
        {"an empty section header is kept", "[A]\r\na=1\r\n[]\r\nb=2\r\n", "A", "a", "3",
         "[A]\r\na=3\r\n[]\r\nb=2\r\n"},
        {"repeated nameless values are kept", "[A]\r\n=1\r\n=2\r\n", "A", "k", "3",
         "[A]\r\n=1\r\n=2\r\nk=3\r\n"},
        {"a UTF-16 mark behind blank lines is kept off the front", "\r\n  \xFF\xFE=1\r\n[S]\r\n",
         "S", "k", "2", "\r\n\xFF\xFE=1\r\n[S]\r\nk=2\r\n"},
        {"a new key named from a UTF-16 mark goes behind a blank line", "\r\n", "", "\xFE\xFFk",
         "3", "\r\n\xFE\xFFk=3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For "-" only a path is made and the write has to create the file, whereas "" puts an
        // empty file there first.
        const std::string path = c.before == "-" ? folder_.file("new.ini") : fileWith(c.before);
        EXPECT_TRUE(write(path, c.section, c.key, c.value));
        EXPECT_EQ(readBytes(path), c.after);
    }
}

// A write keeps the bytes behind a NUL, but a read stops at it: the value "ab\0cd" reads as "ab",
// and the key stored as "n\0x" is found under "n".
TEST_F(IniFileTest, NulBytesEndNamesAndValuesForReading) {
    const std::string path = fileWith(std::string("[S]\r\nk=ab\0cd\r\nn\0x=5\r\n", 21));
    EXPECT_EQ(read(path, "S", "k"), "ab");
    EXPECT_EQ(readInt(path, "S", "n"), 5);
}

// A read shows trouble only by giving the default, just as for a missing key. The write is the
// call that tells the caller something is wrong.
TEST_F(IniFileTest, UnreadablePathsGiveDefaultsAndAreNotWritten) {
    const std::string directory = folder_.file("a-folder.ini");
    std::filesystem::create_directory(directory);
    EXPECT_EQ(readInt(directory, "S", "k", 3), 3);
    EXPECT_EQ(read(directory, "S", "k"), "dflt");
    EXPECT_FALSE(write(directory, "S", "k", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(directory));

    const std::string inMissingFolder = folder_.file("no-such-folder/Marvolt.ini");
    EXPECT_EQ(readInt(inMissingFolder, "S", "k", 4), 4);
    EXPECT_FALSE(write(inMissingFolder, "S", "k", "1"));

    // A UTF-16 file cannot be read as ANSI text: defaults, and the file is left alone.
    const std::string utf16Bytes(
        "\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0"
        "1\0",
        18);
    // The literal above is split before the 1, since "\0" followed by 1 would join into one octal
    // escape. Its 18 bytes are the 2-byte mark and 8 characters of 2 bytes.
    const std::string utf16 = fileWith(utf16Bytes);
    EXPECT_EQ(readInt(utf16, "S", "k"), -77);
    EXPECT_FALSE(write(utf16, "S", "k", "2"));
    EXPECT_EQ(readBytes(utf16), utf16Bytes);
}

// One write would change a line and the other would add a section; both must be refused. On POSIX
// the folder's permissions decide whether a file can be replaced by another, so a writer that
// swaps in a new copy has to check the file's own permission.
TEST_F(IniFileTest, ReadOnlyFileIsNotWritten) {
    const std::string before = "[S]\r\nk=1\r\n";
    const std::string path = fileWith(before);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(write(path, "S", "k", "2"));
    EXPECT_FALSE(write(path, "T", "k", "2"));
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(readInt(path, "S", "k"), 1);
}

// The key must be found between 1 MiB and 64 KiB of random bytes, and again after a write has put
// them all out. The fixed seed makes a failure repeatable with the same standard library.
TEST_F(IniFileTest, GarbageBytesDoNotHideTheKeysAroundThem) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    // With lineBreaks false, '[' is left out too, so the bytes form one line that cannot be a
    // section header. Refused bytes are drawn again until the size is reached.
    auto garbage = [&](std::size_t size, bool lineBreaks) {
        std::string bytes;
        while (bytes.size() < size) {
            const char c = static_cast<char>(byte(random));
            if (!lineBreaks && (c == '\r' || c == '\n' || c == '[')) continue;
            bytes += c;
        }
        return bytes;
    };
    std::string content = garbage(1 << 20, true);
    // The leading \r\n ends whatever line the garbage stopped in; without it [SPEED] could be the
    // tail of that line and no header.
    content += "\r\n[SPEED]\r\nPlaySpeed:=7\r\n";
    content += garbage(1 << 16, false);
    const std::string path = fileWith(content);
    EXPECT_EQ(readInt(path, "SPEED", "PlaySpeed:"), 7);
    EXPECT_EQ(readInt(path, "GAME", "playstyle", 0), 0);
    ASSERT_TRUE(write(path, "GAME", "playstyle", "3"));
    EXPECT_EQ(readInt(path, "GAME", "playstyle", 0), 3);
    EXPECT_EQ(readInt(path, "SPEED", "PlaySpeed:"), 7);
}

// The key that is read stands behind more than 10 MiB of filler, and the key that is changed
// stands in front of it, so the write has to carry all the filler over unchanged.
TEST_F(IniFileTest, LargeFilesAndLongLines) {
    std::string filler;
    for (int i = 0; filler.size() < 10u << 20; ++i)
        filler += "key" + std::to_string(i) + "=value\r\n";
    auto bigFile = [&](const char* speed) {
        return "[SPEED]\r\nPlaySpeed:=" + std::string(speed) + "\r\n[FILLER]\r\n" + filler +
               "[GAME]\r\nplaystyle=4\r\n";
    };
    const std::string path = fileWith(bigFile("3"));
    EXPECT_EQ(readInt(path, "GAME", "playstyle"), 4);
    ASSERT_TRUE(write(path, "SPEED", "PlaySpeed:", "5"));
    EXPECT_EQ(readBytes(path), bigFile("5"));

    // A read cuts the value at 32766 bytes, but a write must not: adding j has to put the whole
    // line of 100000 sevens back.
    const std::string line(100000, '7');
    const std::string longLine = fileWith("[L]\r\nk=" + line + "\r\n");
    EXPECT_EQ(read(longLine, "L", "k"), line.substr(0, 32766));
    EXPECT_EQ(readInt(longLine, "L", "k"), -775480207);  // 29 sevens, kept to 32 bits
    ASSERT_TRUE(write(longLine, "L", "j", "1"));
    EXPECT_EQ(readBytes(longLine), "[L]\r\nk=" + line + "\r\nj=1\r\n");
}

}  // namespace
}  // namespace kivro
