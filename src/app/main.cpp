// Process entry of the program.  Everything that ends the run early throws
// talvex::StopRun; this is the one place that catches it, closes the units
// (so the report and print files are complete) and returns the exit code.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/fio/fio.hpp"
#include "platform/fio/lost_output.hpp"
#include "app/entry.hpp"
#include "shell/windows.hpp"
#include "utility/file_names.hpp"
#include "utility/run_stop.hpp"

int main(int argc, char** argv) {
    // A reader that goes away (the terminal's output piped into a pager
    // that was quit, a plotter on a pipe) must not kill the run before the
    // print and report files are closed: a write to it just fails (a device
    // output reports it as an I/O error; the terminal's lines are lost).
    std::signal(SIGPIPE, SIG_IGN);
    // A write past the file-size limit fails (and is reported with the file
    // it cut short) instead of ending the run with the files unfinished.
    std::signal(SIGXFSZ, SIG_IGN);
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
    // An "Error:" said on standard error is never followed by a success.
    if (talvex::error_box_shown()) code = talvex::EXIT_FAILURE_END;
    // Results that did not reach their file (a full disk) are said once per
    // file where they cannot be lost too, and the run ends as a failure.
    for (const fio::LostOutput& lost : fio::lost_outputs()) {
        std::string text = talvex::io_error_text(lost.status);
        text.erase(0, text.find_first_not_of(' '));
        std::fprintf(stderr, "Error: Writing %s failed: %s\n", lost.name.c_str(), text.c_str());
        code = talvex::EXIT_FAILURE_END;
    }
    return code;
}
