#pragma once
// How many more GDI objects the process can make: every object a loop leaks is one fewer. This
// sees leaks where the platform does not count objects per process (Wine reports none).
#include <windows.h>

#include <cstddef>
#include <vector>

namespace kivro::test {

inline size_t gdiRoom() {
    std::vector<HBITMAP> made;
    while (made.size() < 200000) {
        HBITMAP b = CreateBitmap(1, 1, 1, 1, nullptr);
        if (!b) break;
        made.push_back(b);
    }
    for (HBITMAP b : made)
        DeleteObject(b);
    return made.size();
}

}  // namespace kivro::test
