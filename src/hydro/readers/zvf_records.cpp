/*
 * Helpers shared by the readers of the hydrodynamic results file. They turn float record words
 * into integers, build 80-character message lines, read records through the brakor calls with
 * unread words zeroed, find the body and its transformation, assemble the identification text, and
 * detect the file's units from the gravity and density in WGLOBDEF. They also list the WDRESREF
 * directions and frequencies with their result cases. The gravity and density live in the run-wide
 * zvf_reader_state. A walking reader calls zvf_lists once, then zvf_direction for each k, which
 * builds the ZvfCaseIndex on first use, and finally zvf_sort_lists with the last perm.
 */
#include "hydro/readers/zvf_records.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "numerics/waves_angles.hpp"
#include "records/results/results_layer.hpp"
#include "utility/file_names.hpp"

namespace talvex {

// A function-local static: one state for the whole run, created on the first call and shared by
// every reader.
ZVF_READER_STATE& zvf_reader_state() {
    static ZVF_READER_STATE state;
    return state;
}

// Assigning a default-constructed value clears units_known, so the next ZVF_UNITS call reads
// WGLOBDEF again instead of reusing the cached gravity and density.
void reset_zvf_reader_state() { zvf_reader_state() = ZVF_READER_STATE{}; }

// Example: 2.5f gives 3, -2.5f gives -3 and 3.4f gives 3; NaN or infinity gives ZVF_NOT_INTEGER.
int zvf_int(float word) {
    if (!std::isfinite(word)) return ZVF_NOT_INTEGER;
    const double r = std::round(static_cast<double>(word));  // halves away from zero
    // INT_MIN itself is rejected, so the sentinel ZVF_NOT_INTEGER can never also be a genuine
    // result.
    if (r <= static_cast<double>(INT_MIN) || r > static_cast<double>(INT_MAX)) return ZVF_NOT_INTEGER;
    return static_cast<int>(r);
}

// Example: 42 gives "42" followed by six blanks; 123456789 keeps all nine characters.
std::string zvf_num(long long value) {
    std::string s = std::to_string(value);
    if (s.size() < 8) s.resize(8, ' ');
    return s;
}

std::string zvf_trim(long long value) { return std::to_string(value); }

// Texts beyond messages.size() are dropped; each text written is padded or cut to
// ZVF_MESSAGE_LENGTH.
void zvf_lines(ZvfMessages& messages, std::initializer_list<std::string> lines) {
    std::size_t k = 0;
    for (const std::string& l : lines) {
        if (k >= messages.size()) break;
        std::string s = l;
        s.resize(ZVF_MESSAGE_LENGTH, ' ');
        messages[k++] = s;
    }
}

void zvf_blank(ZvfMessages& messages) {
    for (auto& l : messages) l.assign(ZVF_MESSAGE_LENGTH, ' ');
}

// On success status is left as it was; only a failure writes 116 and the three lines.
bool zvf_dof_ok(std::string_view reader, int n, ZvfMessages& messages, int& status) {
    if (n == 3 || n == 6) return true;
    status = 116;
    zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in " + std::string(reader) + ".",
                         "The number of degrees of freedom of system must be 3 or 6. Current value is: " + zvf_num(n),
                         "Error flag: " + zvf_num(116)});
    return false;
}

// A nonzero status from GNRC73 passes through unchanged; only a clean count of zero or less
// becomes 7309.
void zvf_count(std::string_view group, int& count, int& status) {
    int nref = 0;
    std::array<int, 3> high{};
    count = 0;
    brakor::GNRC73(group, count, high, nref, status);
    if (status == 0 && count <= 0) status = 7309;
}

void zvf_read(std::string_view group, std::array<int, 3> refs, int nrefs, std::vector<float>& buf, int& nw,
              int& status) {
    std::fill(buf.begin(), buf.end(), 0.0f);
    nw = 0;
    brakor::GRES73(group, nw, refs, nrefs, buf, static_cast<int>(buf.size()), status);
    // Clamping keeps the fill start inside buf even if the reported count is negative or larger
    // than the buffer.
    nw = std::clamp(nw, 0, static_cast<int>(buf.size()));
    // Words the record did not fill stay zero.
    std::fill(buf.begin() + nw, buf.end(), 0.0f);
}

