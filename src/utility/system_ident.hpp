// System identification, dates and times.
//
// Each identification value (computer name and type, operating-system
// text, user name, machine number, the gathered identification) is made at
// its first request and kept for the rest of the run; later requests return
// the kept value cut or padded to the caller's field.  Text outputs are
// fixed-length fields (see utility/fixed_text.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/winsys/winsys.hpp"

namespace talvex {

inline constexpr int IDENT_TEXT_LENGTH = 80;  // computer name, type, system text, account
inline constexpr int USER_NAME_LENGTH = 20;
inline constexpr int COMPUTER_NAME_MAX = 50;    // characters taken from the host name
inline constexpr int SYSTEM_IDENT_LENGTH = 50;  // installation, type and system texts
inline constexpr int ENV_NAME_LIMIT = 80;       // names of 80 characters or more give blank
inline constexpr int ENV_VALUE_LIMIT = 255;

// Installation text, computer type and operating-system text (50 characters
// each), machine number and letter-case flag, gathered at the first call.
void SYSTEM_IDENT(std::string& installation, std::string& computer_type,
                  std::string& operating_system, int& machine_number, bool& letter_case);

void COMPUTER_NAME(std::string& text);    // host name (at most 50 characters), blank on failure
void PROCESSOR_TYPE(std::string& text);   // processor type number in decimal, or blank
void OS_VERSION_TEXT(std::string& text);  // "Linux major.minor [patch]"
void USER_NAME(std::string& text);        // effective user, blank on failure (20 characters kept)
void ACCOUNT_NAME(std::string& text);     // always blank

// Non-negative number identifying the computer: from the hardware address
// of the network adapters, else the year and month yyyymm of the first call.
void MACHINE_NUMBER(int& number);
// The value an adapter of hardware address b0..b5 gives:
// (b3 and 127) * 2^24 + b2 * 2^16 + b5 * 2^8 + b4.
std::int32_t adapter_machine_value(const winsys::HardwareAddress& address);

// The environment variable's value cut to the field (at most 255
// characters); blank when it is not set or the name has 80 characters or
// more.
void GET_ENV_VAR(std::string_view name, std::string& value);
// The same value whole, for a value that names a file or a folder (a name
// cut to the field would be another one); none when GET_ENV_VAR gives blank
// for want of a value.
std::optional<std::string> env_value(std::string_view name);

void TODAY_DIGITS(std::string& text);  // YYYYMMDD
void TODAY_TEXT(std::string& text);    // DD-MMM-YYYY, e.g. 12-DEC-2026
void TIME_TEXT(std::string& text);     // hh:mm:ss

// Converts YYYYMMDD <-> DD-MMM-YYYY and YYMMDD <-> DD-MMM-YY (by the
// length of the date); any other length, an unknown month or a result
// field that is too short leaves the result unchanged.
void CONVERT_DATE(std::string_view date, std::string& result);

// The local date and time in the 24-character calendar form
// "Www Mmm dd hh:mm:ss yyyy", one character per 32-bit word: kind 3 the date
// "Www Mmm dd yyyy" (15), kind 4 the time (8), kind 5 all 24; other kinds
// give length 0.  characters must hold 24 words.
void date_time_text(int kind, std::int32_t* characters, int& length);

// The process id masked to 31 bits.
int process_id();

// Forgets every kept identification value (tests).
void reset_system_ident();

}  // namespace talvex
