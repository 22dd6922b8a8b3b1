// Free-format number reading for the environment readers.
#include "model/env_list_input.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/fio/fio.hpp"

namespace talvex::envio {

namespace {

template <class T>
bool decode(std::string_view w, T& value) {
    if (w.empty()) return false;
    char buf[64];
    if (w.size() >= sizeof buf) return false;
    std::size_t n = 0;
    std::size_t i = 0;
    if (w[0] == '+') i = 1;
    for (; i < w.size(); ++i) {
        char c = w[i];
        if (c == 'd' || c == 'D') c = 'E';
        buf[n++] = c;
    }
    if (n == 0) return false;
    // from_chars takes neither "+" nor a bare exponent sign; a leading "."
    // and a trailing "." are both fine for it.
    // Decoded in double precision: a value below the range of the target
    // type reads as 0 (or its nearest denormal), one above it is refused.
    double v = 0.0;
    const auto r = std::from_chars(buf, buf + n, v, std::chars_format::general);
    if (r.ptr != buf + n) return false;
    if (r.ec == std::errc::result_out_of_range) {
        const std::string_view t(buf, n);
        const auto e = t.find_first_of("eE");
        if (e == std::string_view::npos || e + 1 >= t.size() || t[e + 1] != '-') return false;
        v = 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    if constexpr (std::is_same_v<T, float>) {
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    }
    value = static_cast<T>(v);
    return true;
}

bool is_sep(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\0'; }

}  // namespace

bool to_real(std::string_view word, float& value) { return decode(word, value); }
bool to_real(std::string_view word, double& value) { return decode(word, value); }

// Scans text from pos; appends values to out[got..n).  0 full or slash, -1
// ran out, 1 bad word.
static int scan(std::string_view text, int n, float* out, int& got) {
    std::size_t p = 0;
    const std::size_t len = text.size();
    while (got < n) {
        while (p < len && is_sep(text[p])) ++p;
        if (p >= len) return -1;
        std::size_t q = p;
        while (q < len && !is_sep(text[q])) ++q;
        const std::string_view w = text.substr(p, q - p);
        if (w == "/") return 0;
        float v = 0.0f;
        if (!decode(w, v)) return 1;
        out[got++] = v;
        p = q;
    }
    return 0;
}

int parse_reals(std::string_view text, int n, float* out, int& got) {
    got = 0;
    return scan(text, n, out, got);
}

int read_reals(int unit, int n, float* out, int& got, long& lines, std::string& last_line) {
    got = 0;
    if (n <= 0) return 0;
    std::string line;
    for (;;) {
        const int ios = fio::read_line(unit, line);
        if (ios != 0) {
            if (ios == fio::IOS_EOF || ios == fio::IOS_EOF_DURING_READ)
                return got == 0 ? fio::IOS_EOF : fio::IOS_EOF_DURING_READ;
            return ios;
        }
        ++lines;
        last_line = line;
        float* dst = out;
        int have = got;
        const int r = scan(line, n, dst, have);
        got = have;
        if (r == 0) return 0;
        if (r == 1) return fio::IOS_INVALID_NUMBER;
    }
}

}  // namespace talvex::envio