// t is read as four columns of four words: y[i] = t[i]*x0 + t[4+i]*x1 + t[8+i]*x2, so t[3], t[7],
// t[11] and t[15] are unused. Example: t[0] = t[5] = t[10] = 1 and all others 0 gives y = x.
std::array<float, 3> ZvfBody::vector(const std::array<float, 3>& x) const {
    std::array<float, 3> y{};
    for (int i = 0; i < 3; ++i) y[i] = t[i] * x[0] + t[4 + i] * x[1] + t[8 + i] * x[2];
    return y;
}

std::array<float, 3> ZvfBody::point(const std::array<float, 3>& x) const {
    std::array<float, 3> y = vector(x);
    // The translation is taken from t[12], t[13] and t[14], added after the rotation.
    for (int i = 0; i < 3; ++i) y[i] += t[12 + i];
    return y;
}

namespace {

// Reads the records there are of a group of one reference, in the order of
// their references, into a buffer of `words` words and hands each one read
// (a cut one too) to take(buf, nw, r), which returns false to stop.
// Returns 0, or the negative status of the list or of a read (at record
// *failed, of *failed_words words).
template <class Take>
int each_record(std::string_view group, std::size_t words, Take take, int* failed = nullptr,
                int* failed_words = nullptr) {
    // The table can be far longer than the records in it.
    std::vector<int> refs;
    int status = 0;
    brakor::GREFS73(group, refs, status);
    if (failed) *failed = 0;
    if (failed_words) *failed_words = 0;
    // A failure of the reference list returns before any read, with *failed and *failed_words left
    // at 0.
    if (status < 0) return status;
    // One buffer is reused for every record; zvf_read zeroes it before each read, so no words leak
    // from the previous record.
    std::vector<float> buf(words);
    for (const int r : refs) {
        int nw = 0, st = 0;
        zvf_read(group, {r, 0, 0}, 1, buf, nw, st);
        if (st < 0) {
            if (failed) *failed = r;
            if (failed_words) *failed_words = nw;
            return st;
        }
        // A reference outside the table: so are all after it.
        if (st == 7305) break;
        // Status 0 and 7304 records go on to take; any other nonnegative status skips the record
        // silently.
        if (st != 0 && st != 7304) continue;
        if (!take(buf, nw, r)) break;
    }
    return 0;
}

}  // namespace

void zvf_find_body(std::string_view reader, int body, int max_words, ZvfBody& found, ZvfMessages& messages,
                   int& status) {
    const std::string name(reader);
    int nrec = 0, nref = 0;
    std::array<int, 3> high{};
    // Any nonzero count status ends the lookup here, positive ones included.
    brakor::GNRC73("WBODCON ", nrec, high, nref, status);
    if (status != 0) {
        zvf_lines(messages, {"Error checking Vandu Hydrodynamic Results File in " + name + ". Data type WBODCON",
                             "Body reference number. Data type empty, not found or contains error.",
                             "Number of data type records: " + zvf_num(nrec),
                             "Vandu error flag           : " + zvf_num(status)});
        return;
    }
    // The WBODY copy below reads words up to index 31 and the WBODCON test reads index 2, so
    // callers pass max_words of at least 32.
    std::vector<float> buf(static_cast<std::size_t>(max_words));
    // Reports status as it stands when called, which is the read status assigned just before each
    // call.
    auto read_failed = [&](const char* type, int ref, int nw) {
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in " + name + ". Data type " + type,
                             "Body identification number: " + zvf_trim(body) +
                                 ". Internal reference number: " + zvf_trim(ref),
                             "Number of values found on record   : " + zvf_num(nw),
                             "Vandu error flag                   : " + zvf_num(status)});
    };
    bool matched = false;
    int failed = 0, failed_words = 0;
    status = each_record(
        "WBODCON ", buf.size(), [&](const std::vector<float>& record, int, int) {
            // The first WBODCON record whose word 3 equals body wins; later records with the same
            // body number are never read.
            if (zvf_int(record[2]) != body) return true;
            matched = true;
            found.internal_ref = zvf_int(record[1]);
            return false;
        },
        &failed, &failed_words);
    // status keeps the negative read status, and failed names the record at which the walk
    // stopped.
    if (status < 0) return read_failed("WBODCON", failed, failed_words);
    status = 0;
    // A matching record whose word 2 is not an integer is treated as not found.
    if (!matched || found.internal_ref == ZVF_NOT_INTEGER) {
        status = 113;
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in " + name + ". Data type WBODCON",
                             "Body identification number " + zvf_trim(body) + " is not found on ZVF file"});
        return;
    }
    int nw = 0;
    zvf_read("WBODY   ", {found.internal_ref, 0, 0}, 1, buf, nw, status);
    // An absent WBODY record ends the reader as a failed read does.
    if (status != 0 && status != 7304) return read_failed("WBODY", found.internal_ref, nw);
    // A WBODY status of 7304 is cleared here, so the caller sees success and gets the words that
    // were read.
    status = 0;
    for (int k = 0; k < 16; ++k) found.t[static_cast<std::size_t>(k)] = buf[static_cast<std::size_t>(16 + k)];
    for (int k = 0; k < 3; ++k) found.cog[static_cast<std::size_t>(k)] = buf[static_cast<std::size_t>(7 + k)];
}

