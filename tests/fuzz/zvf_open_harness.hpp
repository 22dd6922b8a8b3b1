// Fuzz harness of the interface-file open and readers: the bytes are
// written as x.ZVF, x.ZVU and x.ZVN in a private directory (also TMPDIR,
// where the scratch copy goes); each is opened with WZVFIN as the SYSTEM
// READ menu opens it, then read as the import drivers read it: the motion
// reader for body 1 (counting call, then the reading call when the table
// stays within a million values), the matrices reader for 3 and 6 degrees
// of freedom and the drift reader for 3 and 6 (counting and reading call).
// Afterwards every run-wide block is back at its start.  A refusal is an
// accepted outcome; a crash, a sanitizer report or a hang is a finding.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "hydro/readers/zvf_readers.hpp"
#include "hydro/readers/zvf_records.hpp"
#include "hydro/readers/zvf_state.hpp"
#include "msglib/messag.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/split_mode.hpp"
#include "records/results/result_table.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/toolkit.hpp"
#include "utility/file_names.hpp"

namespace talvex::fuzz {

inline constexpr long long ZVF_FUZZ_MAX_VALUES = 1000000;

inline void zvf_read_all() {
    ZvfMessages msg;
    std::string text;
    int tl = 0, status = 0, nfreq = 0, ndir = 0;
    // Motion.
    {
        std::vector<std::complex<float>> w(6);
        std::vector<float> f(1), d(1);
        float depth = 0;
        RWFMZVF(w, f, d, 1, 1, 1, nfreq, ndir, depth, tl, text, msg, status);
        const long long mf = nfreq, md = static_cast<long long>(ndir) + 1;
        if (mf >= 0 && md >= 1 && mf * md * 6 <= ZVF_FUZZ_MAX_VALUES) {
            std::vector<std::complex<float>> wfm(static_cast<std::size_t>(6 * mf * md));
            std::vector<float> fre(static_cast<std::size_t>(mf)), dir(static_cast<std::size_t>(md));
            RWFMZVF(wfm, fre, dir, 1, static_cast<int>(mf), static_cast<int>(md), nfreq, ndir, depth, tl, text, msg,
                    status);
        }
    }
    // Matrices.
    for (int n : {3, 6}) {
        std::vector<float> a(36), b(36), c(36), e(36);
        std::array<float, 3> cog{};
        RMASZVF(a, cog, b, c, e, 1, 200, n, tl, text, msg, status);
    }
    // Drift.
    for (int n : {3, 6}) {
        int indicator = 0;
        std::vector<float> d1(static_cast<std::size_t>(n)), b1(static_cast<std::size_t>(3 * n)), f1(1), h1(1);
        RWDCZVF(d1, b1, indicator, f1, h1, 1, 1, 1, n, nfreq, ndir, tl, text, msg, status);
        if (status < 0) continue;
        const long long mf = nfreq, md = static_cast<long long>(ndir) + 1;
        if (mf < 0 || md < 1 || mf * md * n * 3 > ZVF_FUZZ_MAX_VALUES) continue;
        const auto size = static_cast<std::size_t>(mf * md * n);
        std::vector<float> drift(size), damping(3 * size), fre(static_cast<std::size_t>(mf)),
            dir(static_cast<std::size_t>(md));
        indicator = 0;
        RWDCZVF(drift, damping, indicator, fre, dir, 1, static_cast<int>(mf), static_cast<int>(md), n, nfreq, ndir,
                tl, text, msg, status);
    }
}

inline int fuzz_zvf_open(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    for (const char* ext : {"ZVF", "ZVU", "ZVN"})
        std::ofstream(files.dir() / (std::string("x.") + ext), std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const char* old_tmp = std::getenv("TMPDIR");
    const std::optional<std::string> kept = old_tmp ? std::optional<std::string>(old_tmp) : std::nullopt;
    setenv("TMPDIR", files.dir().c_str(), 1);
    reset_file_names();
    zvf_test::reset_readers_state();
    // The data handling system's small start for the fuzz runs.
    brakor::dhs_control().LENGT = 200000;
    const std::string stem = (files.dir() / "x").string();
    for (const char* ext : {"ZVF", "ZVU", "ZVN"}) {
        int status = 0;
        WZVFIN(ERR_UNIT, {30, 31, 32, 33}, std::string(72, ' '), stem, ext, status);
        if (status == 0) zvf_read_all();
    }
    brakor::dhs_control().IERR = 0;
    brakor::MACL02(0);
    zvf_test::reset_readers_state();
    if (kept)
        setenv("TMPDIR", kept->c_str(), 1);
    else
        unsetenv("TMPDIR");
    reset_file_names();
    return 0;
}

}  // namespace talvex::fuzz
