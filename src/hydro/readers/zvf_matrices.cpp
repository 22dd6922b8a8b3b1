// The matrices reader of the interface file: mass, added mass at the
// lowest frequency, viscous damping and hydrostatic restoring of one body
// for 3 or 6 degrees of freedom, in SI units, and its centre of gravity.
#include <algorithm>

#include "hydro/readers/zvf_readers.hpp"
#include "hydro/readers/zvf_records.hpp"
#include "records/results/results_layer.hpp"

namespace talvex {

// Clears the outputs, checks n and the span sizes, then locates the body and the result case of
// the lowest frequency of direction 1. It then scans the W1MATRIX records in order and copies each
// of the body's matrices into a column-by-column n x n output scaled to SI. A later record of the
// same kind overwrites an earlier one.
void RMASZVF(std::span<float> mass, std::array<float, 3>& cog, std::span<float> added_mass,
             std::span<float> damping, std::span<float> restoring, int body, int max_freq, int n,
             int& text_length, std::string& text, ZvfMessages& messages, int& status) {
    const std::string reader = "RMASZVF";
    status = 0;
    zvf_blank(messages);
    text.assign(72, ' ');
    text_length = 4;
    cog = {0.0f, 0.0f, 0.0f};
    const std::array<std::span<float>, 4> matrices{mass, added_mass, damping, restoring};
    // nn is 0 for n outside 1..6, so the fill below then touches nothing. The min with each span's
    // size keeps the fill inside a short span: with n = 6 and a span of 30, only 30 values are
    // cleared.
    const std::size_t nn = n > 0 && n <= 6 ? static_cast<std::size_t>(n * n) : 0;
    for (auto m : matrices) std::fill(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(std::min(nn, m.size())), 0.0f);
    if (!zvf_dof_ok(reader, n, messages, status)) return;
    // The size check comes after the clear, so a short span gets status -1 before any record is
    // copied into it.
    for (auto m : matrices)
        if (m.size() < nn) {
            status = -1;
            zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RMASZVF.",
                                 "The matrices are smaller than the number of degrees of freedom."});
            return;
        }

    float L = 1.0f, M = 1.0f;
    zvf_unit_report(80, L, M, messages);
    // F(p, q) by how many of p, q are rotations.
    auto factor = [&](int p, int q) {
        // Worked: p = 2, q = 5 gives r = 1 and M * L; p = q = 6 gives r = 2 and M * L * L; p = q =
        // 1 gives M alone.
        const int r = (p > 3 ? 1 : 0) + (q > 3 ? 1 : 0);
        return r == 0 ? M : r == 1 ? M * L
                                   : M * L * L;
    };

    ZvfBody b;
    zvf_find_body(reader, body, ZVF_MATRIX_RECORD_WORDS, b, messages, status);
    if (status != 0) return;
    // The stored centre is scaled by L first and only then passed through b.point.
    cog = b.point({L * b.cog[0], L * b.cog[1], L * b.cog[2]});

    // The result case of the lowest frequency of direction index number 1.
    const int room = std::max(max_freq, 0);
    std::vector<int> cases(static_cast<std::size_t>(room));
    std::vector<float> freqs(static_cast<std::size_t>(room));
    int nf = 0;
    GW1REF("HEAD", 1, room, nf, cases, freqs, status);
    if (status == 1) {
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RMASZVF. Data type WDRESREF",
                             "Number of frequencies on ZVF file: " + zvf_num(nf),
                             "Limit on frequencies array       : " + zvf_num(max_freq),
                             "Array is too small to contain all occurencies of frequencies on ZVF file."});
        return;
    }
    if (status < 0) {
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RMASZVF.",
                             "Reading frequency record. Vandu error flag: " + zvf_num(status)});
        return;
    }
    int r0 = ZVF_NOT_INTEGER;
    float lowest = 9999999.0f;
    for (int k = 0; k < nf; ++k)
        if (freqs[static_cast<std::size_t>(k)] < lowest) {
            lowest = freqs[static_cast<std::size_t>(k)];
            r0 = cases[static_cast<std::size_t>(k)];
        }

    int count = 0;
    zvf_count("W1MATRIX", count, status);
    if (status != 0) {
        zvf_lines(messages, {"Error checking  Vandu Hydrodynamic Results File in RMASZVF. Data type W1MATRIX",
                             "Hydrodynamic matrix results. Data type empty, not found or contains error.",
                             "Number of data type records: " + zvf_num(count),
                             "Vandu error flag           : " + zvf_num(status)});
        return;
    }
    static constexpr std::array<int, 6> D6{1, 2, 3, 4, 5, 6};
    static constexpr std::array<int, 3> D3{1, 2, 6};
    // D maps an output row or column to the file's 1-based degree of freedom. For n = 3, file rows
    // and columns 1, 2 and 6 are taken.
    const int* D = n == 6 ? D6.data() : D3.data();
    std::vector<float> buf(ZVF_MATRIX_RECORD_WORDS);
    bool found = false;
    // Records 1, 2, ... until the first that is not there.
    for (int r = 1; r < INT_MAX; ++r) {
        int nw = 0;
        zvf_read("W1MATRIX", {r, 0, 0}, 1, buf, nw, status);
        if (status < 0) {
            zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RMASZVF. Data type W1MATRIX",
                                 "Frequency independent matrices of: Mass of vessel,",
                                 "added mass at lowest frequency, viscous damping, hydrostatic restoring.",
                                 "Matrix reference no.: " + zvf_trim(r) + ". Vandu error flag: " + zvf_trim(status)});
            return;
        }
        // A record longer than the buffer (7304) is read as far as it goes.
        if (status > 0 && status != 7304) break;
        // Clearing 7304 here keeps it from leaking into the result.
        status = 0;
        // Both reference words must match the body. found is set even for a record of a kind that
        // is not copied.
        if (zvf_int(buf[2]) != b.internal_ref || zvf_int(buf[3]) != b.internal_ref) continue;
        found = true;
        std::span<float> target;
        switch (zvf_int(buf[5])) {
            case 11: target = mass; break;
            case 12:
                // Added mass is taken only from the record of the lowest-frequency case r0.
                if (r0 != ZVF_NOT_INTEGER && zvf_int(buf[4]) == r0) target = added_mass;
                break;
            case 22: target = damping; break;
            case 31: target = restoring; break;
            default: break;
        }
        if (target.empty()) continue;
        // Target (i, j) takes buffer word 6*D[j] + D[i] - 1. For n = 6, row 3 and column 2 give
        // word 14 with M*L. For n = 3, row 3 and column 3 give word 41 with M*L*L.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                target[static_cast<std::size_t>(i + n * j)] =
                    buf[static_cast<std::size_t>(6 * D[j] + D[i] - 1)] * factor(D[i], D[j]);
    }
    // The read that ended the loop left a positive status, so it is cleared here.
    status = 0;
    if (!found) {
        // When no record of the body exists, the matrices stay zero and status is 114.
        status = 114;
        zvf_lines(messages, {"Error reading Vandu Hydrodynamic Results File in RMASZVF. Data type W1MATRIX",
                             "Body is not found among the hydrodynamic matrix records on file.",
                             "Body identification no.: " + zvf_trim(body),
                             "Internal reference no. : " + zvf_trim(b.internal_ref)});
        return;
    }
    // The identification text is filled only after a successful scan, and its status is the one
    // returned.
    zvf_ident_text(reader, text, text_length, messages, status);
}

}  // namespace talvex
