// kivro.exe: the application object runs the main window until it closes.
#include <windows.h>

#include "app/win32/talvex_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    kivro::win32::CTalvexApp app(instance);
    app.initInstance();
    return 0;
}
