#include "hydro/readers/wamit_text.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex::wamit {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::size_t kLongestNumber = 128;

}  // namespace

bool parse_real(std::string_view t, float& value) {
    if (t.empty() || t.size() > kLongestNumber) return false;
    {
        // The usual form, [sign] digits [. digits] [E [sign] digits], is
        // converted where it stands; every other form is rewritten below.
        std::size_t i = t[0] == '+' || t[0] == '-' ? 1 : 0;
        std::size_t digits = 0;
        while (i < t.size() && is_digit(t[i])) ++i, ++digits;
        if (i < t.size() && t[i] == '.') {
            ++i;
            while (i < t.size() && is_digit(t[i])) ++i, ++digits;
        }
        bool plain = digits > 0;
        if (plain && i < t.size()) {
            plain = t[i] == 'E' || t[i] == 'e';
            ++i;
            if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
            std::size_t exp_digits = 0;
            while (i < t.size() && is_digit(t[i])) ++i, ++exp_digits;
            plain = plain && exp_digits > 0 && exp_digits < 4 && i == t.size();
        }
        if (plain) {
            const char* first = t.data() + (t[0] == '+' ? 1 : 0);
            double d = 0.0;
            if (fio::quick_real(t, d)) {
                if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return false;
                value = static_cast<float>(d);
                return true;
            }
            const auto r = std::from_chars(first, t.data() + t.size(), d);
            if (r.ec == std::errc() && r.ptr == t.data() + t.size()) {
                if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return false;
                value = static_cast<float>(d);
                return true;
            }
        }
    }
    char buf[kLongestNumber + 4];
    std::size_t n = 0, i = 0;
    if (t[i] == '+' || t[i] == '-') {
        if (t[i] == '-') buf[n++] = '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < t.size() && is_digit(t[i])) buf[n++] = t[i++], ++digits;
    if (i < t.size() && t[i] == '.') {
        buf[n++] = t[i++];
        while (i < t.size() && is_digit(t[i])) buf[n++] = t[i++], ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size()) {
        const char c = t[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') ++i;
        else if (c != '+' && c != '-') return false;
        buf[n++] = 'e';
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) buf[n++] = t[i++];
        std::size_t exp_digits = 0;
        while (i < t.size() && is_digit(t[i])) buf[n++] = t[i++], ++exp_digits;
        if (exp_digits == 0 || i != t.size()) return false;
    }
    double d = 0.0;
    const auto r = std::from_chars(buf, buf + n, d);
    if (r.ptr != buf + n) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // An exponent beyond double: overflow is refused, underflow is zero.
        bool negative_exponent = false;
        for (std::size_t k = 0; k < n; ++k)
            if (buf[k] == 'e') negative_exponent = (k + 1 < n && buf[k + 1] == '-');
        if (!negative_exponent) return false;
        d = 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return false;
    value = static_cast<float>(d);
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

bool Tokens::next(std::string_view& token) {
    while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    if (text_[pos_] == ',') {  // a null value
        ++pos_;
        token = {};
        return true;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !is_blank(text_[pos_]) && text_[pos_] != ',') ++pos_;
    token = text_.substr(start, pos_ - start);
    // The separator after a value: blanks and at most one comma.
    while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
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

void LogMessages::closing() const {
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    line(closing_line);
}

void LogMessages::read_error(int lun, int iostat) const {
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

void LogMessages::impossible(std::string_view name, float value, int lun, std::string_view rule) const {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(value));
    line("***  " + std::string(name) + " of " + b + " in WAMIT log " + unit_file_name(lun) + " is impossible (" +
         std::string(rule) + ")");
    closing();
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

}  // namespace talvex::wamit
