// The motion reader of the interface file: the complex motion transfer
// functions of one body for every direction and frequency, in SI units and
// in the global system.
#include <algorithm>

#include "hydro/readers/zvf_readers.hpp"
#include "hydro/readers/zvf_records.hpp"
#include "records/results/results_layer.hpp"

namespace talvex::zvf_motion_reading {
namespace {

const std::string READER = "RWFMZVF";

// The arrays must hold what the maxima promise.
bool arrays_fit(std::size_t wfm, std::size_t fre, std::size_t dir, int max_freq, int max_dir) {
    if (max_freq < 0 || max_dir < 0) return false;
    const auto f = static_cast<std::size_t>(max_freq), d = static_cast<std::size_t>(max_dir);
    return fre >= f && dir >= d && (f == 0 || d == 0 || wfm / 6 / f >= d);
}

}  // namespace
}  // namespace talvex::zvf_motion_reading

namespace talvex {

// Depth and records of the global data: status 0, or the status of message A.
static void water_depth(float length_factor, float& depth, ZvfMessages& messages, int& status) {
    // The records are counted first. A negative count status or no record at all gives that status
    // or 1, with message A.
    int nrec = 0, nref = 0, count_status = 0;
    std::array<int, 3> high{};
    brakor::GNRC73("WGLOBDEF", nrec, high, nref, count_status);
    int nw = 0;
    // message_a prints status as it is when called, so every caller sets status before calling it.
    auto message_a = [&] {
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RWFMZVF. Data type WGLOBDEF",
                             "Reading global hydrodynamic data.", "Number of values found on record : " + zvf_num(nw),
                             "Vandu error flag                 : " + zvf_num(status)});
    };
    if (count_status < 0 || nrec <= 0) {
        status = count_status < 0 ? count_status : 1;
        return message_a();
    }
    // depth is zeroed only after the count succeeds. On the early failure it keeps the caller's
    // value.
    depth = 0.0f;
    brakor::REWIND_DATA_GROUP("WGLOBDEF", 0, status);
    std::vector<float> buf(ZVF_RECORD_WORDS, 0.0f);
    std::string group = "WGLOBDEF";
    int nwmax = ZVF_RECORD_WORDS;
    brakor::GREC73(group, nw, buf, nwmax, status);
    // The clamp keeps the fill below inside buf. Words past nw are zeroed, so a short record reads
    // its indicator and depth as 0.
    nw = std::clamp(nw, 0, ZVF_RECORD_WORDS);
    if (status < 0) return message_a();
    status = 0;
    std::fill(buf.begin() + nw, buf.end(), 0.0f);
    // An indicator of 0 gives 10000 and 1 gives the stored depth times the length factor. Any
    // other value leaves depth at 0.
    const int indicator = zvf_int(buf[3]);
    if (indicator == 0)
        depth = 10000.0f;
    else if (indicator == 1)
        depth = buf[4] * length_factor;
}

