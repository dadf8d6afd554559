#pragma once
// PNG files for the tools and the tests: pictures people look at (the documented screens, the
// art sheet, screenshots of the program) and screenshots people send. zlib does the deflating;
// the program itself reads and writes only BMP.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/bitmap.h"

namespace kivro {

// The bitmap as an 8-bit RGB PNG without interlace or row filters, deflated at zlib's highest
// level: the same picture always gives the same bytes with the same zlib. Empty for an empty
// bitmap.
std::vector<uint8_t> encodePng(const Bitmap& bitmap);
bool writePngFile(const std::filesystem::path& path, const Bitmap& bitmap);

// The PNG as a 24-bit Bitmap: 8-bit greyscale, grey with alpha, RGB, RGBA and palette images
// (1 to 8 bits per index), without interlace. Alpha is dropped (pixels keep their colour).
// Empty, with a reason in `why`, for anything else and for damaged or truncated files.
Bitmap decodePng(std::span<const uint8_t> bytes, std::string* why = nullptr);

// A PNG or BMP file, told apart by its first bytes; empty with a reason when it cannot be read.
Bitmap readPicture(const std::filesystem::path& path, std::string* why = nullptr);

}  // namespace kivro
