// kivro-pecheck: checks a built kivro.exe the way a release needs it. The machine type and the
// GUI subsystem; only system DLLs imported (the program is one self-contained file); the
// manifest's elevation, DPI awareness and common controls 6; every dialog, menu, icon and bitmap
// the program loads by id, each bitmap at its size (and the rank glyphs at 4 bits per pixel);
// the game templates of a folder, each present at the size of its file.
//
//   kivro-pecheck EXE --machine x86|x64 [--templates FOLDER]
//
// Prints one line per failed check; exit 0 when all pass, 1 when one fails, 2 on bad options.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pe_image.h"
#include "resources/resource_ids.h"
#include "resources/ui_bitmap_sizes.h"

using namespace kivro::release;
using kivro::BitmapSizes;
using kivro::kUiBitmapSizes;

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAIL: %s\n", what.c_str());
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) |
            (at + static_cast<size_t>(i) < b.size() ? b[at + static_cast<size_t>(i)] : 0);
    return v;
}

struct BitmapShape {
    int32_t width, height, bits;
};

// A bitmap resource is a DIB: a BITMAPINFOHEADER, then the palette and the rows.
BitmapShape dibShape(const std::vector<uint8_t>& dib) {
    return {static_cast<int32_t>(le(dib, 4, 4)), std::abs(static_cast<int32_t>(le(dib, 8, 4))),
            static_cast<int32_t>(le(dib, 14, 2))};
}

// A BMP file: 14 bytes of file header before the same.
BitmapShape fileShape(const std::vector<uint8_t>& file) {
    if (file.size() < 54) return {0, 0, 0};
    return dibShape(std::vector<uint8_t>(file.begin() + 14, file.end()));
}

void expectBitmap(const PeImage& pe, uint32_t id, int32_t w, int32_t h, int32_t bits = 0) {
    const auto type = pe.resources.find(kRtBitmap);
    const bool present = type != pe.resources.end() && type->second.count(id);
    check(present, "bitmap " + std::to_string(id) + " present");
    if (!present) return;
    const BitmapShape s = dibShape(type->second.at(id));
    check(s.width == w && s.height == h,
          "bitmap " + std::to_string(id) + " is " + std::to_string(w) + "x" + std::to_string(h) +
              " (found " + std::to_string(s.width) + "x" + std::to_string(s.height) + ")");
    if (bits)
        check(s.bits == bits, "bitmap " + std::to_string(id) + " stored at " +
                                  std::to_string(bits) + " bits (found " + std::to_string(s.bits) +
                                  ")");
}

void expectResource(const PeImage& pe, uint32_t type, uint32_t id, const char* kind) {
    const auto t = pe.resources.find(type);
    check(t != pe.resources.end() && t->second.count(id),
          std::string(kind) + " " + std::to_string(id) + " present");
}

}  // namespace

int main(int argc, char** argv) {
    std::string exe, machine, templates;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::puts("usage: kivro-pecheck EXE --machine x86|x64 [--templates FOLDER]");
            return 0;
        }
        if (a == "--machine" && i + 1 < argc)
            machine = argv[++i];
        else if (a == "--templates" && i + 1 < argc)
            templates = argv[++i];
        else if (exe.empty() && a[0] != '-')
            exe = a;
        else {
            std::fputs("usage: kivro-pecheck EXE --machine x86|x64 [--templates FOLDER]\n", stderr);
            return 2;
        }
    }
    if (exe.empty() || (machine != "x86" && machine != "x64")) {
        std::fputs("usage: kivro-pecheck EXE --machine x86|x64 [--templates FOLDER]\n", stderr);
        return 2;
    }
    const std::vector<uint8_t> bytes = readFile(exe);
    std::string error;
    const auto pe = readPeImage(bytes, &error);
    if (!pe) {
        std::printf("FAIL: %s: %s\n", exe.c_str(), error.c_str());
        return 1;
    }

    check(pe->machine == (machine == "x86" ? kMachineI386 : kMachineAmd64), "machine " + machine);
    check(pe->subsystem == kSubsystemGui, "GUI subsystem");

    // The DLLs every Windows installation has; nothing of the compiler's runtime.
    static const std::vector<std::string> kSystemDlls = {
        "kernel32.dll", "user32.dll",   "gdi32.dll",   "shell32.dll",  "comctl32.dll",
        "comdlg32.dll", "winmm.dll",    "shlwapi.dll", "advapi32.dll", "msvcrt.dll",
        "ole32.dll",    "oleaut32.dll", "uxtheme.dll", "version.dll"};
    for (const std::string& dll : pe->imports) {
        bool system = dll.rfind("api-ms-win-", 0) == 0;
        for (const std::string& s : kSystemDlls)
            system = system || dll == s;
        check(system, "imports only system DLLs (found " + dll + ")");
    }

    // The manifest.
    const auto manifests = pe->resources.find(kRtManifest);
    const bool hasManifest = manifests != pe->resources.end() && manifests->second.count(1);
    check(hasManifest, "manifest 1 present");
    if (hasManifest) {
        const auto& m = manifests->second.at(1);
        const std::string text(m.begin(), m.end());
        check(text.find("level=\"requireAdministrator\"") != std::string::npos,
              "manifest asks for requireAdministrator");
        const size_t dpi = text.find("<dpiAware");
        check(dpi != std::string::npos && text.find(">true</dpiAware>", dpi) != std::string::npos,
              "manifest declares DPI awareness");
        check(text.find("Microsoft.Windows.Common-Controls") != std::string::npos &&
                  text.find("version=\"6.0.0.0\"") != std::string::npos,
              "manifest binds common controls 6");
    }

    for (uint32_t id : {IDD_ABOUTBOX, IDD_KIVRO_DIALOG, IDD_PROGRAM_OPTIONS})
        expectResource(*pe, kRtDialog, id, "dialog");
    for (uint32_t id : {IDR_MAINMENU, IDR_TRAYMENU})
        expectResource(*pe, kRtMenu, id, "menu");
    for (uint32_t id : {IDI_KIVRO, IDI_PLAY_SOUND, IDI_OPEN_FOLDER})
        expectResource(*pe, kRtGroupIcon, id, "icon");
    expectResource(*pe, kRtVersion, 1, "version");

    for (const BitmapSizes& r : kUiBitmapSizes) {
        for (int id = r.first; id <= r.last; ++id)
            expectBitmap(*pe, static_cast<uint32_t>(id), r.width, r.height, r.bits);
    }

    if (!templates.empty()) {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(templates)) {
            if (entry.path().extension() != ".bmp") continue;
            const BitmapShape s = fileShape(readFile(entry.path()));
            expectBitmap(*pe, static_cast<uint32_t>(std::stoul(entry.path().stem().string())),
                         s.width, s.height);
            ++count;
        }
        check(count > 0, "game templates found in " + templates);
    }

    std::printf("%s: %s (%zu imports, %zu bitmaps)\n", exe.c_str(), failures ? "FAILED" : "ok",
                pe->imports.size(),
                pe->resources.count(kRtBitmap) ? pe->resources.at(kRtBitmap).size() : size_t{0});
    return failures ? 1 : 0;
}
