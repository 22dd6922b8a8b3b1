// Process entry of the program.  Everything that ends the run early throws
// talvex::StopRun; this is the one place that catches it, closes the units
// (so the report and print files are complete) and returns the exit code.
#include <cstdio>
#include <exception>

#include "platform/fio/fio.hpp"
#include "app/entry.hpp"
#include "utility/run_stop.hpp"

int main(int argc, char** argv) {
    int code = talvex::EXIT_ORDERLY;
    try {
        code = talvex::program_entry(argc, argv);
    } catch (const talvex::StopRun& stop) {
        code = stop.code();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        code = talvex::EXIT_FAILURE_END;
    }
    talvex::run_closing_hooks();
    fio::close_all();  // whatever a hook left open is flushed and closed
    return code;
}
