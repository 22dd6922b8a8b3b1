// ctest-labels: fuzz_reach
// Opening the same sequential interface file again, as the import items
// of SYSTEM READ do one after another: the whole copy made by the first
// open is used again while it is still open and the file is unchanged, and
// made anew after anything that closed the results files, after a change
// of the file on disk and after an open that failed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "zvf_session.hpp"

namespace zvf_reopen_tests {

using namespace zvf_test;

namespace {

namespace fs = std::filesystem;

// A record of a data type that no generated file has: written into the
// scratch copy, it is there at the next open only when that open kept the
// copy.
constexpr const char* MARKER = "WFKPOINT";

class ZvfReopen : public ZvfSession, public ::testing::WithParamInterface<std::string> {
protected:
    std::string ext() const { return GetParam(); }
    std::string file() const { return path("hull." + ext()); }
    void write(const ZvfFile& f) { write_variant(f, file(), ext()); }
    int reopen() { return open("hull", ext()); }

    // Puts a marker record into the open copy.
    void mark() {
        const std::vector<float> rec{4, 77, 1.5f, 2.5f};
        int nwmax = 4, ierr = 0;
        brakor::PRES73(MARKER, 4, rec, nwmax, ierr);
        ASSERT_GE(ierr, 0) << messages();
        ASSERT_TRUE(marked());
    }
    bool marked() {
        int count = 0, status = 0;
        talvex::zvf_count(MARKER, count, status);
        return status == 0 && count == 1;
    }
    // Gravity and density of the open file's global record.
    std::vector<float> global_words() {
        std::vector<float> rec(16, 0.0f);
        std::string group = "WGLOBDEF";
        int nw = 0, nwmax = 16, ierr = 0;
        brakor::REWIND_DATA_GROUP(group, 0, ierr);
        brakor::GREC73(group, nw, rec, nwmax, ierr);
        EXPECT_GE(ierr, 0) << messages();
        return {rec[1], rec[2]};
    }
};

// The reference file with the given gravity: the same size in every variant
// for every gravity of the same printed width.
ZvfFile hull(float g) {
    ZvfFile f;
    global(f, g, 1025.0f, 1, 300);
    bodies(f);
    result_cases(f);
    motions(f);
    f.text({"HULL"});
    return f;
}

TEST_P(ZvfReopen, SecondOpenOfTheSameFileKeepsTheCopyAndReadsAlike) {
    write(hull(9.80665f));
    ASSERT_EQ(reopen(), 0) << messages();
    const Motion first = read_motion(1, 4, 3);
    ASSERT_EQ(first.status, 0);
    mark();
    ASSERT_EQ(reopen(), 0) << messages();
    EXPECT_TRUE(marked()) << "the second open made a new copy";
    // The units are determined anew at every open, kept copy or not.
    EXPECT_FALSE(talvex::zvf_reader_state().units_known);
    const Motion second = read_motion(1, 4, 3);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.wfm, first.wfm);
    EXPECT_EQ(second.fre, first.fre);
    EXPECT_EQ(second.dir, first.dir);
    EXPECT_EQ(second.text, first.text);
    // The kept copy is the one scratch file: nothing else is left behind.
    brakor::MACL02(0);
    EXPECT_TRUE(fs::is_empty(tmp()));
}

TEST_P(ZvfReopen, FileChangedOnDiskIsCopiedAgain) {
    // Other content of the same size, told apart by the time of change
    // alone, or by the file's identity alone (replaced under the same time).
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by another file" : "rewritten in place");
        write(hull(9.80665f));
        const auto size = fs::file_size(file());
        const auto time = fs::last_write_time(file());
        ASSERT_EQ(reopen(), 0) << messages();
        EXPECT_FLOAT_EQ(global_words()[0], 9.80665f);
        mark();
        if (replaced) {
            const std::string other = path("other." + ext());
            write_variant(hull(9.81234f), other, ext());
            fs::last_write_time(other, time);
            fs::rename(other, file());
        } else {
            write(hull(9.81234f));
            fs::last_write_time(file(), time + std::chrono::seconds(2));
        }
        ASSERT_EQ(fs::file_size(file()), size);
        ASSERT_EQ(reopen(), 0) << messages();
        EXPECT_FALSE(marked());
        EXPECT_FLOAT_EQ(global_words()[0], 9.81234f);
        EXPECT_FLOAT_EQ(global_words()[1], 1025.0f);
    }
}

TEST_P(ZvfReopen, ClosedResultsFilesAreCopiedAgain) {
    // Whatever closed or replaced the results layer's files in between.
    struct Case {
        const char* what;
        void (*close)();
    };
    const Case cases[] = {
        {"results files closed", [] {
             int st = 0;
             brakor::CLOS73(0, st);
         }},
        {"the run's state reset", [] {
             brakor::MACL02(0);
             fio::close(ZVF_UNITS_LIST[3]);
             reset_readers_state();
         }},
        {"another file opened on MD-file 1", [] {
             std::string st = "SCRATCH";
             brakor::OPEN73(1, "", "", "ZVN", st);
         }},
    };
    write(hull(9.80665f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(reopen(), 0) << messages();
        mark();
        c.close();
        ASSERT_EQ(reopen(), 0) << messages();
        EXPECT_FALSE(marked());
        EXPECT_EQ(read_motion(1, 4, 3).status, 0);
    }
}

TEST_P(ZvfReopen, AnotherFileInBetweenIsCopiedAgain) {
    write(hull(9.80665f));
    ASSERT_EQ(reopen(), 0) << messages();
    mark();
    ASSERT_EQ(open_file(matrix_file(9.81f, 1.025f, {0.5f}), "ZVN", "other"), 0) << messages();
    ASSERT_EQ(reopen(), 0) << messages();
    EXPECT_FALSE(marked());
    EXPECT_FLOAT_EQ(global_words()[0], 9.80665f);
}

TEST_P(ZvfReopen, FailedCopyIsNeverUsed) {
    write(hull(9.80665f));
    ASSERT_EQ(reopen(), 0) << messages();
    mark();
    // The file cut inside a record: its copy fails part way, every time.
    const auto size = fs::file_size(file());
    fs::resize_file(file(), size - 100);
    EXPECT_LT(reopen(), 0);
    EXPECT_LT(reopen(), 0);
    const std::string m = messages();
    EXPECT_NE(m.find("Cannot transfer global Result data"), std::string::npos) << m;
    // A good file under the same name afterwards is copied and read whole.
    write(hull(9.81234f));
    ASSERT_EQ(reopen(), 0) << messages();
    EXPECT_FALSE(marked());
    EXPECT_FLOAT_EQ(global_words()[0], 9.81234f);
    EXPECT_EQ(read_motion(1, 4, 3).status, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, ZvfReopen, ::testing::Values("ZVF", "ZVU"));

}  // namespace

}  // namespace zvf_reopen_tests
