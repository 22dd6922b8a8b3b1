// ctest-labels: dhs_foundation
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "dhs_fixture.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/unit_transfer.hpp"

namespace unit_open_tests {

using namespace brakor;
using dhs_test::Bytes;

namespace {

// A results file as another machine writes it: each word's bytes in the
// given order, the second word the characters "BRAK".
Bytes zvn_bytes(std::uint32_t first, bool big_endian, std::vector<std::uint32_t> more = {}) {
    Bytes b;
    // Each word goes out as four bytes, most significant first when big_endian: 2051 (0x00000803)
    // gives 0,0,8,3 big-endian and 3,8,0,0 little-endian.
    auto put = [&](std::uint32_t w) {
        if (big_endian)
            for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(w >> s));
        else
            for (int s = 0; s <= 24; s += 8) b.push_back(static_cast<unsigned char>(w >> s));
    };
    put(first);
    // The marker bytes are pushed in character order whatever big_endian says, so only the first
    // word and the words in more show the chosen byte order.
    for (char ch : std::string("BRAK")) b.push_back(static_cast<unsigned char>(ch));
    for (auto w : more) put(w);
    return b;
}

// Tests in this group reach ICAT00 and DAOP00 through the shared DHS fixture, which supplies
// path(), printed() and unit_word().
class Opening : public dhs_test::DhsTest {
protected:
    // Opens name directly for file 1 (packet index 1).
    int open(const std::string& name, int& istat, int indu = 1) {
        // mx is an output of ICAT00; on success it receives the largest physical transfer for the
        // file's organisation.
        int mx = 0;
        // Arguments in order: packet index, words a sector, mx, unit number, file name, status in
        // and out, organisation.
        return ICAT00(indu, 128, mx, 21, name, istat, ORG_DIRECT);
    }
};

// Each case breaks one more argument while the ones before it stay valid, so codes -1 to -5 fix
// the checking order: INDU, NWS, ISTAT, IORG, then the unit number.
TEST_F(Opening, ArgumentErrorsAreRefusedInOrder) {
    struct Case {
        int indu, nws, istat, iorg, unit, code;
        const char* text;
        int value;
    };
    const std::vector<Case> cases = {
        {0, 0, 9, 9, -1, -1, "     INDU less equal 0 ", 0},
        {1, -3, 9, 9, -1, -2, "     NWS less equal 0 ", -3},
        {1, 8, 4, 9, -1, -3, "     Illegal ISTAT :", 4},
        {1, 8, 2, 3, -1, -4, "     Illegal IORG : ", 3},
        {1, 8, 2, 2, -7, -5, "     Negative unit number :", -7},
    };
    for (const auto& c : cases) {
        // mx starts at -9 so that any refused call which still wrote it would show up.
        int mx = -9, istat = c.istat;
        EXPECT_EQ(ICAT00(c.indu, c.nws, mx, c.unit, path("x"), istat, c.iorg), c.code);
        EXPECT_EQ(mx, -9);
    }
    // No refused call reaches the file system: the named file is never created.
    EXPECT_FALSE(std::filesystem::exists(path("x")));
    EXPECT_EQ(unit_word(1, PK_DESCRIPTOR), 0);  // packet untouched
    const std::string text = printed();
    for (const auto& c : cases) {
        // Each message ends with the offending value edited in a ten-wide integer field, e.g. -3
        // as eight blanks followed by "-3".
        const std::string line = std::string(c.text) + fio::edit_I(c.value, 10);
        EXPECT_NE(text.find("  ** ERROR **, ICAT00 has detected an error \n ROUTINE CMSG00 CALLED:\n " + line),
                  std::string::npos)
            << line;
    }
}

TEST_F(Opening, GeneratedAndScratchNames) {
    const auto cwd = std::filesystem::current_path();
    // The blank name below is replaced by a name relative to the working directory, so the test
    // moves into its temporary directory first.
    std::filesystem::current_path(dir_.path());
    int mx = 0;
    int istat = ST_NEW;
    // A blank name with unit 21 creates DHS0021; a new file reports ST_EMPTY_NEW.
    ASSERT_EQ(ICAT00(1, 128, mx, 21, "   ", istat, ORG_DIRECT), 0);
    EXPECT_EQ(istat, ST_EMPTY_NEW);
    EXPECT_EQ(mx, MXPHYS_DIRECT);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "DHS0021"));
    // The working directory is restored before anything can fail later in the test.
    std::filesystem::current_path(cwd);

    // Scratch form: the packet at NEXT, its index given back in the unit.
    auto& c = dhs_control();
    // The scratch form takes its packet from the NEXT control word, here forced to 39.
    c.W_NEXT() = 39;
    int unit = 21;
    // With only three arguments the call opens a scratch file; the unit variable goes in as 21 and
    // comes back as the packet index 39, while 21 is kept in the packet's unit word.
    ASSERT_EQ(ICAT00(unit, 64, mx), 0);
    EXPECT_EQ(unit, 39);
    EXPECT_EQ(unit_word(39, PK_LENGTH), 0);
    EXPECT_EQ(unit_word(39, PK_UNIT), 21);
    EXPECT_EQ(unit_word(39, PK_NWS), 64);
    EXPECT_EQ(unit_word(39, PK_ORG), ORG_DIRECT);
    // -1 in the pending word means transfers are not being counted.
    EXPECT_EQ(unit_word(39, PK_PENDING), -1);
    EXPECT_GE(unit_word(39, PK_DESCRIPTOR), 0);
    // The temporary name stem comes back blank-padded to TEMP_NAME_LENGTH and is trimmed before
    // use.
    std::string stem(talvex::TEMP_NAME_LENGTH, ' ');
    talvex::TEMP_FILE_NAME(stem);
    stem.erase(stem.find_last_not_of(' ') + 1);
    EXPECT_EQ(stem.rfind(dir_.path().string(), 0), 0U);
    const std::string text = printed();
    // The scratch file name is the stem followed by SCR and the unit number in four digits.
    EXPECT_NE(text.find(" Direct file opened: " + stem + "SCR0021\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" (IUINP,NWS,IUIDNT,MXPHYS,STATUS) :          21        64"), std::string::npos);
    // Removed from the directory at once.
    EXPECT_FALSE(std::filesystem::exists(stem + "SCR0021"));
    DHS_CLOSE_UNIT(39);

    // A scratch name naming a directory is used as it is.
    int istat2 = ST_SCRATCH;
    // A scratch status with a given name opens that name and leaves the status as ST_SCRATCH.
    ASSERT_EQ(ICAT00(20, 64, mx, 22, path("mine"), istat2, ORG_DIRECT), 0);
    EXPECT_EQ(istat2, ST_SCRATCH);
    DHS_CLOSE_UNIT(20);
}

TEST_F(Opening, StatusesOfDirectFiles) {
    dhs_test::write_bytes(path("empty"), {});
    // Sixteen bytes make a file of four words.
    dhs_test::write_bytes(path("full"), Bytes(16, 1));
    struct Case {
        const char* name;
        int istat_in, code, istat_out, length;
    };
    // Empty files come back with status 0 and an open length of -1; the four-word file gives
    // status 3 and length 4; a missing file opened UNKNOWN is created with status 4; NEW on an
    // existing file fails with -1 and keeps its status.
    const std::vector<Case> cases = {
        {"empty", ST_READ, 0, 0, -1},
        {"empty", ST_OLD, 0, 0, -1},
        {"full", ST_OLD, 0, 3, 4},
        {"full", ST_UNKNOWN, 0, 3, 4},
        {"new1", ST_UNKNOWN, 0, 4, 0},
        {"full", ST_NEW, -1, ST_NEW, 0},
    };
    for (const auto& c : cases) {
        int istat = c.istat_in;
        EXPECT_EQ(open(path(c.name), istat), c.code) << c.name << c.istat_in;
        EXPECT_EQ(istat, c.istat_out) << c.name << c.istat_in;
        // Only a successful open holds the packet, so only then is it checked and closed.
        if (c.code == 0) {
            EXPECT_EQ(unit_word(1, PK_LENGTH), c.length);
            DHS_CLOSE_UNIT(1);
        }
    }
    EXPECT_NE(printed().find(" *** ERROR ***, ICAT00 has detected CIO I/O  error:\n ROUTINE CMSG00 CALLED:\n"
                             "      Direct access CIO OPEN failed, IOSTAT =         -1"),
              std::string::npos);
}

TEST_F(Opening, NewKeepsThePredecessorOnlyThroughDaop00) {
    // f.md.bak already exists, so the NEW call below must replace it.
    dhs_test::write_bytes(path("f.md"), Bytes{5, 0, 0, 0});
    dhs_test::write_bytes(path("f.md.bak"), Bytes{7, 0, 0, 0});
    EXPECT_EQ(DAOP00(path("f.md"), ST_OLD), 0);  // only NEW moves anything
    EXPECT_TRUE(std::filesystem::exists(path("f.md")));
    // Trailing blanks are trimmed from the name; NEW renames f.md onto f.md.bak, whose bytes
    // afterwards are those of f.md.
    EXPECT_EQ(DAOP00(path("f.md") + "   ", ST_NEW), 0);
    EXPECT_EQ(dhs_test::read_bytes(path("f.md.bak")), (Bytes{5, 0, 0, 0}));
    int istat = ST_NEW;
    // f.md has been moved aside, so a NEW open finds no file and reports ST_EMPTY_NEW.
    EXPECT_EQ(open(path("f.md"), istat), 0);
    EXPECT_EQ(istat, ST_EMPTY_NEW);
    DHS_CLOSE_UNIT(1);
    // A missing file or a blank name with NEW is no error.
    EXPECT_EQ(DAOP00(path("absent"), ST_NEW), 0);
    EXPECT_EQ(DAOP00("    ", ST_NEW), 0);

    // The ".bak" name held by a directory with a file in it.
    std::filesystem::create_directory(path("g.md.bak"));
    dhs_test::write_bytes(path("g.md.bak/x"), Bytes{1});
    dhs_test::write_bytes(path("g.md"), Bytes{1, 2, 3, 4});
    EXPECT_EQ(DAOP00(path("g.md"), ST_NEW), -205);
    EXPECT_TRUE(std::filesystem::exists(path("g.md")));
    EXPECT_NE(printed().find("  *** ERROR ***, DAOP00 has detected CIO Rename  error:"), std::string::npos);
}

TEST_F(Opening, ByteOrderOfResultsFiles) {
    struct Case {
        const char* name;
        Bytes bytes;
        int istat_in, istat_out, mode;
        bool read_only_line;
        const char* mode_line;
    };
    // Only a .zvn extension in any case, a big-endian first word of 2051 and a file long enough
    // for the marker word count as swapped; a swapped file opened OLD is downgraded to status 6
    // with the read-only line, opened READ it gives status 3.
    const std::vector<Case> cases = {
        {"res.zvn", zvn_bytes(2051, true), ST_OLD, 6, 2, true, " File is swapped (autodetect)"},
        {"res.zvn", zvn_bytes(2051, true), ST_READ, 3, 2, false, " File is swapped (autodetect)"},
        {"RES2.ZvN", zvn_bytes(2051, true), ST_READ, 3, 2, false, " File is swapped (autodetect)"},
        {"res.zvn", zvn_bytes(2051, false), ST_OLD, 3, -2, false, " File is native"},
        {"res.dat", zvn_bytes(2051, true), ST_OLD, 3, -2, false, " File is native"},
        {"neg.zvn", zvn_bytes(200, true), ST_OLD, 3, -2, false, " File is native"},
        {"short.zvn", Bytes{0, 0, 8, 3}, ST_OLD, 3, -2, false, " File is native"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.istat_in));
        // The detected mode persists between opens, so it is cleared before each case.
        reset_dhs_swap_mode();
        e2e::CapturedUnit out(42);
        // IW names the print unit, so messages for this case go to captured unit 42.
        dhs_control().IW = 42;
        dhs_test::write_bytes(path(c.name), c.bytes);
        int istat = c.istat_in;
        ASSERT_EQ(open(path(c.name), istat), 0);
        EXPECT_EQ(istat, c.istat_out);
        EXPECT_EQ(DHS_SWAP_MODE(0, 1), c.mode);
        // The CIO descriptor carries the swap flag: 1 exactly when the mode is 2.
        EXPECT_EQ(cio_swap_flag(unit_word(1, PK_DESCRIPTOR)), c.mode == 2 ? 1 : 0);
        DHS_CLOSE_UNIT(1);
        const std::string text = out.text();
        EXPECT_EQ(text.find(" File is swapped, only read access is allowed.") != std::string::npos,
                  c.read_only_line);
        EXPECT_NE(text.find(std::string(c.mode_line) + "\n"), std::string::npos) << text;
    }
    // The read-only line is written whatever the switches; the mode lines not.
    e2e::CapturedUnit out(43);
    dhs_control().IW = 43;
    // IPSWMD -1 silences the mode lines, but the read-only notice still appears, as the exact text
    // below shows.
    dhs_control().IPSWMD = -1;
    reset_dhs_swap_mode();
    dhs_test::write_bytes(path("quiet.zvn"), zvn_bytes(2051, true));
    int istat = ST_OLD;
    ASSERT_EQ(open(path("quiet.zvn"), istat), 0);
    DHS_CLOSE_UNIT(1);
    EXPECT_EQ(out.text(), std::string(" File is swapped, only read access is allowed.\n"));
}

