// ctest-labels: dhs_md_files
// The end of a run writes the record library back: an MD-file open when the
// main program ends has its high-water mark and its buffers on the file,
// after the orderly end and after a stop once the closing hooks have run.
#include <cstring>
#include <numeric>

#include "app_run_fixture.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/start_up.hpp"
#include "support/dhs_files.hpp"

namespace app_record_library_tests {

using app_test::AppRun;

namespace {

class RecordLibraryAtTheEnd : public AppRun {
protected:
    // MD-file 1 started and opened as the results layer does it (OPEN00,
    // then MAOP02 "NEW"), with 2000 data words, all still in the pool.
    void open_file() {
        using namespace brakor;
        reset_dhs_blocks();
        auto& c = dhs_control();
        c.LENGT = 40000;
        dhs_lay_out_work_area();
        int nsf = 0, nwr = 0;
        OPEN00(30, 1, nsf, nwr, {}, std::vector<int>{1}, std::vector<int>{30, 31}, std::vector<int>{0}, {});
        ASSERT_EQ(c.IERR, 0);
        std::string name = dir.path().string() + "/f1", status = "NEW";
        MAOP02(1, 1, -21, name, status);
        ASSERT_EQ(c.IERR, 0);
        std::vector<std::int32_t> data(2000);
        std::iota(data.begin(), data.end(), 1);
        int ip = 1025;
        ASSERT_EQ(MAWS02(1, ip, 2000, data), 0);
        ASSERT_LT(dhs_test::read_words(dir.path().string() + "/f1").size(), 3024U);
    }
    void expect_written_back() {
        const auto raw = dhs_test::read_words(dir.path().string() + "/f1");
        ASSERT_EQ(raw.size(), 3U * 1024);
        EXPECT_EQ(raw[0], 2051);
        EXPECT_EQ(raw[4], 3024);  // the high-water mark in the identification value
        EXPECT_EQ(raw[1024], 1);
        EXPECT_EQ(raw[3023], 2000);
        EXPECT_EQ(brakor::packet_word(1, brakor::PK_MAXLEN), 0);  // closed
    }
    void TearDown() override {
        dhs_test::close_files();
        AppRun::TearDown();
    }
};

TEST_F(RecordLibraryAtTheEnd, OrderlyEnd) {
    open_file();
    EXPECT_EQ(run(app_test::kStart + "99\n"), 0);
    expect_written_back();
    EXPECT_EQ(brakor::dhs_control().IERR, 0);
}

TEST_F(RecordLibraryAtTheEnd, AStopRunsTheClosingHook) {
    open_file();
    run("N\n3\n\nN\n@ BATCH ON\n");  // the input ends in a start question
    talvex::run_closing_hooks();
    expect_written_back();
}

TEST_F(RecordLibraryAtTheEnd, NothingWhenTheSystemNeverStarted) {
    EXPECT_EQ(run(app_test::kStart + "99\n"), 0);
    talvex::run_closing_hooks();
    EXPECT_EQ(brakor::dhs_control().IERR, 0);
    EXPECT_EQ(brakor::dhs_control().W_NEXT(), 0);
    EXPECT_EQ(count(" *** ERROR RETURN FROM MACL02 ***"), 0);
}

}  // namespace

}  // namespace app_record_library_tests
