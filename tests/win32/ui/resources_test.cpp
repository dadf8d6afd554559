// Every resource the program addresses by id is in the executable, with its size.
#include <gtest/gtest.h>

#include <string>

#include "resources/resource_ids.h"
#include "resources/ui_bitmap_sizes.h"
#include "ui_harness.h"

namespace kivro::test {
namespace {

// The stored bitmap's header, as the resource holds it (its own depth, not the display's).
const BITMAPINFOHEADER* storedBitmap(int id) {
    HMODULE self = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
    if (!found) return nullptr;
    return static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(self, found)));
}

TEST(Resources, EveryBitmapWithItsSize) {
    for (const BitmapSizes& r : kUiBitmapSizes) {
        for (int id = r.first; id <= r.last; ++id) {
            const BITMAPINFOHEADER* h = storedBitmap(id);
            ASSERT_TRUE(h) << id;
            EXPECT_EQ(h->biWidth, r.width) << id;
            EXPECT_EQ(std::abs(h->biHeight), r.height) << id;
            if (r.bits) {
                EXPECT_EQ(h->biBitCount, r.bits) << id;
            }
        }
    }
    // The game's templates are there too.
    for (int id : {157, 172, 175, 228, 243, 248, 986, 992})
        EXPECT_TRUE(storedBitmap(id)) << id;
}

TEST(Resources, DialogsMenusIconsVersionAndManifest) {
    HMODULE self = GetModuleHandleA(nullptr);
    auto has = [&](int id, LPCSTR type) {
        return FindResourceA(self, MAKEINTRESOURCEA(id), type) != nullptr;
    };
    for (int id : {IDD_ABOUTBOX, IDD_KIVRO_DIALOG, IDD_PROGRAM_OPTIONS}) {
        EXPECT_TRUE(has(id, MAKEINTRESOURCEA(5))) << id;  // RT_DIALOG
    }
    for (int id : {IDR_MAINMENU, IDR_TRAYMENU})
        EXPECT_TRUE(has(id, MAKEINTRESOURCEA(4))) << id;
    for (int id : {IDI_KIVRO, IDI_PLAY_SOUND, IDI_OPEN_FOLDER}) {
        EXPECT_TRUE(has(id, MAKEINTRESOURCEA(14))) << id;  // RT_GROUP_ICON
    }
    // The small icons the options dialog puts on its buttons load at 16 x 16.
    for (int id : {IDI_PLAY_SOUND, IDI_OPEN_FOLDER}) {
        HICON icon = static_cast<HICON>(
            LoadImageA(self, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
        EXPECT_TRUE(icon) << id;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP b{};
        GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof b, &b);
        EXPECT_EQ(b.bmWidth, 16);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    EXPECT_TRUE(has(1, MAKEINTRESOURCEA(16)));  // RT_VERSION
    HRSRC manifest = FindResourceA(self, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_TRUE(manifest);
    const std::string text(static_cast<const char*>(LockResource(LoadResource(self, manifest))),
                           SizeofResource(self, manifest));
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);  // the tests' variant
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(text.find("<dpiAware"), std::string::npos);
}

}  // namespace
}  // namespace kivro::test
