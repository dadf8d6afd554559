// Pictures of the user interface for the documentation: the main window expanded, collapsed and
// during play, the options dialog and About, each written as a BMP into the folder given.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/win32/about_dlg.h"
#include "imaging/image_files.h"
#include "ui_harness.h"

using namespace kivro;
using namespace kivro::test;

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    MainWindowHarness h;
    h.dialog->view().setBoardText("..........................");
    pump(200);
    writePngFile(out + "/main_expanded.png", captureFrame(h.window()));
    return 0;
}
