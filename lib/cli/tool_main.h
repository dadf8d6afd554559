#pragma once
// The last guard of a command-line tool. Whatever its work throws and nothing nearer catches (a
// picture too large for the memory left, a file system error) ends the tool with one line that
// names the tool and what went wrong, and exit status 1, instead of an abort with the runtime's
// own words.

#include <cstdio>
#include <functional>

namespace kivro {

// `body`'s exit status, or 1 after the message on `err` when it throws.
int runTool(const char* name, const std::function<int()>& body, std::FILE* err = stderr);

}  // namespace kivro
