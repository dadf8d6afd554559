/*
 * Chooses, id by id, between a picture from the override folder and the built-in one, and reports
 * folder files that do not qualify. loadBitmap and refusedPictures both apply the size rule
 * through sameSize, so a change to that rule belongs there. Nothing is kept between calls here:
 * each one asks its sources again.
 */
#include "imaging/layered_resources.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "imaging/image_files.h"

namespace kivro {
namespace {

bool sameSize(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height();
}

std::string sizeText(const Bitmap& b) {
    return std::to_string(b.width()) + " x " + std::to_string(b.height());
}

// The id of a file named <id>.bmp (any case of the extension); none for any other name.
std::optional<uint16_t> pictureId(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string stem = file.stem().string();
    // Five digits are enough for 65535 and keep std::stoul within range; the digit test shuts out
    // signs and spaces, which it would accept.
    if (extension != ".bmp" || stem.empty() || stem.size() > 5 ||
        !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const unsigned long id = std::stoul(stem);
    // A stem of 007 parses to 7, whose text differs, so each id has one accepted spelling.
    if (id > 0xffff || std::to_string(id) != stem) return std::nullopt;  // no leading zeros
    return static_cast<uint16_t>(id);
}

}  // namespace

Bitmap LayeredResources::loadBitmap(uint16_t id) const {
    // Loaded even when the folder's picture wins, because its size is the reference.
    Bitmap builtIn = builtIn_.loadBitmap(id);
    Bitmap own = overrides_.loadBitmap(id);
    if (!own.empty() && (builtIn.empty() || sameSize(own, builtIn))) return own;
    return builtIn;
}

std::vector<std::string> LayeredResources::refusedPictures() const {
    std::vector<std::filesystem::path> files;
    // With an error code, a missing folder gives an end iterator instead of an exception, and the
    // list stays empty.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (pictureId(entry.path()) && entry.is_regular_file(error)) files.push_back(entry.path());
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());
    std::vector<std::string> refused;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        // Only paths with an id were collected, so the optional holds a value.
        const Bitmap builtIn = builtIn_.loadBitmap(*pictureId(file));
        std::string problem;
        const Bitmap own = readBmpFile(file, &problem);
        if (own.empty())
            refused.push_back(name + ": " + problem);
        else if (builtIn.empty())
            refused.push_back(name + ": the program has no picture with this id");
        else if (!sameSize(own, builtIn))
            refused.push_back(name + " is " + sizeText(own) + ", the game's picture " +
                              sizeText(builtIn));
    }
    return refused;
}

}  // namespace kivro
