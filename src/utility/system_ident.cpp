/*
 * Gathers this computer's identification values, today's date and the time from the system
 * queries, and converts dates between digit and month-letter forms. Each identification value is
 * built by a helper on its first request and kept in one function-local IdentState; the public
 * routines copy the kept text into the caller's field through fill_field. SYSTEM_IDENT builds its
 * gathered set once from the INSTALLATION lookup, the computer name, the processor type,
 * MACHINE_NUMBER, the system text and LETTER_CASE, and reset_system_ident clears every kept value.
 * Dates and times are read afresh at each call.
 */
#include "utility/system_ident.hpp"

#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "utility/fixed_text.hpp"
#include "utility/params.hpp"

namespace talvex {
namespace {

constexpr const char* MONTHS = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// The identification values of the run, each made at its first request.
struct IdentState {
    // An empty optional means the value has not been asked for yet; once set it is kept, already
    // padded, until reset_system_ident.
    std::optional<std::string> computer_name;   // 80 characters
    std::optional<std::string> processor_type;  // 80
    std::optional<std::string> os_text;         // 80
    std::optional<std::string> user_name;       // 20
    std::optional<int> machine_number;
    // Marks that the gathered fields below were filled by SYSTEM_IDENT; they are built together,
    // in a single pass.
    bool ident_made = false;
    std::string installation;      // 50
    std::string computer_type;     // 50
    std::string operating_system;  // 50
    int ident_machine = 0;
    bool ident_letter_case = false;
};

IdentState& ident_state() {
    static IdentState s;
    return s;
}

const std::string& computer_name_value() {
    auto& s = ident_state();
    if (!s.computer_name) {
        std::string name;
        if (auto n = winsys::queries().computer_name(); n) {
            // The host name is cut to COMPUTER_NAME_MAX (50) and padded to 80; a failed query
            // leaves an all-blank name.
            name = n->substr(0, COMPUTER_NAME_MAX);
        }
        s.computer_name = padded(name, IDENT_TEXT_LENGTH);
    }
    return *s.computer_name;
}

// The processor type number for the machine name that uname reports, in
// the numbering the program has always printed (386, 486, 586, 2200, 8664).
std::string processor_number(const std::string& machine) {
    if (machine == "x86_64" || machine == "amd64") return "8664";
    if (machine == "ia64") return "2200";
    // Accepts only i386, i486, i586 and i686: i686 maps to 586 and the rest to their own number,
    // e.g. "i486" gives "486". Any other machine name gives a blank type.
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86" &&
        machine[1] >= '3' && machine[1] <= '6') {
        return machine[1] == '6' ? "586" : std::string(1, machine[1]) + "86";
    }
    return {};
}

const std::string& processor_type_value() {
    auto& s = ident_state();
    if (!s.processor_type) s.processor_type = padded(processor_number(winsys::queries().machine()), IDENT_TEXT_LENGTH);
    return *s.processor_type;
}

// "Linux major.minor [patch]" from the leading numbers of the kernel
// release ("6.1.0-13-amd64" gives "Linux 6.1 [0]"); missing numbers are 0.
std::string os_text_from_release(const std::string& release) {
    unsigned nums[3] = {0, 0, 0};
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        unsigned long v = 0;
        bool any = false;
        while (i < release.size() && std::isdigit(static_cast<unsigned char>(release[i]))) {
            // Digits stop adding once v reaches 100000000, so v stays at most 999999999 and fits
            // the unsigned cast; later digits are still consumed.
            if (v < 100000000UL) v = v * 10 + static_cast<unsigned>(release[i] - '0');
            ++i;
            any = true;
        }
        nums[k] = any ? static_cast<unsigned>(v) : 0U;
        // Any character other than a dot ends the scan, so "6-rc" gives "Linux 6.0 [0]".
        if (i < release.size() && release[i] == '.') {
            ++i;
        } else {
            break;
        }
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "Linux %u.%u [%u]", nums[0], nums[1], nums[2]);
    return buf;
}

const std::string& os_text_value() {
    auto& s = ident_state();
    if (!s.os_text) s.os_text = padded(os_text_from_release(winsys::queries().release()), IDENT_TEXT_LENGTH);
    return *s.os_text;
}

const std::string& user_name_value() {
    auto& s = ident_state();
    if (!s.user_name) {
        std::string name;
        // The user name is cut to 256 characters before padding to USER_NAME_LENGTH; a failed
        // query gives blanks.
        if (auto u = winsys::queries().user_name(); u) name = u->substr(0, 256);
        s.user_name = padded(name, USER_NAME_LENGTH);
    }
    return *s.user_name;
}

