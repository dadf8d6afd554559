#pragma once
// Image files: BMP in and out (the format of the bitmap resources, the golden pictures and the
// tools' inputs). No outside library: BMP is the DIB layout with two headers in front.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "imaging/dib_image.h"

namespace kivro {

// Reads an uncompressed BMP of 1, 4, 8, 24 or 32 bits per pixel, bottom-up or top-down, with a
// header of 40 bytes or more. Indexed files keep their depth and palette; 32-bit files become
// 24-bit images (the fourth byte is dropped). False and an empty image on anything else,
// including truncated or inconsistent files; then `problem` (when given) says what the file is,
// in words a user can act on ("a run-length compressed BMP; save it uncompressed, 24-bit").
bool decodeBmp(std::span<const uint8_t> bytes, DibImage& out, std::string* problem = nullptr);
// The image as a BMP file (BITMAPINFOHEADER, its palette, its stored rows). Empty for an empty
// image.
std::vector<uint8_t> encodeBmp(const DibImage& image);

// The BMP as a 24-bit Bitmap, the image the reader works on. Empty, with `problem` as decodeBmp
// says it, when the file cannot be decoded or its picture is too large for a Bitmap (an indexed
// file holds three to twenty-four times more pixels than a 24-bit one of its size).
Bitmap decodeBmpPicture(std::span<const uint8_t> bytes, std::string* problem = nullptr);

// The bytes of a picture file. Files over 256 MB are refused unread, with a reason.
bool readPictureFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                          std::string* problem = nullptr);

// Files over 256 MB are refused unread.
bool readBmpFile(const std::filesystem::path& path, DibImage& out, std::string* problem = nullptr);
// The file as a 24-bit Bitmap; empty when it cannot be read.
Bitmap readBmpFile(const std::filesystem::path& path, std::string* problem = nullptr);
bool writeBmpFile(const std::filesystem::path& path, const DibImage& image);
bool writeBmpFile(const std::filesystem::path& path, const Bitmap& bitmap);

}  // namespace kivro
