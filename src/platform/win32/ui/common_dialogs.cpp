/*
 * Registers the common control classes and wraps the standard file-open dialog in a call that
 * returns an optional path.
 */
#include "platform/win32/ui/common_dialogs.h"

#include <commctrl.h>
#include <commdlg.h>

#include <array>
#include <cstring>

namespace kivro::win32 {

bool initCommonControls() {
    INITCOMMONCONTROLSEX init{};
    init.dwSize = sizeof init;
    init.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES;
    return InitCommonControlsEx(&init) != FALSE;
}

std::optional<std::string> openFileDialog(HWND owner, const char* defaultExtension,
                                          const char* initialName, DWORD flags) {
    std::array<char, MAX_PATH * 4> file{};
    // At most 1039 characters are copied (MAX_PATH * 4 - 1), so the zero-filled array keeps its
    // terminator.
    if (initialName) strncpy(file.data(), initialName, file.size() - 1);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrDefExt = defaultExtension;
    ofn.Flags = flags | OFN_EXPLORER;
    // Zero means a cancel or an error, such as a path too long for the buffer.
    if (!GetOpenFileNameA(&ofn)) return std::nullopt;
    return std::string(file.data());
}

}  // namespace kivro::win32
