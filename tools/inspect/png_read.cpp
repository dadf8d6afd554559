/*
 * Turns a PNG file's bytes, or a BMP file through readBmpFile, into a Bitmap. readPicture loads
 * the file and picks the format; decodePng gathers the chunks, has inflateZlib unpack the joined
 * image data, then undoes the line filters and writes the pixels row by row. Inflating works from
 * one BitReader, whose position is shared by the block headers, the Huffman decoding and the
 * stored copies, so the reads must stay in stream order. Failures travel up as -1 from the bit
 * level, as false from inflating, and as an empty Bitmap with a reason from decoding.
 */
#include "png_read.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "imaging/image_files.h"

namespace kivro::inspect {
namespace {

// Reads the input as one run of bits, the lowest bit of each byte first. The span is only a view,
// so the bytes must outlive the reader.
class BitReader {
  public:
    explicit BitReader(std::span<const uint8_t> in) : in_(in) {}
    // -1 when the input has run out.
    int bits(int n) {
        int v = 0;
        for (int i = 0; i < n; ++i) {
            if (pos_ >= in_.size() * 8) return -1;
            // The first bit read becomes the lowest bit of the result: bits 0, 1, 1 give 6. With n
            // = 0 the loop does not run and the result is 0, which the length and distance codes
            // without extra bits rely on.
            v |= ((in_[pos_ >> 3] >> (pos_ & 7)) & 1) << i;
            ++pos_;
        }
        return v;
    }
    // Rounds up to the next byte border: position 3 becomes 8, while 8 stays 8.
    void alignToByte() { pos_ = (pos_ + 7) & ~static_cast<size_t>(7); }
    size_t bytePos() const { return pos_ >> 3; }
    void skipBytes(size_t n) { pos_ += n * 8; }
    std::span<const uint8_t> input() const { return in_; }

  private:
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
};

// A canonical Huffman code by code lengths (RFC 1951, 3.2.2).
struct Huffman {
    // How many symbols have a code of each length, 1 to 15. Together with the symbols sorted by
    // length, and by value within a length, this is all decode needs; the codes themselves are not
    // stored.
    std::array<uint16_t, 16> counts{};
    std::vector<uint16_t> symbols;