// Reads up to three 80-character lines of TEXT record 1 and joins their trimmed contents into
// text, one blank apart, within 71 characters.
void zvf_ident_text(std::string_view reader, std::string& text, int& text_length, ZvfMessages& messages,
                    int& status) {
    std::string tname;
    int ntname = 0, nline = 0;
    std::array<std::string, 3> lines;
    for (auto& l : lines) l.assign(80, ' ');
    brakor::GTXT73("TEXT", {1, 0, 0}, 1, tname, ntname, 3, lines, nline, status);
    std::fill(text.begin(), text.end(), ' ');
    // text_length is 4 even on a failed read, so callers always receive a usable length.
    text_length = 4;
    if (status < 0) {
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in " + std::string(reader) + ".",
                             "Reading text record. Vandu error flag: " + zvf_num(status)});
        return;
    }
    // A positive status means no lines are used; status is still cleared, so the reader goes on
    // with a blank text.
    const int used = status == 0 ? std::clamp(nline, 0, 3) : 0;
    status = 0;
    auto place = [&](const std::string& from, std::size_t at, std::size_t count) {
        for (std::size_t c = 0; c < count && c < from.size() && at + c < text.size(); ++c) text[at + c] = from[c];
    };
    if (used >= 1) {
        const std::string& l1 = lines[0];
        const int L1 = TRIM_LENGTH(l1);
        // A first line of 70 characters or more stands alone, cut to 71, and the later lines are
        // dropped.
        if (L1 >= 70) {
            place(l1, 0, 71);
        } else {
            place(l1, 0, static_cast<std::size_t>(L1));
            int s = L1 + 2;  // 1-based start of the next line
            for (int k = 1; k < used; ++k) {
                const std::string& l = lines[static_cast<std::size_t>(k)];
                const int L = TRIM_LENGTH(l);
                if (s + L + 1 <= 71) {
                    place(l, static_cast<std::size_t>(s - 1), static_cast<std::size_t>(L));
                    s += L + 1;
                } else {
                    if (72 - s > 0) place(l, static_cast<std::size_t>(s - 1), static_cast<std::size_t>(72 - s));
                    break;
                }
            }
        }
    }
    // A blank text still yields 4; the result never exceeds 72.
    text_length = std::clamp(TRIM_LENGTH(text), 4, 72);
}

