#pragma once
// A top-level or child window as the platform knows it. The Win32 adapters convert an HWND to and
// from this value; fakes number their windows. kNoWindow is the null handle.

#include <cstdint>

namespace kivro {

enum class WindowHandle : std::uintptr_t {};
inline constexpr WindowHandle kNoWindow{};

}  // namespace kivro
