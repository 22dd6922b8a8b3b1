// Fortran-style editing, written to match gfortran's output byte for byte.
//
// Rounding: gfortran (in its default rounding mode) lets the C library's
// printf round the exact binary value, so the digits here come from
// snprintf with "%e" and "%f" as well.
#include "platform/fio/format.hpp"

#include "platform/fio/fio.hpp"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace fio {

namespace {

// A field of w asterisks, the overflow mark of every edit here; a width of zero or less still
// gives one asterisk.
std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

// With w <= 0 (free width) the text comes back unpadded; text wider than w turns the whole field
// into asterisks ("12345" in width 4 gives "****"), and shorter text gets leading blanks.
std::string right_justify(const std::string& s, int w) {
    if (w <= 0) return s;
    if (static_cast<int>(s.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// NaN and infinities as gfortran writes them in a real field of width w.
std::string inf_nan(double v, int w) {
    // NaN needs three columns; w == 0 asks for the shortest form, so no padding is added.
    if (std::isnan(v)) {
        if (w == 0) return "NaN";
        return w < 3 ? stars(w) : right_justify("NaN", w);
    }
    const bool neg = std::signbit(v);
    if (w == 0) return neg ? "-Inf" : "Inf";
    // A negative infinity takes the long spelling where it fits: width 5 gives " -Inf", width 10
    // gives " -Infinity", and width 3 gives only asterisks because the sign leaves no room.
    if (neg) {
        if (w >= 9) return right_justify("-Infinity", w);
        if (w >= 4) return right_justify("-Inf", w);
        return stars(w);
    }
    if (w >= 8) return right_justify("Infinity", w);
    if (w >= 3) return right_justify("Inf", w);
    return stars(w);
}

// The nd significant decimal digits of a >= 0 (rounded as printf rounds)
// and the exponent x such that a = 0.DDD... * 10**x.  Zero gives x = 0.
void sig_digits(double a, int nd, std::string& digits, int& x) {
    // At least one digit is produced. Zero is handled apart because "%e" prints it with exponent
    // 0, which the formula below would turn into x = 1.
    if (nd < 1) nd = 1;
    if (a == 0.0) {
        digits.assign(static_cast<std::size_t>(nd), '0');
        x = 0;
        return;
    }
    char buf[128];
    // Capping at 100 digits keeps "%.*e" of any finite a (one digit, the point, 99 decimals and
    // "e+308") inside the 128-byte buffer.
    if (nd > 100) nd = 100;
    // printf does the rounding, so a carry moves into the exponent by itself: a = 9.99 with nd = 2
    // prints "1.0e+01", giving digits "10" and x = 2.
    std::snprintf(buf, sizeof buf, "%.*e", nd - 1, a);
    digits.clear();
    digits.push_back(buf[0]);
    const char* p = buf + 1;
    // The first character is the leading digit, and the fraction digits follow the point (there is
    // no point when nd is 1). The exponent printed is that of the d.ddd form, so one is added for
    // the 0.ddd form: 123.456 with nd = 4 prints "1.235e+02", giving digits "1235" and x = 3.
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') digits.push_back(*p++);
    }
    // p at 'e'
    x = std::atoi(p + 1) + 1;
}

// Fixed form of |v| with d decimals, as "%#.*f" writes it (always a point).
std::string fixed_digits(double a, int d) {
    // The buffer holds d decimals plus 400 characters, enough for the up to 309 integer digits of
    // the largest finite double, the point and the terminator. The "#" flag keeps the point even
    // when d = 0, so 3.0 gives "3.".
    if (d < 0) d = 0;
    std::string buf(static_cast<std::size_t>(d) + 400, '\0');
    int n = std::snprintf(buf.data(), buf.size(), "%#.*f", d, a);
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

// Fw.d with scale factor p (value multiplied by 10**p).
std::string do_F(double v, int w, int d, int p, bool plus) {
    // The sign comes from signbit, so negative zero is written with a minus: -0.0 in F5.2 gives
    // "-0.00".
    if (!std::isfinite(v)) return inf_nan(v, w);
    const bool neg = std::signbit(v);
    double a = std::fabs(v);
    // A scale factor p multiplies the value by 10**p before rounding, so 1P with 0.25 edits 2.5.
    if (p != 0) a *= std::pow(10.0, p);
    std::string s = fixed_digits(a, d);
    // The plus flag (SP) adds "+" only to values without the sign bit.
    std::string sign = neg ? "-" : (plus ? "+" : "");
    // Width zero writes the shortest form and drops a lone leading zero when there are decimals:
    // 0.5 in F0.2 gives ".50".
    if (w == 0) {
        if (s.size() > 1 && s[0] == '0' && s[1] == '.' && d > 0) s.erase(0, 1);
        return sign + s;
    }
    // When the text would not fit, the optional zero before the point goes first: -0.5 in F4.2
    // gives "-.50" instead of asterisks. Only after that does right_justify turn the field into
    // asterisks.
    if (static_cast<int>(sign.size() + s.size()) > w && s.size() > 1 && s[0] == '0' && s[1] == '.' && d > 0)
        s.erase(0, 1);
    return right_justify(sign + s, w);
}

// Exponent part: letter, sign and e digits; empty when it does not fit.
// With the default width (explicit == false) a three-digit exponent drops
// the letter, as gfortran does for Ew.d without Ee.
std::string exponent_text(int x, int e, bool explicit_e, char letter) {
    // With the default width, exponents up to 99 get the letter and two digits ("E+05"), and 100
    // to 999 get the sign and three digits without a letter ("-123"). Anything larger gives
    // nothing, which callers turn into asterisks.
    const int ax = std::abs(x);
    const char sign = x < 0 ? '-' : '+';
    char buf[32];
    if (!explicit_e) {
        if (ax <= 99) {
            std::snprintf(buf, sizeof buf, "%c%c%02d", letter, sign, ax);
            return buf;
        }
        if (ax <= 999) {
            std::snprintf(buf, sizeof buf, "%c%03d", sign, ax);
            return buf;
        }
        return {};
    }
    // An explicit Ee zero-pads the magnitude to e digits: x = 5 with e = 3 gives "E+005". An
    // exponent with more digits than e does not fit.
    std::snprintf(buf, sizeof buf, "%d", ax);
    const int nd = static_cast<int>(std::strlen(buf));
    if (nd > e) return {};
    std::string out(1, letter);
    out.push_back(sign);
    out.append(static_cast<std::size_t>(e - nd), '0');
    out += buf;
    return out;
}

// Ew.dEe with scale factor p.
std::string do_E(double v, int w, int d, int e, bool explicit_e, int p, bool plus, char letter) {
    if (!std::isfinite(v)) return inf_nan(v, w);
    const bool neg = std::signbit(v);
    const double a = std::fabs(v);
    // With scale factor p > 0 the mantissa has p digits before the point
    // and d-p+1 after it; with p <= 0, |p| zeros follow the point.
    std::string digits;
    int x = 0;
    std::string mant;
    // With p > 0, all d+1 significant digits are taken and p of them go before the point. 1PE10.3
    // of 123.456 takes "1235" with x = 3 and gives "1.235" with x = 2, written "1.235E+02".
    if (p > 0) {
        // At most all d+1 digits can stand before the point; a larger p leaves nothing to show, so
        // the field is asterisks.
        if (p >= d + 2) return stars(w);
        sig_digits(a, d + 1, digits, x);
        mant = digits.substr(0, static_cast<std::size_t>(p)) + "." + digits.substr(static_cast<std::size_t>(p));
        x -= p;
    } else {
        // When -p >= d, no significant digit remains to show, so the field is asterisks.
        if (-p >= d) return stars(w);
        sig_digits(a, d + p, digits, x);
        mant = "0." + std::string(static_cast<std::size_t>(-p), '0') + digits;
        x -= p;
        // Zero is written with exponent 0, not with the shift by -p applied.
        if (a == 0.0) x = 0;
    }
    // The same holds for zero with p > 0, where x became -p above.
    if (a == 0.0 && p > 0) x = 0;
    std::string ex = exponent_text(x, e, explicit_e, letter);
    // An exponent too wide for its form makes the whole field asterisks.
    if (ex.empty()) return stars(w);
    std::string sign = neg ? "-" : (plus ? "+" : "");
    std::string s = sign + mant + ex;
    if (w == 0) return s;
    // Only the p <= 0 mantissa starts with "0.", and that zero is dropped before giving up: E9.3
    // of -123.456 is "-0.123E+03" (10 characters) and becomes "-.123E+03".
    if (static_cast<int>(s.size()) > w && p <= 0) s = sign + mant.substr(1) + ex;
    return right_justify(s, w);
}

// Number of decimals of the F form that Gw.d chooses for m > 0, or -1 for
// the E form.  The comparisons are those of gfortran, made in the
// precision of the value (T = float or double): F form when
// 0.1 - 0.5*10**(-d-1) <= m < 10**d - 0.5, with k digits before the point
// where 10**(k-1)*(1 - 0.5*10**-d) <= m < 10**k*(1 - 0.5*10**-d).
template <typename T>
int g_decimals(T m, int d) {
    // Powers of ten are built by repeated multiplication in T, so every bound below is a value of
    // the number's own precision.
    auto exp10 = [](int n) {
        T r = 1;
        for (int i = 0; i < (n >= 0 ? n : -n); ++i) r *= 10;
        return n >= 0 ? r : T(1) / r;
    };
    const T r = T(0.5);
    const T exp_d = exp10(d);
    // volatile keeps r_sc and temp stored as T, so wider intermediate precision cannot move the
    // boundary between the F and E forms.
    const volatile T r_sc = T(1) - r / exp_d;
    volatile T temp = static_cast<T>(0.1 * r_sc);
    // The E form is chosen when m is below 0.1*(1 - 0.5*10**-d), when 10**d - m <= 0.5 (m would
    // round to d+1 integer digits), or when d is 0.
    if (m < temp || r >= T(exp_d - m) || d == 0) return -1;
    // Binary search over mid in 0..d+1 for the band holding m. mid ends one above k, the digit
    // count before the point.
    int low = 0, high = d + 1, lbound = 0, ubound = d + 1, mid = 0;
    while (low <= high) {
        mid = (low + high) / 2;
        temp = exp10(mid - 1) * r_sc;
        if (m < temp) {
            ubound = mid;
            if (ubound == lbound + 1) break;
            high = mid - 1;
        } else if (m > temp) {
            lbound = mid;
            if (ubound == lbound + 1) {
                ++mid;
                break;
            }
            low = mid + 1;
        } else {
            ++mid;
            break;
        }
    }
    // The result is d - k decimals. For 123.456 with d = 4, the search probes mid 2 (9.9995, m
    // above), 4 (999.95, m below) and 3 (99.995, m above), and stops at mid 4. That gives 4 + 1 -
    // 4 = 1 decimal: "123.5".
    return d + 1 - mid;
}

// Gw.dEe with scale factor p; single tells a real(4) value.
std::string do_G(double v, bool single, int w, int d, int e, bool explicit_e, int p, bool plus) {
    if (!std::isfinite(v)) return inf_nan(v, w);
    // The F form of G leaves e+2 trailing blanks (four by default) where the exponent part would
    // stand, so F and E results line up in a column.
    const int n = (explicit_e ? e : 2) + 2;  // blanks that follow the F form
    const double a = std::fabs(v);
    int decimals;
    // Zero always takes the F form with d-1 decimals: G10.3 of 0 gives "  0.00" followed by four
    // blanks.
    if (a == 0.0) {
        decimals = d - 1;  // zero: F form with d-1 decimals
    } else {
        // single makes the F/E choice with float comparisons, so a real(4) value switches form at
        // its own bounds rather than at those of its double copy.
        decimals = single ? g_decimals<float>(static_cast<float>(a), d) : g_decimals<double>(a, d);
        // The E form keeps the scale factor; the F form below is always written with scale 0.
        if (decimals < 0) return do_E(v, w, d, e, explicit_e, p, plus, 'E');
    }
    if (w == 0) return do_F(v, 0, decimals, 0, plus);
    // G12.4 of 123.456 has one decimal: "   123.5" in width 8, then four blanks.
    std::string f = do_F(v, w - n, decimals, 0, plus);
    // A number too wide for the F part fills all w columns with asterisks, not just w - n.
    if (f[0] == '*') return stars(w);
    return f + std::string(static_cast<std::size_t>(n), ' ');
}

// Default list-directed real: 1PGw.dEe with (16,9,2) for single and
// (25,17,3) for double precision, as gfortran writes them.
std::string list_real(double v, bool dbl) {
    // Width, significant digits and exponent digits of the list-directed form: 16/9/2 for float
    // and 25/17/3 for double.
    const int w = dbl ? 25 : 16;
    const int d = dbl ? 17 : 9;
    const int e = dbl ? 3 : 2;
    if (!std::isfinite(v)) return inf_nan(v, w);
    const double a = std::fabs(v);
    // Zero takes the F branch with d-1 decimals, as in do_G.
    int decimals = d - 1;
    if (a != 0.0) decimals = dbl ? g_decimals<double>(a, d) : g_decimals<float>(static_cast<float>(a), d);
    if (decimals >= 0) {
        // The F branch is written in width w-e-2 and followed by e+2 blanks, like G with an
        // explicit exponent width.
        std::string f = do_F(v, w - e - 2, decimals, 0, false);
        return f + std::string(static_cast<std::size_t>(e + 2), ' ');
    }
    // The E branch works as with scale 1: one digit before the point and d-1 after it. Float 1e10
    // gives digits "100000000" and k = 11, so "1.00000000E+10" is right-justified in 16 columns.
    std::string digits;
    int k = 0;
    sig_digits(a, d, digits, k);
    std::string mant = digits.substr(0, 1) + "." + digits.substr(1);
    std::string s = (std::signbit(v) ? "-" : "") + mant + exponent_text(k - 1, e, true, 'E');
    return right_justify(s, w);
}

// The alternative index decides the edit: 0 is an int in 11 columns, 1 a long long in 20, 2 a
// float and 3 a double through list_real, 4 a text as it stands, and anything else a logical
// written T or F.
std::string list_value(const Value& v) {
    char buf[64];
    switch (v.index()) {
        case 0:
            std::snprintf(buf, sizeof buf, "%11d", std::get<int>(v));
            return buf;
        case 1:
            std::snprintf(buf, sizeof buf, "%20lld", std::get<long long>(v));
            return buf;
        case 2: return list_real(static_cast<double>(std::get<float>(v)), false);
        case 3: return list_real(std::get<double>(v), true);
        case 4: return std::string(std::get<std::string_view>(v));
        default: return std::get<bool>(v) ? "T" : "F";
    }
}

// ---- format strings ---------------------------------------------------------

enum class Op { Data,
                Literal,
                X,
                Slash,
                Colon,
                T,
                TL,
                TR,
                Scale,
                Sign,
                Blank,
                Group };

// One parsed format item. w, d and e stay -1 when absent. X, T, TL and TR keep their count or
// position in w, and a scale factor keeps its signed value in w. children is used by Group only.
struct Node {
    Op op = Op::Literal;
    int repeat = 1;
    char code = 0;  // Data: I F E D G A L ; Sign: P(lus) S(uppress)
    int w = -1, d = -1, e = -1;
    std::string text;  // Literal
    std::vector<Node> children;
};

// Recursive-descent parser that turns a format such as "(I5,2(1X,F8.3))" into a Node tree. Blanks
// and tabs between tokens are skipped, and letters are read case-insensitively through peek.
class FormatParser {
public:
    explicit FormatParser(std::string_view s) : s_(s) {}

    // The format must be one parenthesised list with only blanks after its closing parenthesis. On
    // false, out may hold a partial tree, which callers discard.
    bool parse(std::vector<Node>& out) {
        skip_blanks();
        if (!eat('(')) return false;
        if (!parse_list(out)) return false;
        skip_blanks();
        return pos_ == s_.size();
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;

    void skip_blanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    bool eat(char c) {
        skip_blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    char peek() {
        skip_blanks();
        // Only peek upper-cases; quoted literal text is copied straight from s_, so its case is
        // kept.
        return pos_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[pos_]))) : '\0';
    }
    // Digits may be separated by blanks ("1 0" reads as 10). A value above 100000 is refused,
    // which keeps widths and repeat counts well inside int.
    bool number(int& n) {
        skip_blanks();
        if (pos_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[pos_]))) return false;
        long v = 0;
        while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == ' ')) {
            if (s_[pos_] != ' ') {
                v = v * 10 + (s_[pos_] - '0');
                if (v > 100000) return false;
            }
            ++pos_;
        }
        n = static_cast<int>(v);
        return true;
    }

    // Items up to and including the closing parenthesis.
    bool parse_list(std::vector<Node>& out) {
        for (;;) {
            char c = peek();
            // Text that ends before the closing parenthesis is a syntax error.
            if (c == '\0') return false;
            if (c == ')') {
                ++pos_;
                return true;
            }
            // Commas are optional separators: "(I3I4)" parses like "(I3,I4)".
            if (c == ',') {
                ++pos_;
                continue;
            }
            // "/" and ":" become nodes of their own and take no repeat count.
            if (c == '/') {
                ++pos_;
                Node n;
                n.op = Op::Slash;
                out.push_back(n);
                continue;
            }
            if (c == ':') {
                ++pos_;
                Node n;
                n.op = Op::Colon;
                out.push_back(n);
                continue;
            }
            if (!parse_item(out)) return false;
        }
    }

    bool parse_item(std::vector<Node>& out) {
        Node n;
        // rep stays -1 when no count is given, so an explicit 0 can be told apart. A zero-repeat
        // group or data item is skipped at run time.
        int rep = -1;
        bool neg = false;
        // A signed number is accepted only as a scale factor: "-2P" passes, while "-2X" is a
        // syntax error.
        if (peek() == '-' || peek() == '+') {
            neg = peek() == '-';
            ++pos_;
            if (!number(rep)) return false;
            if (peek() != 'P') return false;
        } else {
            number(rep);
        }
        char c = peek();
        if (c == '\0') return false;
        // Quoted literal, in which a doubled quote stands for one: 'it''s' gives it's. An unclosed
        // quote is a syntax error.
        if (c == '\'' || c == '"') {
            const char q = s_[pos_++];
            std::string t;
            for (;;) {
                if (pos_ >= s_.size()) return false;
                if (s_[pos_] == q) {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == q) {
                        t.push_back(q);
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                t.push_back(s_[pos_++]);
            }
            n.op = Op::Literal;
            n.text = std::move(t);
            n.repeat = rep > 0 ? rep : 1;
            out.push_back(std::move(n));
            return true;
        }
        // Every other item starts with one letter (or '('), consumed here. The cases below read a
        // possible second letter.
        ++pos_;
        switch (c) {
            case '(':
                n.op = Op::Group;
                // A group may have a count of 0, which skips it; without a count it runs once.
                n.repeat = rep >= 0 ? rep : 1;
                if (!parse_list(n.children)) return false;
                break;
            case 'X':
                n.op = Op::X;
                n.w = rep > 0 ? rep : 1;
                break;
            // Hollerith nH takes the next n characters verbatim, blanks and parentheses included.
            // A count that runs past the text is an error.
            case 'H': {
                if (rep <= 0 || pos_ + static_cast<std::size_t>(rep) > s_.size()) return false;
                n.op = Op::Literal;
                n.text = std::string(s_.substr(pos_, static_cast<std::size_t>(rep)));
                pos_ += static_cast<std::size_t>(rep);
                break;
            }
            case 'P':
                // P needs a count: "1P" sets scale 1 and a bare "P" is an error. The descriptor
                // that often follows ("1PE10.3") is parsed as the next item.
                if (rep < 0) return false;
                n.op = Op::Scale;
                n.w = neg ? -rep : rep;
                break;
            // T, TL and TR need a number; T counts columns from 1.
            case 'T': {
                char c2 = peek();
                if (c2 == 'L' || c2 == 'R') {
                    ++pos_;
                    n.op = c2 == 'L' ? Op::TL : Op::TR;
                } else {
                    n.op = Op::T;
                }
                if (!number(n.w)) return false;
                break;
            }
            // "S" and "SS" keep code 'S' (no plus signs), and "SP" sets code 'P'.
            case 'S': {
                char c2 = peek();
                n.op = Op::Sign;
                n.code = 'S';
                if (c2 == 'P') {
                    ++pos_;
                    n.code = 'P';
                } else if (c2 == 'S') {
                    ++pos_;
                }
                break;
            }
            case 'B': {
                char c2 = peek();
                if (c2 != 'N' && c2 != 'Z') return false;
                ++pos_;
                n.op = Op::Blank;
                n.code = c2;
                break;
            }
            case 'I':
            case 'F':
            case 'E':
            case 'D':
            case 'G':
            case 'A':
            case 'L': {
                n.op = Op::Data;
                n.code = c;
                n.repeat = rep >= 0 ? rep : 1;
                // ES is stored with code 'S' and is later written as E with scale factor 1.
                if (c == 'E' && peek() == 'S') {  // ES: treated as E with scale 1
                    ++pos_;
                    n.code = 'S';
                }
                // Width comes first, then ".d", then "Ee". The Ee part is taken only after E, ES
                // and G; after D, an E is left to be parsed as a new item.
                if (number(n.w)) {
                    if (eat('.')) {
                        if (!number(n.d)) return false;
                        if (peek() == 'E' && (c == 'E' || c == 'G' || n.code == 'S')) {
                            ++pos_;
                            if (!number(n.e)) return false;
                        }
                    }
                }
                if ((c == 'F' || c == 'E' || c == 'D' || n.code == 'S') && (n.w < 0 || n.d < 0)) return false;
                // Gw without d keeps d at -1. The writer accepts that for integers, texts and
                // logicals and refuses it for reals.
                if (c == 'G' && n.w > 0 && n.d < 0) n.d = -1;  // Gw for integers
                if (c == 'I' && n.w < 0) return false;
                break;
            }
            default:
                return false;
        }
        out.push_back(std::move(n));
        return true;
    }
};

