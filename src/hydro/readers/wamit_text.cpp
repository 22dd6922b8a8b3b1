#include "hydro/readers/wamit_text.hpp"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"

namespace talvex::wamit {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::size_t kLongestNumber = 128;

// Half a unit of the last digit of a number's text: the precision it was
// printed with.
float half_unit(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    while (i < t.size() && is_digit(t[i])) ++i;
    int decimals = 0;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && is_digit(t[i]); ++i) ++decimals;
    int exponent = 0;
    if (i < t.size()) {
        if (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd') ++i;
        int e = 0;
        if (std::from_chars(t.data() + i + (i < t.size() && t[i] == '+' ? 1 : 0), t.data() + t.size(), e).ec ==
            std::errc())
            exponent = e;
    }
    return 0.5f * static_cast<float>(std::pow(10.0, exponent - decimals));
}

}  // namespace

bool parse_real(std::string_view t, float& value) {
    if (plain_real(t, value)) return true;
    if (t.empty() || t.size() > kLongestNumber) return false;
    // One walk over the text checks its form and gathers the digits (up to
    // 18 of them) and the exponent.
    std::size_t i = 0;
    const bool negative = t[0] == '-';
    if (t[0] == '+' || t[0] == '-') ++i;
    std::uint64_t m = 0;
    int digits = 0, kept = 0, scale = 0;
    const auto take = [&](bool fraction) {
        for (; i < t.size() && is_digit(t[i]); ++i, ++digits) {
            if (kept < 18) {
                m = m * 10 + static_cast<unsigned>(t[i] - '0');
                if (m != 0) ++kept;
                if (fraction) --scale;
            } else if (!fraction) {
                ++scale;  // a digit beyond those kept
            }
        }
    };
    take(false);
    if (i < t.size() && t[i] == '.') {
        ++i;
        take(true);
    }
    if (digits == 0) return false;
    const std::size_t mantissa_end = i;
    std::size_t exponent_start = t.size();
    if (i < t.size()) {
        const char c = t[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q')
            ++i;
        else if (c != '+' && c != '-')
            return false;
        exponent_start = i;
        bool down = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) down = t[i++] == '-';
        int e = 0, exp_digits = 0;
        for (; i < t.size() && is_digit(t[i]); ++i, ++exp_digits)
            if (e < 100000) e = e * 10 + (t[i] - '0');
        if (exp_digits == 0 || i != t.size()) return false;
        scale += down ? -e : e;
    }
    if (m == 0) {
        value = negative ? -0.0f : 0.0f;
        return true;
    }
    // Every other number: the digits and the exponent in the form
    // std::from_chars reads, correctly rounded to single precision.
    char buf[kLongestNumber + 8];
    std::size_t n = 0;
    if (negative) buf[n++] = '-';
    const std::size_t first = t[0] == '+' || t[0] == '-' ? 1 : 0;
    for (std::size_t k = first; k < mantissa_end; ++k) buf[n++] = t[k];
    if (exponent_start < t.size()) {
        buf[n++] = 'e';
        for (std::size_t k = exponent_start; k < t.size(); ++k) buf[n++] = t[k];
    }
    float f = 0.0f;
    const auto r = std::from_chars(buf, buf + n, f);
    if (r.ptr != buf + n) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond single precision: a value too large is refused, one too
        // small is zero.
        if (scale > 0) return false;
        value = negative ? -0.0f : 0.0f;
        return true;
    }
    if (r.ec != std::errc() || !std::isfinite(f)) return false;
    value = f;
    return true;
}

