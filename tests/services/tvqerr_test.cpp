/*
 * Checks the text TVQERR writes to the unit it is given. It writes a blank line, a row of
 * asterisks naming the routine with the error number where the severity uses it, the message lines
 * broken at 79 characters, and a closing line of one blank. Severity 1 is an error, 2 a return
 * from a lower level with fixed text, and 3 a warning; any other value gives a one-line complaint.
 * The last test covers TVQERR_TEXT, which writes to the error unit and may raise the error flag.
 */
#include "services/tvqerr.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "support/captured.hpp"

namespace tvqerr_tests {

namespace {

using e2e::captured;
using talvex::TVQERR;

const std::string kMessage = "Error opening file - confer operative system manuals";

TEST(Tvqerr, ByteTableForEachSeverity) {
    struct Case {
        int severity;
        std::optional<int> ierr;
        std::string expected;
    };
    // A bad severity is printed right-aligned in five columns, as "    0" and "  -12".
    const std::vector<Case> cases = {
        {1, 4,
         "\n *********** ERROR  4 in FILADM ************\n"
         " Error opening file - confer operative system manuals\n \n"},
        {1, std::nullopt,
         "\n *********** ERROR in FILADM ************\n"
         " Error opening file - confer operative system manuals\n \n"},
        {2, 4, "\n ********** ERROR in FILADM *************\n Returned from lower level\n \n"},
        {2, std::nullopt, "\n ********** ERROR in FILADM *************\n Returned from lower level\n \n"},
        {3, 4,
         "\n ********** WARNING  4 from FILADM ************\n"
         " Error opening file - confer operative system manuals\n \n"},
        {3, std::nullopt,
         "\n *********** WARNING from FILADM ************\n"
         " Error opening file - confer operative system manuals\n \n"},
        {0, 4, "TVQERR: WRONG ERROR SEVERITY CODE:    0 !\n \n"},
        {-12, std::nullopt, "TVQERR: WRONG ERROR SEVERITY CODE:  -12 !\n \n"},
    };
    for (const Case& c : cases) {
        // The routine name's trailing blanks are not printed, and severity 2 ignores both the
        // number and the message.
        std::string out = captured([&](int unit) { TVQERR("FILADM  ", c.ierr, {kMessage}, c.severity, unit); });
        EXPECT_EQ(out, c.expected) << "severity " << c.severity;
    }
}

TEST(Tvqerr, MessageLinesAreBrokenSkippedAndTrimmed) {
    // A word of 100 characters goes on in a second line after its first 79.
    const std::string long_line = std::string(70, 'A') + std::string(30, 'B');
    std::string out = captured([&](int unit) { TVQERR("X", std::nullopt, {long_line}, 1, unit); });
    // The 100-character word has no blank to break at, so it is cut after 79 characters and the
    // remaining 21 go on the next line.
    EXPECT_EQ(out, "\n *********** ERROR in X ************\n " + std::string(70, 'A') + std::string(9, 'B') + "\n " +
                       std::string(21, 'B') + "\n \n");
    // A long file name amid words: the words before it on their line, the
    // name in lines of 79, and what follows it after the name's end.
    const std::string path = "/" + std::string(99, 'p');  // 100 characters
    out = captured([&](int unit) { TVQERR("X", 2, {"in file " + path + " Not SI unit"}, 3, unit); });
    EXPECT_EQ(out, "\n ********** WARNING  2 from X ************\n in file\n " + path.substr(0, 79) + "\n " +
                       path.substr(79) + " Not SI unit\n \n");

    // Lines holding only blanks are left out, and trailing blanks are trimmed from the others.
    out = captured([&](int unit) { TVQERR("X", 7, {"first   ", "        ", "third"}, 3, unit); });
    EXPECT_EQ(out, "\n ********** WARNING  7 from X ************\n first\n third\n \n");
}

TEST(Tvqerr, LongNameIsCutTo40AndEmptyLinesGiveHeaderOnly) {
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmn";  // 50
    std::string out = captured([&](int unit) {
        TVQERR(name, std::nullopt, std::span<const std::string>{}, 1, unit);
    });
    // Only the first 40 characters of the 50-character name appear. With no message lines, only
    // the header and the closing line are written.
    EXPECT_EQ(out, "\n *********** ERROR in ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd ************\n \n");
}

TEST(Tvqerr, ErrorFlagRaisedOnlyBySeverityOneOfTheShortForms) {
    talvex::reset_io_units();
    talvex::ERRFLAG_CLEAR();
    std::string out = captured(
        [&](int unit) {
            // TVQERR_TEXT takes no unit and writes to the error unit, so that unit is pointed at
            // the captured one here and reset at the end of the test.
            talvex::io_units().error_unit() = unit;
            talvex::TVQERR_TEXT("STATIC", "no equilibrium", 3);
            EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
            TVQERR("STATIC", std::nullopt, {"plain report"}, 1, unit);
            EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);  // TVQERR itself leaves the flag alone
            // Of these TVQERR_TEXT calls, only the one with severity 1 sets the flag, and the
            // later severity-2 call does not clear it.
            talvex::TVQERR_TEXT("STATIC", "line broke", 1);
            EXPECT_EQ(talvex::ERRFLAG_TEST(), -1);
            talvex::TVQERR_TEXT("STATIC", "passed up", 2);
            EXPECT_EQ(talvex::ERRFLAG_TEST(), -1);  // stays until cleared
        },
        41);
    EXPECT_NE(out.find(" *********** WARNING from STATIC ************\n no equilibrium\n"), std::string::npos);
    EXPECT_NE(out.find(" *********** ERROR in STATIC ************\n line broke\n"), std::string::npos);
    talvex::ERRFLAG_CLEAR();
    EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
    talvex::ERRFLAG_SET();
    EXPECT_EQ(talvex::ERRFLAG_TEST(), -1);
    talvex::ERRFLAG_CLEAR();
    talvex::reset_io_units();
}

}  // namespace

}  // namespace tvqerr_tests