// Output state of one formatted write.
struct Writer {
    // values holds the items in order; next is the index of the next one to edit.
    std::span<const Value> values;
    std::size_t next = 0;
    // records holds the finished records; rec is the one being built.
    std::vector<std::string> records;
    std::string rec;
    std::size_t col = 0;  // position where the next character goes
    // scale comes from kP and applies to F, E, D and the E form of G until changed. plus comes
    // from SP, SS or S.
    int scale = 0;
    bool plus = false;
    // status becomes IOS_FORMAT_MISMATCH once a descriptor meets a value of the wrong kind.
    int status = 0;

    // Positions skipped by X or TR turn into blanks only when something is written beyond them.
    // Positions moved back over by T or TL are overwritten: rec "ABCDE" with col 1 and s "xy"
    // gives "AxyDE".
    void put(const std::string& s) {
        if (col > rec.size()) rec.append(col - rec.size(), ' ');
        if (col == rec.size()) {
            rec += s;
        } else {
            if (col + s.size() > rec.size()) rec.resize(col + s.size(), ' ');
            rec.replace(col, s.size(), s);
        }
        col += s.size();
    }
    void end_record() {
        records.push_back(std::move(rec));
        rec.clear();
        col = 0;
    }

    // Returns false when output stops (no value left for a data descriptor,
    // or an error).
    bool run(const std::vector<Node>& nodes, std::size_t from = 0) {
        // Runs nodes from index from. Returns false to stop output when a data descriptor or colon
        // finds no value left or an edit fails, and true when the node list is used up.
        for (std::size_t i = from; i < nodes.size(); ++i) {
            const Node& n = nodes[i];
            switch (n.op) {
                case Op::Group:
                    // Each repetition runs the group's children from the start; a stop inside ends
                    // the whole write.
                    for (int r = 0; r < n.repeat; ++r)
                        if (!run(n.children)) return false;
                    break;
                case Op::Data:
                    for (int r = 0; r < n.repeat; ++r) {
                        // Output stops at the first data descriptor without a value, so literals
                        // before it are still written: "(I3,' x',I3)" with one value gives "  1
                        // x".
                        if (next >= values.size()) return false;
                        if (!edit(n, values[next++])) return false;
                    }
                    break;
                case Op::Literal:
                    for (int r = 0; r < n.repeat; ++r) put(n.text);
                    break;
                case Op::X:
                // X and TR only move the position, so trailing skips add no blanks unless
                // something is written after them.
                case Op::TR: col += static_cast<std::size_t>(n.w); break;
                case Op::TL: col = col > static_cast<std::size_t>(n.w) ? col - static_cast<std::size_t>(n.w) : 0; break;
                // T is one-based; T1 and T0 both go to the first column.
                case Op::T: col = n.w > 0 ? static_cast<std::size_t>(n.w - 1) : 0; break;
                case Op::Slash: end_record(); break;
                case Op::Colon:
                    if (next >= values.size()) return false;
                    break;
                case Op::Scale: scale = n.w; break;
                case Op::Sign: plus = n.code == 'P'; break;
                // BN and BZ change nothing on output.
                case Op::Blank: break;
            }
        }
        return true;
    }

