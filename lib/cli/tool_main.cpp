/*
 * Runs a tool's body in one try block and reports what it throws; bad_alloc is caught first
 * because the std::exception handler would otherwise take it.
 */
#include "lib/cli/tool_main.h"

#include <exception>
#include <new>

namespace kivro {

int runTool(const char* name, const std::function<int()>& body, std::FILE* err) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "%s: out of memory: an input is too large to work on\n", name);
    } catch (const std::exception& e) {
        std::fprintf(err, "%s: stopped: %s\n", name, e.what());
    } catch (...) {
        std::fprintf(err, "%s: stopped by an unknown error\n", name);
    }
    return 1;
}

}  // namespace kivro
