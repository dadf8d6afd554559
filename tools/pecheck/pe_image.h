#pragma once
// What a release check needs to know about a Windows executable, read from its bytes: the
// machine, the subsystem, the DLLs it imports and its resources by type and id.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace kivro::release {

inline constexpr uint16_t kMachineI386 = 0x14c;
inline constexpr uint16_t kMachineAmd64 = 0x8664;
inline constexpr uint16_t kSubsystemGui = 2;

// Resource types by number.
inline constexpr uint32_t kRtBitmap = 2;
inline constexpr uint32_t kRtMenu = 4;
inline constexpr uint32_t kRtDialog = 5;
inline constexpr uint32_t kRtGroupIcon = 14;
inline constexpr uint32_t kRtVersion = 16;
inline constexpr uint32_t kRtManifest = 24;

struct PeImage {
    uint16_t machine = 0;
    uint16_t subsystem = 0;
    std::set<std::string> imports;  // DLL names, lower case
    // type -> id -> the resource's bytes (first language found). Named resources are skipped.
    std::map<uint32_t, std::map<uint32_t, std::vector<uint8_t>>> resources;
};

// Empty (and `error` says why) when the bytes are not a PE image this reader understands.
std::optional<PeImage> readPeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace kivro::release
