// ctest-labels: nothing_lost_round4
// Endless input ends the run within seconds and bounded memory: the real
// talvex, limited to 1 GiB of address space, given /dev/zero as its
// argument file, as standard input of the terminal dialogue, and as the
// line-mode answer file.  Each run ends with exit 1 and one line on standard
// error that says which input was refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/e2e.hpp"

namespace endless_input_run_tests {

namespace {

const std::string kEndlessBound = std::to_string(std::size_t{1} << 20);

// The address space of the child: 1 GiB.  A build with the address
// sanitizer (the program's too) reserves terabytes of shadow memory at its
// start and cannot run under any such limit; there the runs go unlimited
// and only the message and the wall bound tell a line read without end.
#ifdef __SANITIZE_ADDRESS__
const std::string kAddressLimit;
#else
const std::string kAddressLimit = "ulimit -v 1048576; ";
#endif

struct EndlessCase {
    const char* what;
    std::string command;  // run by sh -c, with the program as $0
    bool answer_file;     // TALVEX.INP is a link to /dev/zero
    std::string error;    // the whole of standard error
    bool dialogue;        // the first question was asked
};

TEST(EndlessInput, EndsWithAMessageWithinBoundedMemory) {
    const EndlessCase cases[] = {
        {"argument file", "exec \"$0\" /ARGFILE=/dev/zero </dev/null", false,
         "Error: Line 1 of the argument file /dev/zero has no line end within " + kEndlessBound +
             " characters: the file is refused and the run ends\n",
         false},
        {"terminal dialogue", "exec \"$0\" </dev/zero", false,
         "Error: An input line has no line end within " + kEndlessBound +
             " characters: it is refused and the run ends\n",
         true},
        {"line-mode answer file", "exec \"$0\" -L </dev/null", true,
         "Error: An input line of TALVEX.INP has no line end within " + kEndlessBound +
             " characters: it is refused and the run ends\n",
         true},
    };
    for (const EndlessCase& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ScratchDir dir;
        if (c.answer_file) std::filesystem::create_symlink("/dev/zero", dir / "TALVEX.INP");
        // The address space is limited in the child (ulimit is setrlimit
        // in the shell that then becomes talvex): an unbounded line runs
        // out of memory there and says so, instead of the run ending as
        // below.  The wall bound is generous; the runs take well under a
        // second.
        const auto r = e2e::run_program(dir, {"/bin/sh", "-c", kAddressLimit + c.command, TALVEX_EXE}, {},
                                        "", 120);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_EQ(r.err, c.error);
        const std::string transcript = c.answer_file ? r.file("TALVEX.LIS") : r.out;
        // The prompt of the first question stands on a line of its own,
        // with no answer after it.
        EXPECT_EQ(transcript.find(" Long-term simulation ? (N) : \n") != std::string::npos, c.dialogue) << transcript;
    }
}

}  // namespace

}  // namespace endless_input_run_tests