    bool edit(const Node& n, const Value& v) {
        // Alternatives 0 and 1 are integers and 2 and 3 are reals (float, double). Texts (4) and
        // logicals (5) are read only by the cases that accept them.
        const bool is_int = v.index() <= 1;
        const bool is_real = v.index() == 2 || v.index() == 3;
        long long iv = 0;
        double rv = 0;
        if (v.index() == 0) iv = std::get<int>(v);
        if (v.index() == 1) iv = std::get<long long>(v);
        if (v.index() == 2) rv = static_cast<double>(std::get<float>(v));
        if (v.index() == 3) rv = std::get<double>(v);
        // Each descriptor accepts only certain value kinds; every other pairing falls through to
        // the mismatch status below.
        switch (n.code) {
            case 'I':
                if (!is_int) break;
                put(edit_I_sign(iv, n.w, n.d));
                return true;
            case 'G':
                if (is_int) {
                    put(edit_I_sign(iv, n.w, -1));
                    return true;
                }
                if (is_real) {
                    if (n.d < 0) break;
                    // Without an Ee the exponent width is 2, passed as not explicit.
                    put(do_G(rv, v.index() == 2, n.w, n.d, n.e > 0 ? n.e : 2, n.e > 0, scale, plus));
                    return true;
                }
                if (v.index() == 4) {
                    put(edit_A(std::get<std::string_view>(v), n.w));
                    return true;
                }
                if (v.index() == 5) {
                    put(right_justify(std::get<bool>(v) ? "T" : "F", n.w));
                    return true;
                }
                break;
            case 'F':
                if (!is_real) break;
                put(do_F(rv, n.w, n.d, scale, plus));
                return true;
            case 'E':
            case 'D':
                if (!is_real) break;
                put(do_E(rv, n.w, n.d, n.e > 0 ? n.e : 2, n.e > 0, scale, plus, n.code));
                return true;
            case 'S':
                if (!is_real) break;
                // ES always uses scale 1, whatever kP set.
                put(do_E(rv, n.w, n.d, n.e > 0 ? n.e : 2, n.e > 0, 1, plus, 'E'));
                return true;
            case 'A':
                if (v.index() != 4) break;
                put(edit_A(std::get<std::string_view>(v), n.w));
                return true;
            case 'L':
                if (v.index() != 5) break;
                // L without a width uses two columns: " T".
                put(right_justify(std::get<bool>(v) ? "T" : "F", n.w > 0 ? n.w : 2));
                return true;
            default: break;
        }
        status = IOS_FORMAT_MISMATCH;
        return false;
    }

