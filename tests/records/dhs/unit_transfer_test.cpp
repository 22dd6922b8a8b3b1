// ctest-labels: dhs_foundation
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "dhs_fixture.hpp"
#include "platform/fio/format.hpp"
#include "records/dhs/dhs_messages.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/unit_transfer.hpp"
#include "shell/options.hpp"

namespace unit_transfer_tests {

using namespace brakor;

namespace {

class Transfers : public dhs_test::DhsTest {
protected:
    // A direct file of sectors of 128 words for file 1 (packet index 1).
    void open128(const std::string& name, int istat = ST_UNKNOWN) {
        int mx = 0;
        ASSERT_EQ(ICAT00(1, 128, mx, 21, name, istat, ORG_DIRECT), 0);
    }
};

TEST_F(Transfers, SectorRulesAndTheLengthWord) {
    open128(path("t.dat"));
    // Word i holds i+1, so a value in the file shows which caller word it came from.
    std::vector<std::int32_t> w(512);
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<std::int32_t>(i + 1);

    // Address 100 is not a multiple of 128, so the write is refused with -1.
    EXPECT_EQ(IOUT00(1, 10, w, 100, 1), -1);
    // 200 words at 256: two whole sectors, the rest zeros, never the
    // caller's words beyond the count.
    EXPECT_EQ(IOUT00(1, 200, w, 256, 1), 256);
    EXPECT_EQ(unit_word(1, PK_LENGTH), 512);
    const auto raw = dhs_test::read_words(path("t.dat"));
    ASSERT_EQ(raw.size(), 512U);
    EXPECT_EQ(raw[0], 0);  // the hole before address 256
    EXPECT_EQ(raw[256], 1);
    EXPECT_EQ(raw[455], 200);
    EXPECT_EQ(raw[456], 0);
    EXPECT_EQ(raw[511], 0);

    // Reads are cut at the known length.
    std::vector<std::int32_t> r(256, -1);
    // With length 300 a 256-word read at 256 gets only 300 - 256 = 44 words; r[44] keeps its -1.
    unit_word(1, PK_LENGTH) = 300;
    EXPECT_EQ(IINP00(1, 256, r, 256, 1), 44);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[43], 44);
    EXPECT_EQ(r[44], -1);
    unit_word(1, PK_LENGTH) = 384;
    // A read starting exactly at the known length of 384 returns -3.
    EXPECT_EQ(IINP00(1, 128, r, 384, 1), -3);
    // Beyond a known length: a failed read.
    EXPECT_EQ(IINP00(1, 128, r, 512, 1), -1);
    // An open length is not cut and grows with the reads.
    unit_word(1, PK_LENGTH) = -1;
    EXPECT_EQ(IINP00(1, 128, r, 0, 1), 128);
    // A negative length marks an open file: a 128-word read from 0 leaves -128, its magnitude the
    // end of what was read.
    EXPECT_EQ(unit_word(1, PK_LENGTH), -128);
    // Both spellings of a read of packet 20 (file 2) agree.
    int mx = 0, istat = ST_OLD;
    // Packet 20 opens the same file a second time as file 2.
    ASSERT_EQ(ICAT00(20, 128, mx, 22, path("t.dat"), istat, ORG_DIRECT), 0);
    std::vector<std::int32_t> a(128), b(128);
    EXPECT_EQ(IINP00(20, 128, a, 256, 20), 128);
    // A negative packet index passed to IOUT00 turns the call into a read.
    EXPECT_EQ(IOUT00(-20, 128, b, 256, 20), 128);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[5], 6);
    DHS_CLOSE_UNIT(20);
    // Zero words: a warning and nothing moved.
    EXPECT_EQ(IOUT00(1, 0, w, 0, 1), 0);
    // A sum that no longer fits a word is refused.
    EXPECT_EQ(IOUT00(1, 128, w, 2147483520, 1), -1);
    DHS_CLOSE_UNIT(1);

