#pragma once
// A glyph table kept in a text file, so a user can recalibrate the reader to the game's real
// fonts without a new program: the table's integers (glyph_table.h describes them) written in
// decimal, separated by commas and/or white space; "//" starts a comment to the end of the line.
// The body of the generated glyph_table.cpp array is such a text.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kivro {

// The table in the text, checked against the table format (checkGlyphTable). Empty, and
// `problem` (when given) says what and where, on anything else.
std::optional<std::vector<int32_t>> parseGlyphTableText(std::string_view text,
                                                        std::string* problem = nullptr);
std::optional<std::vector<int32_t>> readGlyphTableFile(const std::filesystem::path& path,
                                                       std::string* problem = nullptr);

// The table as such a text: one glyph row or section header per line.
std::string formatGlyphTableText(std::span<const int32_t> table);

}  // namespace kivro
