// Shared set-up of the record-library tests: every block of the data
// handling system back to its start, the print unit IW captured in a file,
// a scratch directory for the files, and raw byte helpers that read and
// write files with plain stream I/O.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/word_files.hpp"
#include "support/dhs_files.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"

namespace dhs_test {

using Bytes = std::vector<unsigned char>;

inline void write_bytes(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A printed text with the trailing blanks of every line dropped (message
// lines are printed in their full width).
inline std::string without_trailing_blanks(const std::string& text) {
    std::string out;
    for (const auto& line : e2e::split_lines(text, true)) out += line + "\n";
    return out;
}

class DhsTest : public ::testing::Test {
protected:
    void SetUp() override {
        brakor::reset_dhs_blocks();
        auto& c = brakor::dhs_control();
        c.LENGT = 2000;
        brakor::dhs_lay_out_work_area();
        c.IW = out_.unit();
        setenv("TMPDIR", dir_.path().c_str(), 1);
        talvex::reset_file_names();
    }
    void TearDown() override {
        brakor::reset_dhs_blocks();
        unsetenv("TMPDIR");
        talvex::reset_file_names();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // What was written on IW so far (the unit is closed by it).
    std::string printed() { return out_.text(); }

    e2e::ScratchDir dir_;
    e2e::CapturedUnit out_{41};
};

}  // namespace dhs_test