    bool build(const uint8_t* lengths, int n) {
        counts.fill(0);
        for (int i = 0; i < n; ++i)
            ++counts[lengths[i]];
        counts[0] = 0;
        // left is the number of codes still free at each length: it doubles with every added bit
        // and loses those in use. Three codes of length 1 give 2 - 3 = -1, more than can exist,
        // and are refused. Codes left over are accepted, as the fixed distance code needs: it uses
        // 30 of its 32 five-bit codes.
        int left = 1;
        for (int len = 1; len < 16; ++len) {
            left = left * 2 - counts[static_cast<size_t>(len)];
            if (left < 0) return false;
        }
        // offs[len] is where the symbols of that length start in the sorted table; it moves on as
        // each one is placed.
        std::array<uint16_t, 16> offs{};
        for (int len = 1; len < 15; ++len)
            offs[static_cast<size_t>(len + 1)] = static_cast<uint16_t>(
                offs[static_cast<size_t>(len)] + counts[static_cast<size_t>(len)]);
        symbols.assign(static_cast<size_t>(n), 0);
        for (int i = 0; i < n; ++i)
            if (lengths[i]) symbols[offs[lengths[i]]++] = static_cast<uint16_t>(i);
        return true;
    }
    // Adds one bit at a time; first is the lowest code of the current length and index is where
    // its symbols start. With lengths 1, 2, 2 for A, B, C, the bits 1, 1 go so: at length 1 the
    // code 1 is past the single code 0, so index becomes 1 and first becomes 2; at length 2 the
    // code 3 lies within 2 to 3 and gives symbols[1 + 1], which is C. Returns -1 when the input
    // ends or no code of up to 15 bits matches.
    int decode(BitReader& br) const {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            const int b = br.bits(1);
            if (b < 0) return -1;
            code |= b;
            const int count = counts[static_cast<size_t>(len)];
            if (code - count < first) return symbols[static_cast<size_t>(index + (code - first))];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        return -1;
    }
};

// Indexed by the length symbol less 257, with the extra bits added to the base: symbol 265 is
// entry 8, base 11 with one extra bit, so a length of 11 or 12.
constexpr std::array<uint16_t, 29> kLenBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                               15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLenExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the distance symbol in the same way: symbol 4 has base 5 and one extra bit, so a
// distance of 5 or 6.
constexpr std::array<uint16_t, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Decodes symbols up to the end-of-block symbol 256 and appends to out. Since out holds the output
// of the earlier blocks too, a copy may reach back into them.
bool inflateBlock(BitReader& br, const Huffman& lit, const Huffman& dist, std::vector<uint8_t>& out,
                  size_t limit) {
    for (;;) {
        const int sym = lit.decode(br);
        if (sym < 0) return false;
        if (sym < 256) {
            if (out.size() >= limit) return false;
            out.push_back(static_cast<uint8_t>(sym));
        } else if (sym == 256) {
            return true;
        } else {
            const int li = sym - 257;
            // The fixed code also has codes for symbols 286 and 287, which have no entry in the
            // length tables.
            if (li >= 29) return false;
            const int e = br.bits(kLenExtra[static_cast<size_t>(li)]);
            if (e < 0) return false;
            const size_t len = kLenBase[static_cast<size_t>(li)] + static_cast<size_t>(e);
            const int ds = dist.decode(br);
            if (ds < 0 || ds >= 30) return false;
            const int de = br.bits(kDistExtra[static_cast<size_t>(ds)]);
            if (de < 0) return false;
            const size_t d = kDistBase[static_cast<size_t>(ds)] + static_cast<size_t>(de);
            // A copy may neither start before the first output byte nor take the output over the
            // limit; both are checked before anything is copied.
            if (d > out.size() || out.size() + len > limit) return false;
            const size_t from = out.size() - d;
            // Byte by byte, because the source may overlap what is being written: distance 1 with
            // length 5 repeats the last byte five times. The source is indexed anew each time,
            // since push_back may move the buffer.
            for (size_t i = 0; i < len; ++i)
                out.push_back(out[from + i]);
        }
    }
}

uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Picks whichever of left, above and upper left is nearest to a + b - c. For 10, 20 and 15 the
// estimate is 15, so c is taken. The order of the tests matters: ties go to a, then b, as the
// encoder assumed.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

Bitmap fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return Bitmap();
}

}  // namespace

