/*
 * Supplies the program's identification texts through PROGRAM_IDENT, which fills each field at the
 * caller's length. REGISTER_APP registers that routine as a version routine, then registers the
 * main program routine under "AppMain".
 */
#include "app/registry_app.hpp"

#include "app/app_main.hpp"

#include <cstdio>

#include "shell/registry.hpp"
#include "utility/fixed_text.hpp"
#include "utility/text_utils.hpp"

namespace talvex {
namespace {

constexpr const char* PROGRAM_NAME = "TALVEX";
constexpr const char* DESCRIPTION = "Mooring Analysis";
constexpr const char* CREDIT = "Developed and maintained by the TALVEX development team";
constexpr const char* VERSION = "D6.3-10";
// The build date of this version, as the compiler writes dates ("Mmm dd yyyy").
constexpr const char* BUILD_DATE = "Oct 21 2019";

// "Oct 21 2019" -> "21-OCT-2019".
std::string build_date_text(std::string_view mdy) {
    // Month: the first three characters, upper-cased in place. Only ASCII lower-case letters
    // change.
    std::string month(mdy.substr(0, 3));
    for (char& c : month) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // Day: characters 4 and 5. A leading blank becomes '0', so a day written ' 5' gives '05'.
    std::string day(mdy.substr(4, 2));
    if (day[0] == ' ') day[0] = '0';
    return day + "-" + month + "-" + std::string(mdy.substr(7, 4));
}

}  // namespace

void PROGRAM_IDENT(std::string& name, std::string& description, std::string& version, std::string& text4,
                   std::string& text5, std::string& build_date) {
    fill_field(name, PROGRAM_NAME);
    fill_field(description, DESCRIPTION);
    if (description.size() > 80) {
        const std::string_view credit(CREDIT);
        // The credit overwrites the field from position 80 on, limited by both the space left and
        // the credit's length. For example, a 100-character field takes the credit's first 20
        // characters. Replacing n characters with n characters keeps the field's size.
        const std::size_t n = std::min(description.size() - 80, credit.size());
        description.replace(80, n, credit.substr(0, n));
    }
    fill_field(version, VERSION);
    fill_field(text4, "");
    fill_field(text5, "");
    fill_field(build_date, build_date_text(BUILD_DATE));
}

void REGISTER_APP() {
    REGISTER_VERSION(IdentRoutine(PROGRAM_IDENT));
    int status = 0;
    register_routine(AppMainRoutine(AppMain), "AppMain", status);
}

}  // namespace talvex