    // SP puts "+" into the blank just before the first character of the field: I4 of 12 gives "
    // +12". With no leading blank the plus does not fit, so I2 of 12 gives "**". An all-blank
    // field (m = 0, value 0) takes the plus in its last column.
    std::string edit_I_sign(long long iv, int w, int m) {
        std::string s = edit_I(iv, w, m);
        if (plus && iv >= 0 && !s.empty() && s[0] == ' ') {
            std::size_t k = s.find_first_not_of(' ');
            if (k != std::string::npos && k > 0)
                s[k - 1] = '+';
            else if (k == std::string::npos)
                s.back() = '+';  // blank (m = 0) field
        } else if (plus && iv >= 0) {
            s = stars(w);
        }
        return s;
    }
};

// Index of the group where format reversion starts: the last top-level
// group, or the whole format when there is none.
std::size_t reversion_point(const std::vector<Node>& nodes) {
    // Starting at 0 makes a format without groups rerun from its first item.
    std::size_t at = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].op == Op::Group) at = i;
    return at;
}

// Data items or groups repeated zero times do not count, since they take no value.
bool has_data(const std::vector<Node>& nodes) {
    for (const Node& n : nodes) {
        if (n.op == Op::Data && n.repeat > 0) return true;
        if (n.op == Op::Group && n.repeat > 0 && has_data(n.children)) return true;
    }
    return false;
}

}  // namespace

