// The fixture of the kernel tests: a clean run with the recording driver in
// place of the null device and the print unit on a file of its own.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"

namespace kvgl::testing {

class RecordingKernel : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        rec.install();
        int in = 5, print = out.unit();
        talvex::IO_UNITS_GETSET(1, in, print);
    }
    void TearDown() override { talvex::reset_run_state(); }

    // The values of the error-report lines in a print text.
    static std::vector<int> report_values(const std::string& text) {
        std::vector<int> values;
        for (const std::string& line : e2e::split_lines(text)) values.push_back(std::stoi(line.substr(17)));
        return values;
    }

    e2e::CapturedUnit out{41};
    RecordingDriver rec;
};

// A workstation (the recording driver) with picture 1 open.
class RecordingPicture : public RecordingKernel {
protected:
    void SetUp() override {
        RecordingKernel::SetUp();
        NITDEV(1);
        BGNPIC(1);
        rec.clear();
    }
    // The same again after a fatal error has ended the run.
    void restart() { SetUp(); }
    // The texts of the class 7/1 instructions recorded.
    std::vector<std::string> sent_texts() const {
        std::vector<std::string> texts;
        for (const std::string& line : lines_starting(rec.lines(), "INSTR 7/1")) {
            const auto q = line.find('"');
            texts.push_back(q == std::string::npos ? "" : line.substr(q + 1, line.rfind('"') - q - 1));
        }
        return texts;
    }
};

}  // namespace kvgl::testing
