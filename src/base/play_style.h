#pragma once
// The six play styles. The setting is a plain integer; anything out of range plays as Normal.

#include <array>
#include <string_view>

namespace kivro {

enum class PlayStyle : int {
    Normal = 0,
    NoBust = 1,
    TwoCardTwentyOnes = 2,
    LuckySevens = 3,
    FiveCardGimmes = 4,
    PerfectOnly = 5,
};

inline constexpr int kPlayStyleCount = 6;

constexpr PlayStyle playStyleFromInt(int value) {
    return value >= 0 && value < kPlayStyleCount ? static_cast<PlayStyle>(value)
                                                 : PlayStyle::Normal;
}

// The captions the options dialog shows, by style value.
inline constexpr std::array<std::string_view, kPlayStyleCount> kPlayStyleCaptions = {
    "Normal", "No bust", "2-card 21's", "Lucky 7's", "5-card gimme's", "Perfect only"};

}  // namespace kivro