namespace {

struct Unit {
    float factor;
    const char* text;
};
// Metres per file length unit, each with its report text. The five windows do not overlap, so at
// most one can match.
constexpr std::array<Unit, 5> LENGTH_UNITS{{
    {1.0f, "Assumed length unit of ZVF data is meter (m)."},
    {0.01f, "Assumed length unit of ZVF data is centimeter (cm)."},
    {0.001f, "Assumed length unit of ZVF data is millimetre (mm)."},
    {0.3048f, "Assumed length unit of ZVF data is feet (ft)."},
    {0.0254f, "Assumed length unit of ZVF data is inch (in)."},
}};
// Kilograms per file mass unit. The tonne window (950 to 1050) and the long-ton window (about 965
// to 1067) overlap.
constexpr std::array<Unit, 6> MASS_UNITS{{
    {1.0f, "Assumed mass unit of ZVF data is kilogramme (kg)."},
    {1000.0f, "Assumed mass unit of ZVF data is metric ton (tonne)."},
    {1016.0469f, "Assumed mass unit of ZVF data is UK long ton (ton)."},
    {0.45359236f, "Assumed mass unit of ZVF data is pound (lb)."},
    {453.59238f, "Assumed mass unit of ZVF data is kilopound (kips)."},
    {14.593903f, "Assumed mass unit of ZVF data is slug (slug)."},
}};
// Each test accepts a value strictly within 5 % of the table factor.
constexpr float WINDOW_LOW = 0.95f, WINDOW_HIGH = 1.05f;
// A file's gravity, in its own length unit per s2, is measured against
// standard gravity, 9.80665 m/s2, rather than the program's GRAVITY_F: the
// ratio of the two, within the window, names the file's length unit.
constexpr float STANDARD_GRAVITY = 9.80665f;

// The slot keeps its own length, padded or cut; an index beyond the span is ignored.
void put_text(std::span<std::string> texts, std::size_t k, const char* t) {
    if (k >= texts.size()) return;
    const std::size_t n = texts[k].size();
    texts[k] = t;
    texts[k].resize(n, ' ');
}

bool in_window(float value, float factor) { return WINDOW_LOW * factor < value && value < WINDOW_HIGH * factor; }

}  // namespace

// Factors and texts are set to metres and kilograms first, so every early return leaves the SI
// defaults.
void ZVF_UNITS(float& length_factor, float& mass_factor, std::span<std::string> texts, int& status) {
    status = 0;
    length_factor = 1.0f;
    mass_factor = 1.0f;
    put_text(texts, 0, LENGTH_UNITS[0].text);
    put_text(texts, 1, MASS_UNITS[0].text);
    auto& st = zvf_reader_state();
    // WGLOBDEF is read once; later calls reuse the cached gravity and density until
    // reset_zvf_reader_state.
    if (!st.units_known) {
        int nrec = 0, nref = 0, count_status = 0;
        std::array<int, 3> high{};
        brakor::GNRC73("WGLOBDEF", nrec, high, nref, count_status);
        // Only the record count decides; count_status is not consulted.
        if (nrec <= 0) {
            status = 1;
            return;
        }
        brakor::REWIND_DATA_GROUP("WGLOBDEF", 0, status);
        std::vector<float> buf(16, 0.0f);
        std::string group = "WGLOBDEF";
        int nw = 0, nwmax = 16;
        brakor::GREC73(group, nw, buf, nwmax, status);
        if (status < 0) return;
        nw = std::clamp(nw, 0, 16);
        std::fill(buf.begin() + nw, buf.end(), 0.0f);
        status = 0;
        // Record word 2 is taken as gravity and word 3 as density.
        st.gravity = buf[1];
        st.density = buf[2];
        // Not finite counts as not positive.
        if (!(st.gravity > 0.0f) || !(st.density > 0.0f) || !std::isfinite(st.gravity) ||
            !std::isfinite(st.density)) {
            status = -1;
            return;
        }
        st.units_known = true;
    }
    // Example: a gravity of 32.174 gives lambda = 9.80665 / 32.174 ≈ 0.3048, inside the feet
    // window, so lengths are in feet.
    const float lambda = STANDARD_GRAVITY / st.gravity;
    const float mu = 1025.0f / st.density;
    const Unit* length = nullptr;
    std::size_t lu = 0;
    for (; lu < LENGTH_UNITS.size(); ++lu)
        if (in_window(lambda, LENGTH_UNITS[lu].factor)) {
            length = &LENGTH_UNITS[lu];
            break;
        }
    // With no length unit the mass is not tested, and both factors stay 1.
    if (!length) {
        put_text(texts, 0, "Unknown length unit of ZVF data.");
        put_text(texts, 1, "Mass unit not tested.");
        status = -2;
        return;
    }
    const float f = length->factor;
    put_text(texts, 0, length->text);
    // Example: density 1.025 with metres gives mu = 1000 and m = 1000 · 1³ = 1000, which falls in
    // the tonne window.
    const float m = mu * f * f * f;
    for (std::size_t v = 0; v < MASS_UNITS.size(); ++v) {
        if (!in_window(m, MASS_UNITS[v].factor)) continue;
        length_factor = f;
        // The loop tests tonne before long ton, so an m in the overlap always arrives as v == 1;
        // the length unit alone chooses between the two.
        if (v == 1 || v == 2) {
            // The tonne and long-ton windows overlap: feet and inches decide.
            const std::size_t pick = (lu == 3 || lu == 4) ? 2 : 1;
            mass_factor = MASS_UNITS[pick].factor;
            put_text(texts, 1, MASS_UNITS[pick].text);
        } else {
            mass_factor = MASS_UNITS[v].factor;
            put_text(texts, 1, MASS_UNITS[v].text);
        }
        // Only a recognised mass unit sets length_factor here, so an unrecognised one leaves both
        // factors at 1.
        return;
    }
    put_text(texts, 1, "Unknown mass unit of ZVF data.");
    status = -2;
}

