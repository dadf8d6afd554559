/*
 * Turns glyph table text into checked integers and writes such integers back as text. The file
 * reader tests the size first, then hands the whole text to the parser. The parser scans once from
 * left to right and passes the finished list to checkGlyphTable, so a caller gets a table that
 * passed or none. The writer separates numbers with commas and white space the parser skips, so
 * its text can be read back.
 */
#include "imaging/glyph_table_file.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "imaging/glyph_table.h"

namespace kivro {

namespace {

// A file larger than this is not a glyph table (the built-in one is about 20 kB of text).
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

}  // namespace

std::optional<std::vector<int32_t>> parseGlyphTableText(std::string_view text,
                                                        std::string* problem) {
    std::vector<int32_t> table;
    int line = 1;
    auto fail = [&](const std::string& why) -> std::optional<std::vector<int32_t>> {
        if (problem) *problem = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Stops on the line feed without consuming it, so the first branch still counts the
            // line.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            int32_t value = 0;
            // Reads as many digits as follow: for "-65,20" it yields -65 and `end` points at the
            // comma, where the scan goes on.
            const auto [end, error] =
                std::from_chars(text.data() + i, text.data() + text.size(), value);
            if (error != std::errc()) return fail("a number out of range");
            const size_t used = static_cast<size_t>(end - (text.data() + i));
            if (used == 0) return fail("'-' without a number");
            table.push_back(value);
            i += used;
        } else {
            return fail(std::string("unexpected character '") + c + "'");
        }
    }
    if (table.empty()) return fail("no numbers");
    std::string why;
    // The list no longer knows which line a number came from, so this message names none.
    if (!checkGlyphTable(table, &why)) {
        if (problem) *problem = "not a glyph table: " + why;
        return std::nullopt;
    }
    return table;
}

std::optional<std::vector<int32_t>> readGlyphTableFile(const std::filesystem::path& path,
                                                       std::string* problem) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes) {
        if (problem) *problem = error ? "cannot be read" : "too large for a glyph table";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        if (problem) *problem = "cannot be read";
        return std::nullopt;
    }
    return parseGlyphTableText(text, problem);
}

std::string formatGlyphTableText(std::span<const int32_t> table) {
    std::string out;
    bool lineOpen = false;
    size_t headerLeft = 0;
    auto put = [&](int32_t v) {
        if (lineOpen) out += ' ';
        out += std::to_string(v);
        out += ',';
        lineOpen = true;
    };
    auto endLine = [&] {
        if (lineOpen) out += '\n';
        lineOpen = false;
    };
    bool atSectionStart = true;
    for (const int32_t v : table) {
        // The three header numbers are counted, not judged by value: 20010, 65, 0 fills one line.
        // After that a value decides: 1, 3, 1, 0 is a row's line, -65 a line of its own, and 2000
        // starts the count again.
        if (atSectionStart) {
            headerLeft = 3;
            atSectionStart = false;
        }
        put(v);
        if (headerLeft > 0) {
            if (--headerLeft == 0) endLine();
        } else if (v <= 0 || v == kGlyphSectionEnd) {
            // A row's end (0), a glyph's character code (< 0), or the section's end.
            endLine();
            if (v == kGlyphSectionEnd) atSectionStart = true;
        }
    }
    // Closes the line of a table that stops mid-row; otherwise it adds nothing.
    endLine();
    return out;
}

}  // namespace kivro
