/*
 * Turns the arguments of the simulator program into a ShellOptions, or into a message saying what
 * is wrong with them. Arguments are read from left to right into one set of options: a repeated
 * option overwrites the earlier value, and the first mistake ends the reading. Numbers and sizes
 * go through helpers that accept a text only when all of it fits the form and the range.
 */
#include "sim/shell_options.h"

#include <charconv>
#include <limits>

#include "sim/simulator.h"

namespace kivro::sim {
namespace {

// A whole decimal number in [low, high], nothing else in the text.
template <typename T>
std::optional<T> number(const std::string& text, T low, T high) {
    // Twenty digits are enough for the largest 64-bit value; a longer text is refused even if it
    // is only padded with zeros.
    if (text.empty() || text.size() > 20) return std::nullopt;
    unsigned long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so "150%" leaves stop before end
    // and is refused. For an unsigned type it takes no sign or leading space either, and a value
    // too large for the type comes back as an error.
    if (error != std::errc() || stop != end) return std::nullopt;
    // The bounds are compared as unsigned, so low must not be negative: it would turn into a huge
    // number and refuse nearly everything.
    if (value < static_cast<unsigned long long>(low) ||
        value > static_cast<unsigned long long>(high))
        return std::nullopt;
    return static_cast<T>(value);
}

std::optional<Size> size(const std::string& text) {
    // The text is split at the first x. In "848x600x2" the height would be "600x2", which number()
    // refuses, and a missing side is an empty text, refused as well.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const auto width = number<int>(text.substr(0, x), 200, 4000);
    const auto height = number<int>(text.substr(x + 1), 150, 3000);
    if (!width || !height) return std::nullopt;
    return Size{*width, *height};
}

}  // namespace

ParsedOptions parseShellOptions(const std::vector<std::string>& args) {
    ShellOptions options;
    ParsedOptions result;
    // result.options is set only after the last argument, so a failed result carries a message and
    // no options.
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (name.rfind("--", 0) == 0) {
            // Only the first '=' separates, so "--title=a=b" gives the title "a=b". "--log=" gives
            // an empty value, which is not the same as none and does not take the next argument.
            const size_t equals = name.find('=');
            if (equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
            }
        }
        if (name == "--start-at-play" || name == "--help") {
            if (value) return fail(name + " takes no value");
            (name == "--help" ? options.help : options.startAtPlay) = true;
            continue;
        }
        if (name != "--seed" && name != "--zoom" && name != "--size" && name != "--log" &&
            name != "--title" && name != "--look" && name != "--browser")
            return fail("unknown option '" + args[i] + "'");
        if (!value) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            // The next argument is taken whatever it looks like: "--title --help" sets the title
            // to "--help". The extra step of i keeps it from being read as an option.
            value = args[++i];
        }
        if (name == "--seed") {
            const auto seed = number<uint32_t>(*value, 0, std::numeric_limits<uint32_t>::max());
            if (!seed) return fail("--seed: '" + *value + "' is not a number 0..4294967295");
            options.seed = *seed;
        } else if (name == "--zoom") {
            const auto zoom = number<int>(*value, 25, 500);
            if (!zoom) return fail("--zoom: '" + *value + "' is not a percentage 25..500");
            options.zoomPercent = *zoom;
        } else if (name == "--browser") {
            if (*value == "chrome")
                options.browser = fake::BrowserKind::Chrome;
            else if (*value == "firefox")
                options.browser = fake::BrowserKind::Firefox;
            else
                return fail("--browser: '" + *value + "' is not chrome or firefox");
        } else if (name == "--size") {
            const auto page = size(*value);
            if (!page) return fail("--size: '" + *value + "' is not WxH within 200x150..4000x3000");
            options.pageSize = *page;
        } else if (name == "--look") {
            const auto look = number<int>(*value, 1, kLookCount);
            if (!look) return fail("--look: '" + *value + "' is not a look 1..2");
            options.look = *look;
        } else if (name == "--log") {
            if (value->empty()) return fail("--log needs a file name");
            // The last branch is --title, the one accepted name left over. A new option needs its
            // name in the check above and its own branch before this one.
            options.logPath = *value;
        } else {
            if (value->empty()) return fail("--title must not be empty");
            options.title = *value;
        }
    }
    result.options = options;
    return result;
}

// The ranges and defaults are plain text here, so they have to be changed together with
// ShellOptions and the parser's limits.
const char* shellUsage() {
    return "usage: turbo21-sim [--seed N] [--zoom P] [--browser B] [--size WxH] [--log FILE]\n"
           "                   [--title TEXT] [--look L] [--start-at-play] [--help]\n"
           "  --seed N         the simulator's seed, 0..4294967295 (default 1)\n"
           "  --zoom P         the page zoom at start, 25..500 percent (default 100)\n"
           "  --browser B      chrome or firefox: window classes and zoom steps (default chrome)\n"
           "  --size WxH       the page area, 200x150..4000x3000 pixels (default 848x600)\n"
           "  --log FILE       every simulator event to FILE, one line each\n"
           "  --title TEXT     the window title\n"
           "  --look L         the game's pixels: 1 (default), or 2, a second look with the same\n"
           "                   geometry and rules that the built-in templates do not match\n"
           "  --start-at-play  open on a fresh game on the play screen\n";
}

}  // namespace kivro::sim