void ZVF_UNIT_MESSAGES(int status, std::span<const std::string> texts, ZvfMessages& messages) {
    const std::string reading = "Reading WGLOBEDF record of the Vandu Hydrodynamic Results File (ZVF).";
    const std::string si = "SI units assumed. No conversion of ZVF data.";
    const std::string t1 = texts.size() > 0 ? texts[0] : std::string();
    const std::string t2 = texts.size() > 1 ? texts[1] : std::string();
    // Status 1, -1, -2 and anything below -2 each get their own lines; 0 and any other positive
    // status share the final branch.
    if (status == 1) {
        zvf_lines(messages, {reading, "No WGLOBDEF record found. SI units assumed. No conversion of ZVF data."});
    } else if (status == -1) {
        zvf_lines(messages, {reading, "Density of water or acceleration of gravity is non-positive.", si});
    } else if (status == -2) {
        zvf_lines(messages, {reading, t1, t2, si});
    } else if (status < -2) {
        zvf_lines(messages,
                  {"Error reading WGLOBEDF record of the Vandu Hydrodynamic Results File (ZVF).", si});
    } else {
        // Recognised as SI only when the two texts name metres and kilograms; then the fourth line
        // is blank after padding.
        const bool si_units = t1.find("(m)") != std::string::npos && t2.find("(kg)") != std::string::npos;
        zvf_lines(messages,
                  {reading, t1, t2, si_units ? std::string() : "ZVF data converted to SI units before being used in Talvex."});
    }
}

// The status of ZVF_UNITS is consumed by the report and not handed back, so no unit outcome stops
// the caller.
void zvf_unit_report(std::size_t text_length, float& length_factor, float& mass_factor, ZvfMessages& messages) {
    std::array<std::string, 2> units{std::string(text_length, ' '), std::string(text_length, ' ')};
    int status = 0;
    ZVF_UNITS(length_factor, mass_factor, units, status);
    ZVF_UNIT_MESSAGES(status, units, messages);
}

namespace {

// Only a kind starting with "HEAD" gives 1; any other kind, "FREQ" included, gives 2.
int kind_code(std::string_view kind) { return kind.substr(0, 4) == "HEAD" ? 1 : 2; }

}  // namespace

