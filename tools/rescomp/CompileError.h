#pragma once
// A fault in the compiled files: reported as "file:line: error: message" and the build stops.

#include <string>

namespace rescomp {

struct CompileError {
    std::string file;
    int line;
    std::string message;
};

} // namespace rescomp
