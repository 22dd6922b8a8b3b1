// A test session of the interface-file readers: every block of the results
// layer, the toolkit, the data handling system, the message library and the
// readers back to their start, TMPDIR a private directory, the message unit
// captured, and WZVFIN called as the SYSTEM READ menu calls it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "hydro/readers/zvf_readers.hpp"
#include "hydro/readers/zvf_records.hpp"
#include "msglib/messag.hpp"
#include "platform/fio/fio.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/split_mode.hpp"
#include "records/results/result_table.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/toolkit.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"
#include "zvf_fixture.hpp"
#include "zvf_state.hpp"

namespace zvf_test {

inline constexpr std::array<int, 4> ZVF_UNITS_LIST{30, 31, 32, 33};

class ZvfSession : public ::testing::Test {
protected:
    void SetUp() override {
        reset_readers_state();
        std::filesystem::create_directory(tmp());
        setenv("TMPDIR", tmp().c_str(), 1);
        talvex::reset_file_names();
    }
    void TearDown() override {
        brakor::dhs_control().IERR = 0;
        brakor::MACL02(0);
        fio::close(ZVF_UNITS_LIST[3]);
        reset_readers_state();
        unsetenv("TMPDIR");
        talvex::reset_file_names();
    }
    std::string tmp() const { return (dir_.path() / "tmp").string(); }
    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

    // Writes the file as <stem>.<variant's extension> and opens it.
    int open_file(const ZvfFile& f, const std::string& variant, const std::string& stem = "onebody") {
        const std::string ext = variant.substr(0, 3);
        write_variant(f, path(stem + "." + ext), variant);
        return open(stem, ext);
    }
    // WZVFIN on <scratch>/<stem> with the extension.
    int open(const std::string& stem, const std::string& ext) {
        int status = 0;
        talvex::WZVFIN(msg_.unit(), ZVF_UNITS_LIST, std::string(72, ' '), path(stem), ext, status);
        return status;
    }
    std::string messages() { return msg_.text(); }

    e2e::ScratchDir dir_;
    e2e::CapturedUnit msg_{41};
};

// The motion reader's outputs.
struct Motion {
    std::vector<std::complex<float>> wfm;
    std::vector<float> fre, dir;
    int nfreq = 0, ndir = 0, text_length = 0, status = 0;
    float depth = -1.0f;
    std::string text;
    talvex::ZvfMessages msg;
    int mf = 0, md = 0;
    std::complex<float> at(int d, int u, int k) const {
        return wfm.at(static_cast<std::size_t>((d - 1) + 6 * ((u - 1) + mf * (k - 1))));
    }
    std::string line(int k) const { return msg.at(static_cast<std::size_t>(k - 1)); }
};

inline Motion read_motion(int body, int mf, int md) {
    Motion m;
    m.mf = mf;
    m.md = md;
    m.wfm.assign(static_cast<std::size_t>(6 * mf * md), {-9, -9});
    m.fre.assign(static_cast<std::size_t>(mf), -9);
    m.dir.assign(static_cast<std::size_t>(md), -9);
    talvex::RWFMZVF(m.wfm, m.fre, m.dir, body, mf, md, m.nfreq, m.ndir, m.depth, m.text_length, m.text, m.msg,
                    m.status);
    return m;
}

// A line as the readers return it: 80 characters.
inline std::string L80(const std::string& s) {
    std::string r = s;
    r.resize(80, ' ');
    return r;
}

}  // namespace zvf_test