void READ_ZVF_HEADFREQ(std::string_view kind, int maximum, int& found, std::span<int> index_numbers,
                       std::span<float> values, int& status) {
    status = 0;
    found = 0;
    const int wanted = kind_code(kind);
    // Entries are stored only up to the smallest of maximum and the two span sizes.
    const int room = std::min<int>(maximum, static_cast<int>(std::min(index_numbers.size(), values.size())));
    std::unordered_set<int> seen;  // every distinct index number met, however many
    int overflow = 0;
    status = each_record("WDRESREF", 200, [&](const std::vector<float>& buf, int nw, int) {
        // Word 4 counts the triples, starting at word 5, of (kind, index number, value).
        const int n = zvf_int(buf[3]);
        if (n <= 0 || n == ZVF_NOT_INTEGER) return true;
        // Only the triples inside the words read.
        for (long long m = 0; m < n; ++m) {
            const long long w = 4 + 3 * m;  // 0-based word of the triple's kind
            // A triple whose value word lies beyond the words read ends the scan of this record.
            if (w + 2 >= nw) break;
            if (zvf_int(buf[static_cast<std::size_t>(w)]) != wanted) continue;
            const int i = zvf_int(buf[static_cast<std::size_t>(w + 1)]);
            // Each index number is stored only on its first appearance; later records repeating it
            // add nothing.
            if (seen.insert(i).second) {
                const int count = static_cast<int>(seen.size());
                // Index numbers past the room are still kept in seen, so found reports the full
                // distinct count.
                if (count <= maximum && count <= room) {
                    index_numbers[static_cast<std::size_t>(count - 1)] = i;
                    values[static_cast<std::size_t>(count - 1)] = buf[static_cast<std::size_t>(w + 2)];
                } else {
                    ++overflow;
                }
            }
            // Only the first triple of the wanted kind in a record is considered. Example: triples
            // (1,7,30.0) and (2,3,0.5) give HEAD index 7 with value 30.0 and FREQ index 3 with
            // value 0.5.
            break;
        }
        return true;
    });
    // On a read failure found stays 0.
    if (status < 0) return;
    found = static_cast<int>(seen.size());
    // found is set before the overflow status, so the caller learns how many index numbers exist.
    if (overflow != 0) status = 1;
}

void GW1REF(std::string_view kind, int index_number, int maximum, int& found, std::span<int> cases,
            std::span<float> other, int& status) {
    status = 0;
    const int A = kind_code(kind);
    const int B = A == 1 ? 2 : 1;
    const int room = std::min<int>(maximum, static_cast<int>(std::min(cases.size(), other.size())));
    int count = 0, stop = 0;
    status = each_record("WDRESREF", 24, [&](const std::vector<float>& buf, int, int) {
        // Only records with word 3 equal to 1 and word 4 equal to 2 are used: two triples, at
        // words 5-7 and 8-10.
        if (zvf_int(buf[2]) != 1 || zvf_int(buf[3]) != 2) return true;
        float value = 0.0f;
        // Example, HEAD index 4: words 5-10 = (1,4,45.0,2,9,0.8) match the first triple, so the
        // case is word 2 and the other value 0.8.
        if (zvf_int(buf[4]) == A && zvf_int(buf[5]) == index_number) {
            if (zvf_int(buf[7]) != B) {
                stop = -1;
                return false;
            }
            value = buf[9];
        } else if (zvf_int(buf[7]) == A && zvf_int(buf[8]) == index_number) {
            if (zvf_int(buf[4]) != B) {
                stop = -1;
                return false;
            }
            value = buf[6];
        } else {
            return true;
        }
        // The stop comes when a further match finds no room, so exactly room cases fit without
        // status 1.
        if (count >= room) {
            stop = 1;
            return false;
        }
        cases[static_cast<std::size_t>(count)] = zvf_int(buf[1]);
        other[static_cast<std::size_t>(count)] = value;
        ++count;
        return true;
    });
    if (status < 0) return;
    status = stop;
    // On a stop, found keeps the value it had on entry.
    if (stop != 0) return;
    found = count;
}

