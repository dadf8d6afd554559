/*
 * Turns the raw bytes of a Windows executable into a PeImage in one forward pass: headers, section
 * table, imports, then resources. The reads of numbers go through a bounds-checked Reader whose
 * failure flag sticks, so a run of fields can be read first and tested once afterwards. The
 * section list has to be complete before the imports and resources, because their addresses are
 * memory addresses that offsetOf turns into file offsets. A failure discards the partly filled
 * image.
 */
#include "pe_image.h"

#include <cctype>

namespace kivro::release {

namespace {

struct Reader {
    std::span<const uint8_t> bytes;
    bool ok = true;

    uint32_t u(size_t at, int size) {
        // The second test catches an offset so large that the sum wraps around.
        if (at + static_cast<size_t>(size) > bytes.size() || at > bytes.size()) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        // Little-endian: the highest byte goes in first, so bytes 4d 5a give 0x5a4d.
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | bytes[at + static_cast<size_t>(i)];
        return v;
    }
    uint16_t u16(size_t at) { return static_cast<uint16_t>(u(at, 2)); }
    uint32_t u32(size_t at) { return u(at, 4); }
};

struct Section {
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

}  // namespace

std::optional<PeImage> readPeImage(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<PeImage> {
        if (error) *error = why;
        return std::nullopt;
    };
    Reader r{bytes};
    if (r.u16(0) != 0x5a4d) return fail("no MZ header");
    const uint32_t pe = r.u32(0x3c);
    if (!r.ok || r.u32(pe) != 0x4550) return fail("no PE signature");
    PeImage image;
    image.machine = r.u16(pe + 4);
    const uint16_t sectionCount = r.u16(pe + 6);
    const uint16_t optionalSize = r.u16(pe + 20);
    // The optional header follows the 4-byte signature and the 20-byte file header.
    const size_t opt = pe + 24;
    const uint16_t magic = r.u16(opt);
    if (magic != 0x10b && magic != 0x20b) return fail("unknown optional header");
    const bool plus = magic == 0x20b;
    image.subsystem = r.u16(opt + 68);
    // The 64-bit layout (0x20b) puts the directories 16 bytes later; their count sits in the four
    // bytes just before them.
    const size_t dirs = opt + (plus ? 112 : 96);
    const uint32_t dirCount = r.u32(opt + (plus ? 108 : 92));
    auto dir = [&](uint32_t i) -> std::pair<uint32_t, uint32_t> {
        // A directory beyond the declared count looks the same as an absent one, so its table is
        // skipped.
        if (i >= dirCount) return {0, 0};
        return {r.u32(dirs + i * 8), r.u32(dirs + i * 8 + 4)};
    };
    std::vector<Section> sections;
    // The section table is found by the header's declared size, not by the size its magic implies.
    const size_t table = opt + optionalSize;
    for (uint16_t i = 0; i < sectionCount; ++i) {
        const size_t s = table + i * 40u;
        sections.push_back({r.u32(s + 12), r.u32(s + 8), r.u32(s + 20), r.u32(s + 16)});
    }
    if (!r.ok) return fail("truncated headers");
    // With a section at address 0x1000 and raw offset 0x400, rva 0x1010 gives 0x410. The result is
    // not compared with the file size here.
    auto offsetOf = [&](uint32_t rva) -> std::optional<size_t> {
        for (const Section& s : sections) {
            const uint32_t size = s.virtualSize ? s.virtualSize : s.rawSize;
            if (rva >= s.virtualAddress && rva < s.virtualAddress + size)
                return static_cast<size_t>(rva - s.virtualAddress) + s.rawOffset;
        }
        return std::nullopt;
    };
    auto cString = [&](size_t at) {
        std::string text;
        while (at < bytes.size() && bytes[at] && text.size() < 256)
            text += static_cast<char>(std::tolower(bytes[at++]));
        return text;
    };

    // Imports: one descriptor of 20 bytes per DLL, ended by a zero one.
    if (const auto [rva, size] = dir(1); rva && size) {
        const auto at = offsetOf(rva);
        if (!at) return fail("import table outside the sections");
        // A failed read returns 0, so it ends the loop like the closing descriptor; the check
        // before the return tells the two apart.
        for (size_t d = *at; r.u32(d + 12) != 0 && r.ok; d += 20) {
            const auto name = offsetOf(r.u32(d + 12));
            if (!name) return fail("import name outside the sections");
            image.imports.insert(cString(*name));
        }
    }

    // Resources: type -> id -> language -> data entry.
    if (const auto [rva, size] = dir(2); rva && size) {
        const auto base = offsetOf(rva);
        if (!base) return fail("resource table outside the sections");
        auto entries = [&](size_t directory) {
            std::vector<std::pair<uint32_t, uint32_t>> list;  // (id or name flag, offset)
            const uint32_t named = r.u16(directory + 12), ids = r.u16(directory + 14);
            for (uint32_t i = 0; i < named + ids && r.ok; ++i)
                list.push_back({r.u32(directory + 16 + i * 8), r.u32(directory + 20 + i * 8)});
            return list;
        };
        for (const auto& [type, typeOffset] : entries(*base)) {
            // The top bit of the first field marks a name, that of the second a subdirectory.
            // Offsets count from the resource table's start.
            if ((type & 0x80000000u) || !(typeOffset & 0x80000000u)) continue;
            for (const auto& [id, idOffset] : entries(*base + (typeOffset & 0x7fffffffu))) {
                if ((id & 0x80000000u) || !(idOffset & 0x80000000u)) continue;
                const auto languages = entries(*base + (idOffset & 0x7fffffffu));
                if (languages.empty() || (languages[0].second & 0x80000000u)) continue;
                const size_t entry = *base + languages[0].second;
                // Unlike the directory offsets, this field is an image address, so it needs the
                // section lookup.
                const auto data = offsetOf(r.u32(entry));
                const uint32_t length = r.u32(entry + 4);
                if (!r.ok || !data || *data + length > bytes.size())
                    return fail("resource data outside the file");
                image.resources[type][id].assign(bytes.begin() + static_cast<long>(*data),
                                                 bytes.begin() + static_cast<long>(*data + length));
            }
        }
    }
    if (!r.ok) return fail("truncated tables");
    return image;
}

}  // namespace kivro::release
