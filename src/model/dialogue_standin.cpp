// STAND-IN: see dialogue_standin.hpp.
#include "model/dialogue_standin.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/fio/fio.hpp"

namespace talvex::model_standin {

namespace {

// Switch values reached through indices 1 to 19, index 0 unused; pauses counts PRESS_RETURN calls.
int switches[20] = {};
int pauses = 0;

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::string rtrim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return std::string(s.substr(0, n));
}

// A namespace-scope object whose constructor sets the switch defaults during static
// initialisation, before main runs.
struct SwitchInit {
    SwitchInit() { reset_switches(); }
} switch_init;

}  // namespace

// Besides the three defaults, it clears the pause count that press_return_count reports.
void reset_switches() {
    for (int& s : switches) s = 0;
    switches[SW_CONSOLE_OUT] = 6;
    switches[SW_IRCK] = 1;
    switches[SW_NWCK] = 5;
    pauses = 0;
}

// Indices outside 1 to 19 read as 0 and are ignored on set.
int DLG_GET_SWITCH(int index) { return (index >= 1 && index <= 19) ? switches[index] : 0; }

void DLG_SET_SWITCH(int index, int value) {
    if (index >= 1 && index <= 19) switches[index] = value;
}

// Drops leading and trailing blanks and shrinks each inner run of blanks to one, then pads the
// text back to its old length with blanks and returns the length that matters; for example "  A  B
// " becomes "A B    " with 3 returned.
int SQUEEZE_BLANKS(std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool gap = false;
    for (char c : text) {
        if (c == ' ') {
            gap = !out.empty();
        } else {
            if (gap) out.push_back(' ');
            gap = false;
            out.push_back(c);
        }
    }
    const int used = static_cast<int>(out.size());
    out.resize(text.size(), ' ');
    text = out;
    return used;
}

// Blanks and commas separate words; a comma right after another comma or at the line start adds an
// empty word, while blanks beside a comma add nothing, so "a,,b" gives three words and "a , b"
// two. Words are cut to word_length characters and words beyond maximum are dropped.
void SPLIT_WORDS(std::string_view line, std::vector<std::string>& words, int& count, int maximum,
                 int word_length) {
    words.assign(static_cast<std::size_t>(maximum > 0 ? maximum : 0), std::string());
    count = 0;
    bool in_word = false;
    bool comma_pending = true;
    auto new_word = [&]() -> std::string* {
        if (count >= maximum) return nullptr;
        ++count;
        words[static_cast<std::size_t>(count - 1)].clear();
        return &words[static_cast<std::size_t>(count - 1)];
    };
    std::string* current = nullptr;
    bool dropping = false;
    for (char c : line) {
        if (!in_word) {
            if (c == ' ') continue;
            if (c == ',') {
                if (comma_pending) new_word();
                comma_pending = true;
                continue;
            }
            current = new_word();
            dropping = current == nullptr;
            in_word = true;
            if (!dropping) current->push_back(c);
        } else {
            if (c == ' ') {
                in_word = false;
                comma_pending = false;
            } else if (c == ',') {
                in_word = false;
                comma_pending = true;
            } else if (!dropping && static_cast<int>(current->size()) < word_length) {
                current->push_back(c);
            }
        }
    }
}

// Status 2 for a length outside 1 to 50, -1 for a blank text, 1 for anything but a plain decimal
// with an optional integer exponent after E, 0 otherwise. A missing mantissa counts as 1, so "E3"
// gives 1000.
void DECODE_NUMBER(float& real_value, std::int32_t& integer_value, std::string_view text,
                   int& status, bool* fits_integer) {
    if (text.size() < 1 || text.size() > 50) {
        status = 2;
        return;
    }
    std::string t = rtrim(upper(text));
    std::size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) {
        status = -1;
        return;
    }
    t = t.substr(first);
    auto parse = [](const std::string& s, double& v) {
        if (s.empty()) return false;
        const char* p = s.c_str();
        char* end = nullptr;
        // Only plain decimal forms: sign, digits, point, digits.
        std::size_t i = 0;
        if (s[i] == '+' || s[i] == '-') ++i;
        bool digits = false, point = false;
        for (; i < s.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(s[i]))) digits = true;
            else if (s[i] == '.' && !point) point = true;
            else return false;
        }
        if (!digits) return false;
        v = std::strtod(p, &end);
        return true;
    };
    double value = 0.0;
    std::size_t e = t.rfind('E');
    if (e == std::string::npos) {
        if (!parse(t, value)) {
            status = 1;
            return;
        }
    } else {
        double mant = 1.0, expo = 0.0;
        std::string m = t.substr(0, e), x = t.substr(e + 1);
        if (e > 0 && !parse(m, mant)) {
            status = 1;
            return;
        }
        if (!parse(x, expo) || x.find('.') != std::string::npos) {
            status = 1;
            return;
        }
        // Exponents of 38 and above are clamped to 38 with the mantissa at most 1.7, so "5E40"
        // gives 1.7E38.
        if (expo >= 38) {
            expo = 38;
            if (mant > 1.7) mant = 1.7;
        }
        value = mant * std::pow(10.0, expo);
    }
    status = 0;
    real_value = static_cast<float>(value);
    // The integer is the value truncated toward zero, or 0 when it falls outside the 32-bit range;
    // fits_integer, when given, tells which.
    const double tv = std::trunc(value);
    const bool fits = std::fabs(tv) <= 2147483647.0;
    integer_value = fits ? static_cast<std::int32_t>(tv) : 0;
    if (fits_integer) *fits_integer = fits;
}

