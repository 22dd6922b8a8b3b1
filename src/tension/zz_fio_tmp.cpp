// TEMPORARY local fio (not committed)
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
namespace fio {
namespace {
// The state of one unit: its open stream, and the text given to write_partial that has not yet
// gone to the file.
struct U { std::unique_ptr<std::fstream> f; std::string pending; };
// Units are keyed by number and created on first use; a failed open erases its entry again, so a
// unit counts as open while it has an entry here.
std::map<int, U>& units() { static std::map<int, U> m; return m; }
}
int open(int unit, std::string_view file, const OpenOptions& o) {
    auto& u = units()[unit];
    // Old opens the file for reading; any other status opens it for writing and empties it.
    u.f = std::make_unique<std::fstream>(std::string(file), o.status == OpenStatus::Old ? std::ios::in : std::ios::out | std::ios::trunc);
    if (o.status == OpenStatus::Old) {} 
    if (!*u.f) { units().erase(unit); return IOS_OPEN_FAILURE; }
    return 0;
}
// Pending partial text is written before the entry, and with it the stream, is dropped; closing a
// unit that is not open also returns 0.
int close(int unit, Disposition) { auto it = units().find(unit); if (it != units().end()) { if (!it->second.pending.empty()) *it->second.f << it->second.pending; units().erase(it);} return 0; }
int write_line(int unit, std::string_view r) {
    auto it = units().find(unit);
    // Unit 6 goes to standard output when no file is open on it; any other unit that is not open
    // gives IOS_NOT_OPEN.
    if (it == units().end()) { if (unit == 6) { std::cout << r << "\n"; return 0; } return IOS_NOT_OPEN; }
    *it->second.f << it->second.pending << r << "\n"; it->second.pending.clear(); return 0;
}
int write_partial(int unit, std::string_view r) {
    auto it = units().find(unit);
    if (it == units().end()) { if (unit == 6) { std::cout << r; return 0; } return IOS_NOT_OPEN; }
    // The text waits until the next write_line, which puts it in front of its record, or until
    // close.
    it->second.pending += r; return 0;
}
int read_line(int unit, std::string& r) {
    auto it = units().find(unit);
    if (it == units().end()) return IOS_NOT_OPEN;
    if (!std::getline(*it->second.f, r)) return IOS_EOF;
    return 0;
}
// Right-aligned in w columns, and all asterisks when the digits and the sign need more; the last
// argument is not used.
std::string edit_I(long long v, int w, int) { std::string s = std::to_string(v); if ((int)s.size() > w) return std::string(w, '*'); return std::string(w - s.size(), ' ') + s; }
// Mantissa below 1 with d digits and a two-digit signed exponent: 123.45 with w 12 and d 4 gives
// ex 3 and m 0.12345, hence "  0.1235E+03"; zero gives 0.0000E+00.
std::string edit_E(double v, int w, int d, int) {
    char buf[64]; int ex = 0; double m = 0;
    if (v != 0) { ex = (int)std::floor(std::log10(std::fabs(v))) + 1; m = std::fabs(v) / std::pow(10.0, ex);
      // When m rounds up to 1 at d digits (0.99996 with d 4), the exponent rises by one and m is
      // divided by ten, which prints as 0.1000.
      char t[64]; std::snprintf(t, sizeof t, "%.*f", d, m); if (t[0]=='1') { ex++; m/=10; } }
    std::snprintf(buf, sizeof buf, "%s0.%0*lld", v < 0 ? "-" : "", d, (long long)std::llround(m * std::pow(10.0, d)));
    std::string s = buf; char e[16]; std::snprintf(e, sizeof e, "E%c%02d", ex < 0 ? '-' : '+', std::abs(ex)); s += e;
    // A result one column too wide first loses its leading zero, the one after the minus sign when
    // there is one.
    if ((int)s.size() > w && s[0]=='-' ) s.erase(1,1); else if ((int)s.size() > w && s[0]=='0') s.erase(0,1);
    if ((int)s.size() > w) return std::string(w, '*');
    return std::string(w - s.size(), ' ') + s;
}
// The text must hold exactly one integer, with blanks allowed around it; v is left unchanged on
// failure.
bool parse_int(std::string_view t, int& v) { std::string s(t); std::istringstream is(s); int x; if (!(is >> x)) return false; std::string rest; if (is >> rest) return false; v = x; return true; }
bool parse_real(std::string_view t, double& v) { std::string s(t); std::istringstream is(s); double x; if (!(is >> x)) return false; std::string rest; if (is >> rest) return false; v = x; return true; }
}
