/*
 * Converts a key chord between its settings text and a HotKey value. parseHotKey cuts the text at
 * each '+', looks up the pieces before the last one as modifiers and gives the last one to
 * keyNamed, which also tells whether that key may stand alone. hotKeyText goes the other way and
 * takes its key names from the same kNamedKeys table that keyNamed searches, so a key added there
 * is both read and written. Nothing is kept between calls; the tables are constant.
 */
#include "settings/stop_key.h"

#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

namespace kivro {
namespace {

struct Modifier {
    const char* name;
    uint32_t flag;
};
// "Ctrl" and "Control" share one flag, so "Ctrl+Control+H" is refused as a repeated modifier.
constexpr Modifier kModifiers[] = {{"Ctrl", kModControl},
                                   {"Control", kModControl},
                                   {"Alt", kModAlt},
                                   {"Shift", kModShift},
                                   {"Win", kModWin}};

struct NamedKey {
    const char* name;
    uint16_t virtualKey;
    bool alone;  // may be a hot key without a modifier
};
// Where two names share a code, the first one is what hotKeyText writes: 0x1B comes out as "Esc",
// though "Escape" is read too.
constexpr NamedKey kNamedKeys[] = {{"Pause", 0x13, true},   {"Space", 0x20, false},
                                   {"Esc", 0x1B, false},    {"Escape", 0x1B, false},
                                   {"PageUp", 0x21, false}, {"PageDown", 0x22, false},
                                   {"End", 0x23, false},    {"Home", 0x24, false},
                                   {"Insert", 0x2D, false}, {"Delete", 0x2E, false}};

constexpr uint16_t kVkF1 = 0x70;
constexpr int kFunctionKeys = 24;

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

struct Key {
    uint16_t virtualKey;
    bool alone;
};

std::optional<Key> keyNamed(std::string_view name) {
    if (name.size() == 1) {
        // The upper-case character is itself the key code, so "h" gives 'H' (0x48). A lone "F"
        // ends here as a letter and never reaches the function keys below.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return Key{static_cast<uint16_t>(c), false};
        return std::nullopt;
    }
    for (const NamedKey& k : kNamedKeys)
        if (sameName(name, k.name)) return Key{k.virtualKey, k.alone};
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            n = n * 10 + (c - '0');
            // Checked after each digit, so a long run of digits is refused before n can overflow.
            if (n > kFunctionKeys) return std::nullopt;
        }
        // "F12" gives 0x70 + 12 - 1 = 0x7B. "F0" and forms with a leading zero such as "F05" are
        // refused.
        if (n >= 1 && name[1] != '0') return Key{static_cast<uint16_t>(kVkF1 + n - 1), true};
    }
    return std::nullopt;
}

}  // namespace

std::optional<HotKey> parseHotKey(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t plus = text.find('+');
        // Runs at least once, so parts is never empty and parts.back() below is valid; an empty
        // text gives one empty part, which keyNamed refuses. "Ctrl+" gives "Ctrl" and an empty
        // key, refused the same way.
        parts.push_back(trimmed(text.substr(0, plus)));
        if (plus == std::string_view::npos) break;
        text.remove_prefix(plus + 1);
    }
    HotKey key;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        uint32_t flag = 0;
        for (const Modifier& m : kModifiers)
            if (sameName(parts[i], m.name)) flag = m.flag;
        if (flag == 0 || (key.modifiers & flag) != 0) return std::nullopt;
        key.modifiers |= flag;
    }
    const std::optional<Key> last = keyNamed(parts.back());
    if (!last) return std::nullopt;
    // Shift is left out of the mask because Shift with a letter is ordinary typing: "Shift+H" is
    // refused, "Shift+F5" passes.
    if (!last->alone && (key.modifiers & (kModControl | kModAlt | kModWin)) == 0)
        return std::nullopt;
    key.virtualKey = last->virtualKey;
    return key;
}

std::string hotKeyText(HotKey key) {
    std::string text;
    for (const auto& [flag, name] : {std::pair{kModControl, "Ctrl"}, std::pair{kModAlt, "Alt"},
                                     std::pair{kModShift, "Shift"}, std::pair{kModWin, "Win"}})
        if (key.modifiers & flag) text += std::string(name) + "+";
    const uint16_t vk = key.virtualKey;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return text + static_cast<char>(vk);
    if (vk >= kVkF1 && vk < kVkF1 + kFunctionKeys)
        return text + "F" + std::to_string(vk - kVkF1 + 1);
    for (const NamedKey& k : kNamedKeys)
        if (k.virtualKey == vk) return text + k.name;
    // The longest result, "0xFFFF", takes 7 bytes with its terminator.
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", vk);
    return text + code;
}

}  // namespace kivro