void zvf_lists(std::string_view reader, int max_freq, int max_dir, std::span<float> fre, std::span<float> dir,
               int& nfreq, int& ndir, ZvfWalk& walk, ZvfMessages& messages, int& status) {
    const std::string name(reader);
    std::vector<int> dir_index(static_cast<std::size_t>(std::max(max_dir, 0)));
    std::vector<int> fre_index(static_cast<std::size_t>(std::max(max_freq, 0)));
    int sh = 0, sf = 0;
    READ_ZVF_HEADFREQ("HEAD", max_dir, ndir, dir_index, dir, sh);
    READ_ZVF_HEADFREQ("FREQ", max_freq, nfreq, fre_index, fre, sf);
    // Frequency problems are checked before direction problems, and only the first one found is
    // reported.
    const std::string line1 = "Error reading Vandu Hydrodynamic Results File in " + name + ". Data type WDRESREF";
    if (sf == 1) {
        status = 1;
        zvf_lines(messages, {line1, "Number of frequencies on ZVF file: " + zvf_num(nfreq),
                             "Limit on frequencies array       : " + zvf_num(max_freq),
                             "Array is too small to contain all occurencies of frequencies on ZVF file."});
        return;
    }
    if (sf < 0) {
        status = sf;
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in " + name + ".",
                             "Reading frequency/heading records. Vandu error flag: " + zvf_num(sf)});
        return;
    }
    if (sh == 1) {
        status = 1;
        zvf_lines(messages, {line1, "Number of wave directions on ZVF file: " + zvf_num(ndir),
                             "Limit on wave directions array       : " + zvf_num(max_dir),
                             "Array is too small to contain all occurencies of wave directions on ZVF file."});
        return;
    }
    if (sh < 0) {
        status = sh;
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in " + name + ".",
                             "Reading frequency/heading records. Vandu error flag: " + zvf_num(sh)});
        return;
    }
    status = 0;
    walk.ndir = ndir;
    // direction_pos holds 1-based positions. Example: dir = {90, 0, 180} gives {2, 1, 3}, and
    // index_number takes dir_index[1], [0], [2].
    walk.direction_pos.assign(static_cast<std::size_t>(ndir), 0);
    walk.index_number.assign(static_cast<std::size_t>(ndir), 0);
    if (ndir > 0) {
        SORT(ndir, StridedView<const float>(dir.data(), ndir), StridedView<int>(walk.direction_pos.data(), ndir));
        // The file's own index number of each direction, whatever its numbering.
        for (int k = 0; k < ndir; ++k)
            walk.index_number[static_cast<std::size_t>(k)] =
                dir_index[static_cast<std::size_t>(walk.direction_pos[static_cast<std::size_t>(k)] - 1)];
    }
}

// One pass over WDRESREF using GW1REF's 24-word reads and filter. Each record can give two events:
// one keyed by the first triple's index number and one by the second's, each when that triple is a
// direction.
void ZvfCaseIndex::build() {
    built = true;
    fail_status = 0;
    fail_record = INT_MAX;
    by_index.clear();
    std::vector<std::pair<int, Event>> events;
    int failed = 0;
    const int status = each_record(
        "WDRESREF", 24, [&](const std::vector<float>& buf, int, int r) {
            if (zvf_int(buf[2]) != 1 || zvf_int(buf[3]) != 2) return true;
            const int w5 = zvf_int(buf[4]), w6 = zvf_int(buf[5]), w8 = zvf_int(buf[7]), w9 = zvf_int(buf[8]);
            const int rc = zvf_int(buf[1]);
            // The two ways GW1REF takes a record, each for its own index number.
            if (w5 == 1) events.push_back({w6, Event{r, rc, buf[9], w8 != 2}});
            // The second event is skipped when the first triple already matched the same index
            // number, because GW1REF takes the first branch in that case.
            if (w8 == 1 && !(w5 == 1 && w6 == w9)) events.push_back({w9, Event{r, rc, buf[6], w5 != 2}});
            return true;
        },
        &failed);
    // Events gathered before the failure are kept; lookup honours them only up to fail_record.
    if (status < 0) {
        fail_status = status;
        fail_record = failed;
    }
    // A stable sort keeps file order within each index number, so lookup returns cases in GW1REF's
    // order.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, e] : events) {
        if (by_index.empty() || by_index.back().first != index) by_index.push_back({index, {}});
        by_index.back().second.push_back(e);
    }
}

