// ctest-labels: dhs_md_files
// The end of a run writes the record library back: an MD-file open when the
// main program ends has its high-water mark and its buffers on the file,
// after the orderly end and after a stop once the closing hooks have run.
#include <cstring>
#include <numeric>

#include "app_run_fixture.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "support/dhs_files.hpp"

using app_test::AppRun;

namespace {

class RecordLibraryAtTheEnd : public AppRun {
protected:
    // MD-file 1 with an identification item and 2000 data words, all still
    // in the pool.
    void open_file() {
        using namespace brakor;
        dhs_test::start_files(dir.path().string(), 1, 40000);
        std::vector<std::int32_t> chain{2051, 0, 0, 5, 0, 1, 1, 0, 2051, 0, 0, 5, 0, 0, 0, 0};
        std::memcpy(&chain[1], "BRAKOR  ", 8);
        std::memcpy(&chain[9], "IEND    ", 8);
        int ip = 1;
        ASSERT_EQ(IBWT02(19, 16, chain, ip), 16);
        std::vector<std::int32_t> data(2000);
        std::iota(data.begin(), data.end(), 1);
        ip = 1025;
        ASSERT_EQ(IBWT02(19, 2000, data, ip), 2000);
        ASSERT_TRUE(dhs_test::read_words(dir.path().string() + "/f1").empty());
    }
    void expect_written_back() {
        const auto raw = dhs_test::read_words(dir.path().string() + "/f1");
        ASSERT_EQ(raw.size(), 3U * 1024);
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
