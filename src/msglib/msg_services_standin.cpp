// Stand-in for the services of the utility library and the message boxes
// until those land: print unit 6, the walkback note written here, the stop
// exception, and the "Error" box as one line on standard error.
#include <cstdio>
#include <string>

#include "msglib/msg_services.hpp"
#include "platform/fio/fio.hpp"
#include "utility/run_stop.hpp"

namespace talvex::msglib_services {

int print_unit() { return 6; }

void walkback() {
    const int unit = print_unit();
    fio::write_line(unit, "        ");
    fio::write_line(unit, "        ");
    fio::write_line(unit, " %PROGRAM WALKBACK BY TERNIK:WALK:");
    fio::write_line(unit, " _________________________________");
    fio::write_line(unit, "        ");
    fio::write_line(unit, " %NOT IMPLEMENTED");
}

void stop(int code) { stop_run(code, "message library misuse"); }

void error_box(std::string_view text) {
    std::size_t b = text.find_first_not_of(" \t\r\n");
    std::size_t e = text.find_last_not_of(" \t\r\n");
    std::string t = b == std::string_view::npos ? std::string() : std::string(text.substr(b, e - b + 1));
    std::fprintf(stderr, "Error: %s\n", t.c_str());
    std::fflush(stderr);
}

}  // namespace talvex::msglib_services
