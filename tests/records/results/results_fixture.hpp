// Shared set-up of the results-layer tests: the data handling system and
// every block of the results layer back to their start, the print unit IW
// and the message unit captured in files, a scratch directory, the toolkit
// opened with 30 CD-arrays and two MD-files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "msglib/messag.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/split_mode.hpp"
#include "records/results/result_table.hpp"
#include "records/results/results_reset.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/toolkit.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"
#include "zvn_writer.hpp"

namespace results_test {

class ResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_all();
        auto& c = brakor::dhs_control();
        c.LENGT = 200000;
        c.IW = out_.unit();
        setenv("TMPDIR", dir_.path().c_str(), 1);
        talvex::reset_file_names();
        int nstars = 5, mstaru = 2;
        talvex::MESSAG(msg_.unit(), nstars, mstaru);
    }
    void TearDown() override {
        brakor::dhs_control().IERR = 0;
        brakor::MACL02(0);
        reset_all();
        unsetenv("TMPDIR");
        talvex::reset_file_names();
    }
    // Opens the toolkit: NCDA CD-arrays, nmd MD-files on units 21, 22, ...
    int open_toolkit(int ncda = 30, int nmd = 2) {
        std::vector<int> units;
        for (int k = 0; k < nmd; ++k) units.push_back(21 + k);
        const int cd[2] = {30, 31};
        int status = 0;
        ncda_ = ncda;
        brakor::ZVFTOL(msg_.unit(), out_.unit(), ncda_, cd, nmd, units, status);
        brakor::dhs_control().IW = out_.unit();
        return status;
    }
    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
    std::string printed() { return out_.text(); }
    std::string messages() { return msg_.text(); }

    // A new direct-access output file as MD-file n.
    void new_output(int n = 1, const std::string& name = "out.zvn") {
        std::string status = "NEW";
        brakor::OPEN73(n, "", path(name), "", status);
        ASSERT_EQ(status, "EMPTY");
    }
    // An old file as the input, MD-file n.
    std::string old_input(const std::string& file, int n = 1) {
        std::string status = "OLD";
        brakor::OPEN73(n, "", file, "", status);
        return status;
    }

    e2e::ScratchDir dir_;
    e2e::CapturedUnit out_{101};
    e2e::CapturedUnit msg_{102};
    int ncda_ = 30;
};

// Words of MD-file f from position p through the integer transfer.
inline std::vector<std::int32_t> file_words(int f, int p, int n) {
    std::vector<std::int32_t> w(static_cast<std::size_t>(n));
    int ipt = p;
    brakor::MARI02(f, ipt, n, w);
    return w;
}

// The texts appear in the printed lines in this order (other lines may come
// between them).
inline void expect_in_order(const std::string& printed, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const std::string& text : texts) {
        const std::size_t found = printed.find(text, at);
        EXPECT_NE(found, std::string::npos) << text << "\nafter position " << at << " of\n"
                                            << printed;
        if (found != std::string::npos) at = found + text.size();
    }
}

inline int index_of(const std::string& name) {
    auto& t = brakor::result_file_table();
    for (int g = 1; g <= t.NGROUP; ++g)
        if (t.group_name(brakor::group_index(g)) == brakor::padded(name, 8)) return brakor::group_index(g);
    return 0;
}

}  // namespace results_test