bool inflateZlib(std::span<const uint8_t> in, std::vector<uint8_t>& out, size_t limit) {
    // Copy distances are checked against the size of out, so bytes left from before would count as
    // history. After a failure out may hold part of the output.
    out.clear();
    // The low four bits must name deflate, and the two bytes as a big-endian number must divide by
    // 31: 0x78 0x9C is 30876 = 31 * 996. Streams that need a preset dictionary (bit 0x20) are
    // refused.
    if (in.size() < 2 || (in[0] & 0x0F) != 8 || ((in[0] << 8) | in[1]) % 31 != 0 ||
        (in[1] & 0x20) != 0)
        return false;
    BitReader br(in.subspan(2));
    for (;;) {
        const int last = br.bits(1), type = br.bits(2);
        if (last < 0 || type < 0) return false;
        if (type == 0) {
            // A stored block starts on a byte border with its length and the complement of that
            // length, low byte first. The bytes are copied straight from the input, so the reader
            // has to be moved past them afterwards.
            br.alignToByte();
            const size_t at = br.bytePos();
            const auto data = br.input();
            if (at + 4 > data.size()) return false;
            const size_t len = data[at] | (data[at + 1] << 8);
            const size_t nlen = data[at + 2] | (data[at + 3] << 8);
            if ((len ^ 0xFFFF) != nlen || at + 4 + len > data.size() || out.size() + len > limit)
                return false;
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       data.begin() + static_cast<std::ptrdiff_t>(at + 4 + len));
            br.skipBytes(4 + len);
        } else if (type == 1) {
            std::array<uint8_t, 320> l{};
            // All 288 lengths count towards the code, even the two symbols that inflateBlock
            // refuses; leaving them out would change the table the codes are derived from.
            for (int i = 0; i < 288; ++i)
                l[static_cast<size_t>(i)] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            Huffman lit, dist;
            lit.build(l.data(), 288);
            std::array<uint8_t, 30> d{};
            d.fill(5);
            dist.build(d.data(), 30);
            if (!inflateBlock(br, lit, dist, out, limit)) return false;
        } else if (type == 2) {
            const int hlit = br.bits(5), hdist = br.bits(5), hclen = br.bits(4);
            if (hlit < 0 || hdist < 0 || hclen < 0) return false;
            const int nlit = hlit + 257, ndist = hdist + 1;
            // The five-bit field could give up to 288 literal codes. With these bounds at most 286
            // + 30 = 316 lengths follow, which fit the array of 320.
            if (nlit > 286 || ndist > 30) return false;
            static constexpr std::array<uint8_t, 19> order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                              11, 4,  12, 3, 13, 2, 14, 1, 15};
            // Lengths not sent must stay zero, as hclen + 4 may be less than 19.
            std::array<uint8_t, 19> cl{};
            for (int i = 0; i < hclen + 4; ++i) {
                const int v = br.bits(3);
                if (v < 0) return false;
                cl[order[static_cast<size_t>(i)]] = static_cast<uint8_t>(v);
            }
            Huffman clh;
            if (!clh.build(cl.data(), 19)) return false;
            std::array<uint8_t, 320> lengths{};
            int n = 0;
            // Literal and distance lengths come as one sequence, so a repeat may run from the
            // first set into the second, but not past the end of both.
            while (n < nlit + ndist) {
                const int sym = clh.decode(br);
                if (sym < 0) return false;
                if (sym < 16) {
                    lengths[static_cast<size_t>(n++)] = static_cast<uint8_t>(sym);
                    continue;
                }
                int repeat = 0;
                uint8_t value = 0;
                if (sym == 16) {
                    // Symbol 16 repeats the previous length, so it cannot come first.
                    if (n == 0) return false;
                    value = lengths[static_cast<size_t>(n - 1)];
                    repeat = 3 + br.bits(2);
                } else if (sym == 17) {
                    repeat = 3 + br.bits(3);
                } else {
                    repeat = 11 + br.bits(7);
                }
                if (repeat < 3 || n + repeat > nlit + ndist) return false;
                while (repeat--)
                    lengths[static_cast<size_t>(n++)] = value;
            }
            Huffman lit, dist;
            if (!lit.build(lengths.data(), nlit) || !dist.build(lengths.data() + nlit, ndist))
                return false;
            if (!inflateBlock(br, lit, dist, out, limit)) return false;
        } else {
            return false;
        }
        if (last) return true;
    }
}