// ---- single descriptors -------------------------------------------------------

std::string edit_I(long long value, int w, int m) {
    std::string digits;
    // With m = 0 a zero value gets no digits, so "I3.0" of 0 is "   ".
    if (value == 0 && m == 0) {
        digits.clear();
    } else {
        // The magnitude is negated in unsigned arithmetic, so the most negative long long is
        // written without overflow.
        unsigned long long a = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                         : static_cast<unsigned long long>(value);
        digits = std::to_string(a);
        // m is a minimum digit count, padded with zeros after the sign: I5.3 of 7 gives "  007",
        // and of -7 gives " -007".
        if (m > 0 && static_cast<int>(digits.size()) < m)
            digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
    }
    if (value < 0) digits.insert(0, 1, '-');
    // Width zero gives the shortest form, or one blank when there are no digits.
    if (w == 0) return digits.empty() ? std::string(" ") : digits;
    return right_justify(digits, w);
}

std::string edit_F(double value, int w, int d) { return do_F(value, w, d, 0, false); }

// An exponent width of 2 is taken as the default form, so exponents above 99 drop the letter
// instead of overflowing.
std::string edit_E(double value, int w, int d, int e) {
    return do_E(value, w, d, e, e != 2, 0, false, 'E');
}

std::string edit_G(double value, int w, int d, int e) {
    return do_G(value, false, w, d, e, e != 2, 0, false);
}

// The float overload makes the F/E choice with float comparisons.
std::string edit_G(float value, int w, int d, int e) {
    return do_G(static_cast<double>(value), true, w, d, e, e != 2, 0, false);
}

// A negative width writes the whole text. A longer text keeps its first w characters, and a
// shorter one is right-justified: A5 of "ab" gives "   ab".
std::string edit_A(std::string_view text, int w) {
    if (w < 0) return std::string(text);
    const std::size_t uw = static_cast<std::size_t>(w);
    if (text.size() >= uw) return std::string(text.substr(0, uw));
    return std::string(uw - text.size(), ' ') + std::string(text);
}