// A big-endian results file read back through the opener: the words come
// back as the writer's values.
TEST_F(Opening, SwappedFileReadsBackAsNativeValues) {
    // 0xFFFFFFFE is written as its four bytes and read back as the signed word -2.
    dhs_test::write_bytes(path("big.zvn"), zvn_bytes(2051, true, {5, 123456789, 0xFFFFFFFEU}));
    int istat = ST_OLD;
    ASSERT_EQ(open(path("big.zvn"), istat), 0);
    EXPECT_EQ(istat, 6);
    std::vector<std::int32_t> w(128, 0);
    // The file holds five words: the first, the marker and the three extra ones, so a 128-word
    // read returns 5.
    EXPECT_EQ(IINP00(1, 128, w, 0, 1), 5);
    EXPECT_EQ(w[0], 2051);
    EXPECT_EQ(w[2], 5);
    EXPECT_EQ(w[3], 123456789);
    EXPECT_EQ(w[4], -2);
    DHS_CLOSE_UNIT(1);
    // A later open of the same file number tests afresh.
    dhs_test::write_bytes(path("native.zvn"), zvn_bytes(2051, false));
    istat = ST_OLD;
    ASSERT_EQ(open(path("native.zvn"), istat), 0);
    EXPECT_EQ(DHS_SWAP_MODE(0, 1), -2);
    EXPECT_EQ(istat, 3);
    DHS_CLOSE_UNIT(1);
}

