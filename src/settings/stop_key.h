#pragma once
// The stop key: the chord that stops auto-play at once from anywhere, and its text in the
// settings file ("Ctrl+Alt+H": modifiers Ctrl, Alt, Shift, Win, then one key, joined by '+').

#include <optional>
#include <string>
#include <string_view>

#include "platform/ports/hot_keys.h"

namespace kivro {

// Ctrl+Alt+H ("halt"). Every keyboard has these keys, laptops included (which often lack Pause,
// Scroll Lock or a separate End key). No browser the game runs in binds Ctrl+Alt with a letter:
// Chrome, Firefox and Internet Explorer leave Ctrl+Alt to the keyboard layouts, where it is AltGr,
// and H is one of the few letters that common AltGr layouts (US-International, German, French,
// Polish, Czech, Hungarian, Nordic) put no character on, so holding it while auto-play runs
// takes no character away from typing.
inline constexpr HotKey kDefaultStopKey{kModControl | kModAlt, 'H'};

// The chord a text names, or none when the text is not one: an unknown name, a modifier twice,
// no key or two, or a key that needs a modifier without one (a letter, digit, space or editing
// key without Ctrl, Alt or Win would take that key from everyone's typing; function keys and
// Pause may stand alone). Names are matched without regard to case; spaces around them are
// ignored.
std::optional<HotKey> parseHotKey(std::string_view text);

// The text of a chord, modifiers in the order Ctrl, Alt, Shift, Win ("Ctrl+Alt+H").
std::string hotKeyText(HotKey key);

}  // namespace kivro