std::string two_digits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string today_digits_now() {
    std::tm t = winsys::queries().local_time();
    char buf[32];
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900; the eight digits read
    // YYYYMMDD.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buf;
}

// Month number (1-12) of three upper-case letters, 0 when unknown.
int month_number(std::string_view mmm) {
    std::string_view table(MONTHS);
    for (int m = 0; m < 12; ++m) {
        // Exact, case-sensitive comparison with each three-letter slot: "MAR" is slot 2 and gives
        // 3, while "Mar" gives 0.
        if (table.substr(static_cast<std::size_t>(m) * 3, 3) == mmm) return m + 1;
    }
    return 0;
}

std::string month_letters(int month) {
    return std::string(MONTHS + (month - 1) * 3, 3);
}

bool all_digits(std::string_view s) {
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

void SYSTEM_IDENT(std::string& installation, std::string& computer_type,
                  std::string& operating_system, int& machine_number, bool& letter_case) {
    auto& s = ident_state();
    if (!s.ident_made) {
        std::string inst(SYSTEM_IDENT_LENGTH, ' ');
        std::vector<std::string> values{inst};
        int count = 0;
        CONFIG_LOOKUP("GET", "INSTALLATION", values, 1, count);
        inst = padded(values[0], SYSTEM_IDENT_LENGTH);
        // The computer name goes after the installation text's last
        // significant character and one blank, as far as there is room.
        std::size_t pos = trimmed(inst).size() + 1;
        // Example: installation "LAB 2" gives pos 6, so the name fills from index 6 after one
        // blank, at most 44 characters; a text with 49 or 50 significant characters leaves no room
        // and no name.
        if (pos < inst.size()) {
            std::string_view name = trimmed(computer_name_value());
            std::size_t n = std::min(name.size(), inst.size() - pos);
            inst.replace(pos, n, name.substr(0, n));
        }
        s.installation = inst;
        s.computer_type = padded(processor_type_value(), SYSTEM_IDENT_LENGTH);
        // MACHINE_NUMBER also keeps its own value, so the number gathered here matches what later
        // MACHINE_NUMBER calls return.
        MACHINE_NUMBER(s.ident_machine);
        s.operating_system = padded(os_text_value(), SYSTEM_IDENT_LENGTH);
        s.ident_letter_case = LETTER_CASE();
        s.ident_made = true;
    }
    fill_field(installation, s.installation);
    fill_field(computer_type, s.computer_type);
    fill_field(operating_system, s.operating_system);
    machine_number = s.ident_machine;
    letter_case = s.ident_letter_case;
}

void COMPUTER_NAME(std::string& text) { fill_field(text, computer_name_value()); }
void PROCESSOR_TYPE(std::string& text) { fill_field(text, processor_type_value()); }
void OS_VERSION_TEXT(std::string& text) { fill_field(text, os_text_value()); }
void USER_NAME(std::string& text) { fill_field(text, user_name_value()); }
void ACCOUNT_NAME(std::string& text) { fill_field(text, ""); }

std::int32_t adapter_machine_value(const winsys::HardwareAddress& b) {
    // Bit 7 of b3 is masked off so the result is never negative. Example: b2 0x22, b3 0x83, b4
    // 0x44, b5 0x55 give 0x03225544.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(b[3] & 127U) << 24) |
                                     (static_cast<std::uint32_t>(b[2]) << 16) |
                                     (static_cast<std::uint32_t>(b[5]) << 8) |
                                     static_cast<std::uint32_t>(b[4]));
}

void MACHINE_NUMBER(int& number) {
    auto& s = ident_state();
    if (!s.machine_number) {
        // The last adapter's value when it is not zero, else the first
        // non-zero value, else the year and month of today.
        std::int32_t result = 0;
        std::int32_t first_nonzero = 0;
        const auto adapters = winsys::queries().adapter_addresses();
        for (const auto& a : adapters) {
            std::int32_t v = adapter_machine_value(a);
            if (v != 0 && first_nonzero == 0) first_nonzero = v;
        }
        if (!adapters.empty() && adapter_machine_value(adapters.back()) != 0) {
            result = adapter_machine_value(adapters.back());
        } else {
            result = first_nonzero;
        }
        // With no usable adapter, the first six digits of YYYYMMDD give YYYYMM; the value is kept,
        // so later calls return it even after the month changes.
        if (result == 0) result = std::stoi(today_digits_now().substr(0, 6));
        s.machine_number = result;
    }
    number = *s.machine_number;
}

void GET_ENV_VAR(std::string_view name, std::string& value) {
    // The field is blanked first, so an unset variable or an over-long name leaves it blank; a set
    // value is cut to 255 characters.
    fill_field(value, "");
    if (const auto v = env_value(name)) fill_field(value, std::string_view(*v).substr(0, ENV_VALUE_LIMIT));
}