void ZvfCaseIndex::lookup(int index_number, int maximum, int& found, std::span<int> cases, std::span<float> other,
                          int& status) const {
    status = 0;
    const int room = std::min<int>(maximum, static_cast<int>(std::min(cases.size(), other.size())));
    const auto it = std::lower_bound(by_index.begin(), by_index.end(), index_number,
                                     [](const auto& entry, int i) { return entry.first < i; });
    int count = 0;
    if (it != by_index.end() && it->first == index_number) {
        for (const Event& e : it->second) {
            // GW1REF would have stopped at the failing record, so events from it or later are
            // ignored.
            if (e.record >= fail_record) break;
            // The wrong-kind check comes before the room check, the same order as GW1REF.
            if (e.wrong_kind) {
                status = -1;
                return;
            }
            if (count >= room) {
                status = 1;
                return;
            }
            cases[static_cast<std::size_t>(count)] = e.result_case;
            other[static_cast<std::size_t>(count)] = e.value;
            ++count;
        }
    }
    // The failure status is reported only when no earlier event stopped the scan, and found is
    // then left unchanged.
    if (fail_status < 0) {
        status = fail_status;
        return;
    }
    found = count;
}

void zvf_direction(ZvfWalk& walk, int k, int max_freq, std::span<float> fre, int& nfreq,
                   std::vector<int>& cases, std::vector<float>& omega, std::vector<int>& perm, int& status) {
    std::vector<int> found_cases(static_cast<std::size_t>(std::max(max_freq, 0)));
    // Precondition: zvf_lists has filled walk and 0 <= k < walk.ndir. The index is built on the
    // first direction and reused for the rest.
    if (!walk.cases.built) walk.cases.build();
    walk.cases.lookup(walk.index_number[static_cast<std::size_t>(k)], max_freq, nfreq, found_cases, fre, status);
    // On a nonzero status, nfreq, cases, omega and perm keep their previous contents.
    if (status != 0) return;
    perm.assign(static_cast<std::size_t>(nfreq), 0);
    // Example: fre = {0.8, 0.2, 0.5} with cases {11, 12, 13} gives perm {2, 3, 1}, omega {0.2,
    // 0.5, 0.8} and cases {12, 13, 11}.
    if (nfreq > 0) SORT(nfreq, StridedView<const float>(fre.data(), nfreq), StridedView<int>(perm.data(), nfreq));
    cases.resize(static_cast<std::size_t>(nfreq));
    omega.resize(static_cast<std::size_t>(nfreq));
    for (int u = 0; u < nfreq; ++u) {
        const auto q = static_cast<std::size_t>(perm[static_cast<std::size_t>(u)] - 1);
        cases[static_cast<std::size_t>(u)] = found_cases[q];
        omega[static_cast<std::size_t>(u)] = fre[q];
    }
}

void zvf_sort_lists(const ZvfWalk& walk, std::span<float> dir, std::span<float> fre, int nfreq,
                    const std::vector<int>& perm) {
    const int ndir = walk.ndir;
    // The copy is needed because permuting dir in place would overwrite values that are still to
    // be read.
    std::vector<float> d(dir.begin(), dir.begin() + ndir);
    for (int i = 0; i < ndir; ++i)
        dir[static_cast<std::size_t>(i)] = d[static_cast<std::size_t>(walk.direction_pos[static_cast<std::size_t>(i)] - 1)];
    // After a walk, fre holds the frequencies of the last direction in file order, and perm is
    // that direction's ascending order.
    const int n = std::min<int>(nfreq, static_cast<int>(fre.size()));
    if (ndir == 0) {
        // No direction, so no walk: the frequencies ascending.
        std::vector<int> p(static_cast<std::size_t>(std::max(n, 0)));
        if (n > 0) SORT(n, StridedView<const float>(fre.data(), n), StridedView<int>(p.data(), n));
        std::vector<float> f(fre.begin(), fre.begin() + std::max(n, 0));
        for (int i = 0; i < n; ++i) fre[static_cast<std::size_t>(i)] = f[static_cast<std::size_t>(p[static_cast<std::size_t>(i)] - 1)];
        return;
    }
    // If perm is shorter than n, fre is left unsorted.
    if (static_cast<int>(perm.size()) < n) return;
    std::vector<float> f(fre.begin(), fre.begin() + n);
    for (int i = 0; i < n; ++i) fre[static_cast<std::size_t>(i)] = f[static_cast<std::size_t>(perm[static_cast<std::size_t>(i)] - 1)];
}

}  // namespace talvex
