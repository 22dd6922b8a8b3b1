// The services of the print file and the header page, from the utility
// library, the system identification and the message boxes.
#include "utility/print_file_services.hpp"

#include <string>
#include <vector>

#include "shell/windows.hpp"
#include "utility/file_names.hpp"
#include "utility/fixed_text.hpp"
#include "utility/params.hpp"
#include "utility/run_stop.hpp"
#include "utility/system_ident.hpp"

namespace talvex::print_file_services {
namespace {

// param_get reads into a blank field of this length and returns it with its padding trimmed.
constexpr int kParamLength = 256;  // the longest value read (INPNAME)
constexpr int kIdentLength = 25;   // identification texts shown on the header page

}  // namespace

std::string param_get(std::string_view name) {
    std::string value(kParamLength, ' ');
    PARAM_STORE("GET", name, value);
    return std::string(trimmed(value));
}

// Returns the iostat from an open with status "NEW"; open_held_print_file retries while this
// reports IOS_FILE_EXISTS.
int open_new_formatted(int unit, std::string_view prefix, std::string_view name, std::string_view extension) {
    int iostat = 0;
    OPEN_FORMATTED_FILE(unit, prefix, name, extension, "NEW", iostat);
    return iostat;
}

int open_read(int unit, std::string_view name) {
    int iostat = 0;
    OPEN_SEQ_FILE(unit, "", name, "", "READ", "FORMATTED", iostat);
    return iostat;
}

int close_unit(int unit) {
    int iostat = 0;
    CLOSE_UNIT(unit, iostat);
    return iostat;
}

// input_unit and print_unit make the same query and keep different outputs; each call asks again,
// so a later change of the units is seen.
int input_unit() {
    int input = 0, print = 0;
    IO_UNITS_GETSET(2, input, print);
    return input;
}

int print_unit() {
    int input = 0, print = 0;
    IO_UNITS_GETSET(2, input, print);
    return print;
}

// The text stays padded to IO_ERROR_ENTRY_LENGTH; it is not trimmed.
std::string io_error_text(int iostat) {
    std::string text(IO_ERROR_ENTRY_LENGTH, ' ');
    IO_ERROR_TEXT(iostat, text);
    return text;
}

bool batch_run() { return RUN_MODE_BATCH(); }

void error_box(std::string_view text) { message_box(BOX_ERROR, text, static_cast<int>(text.size())); }

void stop(int code) { RUN_STOP(code); }

HeaderIdentity system_identity() {
    HeaderIdentity id;
    std::string installation(SYSTEM_IDENT_LENGTH, ' ');
    std::string computer_type(SYSTEM_IDENT_LENGTH, ' ');
    std::string operating_system(SYSTEM_IDENT_LENGTH, ' ');
    int machine_number = 0;
    bool letter_case = false;
    SYSTEM_IDENT(installation, computer_type, operating_system, machine_number, letter_case);
    // Each identification text is padded or cut to 25 characters and then trimmed, so no more than
    // 25 characters reach the header page.
    id.installation = std::string(trimmed(padded(installation, kIdentLength)));
    id.computer_type = std::string(trimmed(padded(computer_type, kIdentLength)));
    id.operating_system = std::string(trimmed(padded(operating_system, kIdentLength)));
    id.machine_number = machine_number;
    std::string user(USER_NAME_LENGTH, ' ');
    USER_NAME(user);
    id.user_name = std::string(trimmed(user));
    std::string account(IDENT_TEXT_LENGTH, ' ');
    ACCOUNT_NAME(account);
    id.account = std::string(trimmed(account));
    // The fields match the formats DD-MMM-YYYY (11) and hh:mm:ss (8).
    std::string date(11, ' ');
    TODAY_TEXT(date);
    id.date_text = std::string(trimmed(date));
    std::string time(8, ' ');
    TIME_TEXT(time);
    id.time_text = std::string(trimmed(time));
    // RUN_MODE_BATCH decides once per run, so this repeats that first decision.
    id.batch_run = batch_run();
    return id;
}

}  // namespace talvex::print_file_services