// Checks the arrays, zeroes the outputs up to the maxima, reads units, depth, the frequency and
// direction lists and the body, and confirms W1MOTION has records. For each direction and each of
// its frequencies, it reads the body's record and writes six complex values. The lists are sorted
// only afterwards. A record holding only real parts still fills the outputs, but the call ends
// with status 112.
void RWFMZVF(std::span<std::complex<float>> wfm, std::span<float> fre, std::span<float> dir, int body,
             int max_freq, int max_dir, int& nfreq, int& ndir, float& depth, int& text_length, std::string& text,
             ZvfMessages& messages, int& status) {
    using namespace zvf_motion_reading;
    status = 0;
    zvf_blank(messages);
    text.assign(132, ' ');
    text_length = 4;
    if (!arrays_fit(wfm.size(), fre.size(), dir.size(), max_freq, max_dir)) {
        status = -1;
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RWFMZVF.",
                             "The arrays are smaller than the maxima of frequencies and directions."});
        return;
    }
    const auto mf = static_cast<std::size_t>(max_freq), md = static_cast<std::size_t>(max_dir);
    std::fill(dir.begin(), dir.begin() + static_cast<std::ptrdiff_t>(md), 0.0f);
    std::fill(fre.begin(), fre.begin() + static_cast<std::ptrdiff_t>(mf), 0.0f);
    std::fill(wfm.begin(), wfm.begin() + static_cast<std::ptrdiff_t>(6 * mf * md), std::complex<float>{});
    bool real_only = false;

    float L = 1.0f, M = 1.0f;
    zvf_unit_report(60, L, M, messages);

    water_depth(L, depth, messages, status);
    if (status != 0) return;

    ZvfWalk walk;
    zvf_lists(READER, max_freq, max_dir, fre, dir, nfreq, ndir, walk, messages, status);
    if (status != 0) return;

    ZvfBody b;
    zvf_find_body(READER, body, ZVF_RECORD_WORDS, b, messages, status);
    if (status != 0) return;

    int count = 0;
    zvf_count("W1MOTION", count, status);
    if (status != 0) {
        zvf_lines(messages, {"Error checking Vandu Hydrodynamic Results File in RWFMZVF. Data type W1MOTION",
                             "Rigid body motion. Data type empty, not found or contains error.",
                             "Number of data type records: " + zvf_num(count),
                             "Vandu error flag           : " + zvf_num(status)});
        return;
    }

    // Index 0 applies to degrees of freedom 1 to 3 (unscaled). Index 1 applies to 4 to 6, which
    // are divided by L.
    const std::array<float, 2> factor{1.0f, 1.0f / L};
    std::vector<float> buf(ZVF_RECORD_WORDS);
    std::vector<int> cases, perm;
    std::vector<float> omega;
    for (int k = 0; k < walk.ndir; ++k) {
        // cases[u] is the result case read for the u-th frequency of direction k.
        zvf_direction(walk, k, max_freq, fre, nfreq, cases, omega, perm, status);
        if (status != 0) {
            zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RWFMZVF. Data type WDRESREF",
                                 "Frequencies for sorted wave direction no.: " +
                                     zvf_num(walk.index_number[static_cast<std::size_t>(k)]),
                                 "Number of frequencies found on ZVF file  : " + zvf_num(nfreq),
                                 "Vandu error flag                         : " + zvf_num(status)});
            return;
        }
        for (int u = 0; u < nfreq; ++u) {
            const int R = cases[static_cast<std::size_t>(u)];
            int nw = 0;
            zvf_read("W1MOTION", {b.internal_ref, R, 0}, 2, buf, nw, status);
            if (status < 0) {
                zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RWFMZVF. Data type W1MOTION",
                                     "Wave forces for sorted frequency no.: " + zvf_num(u + 1),
                                     "Internal result case reference no.  : " + zvf_num(R),
                                     "Vandu error flag                    : " + zvf_num(status)});
                return;
            }
            // Status 7304 marks a record longer than the buffer, read as far as it goes. Other
            // positive statuses skip that frequency, leaving its six values zero.
            const bool usable = status == 0 || status == 7304;
            status = 0;
            if (!usable) continue;
            const int kind = zvf_int(buf[3]);
            // Kind 1 stores a real and imaginary pair per degree of freedom from word 4. Kind 0
            // stores six real values there and leaves im at zero. Any other kind is skipped.
            if (kind != 0 && kind != 1) continue;
            if (kind == 0) real_only = true;
            // Worked: with mf = 10, direction k = 2 and frequency u = 3, the block starts at 6 *
            // (3 + 20) = 138.
            std::complex<float>* out = wfm.data() + 6 * (static_cast<std::size_t>(u) + mf * static_cast<std::size_t>(k));
            for (int g = 0; g < 2; ++g) {
                std::array<float, 3> re{}, im{};
                for (int i = 0; i < 3; ++i) {
                    const int d = 3 * g + i;  // degree of freedom, 0-based
                    if (kind == 1) {
                        // Worked: kind 1, g = 1, i = 1 gives d = 4, so words 12 and 13 are read
                        // and scaled by 1/L.
                        re[static_cast<std::size_t>(i)] = buf[static_cast<std::size_t>(4 + 2 * d)] * factor[static_cast<std::size_t>(g)];
                        im[static_cast<std::size_t>(i)] = buf[static_cast<std::size_t>(5 + 2 * d)] * factor[static_cast<std::size_t>(g)];
                    } else {
                        re[static_cast<std::size_t>(i)] = buf[static_cast<std::size_t>(4 + d)] * factor[static_cast<std::size_t>(g)];
                    }
                }
                // The real and imaginary triples pass through b.vector separately and are then
                // paired again.
                const auto yr = b.vector(re), yi = b.vector(im);
                for (int i = 0; i < 3; ++i)
                    out[3 * g + i] = {yr[static_cast<std::size_t>(i)], yi[static_cast<std::size_t>(i)]};
            }
        }
    }
    // Sorting happens after every record is placed, using the perm left by the last zvf_direction
    // call.
    zvf_sort_lists(walk, dir, fre, nfreq, perm);

    zvf_ident_text(READER, text, text_length, messages, status);
    if (status != 0) return;
    // 112 is set only after the identification text succeeded, so the data and text come back
    // together with the failure status.
    if (real_only) {
        status = 112;
        zvf_lines(messages, {"Reading Vandu Hydrodynamic Results File in RWFMZVF. Data type W1MOTION",
                             "Complex components of the wave motions are not contained on the ZVF file.",
                             "Error flag: " + zvf_num(112)});
    }
}

}  // namespace talvex