bool parse_int(std::string_view t, int& value) {
    if (t.empty() || t.size() > 32) return false;
    std::size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') negative = t[0] == '-', i = 1;
    if (i == t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (!is_digit(t[i])) return false;
        v = v * 10 + (t[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    value = static_cast<int>(v);
    return true;
}

int first_real(std::string_view text, float& value) {
    Tokens tokens(text);
    std::string_view t;
    if (!tokens.next(t)) return -1;
    if (t.empty()) return -1;  // a null value leaves the value as it was
    return parse_real(t, value) ? 0 : 1;
}

std::string_view tail(std::string_view text, std::size_t from) {
    return from >= text.size() ? std::string_view() : text.substr(from);
}

void LogMessages::line(std::string_view text) const { fio::write_line(unit, "   " + std::string(text)); }

void LogMessages::closing(bool name_file) const {
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    line(closing_line);
    if (name_file) line("***  WAMIT log: " + unit_file_name(lun));
}

void LogMessages::read_error(int iostat) const {
    char b[64];
    std::snprintf(b, sizeof b, "UNIT=%4d      IOSTAT=%5d", lun, iostat);
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    line("ERROR READING WAMIT INPUT FILE");
    line(b);
    closing();
}

void LogMessages::end_of_file(long lines) const {
    char b[64];
    std::snprintf(b, sizeof b, "%6ld lines read", lines);
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    line("End of file reached");
    line(b);
    closing();
}

void LogMessages::missing(std::string_view text) const {
    closing();
    line("***  Text: <" + std::string(text) + "> not found");
}

void LogMessages::unreadable(std::string_view name) const {
    char b[16];
    std::snprintf(b, sizeof b, "%-8.8s", std::string(name).c_str());
    line(std::string("***  Error in reading parameter ") + b);
    closing();
}

void LogMessages::impossible(std::string_view name, float value, std::string_view rule) const {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(value));
    line("***  " + std::string(name) + " of " + b + " in WAMIT log " + unit_file_name(lun) + " is impossible (" +
         std::string(rule) + ")");
    closing(false);
}

namespace {

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// The value after a label of the log: false after the refusal of one that
// cannot be read (code: the parameter's name) or is 0 or less.
bool positive_value(std::string_view text, const char* name, const char* code, float& value, const LogMessages& msg) {
    if (first_real(text, value) != 0) {
        msg.unreadable(code);
        return false;
    }
    if (!(value > 0.0f)) {
        msg.impossible(name, value, ABOVE_ZERO);
        return false;
    }
    return true;
}

}  // namespace

bool read_gravity_line(std::string_view line, GeneralData& data, const LogMessages& msg) {
    // A gravity left blank is as unreadable as a word: the drift would be
    // made dimensional with nothing.
    const std::size_t at = line.find("Gravity:");
    float gravity = 0.0f, length_scale = 0.0f;
    if (!positive_value(at == std::string_view::npos ? std::string_view() : tail(line, at + 8), "Gravity", "GRAV",
                        gravity, msg))
        return false;
    data.gravity = gravity;
    const std::size_t ls = line.find("Length scale");
    if (ls == std::string_view::npos) {
        msg.missing("Length scale");
        return false;
    }
    if (!positive_value(tail(line, ls + 13), "Length scale", "RLPP", length_scale, msg)) return false;
    data.length_scale = length_scale;
    return true;
}

bool read_depth_line(std::string_view line, GeneralData& data, const LogMessages& msg) {
    const std::size_t wd = line.find("Water depth");
    if (wd != std::string_view::npos) {
        Tokens tokens(tail(line, wd + 12));
        std::string_view t;
        float value = 0;
        if (tokens.next(t)) {
            if (same_word(t, "infinite")) {
                data.depth_given = data.depth_infinite = true;
            } else if (parse_real(t, value)) {
                if (!(value > 0.0f)) {
                    msg.impossible("Water depth", value, ABOVE_ZERO);
                    return false;
                }
                data.depth_given = true;
                data.depth = value;
            }
        }
    }
    const std::size_t rw = line.find("Water density");
    if (rw == std::string_view::npos) return true;
    float density = 0.0f;
    if (!positive_value(tail(line, rw + 14), "Water density", "RHOW", density, msg)) return false;
    data.density_given = true;
    data.density = density;
    return true;
}

void warn_not_si(const char* routine, int number, float gravity, const std::string& log, int unit,
                 std::span<const std::string> further) {
    std::vector<std::string> lines{" Value of " + fio::edit_G(gravity, 13, 3) +
                                       " was found for the gravitational acceleration ",
                                   "in file " + log + " Not SI unit"};
    lines.insert(lines.end(), further.begin(), further.end());
    TVQERR(routine, number, std::span<const std::string>(lines), SEVERITY_WARNING, unit);
}

std::string unit_file_name(int unit) {
    const fio::UnitInfo info = fio::inquire_unit(unit);
    return info.name.empty() ? "on unit " + std::to_string(unit) : info.name;
}

int LineSource::read(std::string& line) {
    if (has_back_) {
        has_back_ = false;
        line = std::move(back_);
        return 0;
    }
    const int st = fio::read_line(unit_, line);
    if (st == fio::IOS_EOF_DURING_READ) return fio::IOS_EOF;
    if (st == 0) ++lines_;
    return st;
}

int LineSource::rewind() {
    has_back_ = false;
    lines_ = 0;
    return fio::rewind(unit_);
}

int read_period_list(LineSource& lines, std::vector<ListedPeriod>& periods, std::string& stop) {
    std::string line;
    int st = lines.read(line);
    if (st != 0) return st;
    for (;;) {
        if ((st = lines.read(line)) != 0) return st;
        Tokens tokens(log_line(line));
        std::string_view t;
        if (!tokens.next(t)) continue;
        float period = 0;
        if (!parse_real(t, period)) break;
        periods.push_back(ListedPeriod{period, half_unit(t), std::string(t)});
    }
    stop = line;
    return 0;
}

std::vector<ListedPeriod> log_periods(int lun) {
    LineSource lines(lun);
    lines.rewind();
    std::vector<ListedPeriod> periods;
    std::string line;
    while (lines.read(line) == 0) {
        if (log_line(line).find("POTEN") == std::string_view::npos) continue;
        std::string stop;
        if (read_period_list(lines, periods, stop) != 0) periods.clear();
        break;
    }
    lines.rewind();
    // The infinite (-1) and the zero period are no value of a first column.
    std::erase_if(periods, [](const ListedPeriod& p) { return !(p.period > 0.0f); });
    std::sort(periods.begin(), periods.end(),
              [](const ListedPeriod& a, const ListedPeriod& b) { return a.period < b.period; });
    return periods;
}

namespace {

// The reader's and the log's own rounding: the file's value and the log's
// period each rounded to single precision, 2 pi over the value rounded
// again, 2 pi itself in single precision: less than 3e-7 of a period.
constexpr double kRounding = 4.0e-7;

// Half a unit of the last digit of a value of the first column, which WAMIT
// writes as 0.dddddd E+ee: six significant digits, so that the half unit is
// 5e-7 to 5e-6 of the value.  A value rebuilt just below a power of ten may
// have been written as that power (0.100000E+01): the larger unit counts.
double sixth_digit_half_unit(double v) {
    return 0.5 * std::pow(10.0, std::floor(std::log10(v * (1.0 + kRounding))) - 5.0);
}

// One reading of the column, as periods or (as_frequency) as circular
// frequencies, against the list (ascending).
ColumnFit fit_of(const std::vector<ListedPeriod>& listed, std::span<const float> fre, bool as_frequency) {
    ColumnFit fit;
    const std::size_t n = fre.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Shortest period first: the frequencies ascend, the periods descend.
        const float f = fre[as_frequency ? k : n - 1 - k];
        const double column = TWO_PI_F / f;
        const double p = as_frequency ? static_cast<double>(f) : column;
        const double file_unit = sixth_digit_half_unit(column);
        // A frequency's half unit dw makes a period's p dw / w.
        const double carried = as_frequency ? p * file_unit / column : file_unit;
        const auto it = std::lower_bound(listed.begin(), listed.end(), p, [](const ListedPeriod& a, double x) {
            return static_cast<double>(a.period) < x;
        });
        bool fits = false;
        const ListedPeriod* nearest = nullptr;
        for (auto at : {it, it == listed.begin() ? listed.end() : it - 1}) {
            if (at == listed.end()) continue;
            const double distance = std::fabs(p - static_cast<double>(at->period));
            fits = fits || distance <= static_cast<double>(at->half_unit) + carried + kRounding * p;
            if (!nearest || distance < std::fabs(p - static_cast<double>(nearest->period))) nearest = &*at;
        }
        if (fits) continue;
        if (fit.missing++ == 0) fit.column = column, fit.period = p, fit.nearest = nearest;
    }
    return fit;
}

}  // namespace

ColumnReadings read_column(const std::vector<ListedPeriod>& listed, std::span<const float> fre) {
    return ColumnReadings{fit_of(listed, fre, false), fit_of(listed, fre, true)};
}

}  // namespace talvex::wamit
