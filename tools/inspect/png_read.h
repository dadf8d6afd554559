#pragma once
// Reading PNG files (screenshots people send): 8-bit greyscale, grey with alpha, RGB, RGBA and
// palette images, 1 to 8 bits per palette index, without interlace. Alpha is dropped (pixels
// keep their colour). No outside library: inflate is done here.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/bitmap.h"

namespace kivro::inspect {

// The decompressed bytes of a zlib stream; false on a malformed or truncated stream, or when the
// output would exceed `limit` bytes.
bool inflateZlib(std::span<const uint8_t> in, std::vector<uint8_t>& out, size_t limit);

// The PNG as a 24-bit Bitmap; empty with a reason in `why` when it cannot be read.
Bitmap decodePng(std::span<const uint8_t> bytes, std::string* why = nullptr);

// A PNG or BMP file, told apart by its first bytes.
Bitmap readPicture(const std::filesystem::path& path, std::string* why = nullptr);

}  // namespace kivro::inspect