    // Printed lines carry trailing blanks; removing them lets the searches end lines with a
    // newline.
    const std::string text = dhs_test::without_trailing_blanks(printed());
    EXPECT_NE(text.find(" ** ERROR ** : Error detected in IOUT00\n ROUTINE CMSG00 CALLED:\n"
                        "      Transfer address not at start of sector :        100\n"
                        " *** Transfer address not at start of sector :        100\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" *** ERROR ***  Error detected in IOUT00( module IINP00)\n"), std::string::npos);
    EXPECT_NE(text.find("Error status from direct access CIO read:   -1 File"), std::string::npos);
    EXPECT_NE(text.find(" Errno:" + fio::edit_I(EINVAL, 10)), std::string::npos);
    EXPECT_NE(text.find("     Warning: Called with zero words"), std::string::npos);
    EXPECT_NE(text.find(" Errno:" + fio::edit_I(EFBIG, 10)), std::string::npos);
}

TEST_F(Transfers, FullDeviceSetsTheErrorFlag) {
    // /dev/full accepts opens but fails every write with ENOSPC, which is errno 28.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    open128("/dev/full", ST_OLD);
    std::vector<std::int32_t> w(128, 3);
    // The write failure gives -7 both as the result and in the control block's IERR.
    EXPECT_EQ(IOUT00(1, 128, w, 0, 1), -7);
    EXPECT_EQ(dhs_control().IERR, -7);
    DHS_CLOSE_UNIT(1);
    const std::string text = dhs_test::without_trailing_blanks(printed());
    char expected[126];
    // errno_text fills expected with the system's message for ENOSPC, which must appear on its own
    // line.
    talvex::errno_text(ENOSPC, expected, sizeof expected);
    EXPECT_NE(text.find(" *** ERROR ***  Error detected in IOUT00\n"), std::string::npos);
    EXPECT_NE(text.find("Error status from direct access CIO write:   -1 File"), std::string::npos);
    EXPECT_NE(text.find(" Errno:        28\n"), std::string::npos);
    EXPECT_NE(text.find("\n     " + std::string(expected) + "\n"), std::string::npos) << text;
}

TEST_F(Transfers, PendingCounts) {
    open128(path("p.dat"));
    std::vector<std::int32_t> w(256, 9);
    ASSERT_EQ(IOUT00(1, 256, w, 0, 1), 256);
    // Writes are not counted; -1 means no count has been started.
    EXPECT_EQ(unit_word(1, PK_PENDING), -1);  // not collected
    // With no count running ICHK00 reports 0.
    EXPECT_EQ(ICHK00(1, 1), 0);
    // After marking, each read adds its words: 128 + 128 = 256.
    DHS_MARK_PENDING(1);
    EXPECT_EQ(IINP00(1, 128, w, 0, 1), 128);
    EXPECT_EQ(IINP00(1, 128, w, 128, 1), 128);
    EXPECT_EQ(unit_word(1, PK_PENDING), 256);
    // ICHK00 returns the count and restarts it at 0; IWAT00 then stops counting, leaving -1.
    EXPECT_EQ(ICHK00(1, 1), 256);
    EXPECT_EQ(unit_word(1, PK_PENDING), 0);
    IWAT00(1);
    EXPECT_EQ(unit_word(1, PK_PENDING), -1);
    DHS_CLOSE_UNIT(1);
    // A second close of packet 1 must not disturb any other open file.
    DHS_CLOSE_UNIT(1);  // a second close touches no other file
}

TEST_F(Transfers, PrintLineAndMessageSink) {
    std::string line131(131, 'a');
    std::string line133(133, 'b');
    std::string empty = "xyz";
    DHS_PRINT_LINE(line131, 131);
    DHS_PRINT_LINE(line133, 133);
    // A zero length prints an empty line, and the whole string is blanked, keeping its length of
    // three.
    DHS_PRINT_LINE(empty, 0);
    CMSG00("hello", 0);
    EXPECT_EQ(line131, std::string(131, ' '));
    EXPECT_EQ(line133, std::string(133, ' '));
    EXPECT_EQ(empty, "   ");
    // Lines up to 132 characters print as given; the 133-character line brings a warning and is
    // cut to 132; every printed buffer is blanked afterwards.
    EXPECT_EQ(printed(), std::string(131, 'a') + "\n\n\n\n ** WARNING ** From print routine. \n" +
                             " Next line has  133 characters - truncated to 132\n" + std::string(132, 'b') +
                             "\n\n ROUTINE CMSG00 CALLED:\n \n");
}

TEST_F(Transfers, NamedParameters) {
    auto& c = dhs_control();
    int v = -9;
    // Option 2 reads a parameter into v, option 1 sets it from v; trailing blanks in the name are
    // ignored.
    IDHS00("LZERO", v, 2);
    EXPECT_EQ(v, 1);
    IDHS00("LMASY   ", v, 2);
    EXPECT_EQ(v, 0);
    IDHS00("LASY", v, 2);
    EXPECT_EQ(v, 0);
    // Setting LASY with 2 gives DHS_FALSE and with 1 gives DHS_TRUE.
    v = 2;
    IDHS00("LASY", v, 1);
    EXPECT_EQ(dhs_buffer_control().LASY, DHS_FALSE);
    v = 1;
    IDHS00("LASY", v, 1);
    EXPECT_EQ(dhs_buffer_control().LASY, DHS_TRUE);
    v = 4;
    // NMDF cannot be changed; the refusal is printed and IERR keeps the -3 it already held.
    c.IERR = -3;
    IDHS00("NMDF", v, 1);
    EXPECT_EQ(c.IERR, -3);
    c.IERR = 0;
    v = 77;
    IDHS00("IPSW10", v, 2);
    EXPECT_EQ(v, 77);
    IDHS00("IPSW10", v, 1);
    IDHS00("NOSUCH", v, 2);
    IDHS00("IERR", v, 5);
    v = 0;
    // Each successful set prints its new value, e.g. LZERO 0 prints F and IZERO 0.
    IDHS00("LZERO", v, 1);
    EXPECT_EQ(dhs_buffer_control().LZERO, DHS_FALSE);
    v = 1;
    IDHS00("LZERO", v, 1);
    v = 12;
    IDHS00("LENGT", v, 1);
    IDHS00("DIRTRA", v, 1);
    const std::string text = printed();
    EXPECT_EQ(text, std::string("\n     Not allowed to change parameter: NMDF\n\n\n *** ERROR return from IDHS00 ***\n") +
                        "\n     Parameter name not recognized :NOSUCH\n\n\n *** ERROR return from IDHS00 ***\n" +
                        "\n     Option value not recognized :         5\n" +
                        "     Files Not cleared: LZERO  =       F\n" +
                        "     Zeroing of files:  IZERO  =     0\n" +
                        "     Buffer area:       LENGT  =          12\n" +
                        "     Direct transfer:   IDRTRA =    12\n");
    // The running geometry keeps the work area laid out at start-up.
    EXPECT_EQ(c.W_LENGT(), 2000);
    EXPECT_EQ(c.top(), 2000);
    IDHS00("LENGT", v, 2);
    EXPECT_EQ(v, 12);
}

TEST_F(Transfers, NamedParametersOnTheNewUnitAndTraces) {
    e2e::CapturedUnit seven(7);
    int v = 7;
    // Setting IW to 7 moves the print unit, so the confirming line already goes to unit 7.
    IDHS00("IW", v, 1);
    v = 3;
    // IPSWAL 3 turns on entry and exit traces; the call that sets it prints only the leaving line.
    IDHS00("IPSWAL", v, 1);
    v = 134217728;
    IDHS00("LENEXT", v, 1);
    // 134217728 numbers give 1.00 GB, as 134217728 × 8 bytes equals 2^30 bytes.
    EXPECT_FLOAT_EQ(dhs_buffer_control().EXTENDED_GB, 1.0F);
    EXPECT_EQ(seven.text(), std::string("     Print unit:        IW     =     7\n") +
                                "\n     Leaving IDHS00: CPAR=IPSWAL IPAR=         3 IOP=   1\n" +
                                "\n     Entering IDHS00: CPAR=LENEXT IPAR= 134217728 IOP=   1\n" +
                                "     Extended buffer:   LENEXT =   134217728 Numbers    1.00 GB\n" +
                                "\n     Leaving IDHS00: CPAR=LENEXT IPAR= 134217728 IOP=   1\n");
}

TEST_F(Transfers, PacketQueries) {
    auto& c = dhs_control();
    // Two files are declared, so packet indices 1 and 2 are valid and 0 is not.
    c.W_NMDF() = 2;
    packet_word(1, PK_CLASS) = 1002;
    packet_word(1, PK_SECTOR) = 1;
    packet_word(1, PK_MAXLEN) = 5000;
    packet_word(2, PK_CLASS) = 2003;
    packet_word(2, PK_SECTOR) = 1024;
    packet_word(2, PK_MAXLEN) = -5000;
    EXPECT_EQ(NWSI02(1), 1);
    EXPECT_EQ(MDPR02(1), 2);
    EXPECT_EQ(MDIP02(2), 2);
    EXPECT_EQ(NWSI02(2), 341);
    packet_word(2, PK_MAXLEN) = 0;
    EXPECT_EQ(NWSI02(2), 0);
    // Index 0 is refused with 0 returned and IERR set to -1.
    EXPECT_EQ(NWSI02(0), 0);
    EXPECT_EQ(c.IERR, -1);
    // While IERR is negative MDPR02 returns 0 without printing, which the search for its name
    // below confirms.
    EXPECT_EQ(MDPR02(1), 0);  // silent while the flag is negative
    const std::string text = printed();
    // Only the first 80 characters are compared.
    EXPECT_EQ(text.substr(0, 80), std::string("\n\n\n *** ERROR RETURN FROM NWSI02 ***\n\n     ERROR FLAG = -1\n\n      IFILE=    0\n")
                                      .substr(0, 80));
    EXPECT_EQ(text.find("MDPR02"), std::string::npos);
}

}  // namespace

}  // namespace unit_transfer_tests
