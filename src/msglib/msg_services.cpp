// The services the message library takes from the utility library and the
// message boxes.
#include "msglib/msg_services.hpp"

#include "shell/windows.hpp"
#include "utility/file_names.hpp"
#include "utility/run_stop.hpp"

namespace talvex::msglib_services {

int print_unit() {
    int input = 0, print = 0;
    IO_UNITS_GETSET(2, input, print);
    return print;
}

void walkback() { WALK(); }

void stop(int code) { RUN_STOP(code); }

void error_box(std::string_view text) { message_box(BOX_ERROR, text, static_cast<int>(text.size())); }

}  // namespace talvex::msglib_services
