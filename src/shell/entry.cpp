#include "shell/entry.hpp"

#include <cstdio>

namespace talvex {

int program_entry(int /*argc*/, char** /*argv*/) {
    std::puts("TALVEX");
    return 0;
}

}  // namespace talvex
