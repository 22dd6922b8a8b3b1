// The print file tests' fixture: a fresh scratch directory as the working
// directory, with the units, parameters and queries reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fio/fio.hpp"
#include "platform/winsys/winsys.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"
#include "utility/params.hpp"
#include "utility/print_file.hpp"
#include "utility/run_stop.hpp"
#include "utility/system_ident.hpp"

namespace print_file_fixture {

inline void put_param(std::string_view name, std::string_view value) { talvex::PARAM_STORE("PUT", name, value); }

class PrintFile : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        reset_all();
    }
    void TearDown() override {
        reset_all();
        std::filesystem::current_path(old_);
    }
    static void reset_all() {
        fio::reset();
        talvex::reset_params();
        talvex::reset_file_names();
        talvex::reset_system_ident();
        winsys::reset_queries();
    }
    std::vector<std::string> lines(const std::string& name) {
        std::vector<std::string> out;
        std::ifstream in(dir_ / name);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // Opens the print file on unit 6 as a run does: the exit code of the
    // stop the open ends the run with (-1 when it does not), and in err what
    // it said on standard error.
    static int open_print_file(std::string& err) {
        testing::internal::CaptureStderr();
        int code = -1;
        try {
            talvex::OPEN_PRINT_FILE("TALVEX", 6);
        } catch (const talvex::StopRun& stop) {
            code = stop.code();
        }
        err = testing::internal::GetCapturedStderr();
        return code;
    }
    e2e::ScratchDir dir_;
    std::filesystem::path old_;
};

}  // namespace print_file_fixture