Bitmap decodePng(std::span<const uint8_t> bytes, std::string* why) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return fail(why, "not a PNG file");
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = -1;
    std::vector<uint8_t> idat;
    std::vector<uint8_t> palette;
    size_t at = 8;
    bool ended = false;
    while (at + 12 <= bytes.size() && !ended) {
        const uint32_t len = be32(&bytes[at]);
        // The loop condition keeps at + 12 within the file, so this subtraction cannot wrap round,
        // however large the stated length is.
        if (len > bytes.size() - at - 12) return fail(why, "truncated PNG chunk");
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = &bytes[at + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len < 13) return fail(why, "short PNG header");
            width = be32(data);
            height = be32(data + 4);
            depth = data[8];
            colorType = data[9];
            if (data[10] != 0 || data[11] != 0) return fail(why, "unknown PNG compression");
            if (data[12] != 0) return fail(why, "interlaced PNG files are not read");
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            palette.assign(data, data + len);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The image data may be split between chunks at any byte, so the pieces are joined
            // before inflating.
            idat.insert(idat.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        // The 12 bytes are the length, type and checksum fields around the data. Chunks of other
        // types are stepped over here too.
        at += 12 + len;
    }
    // Without a header chunk both sides are still 0, so that case ends here as well.
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(kMaxImageSide) ||
        height > static_cast<uint32_t>(kMaxImageSide))
        return fail(why, "no PNG header or a picture too large");
    int channels = 0;
    switch (colorType) {
        case 0:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 3:
            channels = 1;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            return fail(why, "unknown PNG colour type");
    }
    const bool indexed = colorType == 3;
    if (depth != 8 && !(indexed && (depth == 1 || depth == 2 || depth == 4)))
        return fail(why, "only 8-bit PNG files (and palette files of 1 to 8 bits) are read");
    if (indexed && palette.size() < 3) return fail(why, "palette PNG without a palette");
    const size_t bitsPerPixel = static_cast<size_t>(channels) * static_cast<size_t>(depth);
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes. bpp is the
    // distance in bytes to the left neighbour for the filters, at least 1 when several pixels
    // share a byte.
    const size_t lineBytes = (bitsPerPixel * width + 7) / 8;
    const size_t bpp = std::max<size_t>(1, bitsPerPixel / 8);
    std::vector<uint8_t> raw;
    // Each row has one filter byte before its pixels. The limit is the exact size expected, so
    // surplus output fails here and the next test catches data that is too short.
    if (!inflateZlib(idat, raw, (lineBytes + 1) * height)) return fail(why, "damaged PNG data");
    if (raw.size() != (lineBytes + 1) * height) return fail(why, "PNG data of the wrong size");
    Bitmap out(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (out.empty()) return fail(why, "picture too large");
    // The row above the first one counts as zeros for the filters.
    std::vector<uint8_t> prev(lineBytes, 0), line(lineBytes);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = &raw[y * (lineBytes + 1)];
        const uint8_t filter = src[0];
        for (size_t i = 0; i < lineBytes; ++i) {
            // The left, upper and upper-left bytes, already unfiltered; those outside the picture
            // are 0.
            const int a = i >= bpp ? line[i - bpp] : 0, b = prev[i],
                      c = i >= bpp ? prev[i - bpp] : 0;
            int v = src[1 + i];
            switch (filter) {
                case 0:
                    break;
                case 1:
                    v += a;
                    break;
                case 2:
                    v += b;
                    break;
                case 3:
                    v += (a + b) / 2;
                    break;
                case 4:
                    v += paeth(a, b, c);
                    break;
                default:
                    return fail(why, "unknown PNG filter");
            }
            // The sum is kept modulo 256, as the filters require: 200 + 100 is stored as 44.
            line[i] = static_cast<uint8_t>(v);
        }
        uint8_t* dst = out.row(static_cast<int32_t>(y));
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t r = 0, g = 0, bl = 0;
            if (indexed) {
                const size_t bit = x * static_cast<size_t>(depth);
                // The leftmost pixel is in the highest bits: at depth 2, pixel 5 starts at bit 10,
                // so it is byte 1 shifted right by 8 - 2 - 2 = 4 and masked with 3.
                const int idx =
                    (line[bit / 8] >> (8 - depth - static_cast<int>(bit % 8))) & ((1 << depth) - 1);
                // An index past the end of the palette leaves the pixel black.
                if (static_cast<size_t>(idx) * 3 + 2 < palette.size()) {
                    r = palette[static_cast<size_t>(idx) * 3];
                    g = palette[static_cast<size_t>(idx) * 3 + 1];
                    bl = palette[static_cast<size_t>(idx) * 3 + 2];
                }
            } else if (channels <= 2) {
                r = g = bl = line[x * static_cast<size_t>(channels)];
            } else {
                const uint8_t* p = &line[x * static_cast<size_t>(channels)];
                r = p[0];
                g = p[1];
                bl = p[2];
            }
            // The bitmap's rows are stored blue first, the reverse of the PNG order.
            dst[3 * x] = bl;
            dst[3 * x + 1] = g;
            dst[3 * x + 2] = r;
        }
        // The finished row becomes the row above. The old one now in line is overwritten from the
        // left before any of it is read.
        prev.swap(line);
    }
    return out;
}

Bitmap readPicture(const std::filesystem::path& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(why, "cannot open the file");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        // readBmpFile opens the path itself; the bytes read here serve only to tell the format.
        // Anything not starting with BM goes to decodePng, which reports files that are not PNG.
        Bitmap b = readBmpFile(path);
        if (b.empty()) return fail(why, "unreadable BMP file");
        return b;
    }
    return decodePng(bytes, why);
}

}  // namespace kivro::inspect
