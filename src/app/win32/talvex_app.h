#pragma once
// The application object: it makes the program's working objects over the Win32 adapters, runs
// the main window modally for the whole life of the process and ends the program when the window
// closes.

#include <windows.h>

namespace kivro::win32 {

class CTalvexApp {
  public:
    explicit CTalvexApp(HINSTANCE module) : module_(module) {}
    // Runs the program; false, as the program ends when its main window closes.
    bool initInstance();

  private:
    HINSTANCE module_;
};

}  // namespace kivro::win32
