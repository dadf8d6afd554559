#pragma once
// The platform's shared dialogs and controls as the program's dialogs use them.

#include <windows.h>

#include <optional>
#include <string>

namespace kivro::win32 {

// Registers the common control classes (the trackbar of the options dialog among them); a dialog
// naming a class that is not registered fails to be created. Cheap to call again.
bool initCommonControls();

// The standard file-open dialog: the chosen file's full path, or nothing when it was cancelled.
// `defaultExtension` without the dot; `initialName` fills the name box ("*.wav").
std::optional<std::string> openFileDialog(HWND owner, const char* defaultExtension,
                                          const char* initialName, DWORD flags);

}  // namespace kivro::win32