// ---- format interpreter ---------------------------------------------------------

std::vector<std::string> format_records(std::string_view fmt, std::span<const Value> values, int* status) {
    std::vector<Node> nodes;
    FormatParser parser(fmt);
    Writer wr;
    wr.values = values;
    // A format that does not parse yields no records and IOS_FORMAT_SYNTAX.
    if (!parser.parse(nodes)) {
        if (status) *status = IOS_FORMAT_SYNTAX;
        return {};
    }
    // The first pass runs from the first item. If it completes with values left, format reversion
    // starts a new record and reruns from the last top-level group, or from the whole format,
    // until the values are used up.
    bool more = wr.run(nodes);
    if (more && wr.next < values.size()) {
        const std::size_t at = reversion_point(nodes);
        // A format with no data descriptor can never take the remaining values.
        if (!has_data(nodes)) {
            wr.status = IOS_FORMAT_MISMATCH;
        } else {
            while (more && wr.next < values.size()) {
                wr.end_record();
                const std::size_t before = wr.next;
                more = wr.run(nodes, at);
                // A pass that takes no value would repeat forever, so it ends the write as a
                // mismatch.
                if (more && wr.next == before) {  // a reversion that takes no value
                    wr.status = IOS_FORMAT_MISMATCH;
                    break;
                }
            }
        }
    }
    // The record in progress always ends, so at least one record is returned even when nothing was
    // written. "(I3)" with 1, 2 and 3 gives "  1", "  2" and "  3".
    wr.end_record();
    if (status) *status = wr.status;
    return std::move(wr.records);
}

std::vector<std::string> format_records(std::string_view fmt, std::initializer_list<Value> values, int* status) {
    return format_records(fmt, std::span<const Value>(values.begin(), values.size()), status);
}

std::string format(std::string_view fmt, std::initializer_list<Value> values) {
    auto recs = format_records(fmt, values);
    // Only the first record is kept; records after a "/" or a reversion are dropped.
    return recs.empty() ? std::string() : recs.front();
}

// Records made before editing stopped are still written, even on a mismatch. A failing write_line
// status is returned first and wins over the format status.
int write_fmt(int unit, std::string_view fmt, std::span<const Value> values) {
    int status = 0;
    auto recs = format_records(fmt, values, &status);
    for (const auto& r : recs) {
        int s = write_line(unit, r);
        if (s != 0) return s;
    }
    return status;
}

int write_fmt(int unit, std::string_view fmt, std::initializer_list<Value> values) {
    return write_fmt(unit, fmt, std::span<const Value>(values.begin(), values.size()));
}

std::string list_directed(std::span<const Value> values) {
    std::string out;
    bool first = true;
    bool prev_text = false;
    for (const Value& v : values) {
        // Values are separated by one blank, except between two texts.
        const bool text = v.index() == 4;
        // Each value gets one leading blank, except a text directly after a text, so adjacent
        // texts join: 1, "ab", "cd" gives 11 columns for the 1, then " ab" and "cd".
        if (first || !(text && prev_text)) out.push_back(' ');
        first = false;
        prev_text = text;
        out += list_value(v);
    }
    return out;
}

std::string list_directed(std::initializer_list<Value> values) {
    return list_directed(std::span<const Value>(values.begin(), values.size()));
}

// The whole list goes out as one record.
int write_list(int unit, std::span<const Value> values) { return write_line(unit, list_directed(values)); }

int write_list(int unit, std::initializer_list<Value> values) {
    return write_line(unit, list_directed(values));
}

// ---- strict number readers ---------------------------------------------------------