std::optional<std::string> env_value(std::string_view name) {
    std::string_view n = trimmed(name);
    // A trimmed name of ENV_NAME_LIMIT (80) characters or more gives none without asking the
    // system.
    if (n.size() >= static_cast<std::size_t>(ENV_NAME_LIMIT)) return std::nullopt;
    return winsys::queries().environment(std::string(n));
}

void TODAY_DIGITS(std::string& text) { fill_field(text, today_digits_now()); }

void TODAY_TEXT(std::string& text) {
    std::tm t = winsys::queries().local_time();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%s-%04d", t.tm_mday, month_letters(t.tm_mon + 1).c_str(),
                  t.tm_year + 1900);
    fill_field(text, buf);
}

void TIME_TEXT(std::string& text) {
    std::tm t = winsys::queries().local_time();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    fill_field(text, buf);
}

void CONVERT_DATE(std::string_view date_in, std::string& result) {
    const std::string date(date_in);  // result may be the same text
    std::size_t len = trimmed(date).size();
    // A blank after the first character ends the date at its first word.
    if (len > 1) {
        // Example: "YYYYMMDD rest" has its blank at index 8, so len becomes 8 and the first
        // conversion is chosen.
        std::size_t blank = date.find(' ', 1);
        if (blank != std::string::npos && blank < len) len = blank;
    }
    // Each branch needs the result field long enough for its output: 11, 9, 8 and 6 characters.
    const std::size_t room = result.size();
    auto day_digits = [](std::string dd) {
        // A blank first day digit becomes 0, so " 5-MAR-..." gives day 05.
        if (!dd.empty() && dd[0] == ' ') dd[0] = '0';
        return dd;
    };
    std::string out;
    if (len == 8 && room > 10) {  // YYYYMMDD -> DD-MMM-YYYY
        // Digits are checked before stoi so it cannot throw; a month outside 1 to 12 leaves the
        // result unchanged.
        if (!all_digits(date.substr(0, 8))) return;
        int month = std::stoi(date.substr(4, 2));
        if (month < 1 || month > 12) return;
        out = date.substr(6, 2) + "-" + month_letters(month) + "-" + date.substr(0, 4);
    } else if (len == 6 && room > 8) {  // YYMMDD -> DD-MMM-YY
        if (!all_digits(date.substr(0, 6))) return;
        int month = std::stoi(date.substr(2, 2));
        if (month < 1 || month > 12) return;
        out = date.substr(4, 2) + "-" + month_letters(month) + "-" + date.substr(0, 2);
    } else if (len == 11 && room > 7) {  // DD-MMM-YYYY -> YYYYMMDD
        // The month letters must be upper case; the year and day are copied as they stand.
        int month = month_number(date.substr(3, 3));
        if (month == 0) return;
        out = date.substr(7, 4) + two_digits(month) + day_digits(date.substr(0, 2));
    } else if (len == 9 && room >= 6) {  // DD-MMM-YY -> YYMMDD
        int month = month_number(date.substr(3, 3));
        if (month == 0) return;
        out = date.substr(7, 2) + two_digits(month) + day_digits(date.substr(0, 2));
    } else {
        return;
    }
    fill_field(result, out);
}

void date_time_text(int kind, std::int32_t* characters, int& length) {
    static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const MON[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t = winsys::queries().local_time();
    char buf[64];
    // The modulo steps keep the day and month indexes inside their tables; %3d pads a one-digit
    // day with blanks, as in "Mar  5".
    std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %02d:%02d:%02d %04d", DAYS[((t.tm_wday % 7) + 7) % 7],
                  MON[((t.tm_mon % 12) + 12) % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  t.tm_year + 1900);
    std::string full(buf);
    // resize makes the text exactly 24 characters, padding or cutting, so the fixed offsets below
    // stay valid.
    full.resize(24, ' ');
    std::string part;
    switch (kind) {
        // Kind 3 joins "Www Mmm dd " (offsets 0-10) and the year at 20-23, 15 characters; kind 4
        // takes hh:mm:ss at 11-18.
        case 3: part = full.substr(0, 11) + full.substr(20, 4); break;
        case 4: part = full.substr(11, 8); break;
        case 5: part = full; break;
        default: length = 0; return;
    }
    for (std::size_t i = 0; i < part.size(); ++i) characters[i] = static_cast<unsigned char>(part[i]);
    length = static_cast<int>(part.size());
}

int process_id() { return static_cast<int>(winsys::queries().process_id() & 0x7FFFFFFFL); }

// Replacing the whole state clears the kept values and ident_made, so the next requests gather
// again.
void reset_system_ident() { ident_state() = IdentState{}; }

}  // namespace talvex
