// The stop key's text in the settings file: what reads as a chord, what falls back to the
// default, and the text written for a chord.
#include "settings/stop_key.h"

#include <gtest/gtest.h>

#include "settings/app_settings.h"

namespace kivro {
namespace {

constexpr uint32_t kCtrlAlt = kModControl | kModAlt;

TEST(StopKeyTest, TextsThatNameAChord) {
    const struct {
        const char* text;
        HotKey key;
    } cases[] = {
        {"Ctrl+Alt+H", {kCtrlAlt, 'H'}},
        {"alt+ctrl+h", {kCtrlAlt, 'H'}},  // any order, any case
        {" Control + Alt + S ", {kCtrlAlt, 'S'}},
        {"Ctrl+Shift+9", {kModControl | kModShift, '9'}},
        {"Win+Space", {kModWin, 0x20}},
        {"Ctrl+Alt+End", {kCtrlAlt, 0x23}},
        {"Pause", {0, 0x13}},  // a key nobody types may stand alone
        {"F12", {0, 0x7B}},
        {"Shift+F1", {kModShift, 0x70}},
        {"Alt+F24", {kModAlt, 0x87}},
    };
    for (const auto& c : cases) {
        const std::optional<HotKey> key = parseHotKey(c.text);
        ASSERT_TRUE(key) << c.text;
        EXPECT_EQ(*key, c.key) << c.text;
    }
}

TEST(StopKeyTest, TextsThatAreNoChord) {
    for (const char* text :
         {"", "+", "Ctrl+", "Ctrl+Alt", "H", "Shift+H", "Shift+Space", "Esc", "Ctrl+Ctrl+H",
          "Ctrl+Alt+HH", "Ctrl+Alt+Ü", "Ctrl+Alt+F0", "Ctrl+Alt+F25", "Ctrl+Alt+F01", "Meta+H",
          "Ctrl+H+Alt", "Ctrl++H", "Ctrl+Alt+0x48"})
        EXPECT_FALSE(parseHotKey(text)) << '"' << text << '"';
}

TEST(StopKeyTest, TheWrittenTextReadsBackAsTheSameChord) {
    const struct {
        HotKey key;
        const char* text;
    } cases[] = {
        {kDefaultStopKey, "Ctrl+Alt+H"},   {{kModAll, 'Z'}, "Ctrl+Alt+Shift+Win+Z"},
        {{kModShift, 0x7B}, "Shift+F12"},  {{0, 0x13}, "Pause"},
        {{kModControl, 0x1B}, "Ctrl+Esc"}, {{kModAlt, '0'}, "Alt+0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotKeyText(c.key), c.text);
        EXPECT_EQ(parseHotKey(hotKeyText(c.key)), c.key) << c.text;
    }
}

}  // namespace
}  // namespace kivro