namespace {

// Checks the syntax [sign] digits [. digits] [E|D [sign] digits] of the
// text without its surrounding blanks and tabs.  number: that text without
// a leading '+'; exponent: the position of its exponent letter in number,
// or npos.
bool real_syntax(std::string_view t, std::string_view& number, std::size_t& exponent) {
    std::size_t a = 0, b = t.size();
    while (a < b && (t[a] == ' ' || t[a] == '\t')) ++a;
    while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
    if (a == b) return false;
    auto digit = [&](std::size_t k) { return t[k] >= '0' && t[k] <= '9'; };
    std::size_t i = a;
    // A '+' is removed from number by moving its start; a '-' stays in it.
    if (t[i] == '+')
        a = ++i;
    else if (t[i] == '-')
        ++i;
    const std::size_t mant = i;
    while (i < b && digit(i)) ++i;
    std::size_t mant_digits = i - mant;
    if (i < b && t[i] == '.') {
        const std::size_t frac = ++i;
        while (i < b && digit(i)) ++i;
        mant_digits += i - frac;
    }
    // At least one digit is required before or after the point: "." and "-" fail, while ".5" and
    // "5." pass.
    if (mant_digits == 0) return false;
    exponent = std::string_view::npos;
    if (i < b && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        // exponent counts from the start of number: " +1.5D3 " gives number "1.5D3" with exponent
        // 3.
        exponent = i - a;
        ++i;
        if (i < b && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t exp = i;
        while (i < b && digit(i)) ++i;
        // An exponent letter must be followed by digits, so "1E" fails, as does any trailing
        // character below.
        if (i == exp) return false;
    }
    if (i != b) return false;
    number = t.substr(a, b - a);
    return true;
}

// Exact powers of ten of a double and of a float.
constexpr double POW10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// 10**22 and 10**10 are the largest powers of ten that a double and a float hold exactly.
constexpr float POW10F[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The common number of a file (a few significant digits and a small
// exponent) in one pass: when its digits make an integer m that the type
// holds exactly and its power of ten p is exact too, m * p or m / p is one
// correctly rounded operation, so the value is the one from_chars gives
// (Clinger's fast path).  false when the text is anything else; the full
// reading below then decides, errors included.
template <class Real>
bool quick_real_as(std::string_view t, Real& value) {
    // Every integer up to 2**24 (float) or 2**53 (double) converts exactly.
    constexpr std::uint64_t MAX_MANTISSA = std::is_same_v<Real, float> ? (1u << 24) : (std::uint64_t(1) << 53);
    constexpr int MAX_POWER = std::is_same_v<Real, float> ? 10 : 22;
    // Only blanks are trimmed here; a tab makes the text fall through to the full reading.
    std::size_t i = 0, b = t.size();
    while (i < b && t[i] == ' ') ++i;
    while (b > i && t[b - 1] == ' ') --b;
    if (i == b) return false;
    bool negative = false;
    if (t[i] == '-' || t[i] == '+') negative = t[i++] == '-';
    std::uint64_t m = 0;
    int digits = 0, significant = 0, scale = 0;
    // take appends digits to m. significant counts digits from the first nonzero one, so leading
    // zeros ("0.000125") cost nothing, and its cap of 19 keeps m inside uint64. Each fraction
    // digit lowers the power of ten by one.
    auto take = [&](bool fraction) {
        for (; i < b && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
            if (significant == 19) return false;
            m = m * 10 + static_cast<unsigned>(t[i] - '0');
            if (m != 0) ++significant;
            if (fraction) --scale;
        }
        return true;
    };
    if (!take(false)) return false;
    if (i < b && t[i] == '.') {
        ++i;
        if (!take(true)) return false;
    }
    if (digits == 0) return false;
    if (i < b && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        ++i;
        bool down = false;
        if (i < b && (t[i] == '+' || t[i] == '-')) down = t[i++] == '-';
        const std::size_t first = i;
        int e = 0;
        for (; i < b && t[i] >= '0' && t[i] <= '9'; ++i)
            if (e < 1000) e = e * 10 + (t[i] - '0');
        if (i == first) return false;
        scale += down ? -e : e;
    }
    // "12.5" gives m = 125 and scale -1, so 125 / 10 = 12.5; "-3E2" gives 3 * 100, negated.
    if (i != b || m > MAX_MANTISSA || scale < -MAX_POWER || scale > MAX_POWER) return false;
    Real v = static_cast<Real>(m);
    if constexpr (std::is_same_v<Real, float>)
        v = scale < 0 ? v / POW10F[-scale] : v * POW10F[scale];
    else
        v = scale < 0 ? v / POW10[-scale] : v * POW10[scale];
    value = negative ? -v : v;
    return true;
}

// A number the quick path does not take, once real_syntax accepted it:
// std::from_chars (correctly rounded, as strtod) where it can tell the value; a value beyond the range
// goes to strtod, which gives an underflow its rounded value and an overflow
// infinity, refused.  A D exponent is read as E.
template <class Real>
bool parse_real_as(std::string_view text, Real& value) {
    if (quick_real_as(text, value)) return true;
    std::string_view number;
    std::size_t exponent = 0;
    if (!real_syntax(text, number, exponent)) return false;
    std::string s(number);
    // from_chars takes no D exponent, so the letter is rewritten as 'e'.
    if (exponent != std::string_view::npos) s[exponent] = 'e';
    Real v{};
    // For a value beyond the type's range, from_chars reports result_out_of_range and leaves v
    // unchanged, so strtod decides below.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && end == s.data() + s.size()) {
        value = v;
        return true;
    }
    // errno is cleared so that ERANGE refers to this call. Overflow (infinity with ERANGE) is
    // refused, and underflow keeps strtod's rounded result, which may be zero or subnormal.
    errno = 0;
    if constexpr (std::is_same_v<Real, float>)
        v = std::strtof(s.c_str(), nullptr);
    else
        v = std::strtod(s.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(v)) return false;
    value = v;
    return true;
}

}  // namespace

bool parse_real(std::string_view text, double& value) { return parse_real_as(text, value); }

// The float overload rounds once, straight to float, not through a double.
bool parse_real(std::string_view text, float& value) { return parse_real_as(text, value); }

// Blanks and tabs are allowed around the number but not inside it; a sign with no digits fails.
bool parse_int(std::string_view text, int& value) {
    std::size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
    if (a == b) return false;
    bool neg = false;
    if (text[a] == '+' || text[a] == '-') {
        neg = text[a] == '-';
        ++a;
    }
    if (a == b) return false;
    long long v = 0;
    for (std::size_t i = a; i < b; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        v = v * 10 + (text[i] - '0');
        // The running value may reach INT_MAX + 1, so INT_MIN's magnitude is accepted with a minus
        // sign while the same digits without one are refused at the range check. The cap also
        // keeps long digit strings from overflowing long long.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (neg) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// ---- formatted input ---------------------------------------------------------------

namespace {

// Numeric input field: blanks are ignored (an all-blank field is zero); a
// real without a point takes d implied decimals; the exponent may be
// written E, D, or as a bare signed number after the mantissa.
bool read_real_field(std::string_view f, int d, double& v) {
    // Blanks and tabs are removed anywhere in the field, so "1 2.5" reads as 12.5, and an empty
    // field is zero.
    std::string s;
    for (char c : f)
        if (c != ' ' && c != '\t') s.push_back(c);
    if (s.empty()) {
        v = 0.0;
        return true;
    }
    // split mantissa / exponent
    std::size_t i = 0;
    std::string mant, expo;
    if (s[i] == '+' || s[i] == '-') mant.push_back(s[i++]);
    int nd = 0;
    bool point = false;
    // Only one point is allowed; a second one ends the mantissa and then fails as an unknown
    // exponent letter.
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == '.' && !point))) {
        if (s[i] == '.')
            point = true;
        else
            ++nd;
        mant.push_back(s[i++]);
    }
    if (nd == 0) return false;
    // The exponent is E, D or Q with an optional sign, or a bare sign: "1.5+3" and "1.5E3" both
    // give 1500. It needs digits and must end the field.
    if (i < s.size()) {
        if (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd' || s[i] == 'Q' || s[i] == 'q')
            ++i;
        else if (s[i] != '+' && s[i] != '-')
            return false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expo.push_back(s[i++]);
        int ed = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            expo.push_back(s[i++]);
            ++ed;
        }
        if (ed == 0 || i != s.size()) return false;
    }
    long ex = expo.empty() ? 0 : std::strtol(expo.c_str(), nullptr, 10);
    // Implied decimals apply only without a point: "12345" with d = 2 becomes "12345e-2", i.e.
    // 123.45; "123E1" with d = 2 gives 12.3; "1.5" stays 1.5.
    if (!point && d > 0) ex -= d;
    std::string full = mant + "e" + std::to_string(ex);
    errno = 0;
    // Overflow to infinity is refused; underflow is accepted.
    v = std::strtod(full.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(v)) return false;
    return true;
}

// Blanks anywhere are ignored and an empty field is zero. The rest must satisfy parse_int; there
// are no implied decimals.
bool read_int_field(std::string_view f, int& v) {
    std::string s;
    for (char c : f)
        if (c != ' ' && c != '\t') s.push_back(c);
    if (s.empty()) {
        v = 0;
        return true;
    }
    return parse_int(s, v);
}

// One formatted read of a single record into targets. col is the next column, and status holds the
// error that stopped the read.
struct Reader {
    std::string_view rec;
    std::span<const FmtTarget> targets;
    std::size_t next = 0;
    std::size_t col = 0;
    int status = 0;

    // Returns up to w characters from col. Past the end of the record the field is empty, and a
    // record that ends inside the field gives a short one. col always advances by w, so later
    // fields keep their columns.
    std::string_view field(std::size_t w) {
        if (col >= rec.size()) {
            col += w;
            return {};
        }
        std::string_view f = rec.substr(col, w);
        col += w;
        return f;
    }

    bool run(const std::vector<Node>& nodes, std::size_t from = 0) {
        for (std::size_t i = from; i < nodes.size(); ++i) {
            const Node& n = nodes[i];
            switch (n.op) {
                case Op::Group:
                    for (int r = 0; r < n.repeat; ++r)
                        if (!run(n.children)) return false;
                    break;
                case Op::Data:
                    for (int r = 0; r < n.repeat; ++r) {
                        if (next >= targets.size()) return false;
                        if (!read_one(n, targets[next++])) return false;
                    }
                    break;
                // A literal in an input format only skips its width.
                case Op::Literal: col += n.text.size(); break;
                case Op::X:
                case Op::TR: col += static_cast<std::size_t>(n.w); break;
                case Op::TL: col = col > static_cast<std::size_t>(n.w) ? col - static_cast<std::size_t>(n.w) : 0; break;
                case Op::T: col = n.w > 0 ? static_cast<std::size_t>(n.w - 1) : 0; break;
                case Op::Slash:
                    // One record only: the rest of the fields read as blank.
                    col = rec.size();
                    rec = {};
                    break;
                case Op::Colon:
                    if (next >= targets.size()) return false;
                    break;
                // Scale, sign and blank descriptors are ignored on input; a kP factor does not
                // change the values read.
                default: break;
            }
        }
        return true;
    }

    bool read_one(const Node& n, const FmtTarget& t) {
        const char code = n.code;
        // Text targets take A or G. Without a width, the field is as wide as the target.
        if (t.kind == FmtTarget::Kind::Text) {
            if (code != 'A' && code != 'G') {
                status = IOS_FORMAT_MISMATCH;
                return false;
            }
            const std::size_t len = t.length;
            const std::size_t w = n.w > 0 ? static_cast<std::size_t>(n.w) : len;
            std::string f(field(w));
            f.resize(w, ' ');  // short record: padded with blanks
            char* out = static_cast<char*>(t.target);
            // A field at least as wide as the target gives its rightmost len characters: A5 of
            // "HELLO" into a 3-character text gives "LLO". A narrower field is left-justified and
            // blank-padded: A2 of "AB" into 4 characters gives "AB  ".
            if (w >= len) {
                std::memcpy(out, f.data() + (w - len), len);
            } else {
                std::memcpy(out, f.data(), w);
                std::memset(out + w, ' ', len - w);
            }
            return true;
        }
        // Numbers need an explicit positive width; A and L on a numeric target are mismatches.
        if (code == 'A' || code == 'L' || n.w <= 0) {
            status = IOS_FORMAT_MISMATCH;
            return false;
        }
        std::string_view f = field(static_cast<std::size_t>(n.w));
        if (t.kind == FmtTarget::Kind::Int) {
            int v = 0;
            if (code != 'I' && code != 'G') {
                status = IOS_FORMAT_MISMATCH;
                return false;
            }
            if (!read_int_field(f, v)) {
                status = IOS_INPUT_CONVERSION;
                return false;
            }
            *static_cast<int*>(t.target) = v;
            return true;
        }
        // Real targets take F, E, D, ES or G, but not I.
        if (code == 'I') {
            status = IOS_FORMAT_MISMATCH;
            return false;
        }
        double v = 0;
        // A positive d is the count of implied decimals for a field without a point.
        if (!read_real_field(f, n.d > 0 ? n.d : 0, v)) {
            status = IOS_INPUT_CONVERSION;
            return false;
        }
        if (t.kind == FmtTarget::Kind::Float) {
            // A finite value too large for a float is refused as a conversion error instead of
            // becoming infinity.
            if (std::isfinite(v) && std::fabs(v) > 3.4028234663852886e38) {
                status = IOS_INPUT_CONVERSION;
                return false;
            }
            *static_cast<float*>(t.target) = static_cast<float>(v);
        } else {
            *static_cast<double*>(t.target) = v;
        }
        return true;
    }
};

}  // namespace

int read_fmt(std::string_view record, std::string_view fmt, std::span<const FmtTarget> targets) {
    std::vector<Node> nodes;
    FormatParser parser(fmt);
    // A format that does not parse assigns no target.
    if (!parser.parse(nodes)) return IOS_FORMAT_SYNTAX;
    Reader rd;
    rd.rec = record;
    rd.targets = targets;
    bool more = rd.run(nodes);
    if (more && rd.next < targets.size()) {
        if (!has_data(nodes)) return IOS_FORMAT_MISMATCH;
        // Reversion would need the next record; this reads one record, so
        // the remaining items are read from blank fields.
        const std::size_t at = reversion_point(nodes);
        while (more && rd.next < targets.size()) {
            // Each reversion pass reads from a blank record, so numbers become zero and texts
            // blanks: "(I3)" on "  1" with two integer targets gives 1 and 0.
            rd.rec = {};
            rd.col = 0;
            const std::size_t before = rd.next;
            more = rd.run(nodes, at);
            // A pass that fills no target would repeat forever.
            if (more && rd.next == before) return IOS_FORMAT_MISMATCH;
        }
    }
    // 0, or the status read_one set when it stopped; targets filled before the error keep their
    // new values.
    return rd.status;
}

}  // namespace fio