TEST_F(Opening, SequentialUnits) {
    int mx = 0;
    int istat = ST_OLD;
    // A missing file opened OLD returns the negated not-found I/O status.
    const int code = ICAT00(1, 100, mx, 61, path("nofile"), istat, ORG_SEQUENTIAL);
    EXPECT_EQ(code, -fio::IOS_FILE_NOT_FOUND);
    istat = ST_NEW;
    dhs_test::write_bytes(path("seq"), Bytes{1, 2});
    // NEW on an existing sequential file succeeds with status 0 and copies its old bytes to
    // seq.bak.
    ASSERT_EQ(ICAT00(1, 100, mx, 61, path("seq"), istat, ORG_SEQUENTIAL), 0);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(mx, MXPHYS_SEQUENTIAL);
    EXPECT_EQ(unit_word(1, PK_LENGTH), 0);
    // For a sequential file the descriptor word holds the unit number 61 instead of a CIO
    // descriptor.
    EXPECT_EQ(unit_word(1, PK_DESCRIPTOR), 61);
    EXPECT_EQ(dhs_test::read_bytes(path("seq.bak")), (Bytes{1, 2}));
    DHS_CLOSE_UNIT(1);
    istat = ST_READ;
    ASSERT_EQ(ICAT00(1, 100, mx, 61, path("seq"), istat, ORG_SEQUENTIAL), 0);
    // A file opened READ starts with the open length -1.
    EXPECT_EQ(unit_word(1, PK_LENGTH), -1);
    DHS_CLOSE_UNIT(1);
    const std::string text = printed();
    EXPECT_NE(text.find(" *** ERROR *** ICAT00 has detected Fortran I/O  error:\n ROUTINE CMSG00 CALLED:\n"
                        "     Seq. FORTRAN OPEN failed, IOSTAT =         29"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("FILE NOT FOUND"), std::string::npos);
    EXPECT_NE(text.find(" Sequential file opened (CNAME,IU,NWS,STATUS) : " + path("seq")), std::string::npos);
}

}  // namespace

}  // namespace unit_open_tests
