// The drift reader of the interface file: the mean drift coefficients of
// one body for every direction and frequency, turned into the global
// system, and its wave-drift damping where the file holds it, in SI units.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hydro/readers/zvf_readers.hpp"
#include "hydro/readers/zvf_records.hpp"
#include "records/results/results_layer.hpp"
#include "utility/physical_constants.hpp"

namespace talvex::zvf_drift_reading {
namespace {

// Passed as the reader's name to the shared zvf helpers that check the degrees of freedom, build
// the lists, find the body and read the identification text.
const std::string READER = "RWDCZVF";
// First line of every message about a record that fails to read; CHECKING opens the messages about
// data types whose pointer tables carry error flags.
const std::string READING = "Error reading Vandu Hydrodynamic Results File in RWDCZVF.";
const std::string CHECKING = "Error checking Vandu Hydrodynamic Results File in RWDCZVF.";

// Left-justified in at least eight places with %g, so 0.5 gives "0.5     " in the zero-frequency
// message.
std::string frequency_text(float w) {
    char b[32];
    std::snprintf(b, sizeof b, "%-8g", static_cast<double>(w));
    return b;
}

}  // namespace
}  // namespace talvex::zvf_drift_reading

namespace talvex {

// drift is laid out direction fastest, then frequency, then degree of freedom; damping adds its
// column outermost. indicator ends as 1 when damping was read, 0 when the file has no W2WDDMAT
// record, and -1 when reading or checking it failed. status is 0 on success, -1 for short arrays,
// or the flag of the failing step.
void RWDCZVF(std::span<float> drift, std::span<float> damping, int& indicator, std::span<float> fre,
             std::span<float> dir, int body, int max_freq, int max_dir, int n, int& nfreq, int& ndir,
             int& text_length, std::string& text, ZvfMessages& messages, int& status) {
    using namespace zvf_drift_reading;
    // The outputs are reset first, so any early return leaves them blank, with text 132 spaces and
    // length 4.
    status = 0;
    zvf_blank(messages);
    text.assign(132, ' ');
    text_length = 4;
    const auto mf = static_cast<std::size_t>(std::max(max_freq, 0));
    const auto md = static_cast<std::size_t>(std::max(max_dir, 0));
    // Any count other than 3 or 6 gives 0, so the size check passes and no drift or damping is
    // zeroed; zvf_dof_ok judges n next.
    const auto nd = static_cast<std::size_t>(n == 3 || n == 6 ? n : 0);
    // Divisions instead of a product keep the sizes from overflowing, with the same test: md 4, mf
    // 10 and nd 6 need 240 drift values (240/6/10 = 4) and 720 damping values.
    const bool fits = max_freq >= 0 && max_dir >= 0 && fre.size() >= mf && dir.size() >= md &&
                      (mf == 0 || md == 0 || nd == 0 ||
                       (drift.size() / nd / mf >= md && damping.size() / 3 / nd / mf >= md));
    // Zeroing comes before any check, so arrays that fit are cleared even when a later step fails.
    if (fits) {
        std::fill(dir.begin(), dir.begin() + static_cast<std::ptrdiff_t>(md), 0.0f);
        std::fill(fre.begin(), fre.begin() + static_cast<std::ptrdiff_t>(mf), 0.0f);
        std::fill(drift.begin(), drift.begin() + static_cast<std::ptrdiff_t>(md * mf * nd), 0.0f);
        std::fill(damping.begin(), damping.begin() + static_cast<std::ptrdiff_t>(md * mf * nd * 3), 0.0f);
    }
    bool mdrift_missing = false;
    if (!zvf_dof_ok(READER, n, messages, status)) return;
    if (!fits) {
        status = -1;
        zvf_lines(messages, {READING, "The arrays are smaller than the maxima of frequencies and directions."});
        return;
    }
    // Element (direction k, frequency u, degree of freedom d [, column c]), 0-based.
    auto D = [&](int k, int u, int d) -> float& {
        return drift[static_cast<std::size_t>(k) + md * (static_cast<std::size_t>(u) + mf * static_cast<std::size_t>(d))];
    };
    auto B = [&](int k, int u, int d, int c) -> float& {
        return damping[static_cast<std::size_t>(k) +
                       md * (static_cast<std::size_t>(u) + mf * (static_cast<std::size_t>(d) + nd * static_cast<std::size_t>(c)))];
    };

    // The file's scaling, from zvf_unit_report: forces are multiplied by M/L and moments by M
    // below.
    float L = 1.0f, M = 1.0f;
    zvf_unit_report(80, L, M, messages);

    ZvfWalk walk;
    // Fills fre, dir, nfreq, ndir and the walk that zvf_direction uses for each direction.
    zvf_lists(READER, max_freq, max_dir, fre, dir, nfreq, ndir, walk, messages, status);
    if (status != 0) return;

    ZvfBody b;
    zvf_find_body(READER, body, ZVF_RECORD_WORDS, b, messages, status);
    if (status != 0) return;

    // The drift data type.
    int h = 0, m = 0, sh = 0, sm = 0, nref = 0;
    std::array<int, 3> high{};
    // A count and an error flag for each of the two drift data types; only when both flags are set
    // is the file refused, with the flag of W2HDRIFT.
    zvf_count("W2HDRIFT", h, sh);
    zvf_count("W2MDRIFT", m, sm);
    if (sh != 0 && sm != 0) {
        status = sh;
        zvf_lines(messages, {CHECKING, "Mean drift force coefficients. Data types W2HDRFT, W2MDRFT.",
                             "Data types not found or contain errors. Number of degrees of freedom: " + zvf_num(n),
                             "Vandu error flags (W2HDRFT, W2MDRFT): " + zvf_trim(sh) + ", " + zvf_trim(sm)});
        return;
    }
    bool use_h = false, use_m = false;
    // For W2MDRIFT in a 3-dof run the yaw moment is word 9, since its words 4 to 9 hold three
    // forces and three moments.
    std::array<int, 3> words3{4, 5, 6};  // words of the three values with n = 3
    // A 6-dof run takes every type whose flag is 0 and count positive; with both, W2HDRIFT
    // overwrites components 1, 2 and 6 of the W2MDRIFT values.
    if (n == 6) {
        use_m = sm == 0 && m > 0;
        use_h = sh == 0 && h > 0;
    } else if (h > 0) {
        if (sh != 0) {
            status = sh;
            zvf_lines(messages, {CHECKING, "Mean drift force coefficients. Data type W2HDRFT is not found or contains error.",
                                 "Number of degrees of freedom: " + zvf_num(n), "Vandu error flag            : " + zvf_num(sh)});
            return;
        }
        use_h = true;
    } else if (m > 0) {
        if (sm != 0) {
            status = sm;
            zvf_lines(messages, {CHECKING, "Mean drift force coefficients. Data type W2MDRFT is not found or contains error.",
                                 "Number of degrees of freedom: " + zvf_num(n), "Vandu error flag            : " + zvf_num(sm)});
            return;
        }
        use_m = true;
        words3 = {4, 5, 9};
    }

    const std::string line1 = "Error reading Vandu Hydrodynamic Results File in RWDCZVF. Data type WDRESREF";
    // Reports the status current at the call, and the wave direction number that walk.index_number
    // gives for index k.
    auto message_h = [&](int k, int found) {
        zvf_lines(messages, {line1,
                             "Frequencies for wave direction no.     : " + zvf_num(walk.index_number[static_cast<std::size_t>(k)]),
                             "Number of frequencies found on ZVF file: " + zvf_num(found),
                             "Vandu error flag                       : " + zvf_num(status)});
    };
    std::vector<float> buf(ZVF_RECORD_WORDS);
    // Reads the drift record of result case R; false after message I.
    auto read_drift = [&](const char* type, int R, bool absent_fails) {
        int nw = 0;
        zvf_read(type, {b.internal_ref, R, 0}, 2, buf, nw, status);
        const bool absent = status > 0 && status != 7304;
        if (status < 0 || (absent && absent_fails)) {
            zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RWDCZVF. Data type " + std::string(type),
                                 "Mean drift force coefficients. Internal body reference no.: " + zvf_num(b.internal_ref),
                                 "Internal frequency result case reference no.              : " + zvf_num(R),
                                 "Vandu error flag                                          : " + zvf_num(status)});
            return false;
        }
        if (absent) std::fill(buf.begin(), buf.end(), 0.0f);
        status = 0;
        return !absent;
    };
    // w is 1-based, as the record's word numbers are.
    auto word = [&](int w) { return buf[static_cast<std::size_t>(w - 1)]; };
    const float ML = M / L;
    std::vector<int> cases, perm;
    std::vector<float> omega;
    for (int k = 0; k < walk.ndir; ++k) {
        // Gives the result cases, frequencies and permutation of direction k; nfreq is then that
        // direction's count.
        zvf_direction(walk, k, max_freq, fre, nfreq, cases, omega, perm, status);
        if (status != 0) return message_h(k, nfreq);
        for (int u = 0; u < nfreq; ++u) {
            const int R = cases[static_cast<std::size_t>(u)];
            if (n == 3) {
                // Neither type usable: the zeroed entries stay.
                if (!use_h && !use_m) continue;
                const bool got = read_drift(use_h ? "W2HDRIFT" : "W2MDRIFT", R, false);
                if (status != 0) return;
                if (!got) continue;
                // The body turns the local surge and sway forces and yaw moment into the global
                // system.
                const auto y = b.vector({word(words3[0]) * ML, word(words3[1]) * ML, word(words3[2]) * M});
                for (int d = 0; d < 3; ++d) D(k, u, d) = y[static_cast<std::size_t>(d)];
                continue;
            }
            if (use_m) {
                const bool got = read_drift("W2MDRIFT", R, false);
                if (status != 0) return;
                if (got) {
                    const auto f = b.vector({word(4) * ML, word(5) * ML, word(6) * ML});
                    const auto t = b.vector({word(7) * M, word(8) * M, word(9) * M});
                    for (int d = 0; d < 3; ++d) {
                        D(k, u, d) = f[static_cast<std::size_t>(d)];
                        D(k, u, 3 + d) = t[static_cast<std::size_t>(d)];
                    }
                }
            } else {
                // Set for every frequency of a 6-dof run without W2MDRIFT; the warning is written
                // once at the end.
                mdrift_missing = true;
            }
            if (use_h) {
                // A missing W2HDRIFT record fails here, and the status left non-zero ends the
                // reader on the next line.
                read_drift("W2HDRIFT", R, true);
                if (status != 0) return;
                const auto y = b.vector({word(4) * ML, word(5) * ML, word(6) * M});
                D(k, u, 0) = y[0];
                D(k, u, 1) = y[1];
                D(k, u, 5) = y[2];
            }
        }
    }
    // Reorders the directions and frequencies once, after every direction has been read.
    zvf_sort_lists(walk, dir, fre, nfreq, perm);

    // Gravity of the file.
    int nglob = 0;
    brakor::GNRC73("WGLOBDEF", nglob, high, nref, status);
    if (nglob <= 0) {
        status = 1;
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RWDCZVF. Data type WGLOBDEF",
                             "Reading global hydrodynamic data.", "Number of values found on record : " + zvf_num(0),
                             "Vandu error flag                 : " + zvf_num(1)});
        return;
    }
    brakor::REWIND_DATA_GROUP("WGLOBDEF", 0, status);
    std::fill(buf.begin(), buf.end(), 0.0f);
    std::string group = "WGLOBDEF";
    int nw = 0, nwmax = ZVF_RECORD_WORDS;
    // Word 2 of the first WGLOBDEF record is the gravity; a failed or short read, or a zero or
    // non-finite value, falls back to GRAVITY_F, and status is cleared.
    brakor::GREC73(group, nw, buf, nwmax, status);
    nw = std::clamp(nw, 0, ZVF_RECORD_WORDS);
    const bool gravity_missing = status != 0 || nw < 2 || buf[1] == 0.0f || !std::isfinite(buf[1]);
    const float g = gravity_missing ? GRAVITY_F : buf[1];
    status = 0;

    // Wave-drift damping.
    int nw2 = 0, sw = 0;
    zvf_count("W2WDDMAT", nw2, sw);
    bool damping_refused = false;
    // A negative flag is a broken pointer table and ends the reader; a positive one only means no
    // damping, reported at the end.
    if (sw < 0) {
        indicator = -1;
        status = sw;
        zvf_lines(messages, {READING, "Wave drift damping coefficients, data type W2WDDMAT. Error reading pointer table.",
                             "Number of degrees of freedom: " + zvf_num(n), "Vandu error flag            : " + zvf_num(sw)});
        return;
    }
    if (sw > 0) {
        indicator = 0;
    } else {
        indicator = 1;
        const float N = gravity_missing ? M / (GRAVITY_F * L) : M / (g * L * L);
        // Rows of the three damping values: surge, sway and the third degree, which is yaw (index
        // 5) in a 6-dof run.
        static constexpr std::array<int, 3> rows3{0, 1, 2}, rows6{0, 1, 5};
        const auto& rows = n == 3 ? rows3 : rows6;
        // A separate frequency buffer, so fre keeps the order zvf_sort_lists gave it.
        std::vector<float> work(mf);
        int nf = 0;
        for (int k = 0; k < walk.ndir && !damping_refused; ++k) {
            zvf_direction(walk, k, max_freq, work, nf, cases, omega, perm, status);
            if (status != 0) {
                indicator = -1;
                return message_h(k, nf);
            }
            for (int u = 0; u < nf; ++u) {
                const int R = cases[static_cast<std::size_t>(u)];
                const float w = omega[static_cast<std::size_t>(u)];
                // The negated test also refuses a NaN; the refusal stops every remaining
                // direction, and the reader later returns without the closing warnings.
                if (!(w > 0.0f) || !std::isfinite(w)) {
                    // Column 3 is divided by the frequency: refused, the
                    // drift data stays.
                    indicator = -1;
                    damping_refused = true;
                    zvf_lines(messages, {"Reading Vandu Hydrodynamic Results File in RWDCZVF.",
                                         "Wave drift damping coefficients, data type W2WDDMAT. Zero or negative frequency.",
                                         "Internal frequency result case reference no.              : " + zvf_num(R),
                                         "Frequency                                                 : " + frequency_text(w)});
                    break;
                }
                zvf_read("W2WDDMAT", {b.internal_ref, R, 0}, 2, buf, nw, status);
                if (status != 0) {
                    indicator = -1;
                    zvf_lines(messages,
                              {"Error reading Vandu Hydrodynamic Results File in RWDCZVF. Data type W2WDDMAT",
                               "Wave drift damping coefficients. Internal body reference no.: " + zvf_num(b.internal_ref),
                               "Internal frequency result case reference no.              : " + zvf_num(R),
                               "Vandu error flag                                          : " + zvf_num(status)});
                    return;
                }
                // Words 4 to 12 hold three columns of three values: column 2, row 3 is word 3 + 3
                // + 3 = 9. Columns 1 and 2 are multiplied by N times the frequency, column 3 by M
                // over it.
                for (int c = 1; c <= 3; ++c)
                    for (int r = 1; r <= 3; ++r) {
                        const float f = c < 3 ? N * w : M / w;
                        B(k, u, rows[static_cast<std::size_t>(r - 1)], c - 1) = word(3 + 3 * (c - 1) + r) * f;
                    }
            }
        }
    }

    // A failure here ends the reader before either warning below.
    zvf_ident_text(READER, text, text_length, messages, status);
    if (status != 0) return;
    if (damping_refused) return;
    // No W2WDDMAT record: the damping stays zero, and the message reports the pointer table's
    // flag.
    if (indicator == 0)
        zvf_lines(messages, {"Reading Vandu Hydrodynamic Results File in RWDCZVF.",
                             "Wave drift damping coefficients, data type W2WDDMAT. No record found.",
                             "Number of degrees of freedom: " + zvf_num(n), "Vandu error flag            : " + zvf_num(sw)});
    if (mdrift_missing)
        zvf_lines(messages, {"Reading Vandu Hydrodynamic Results File in RWDCZVF for 6 dof run.",
                             "Data type W2MDRFT is not found. ",
                             "Mean drift force coefficients available only for components 1, 2 and 6.", " "});
}

}  // namespace talvex