// Compares the first min(recorded words, SW_NWCK) words, each recorded word cut to 8 characters
// and required to be a prefix of the question's word; "*" matches anything and SW_NWCK below 1
// matches everything. With split other than 1 the recorded words of the last split are reused.
int MATCH_IDENT(int split, std::string_view recorded, std::string_view question) {
    static std::vector<std::string> rec_words;
    static int rec_count = 0;
    const int nwck = switches[SW_NWCK];
    if (nwck < 1) return 1;
    if (split == 1) SPLIT_WORDS(recorded, rec_words, rec_count, 5, 8);
    const int used = std::min(rec_count, nwck);
    if (used < 1) return 0;
    std::vector<std::string> q_words;
    int q_count = 0;
    SPLIT_WORDS(question, q_words, q_count, 5, 8);
    if (q_count < used) return 0;
    for (int k = 0; k < used; ++k) {
        std::string r = upper(rec_words[static_cast<std::size_t>(k)]);
        std::string q = upper(q_words[static_cast<std::size_t>(k)]);
        if (r == "*") continue;
        // When the first two characters differ, a leading point gains a 0 to meet a leading 0 on
        // the other side; for example recorded "0.5" against ".5" turns the question word into
        // "0.5", which then matches.
        if (r.size() >= 1 && q.size() >= 1 && r.substr(0, 2) != q.substr(0, 2)) {
            if (r[0] == '.' && q[0] == '0') r = "0" + r;
            else if (q[0] == '.' && r[0] == '0') q = "0" + q;
            else if (r.rfind("-.", 0) == 0 && q.rfind("-0", 0) == 0) r = "-0" + r.substr(1);
            else if (q.rfind("-.", 0) == 0 && r.rfind("-0", 0) == 0) q = "-0" + q.substr(1);
        }
        if (r.size() > 8) r.resize(8);
        if (q.compare(0, r.size(), r) != 0) return 0;
    }
    return 1;
}

// Waits for nothing; it only counts the call for press_return_count, leaving status alone.
void PRESS_RETURN(int& status) {
    (void)status;
    ++pauses;
}

int press_return_count() { return pauses; }

void PRINT_TEXT_BLOCK(int before, int after, const std::vector<std::string>& lines) {
    // Writes to the unit held by SW_CONSOLE_OUT, each line right-trimmed and led by one blank.
    const int unit = switches[SW_CONSOLE_OUT];
    for (int i = 0; i < before; ++i) fio::write_line(unit, "");
    for (const std::string& l : lines) fio::write_line(unit, " " + rtrim(l));
    for (int i = 0; i < after; ++i) fio::write_line(unit, "");
}

// A record is cut to length; blank lines, and lines starting with an apostrophe after squeezing,
// are skipped.
void READ_DATA_RECORD(int unit, std::string& buffer, std::size_t length, int& status) {
    for (;;) {
        std::string rec;
        status = fio::read_line(unit, rec);
        if (status != 0) return;
        if (rec.size() > length) rec.resize(length);
        if (rec.find_first_not_of(' ') == std::string::npos) continue;
        int used = SQUEEZE_BLANKS(rec);
        rec.resize(static_cast<std::size_t>(used));
        if (!rec.empty() && rec[0] == '\'') continue;
        buffer = rec;
        return;
    }
}

// Severity 1 is an error and 3 a warning, both printing ierr when it is 0 or more and then the
// non-blank lines cut to 79 characters; 2 reports an error from a lower level without the lines;
// any other code prints only a complaint about the code. The name is cut to 40 characters, and a
// line holding one blank always ends the block.
void TVQERR(std::string_view name, int ierr, const std::vector<std::string>& lines, int severity,
            int unit) {
    std::string nm = rtrim(name);
    if (nm.size() > 40) nm.resize(40);
    auto i3 = [](int v) {
        std::string s = std::to_string(v);
        return s.size() < 3 ? std::string(3 - s.size(), ' ') + s : s;
    };
    if (severity == 1 || severity == 3 || severity == 2) fio::write_line(unit, "");
    if (severity == 1) {
        fio::write_line(unit, ierr >= 0 ? " *********** ERROR" + i3(ierr) + " in " + nm + " ************"
                                        : " *********** ERROR in " + nm + " ************");
    } else if (severity == 3) {
        fio::write_line(unit, ierr >= 0 ? " ********** WARNING" + i3(ierr) + " from " + nm + " ************"
                                        : " *********** WARNING from " + nm + " ************");
    } else if (severity == 2) {
        fio::write_line(unit, " ********** ERROR in " + nm + " *************");
        fio::write_line(unit, " Returned from lower level");
    } else {
        std::string c = std::to_string(severity);
        fio::write_line(unit, "TVQERR: WRONG ERROR SEVERITY CODE:" + std::string(5 - std::min<std::size_t>(5, c.size()), ' ') + c + " !");
    }
    if (severity == 1 || severity == 3) {
        for (const std::string& l : lines) {
            std::string t = rtrim(l);
            if (t.find_first_not_of(' ') == std::string::npos) continue;
            if (t.size() > 79) t.resize(79);
            fio::write_line(unit, " " + t);
        }
    }
    fio::write_line(unit, " ");
}

}  // namespace talvex::model_standin
