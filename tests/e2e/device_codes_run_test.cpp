// ctest-labels: device_codes
// Every device type the program lists, answered as a bare plot code at the
// line-characteristic plot and at the restoring-force plot: the real
// program in line mode, one run per plot answering every code in a row.
// A device that writes no file without a plot-file number reports the
// library's error 34 and draws nothing; whatever the device, the dialogue
// goes on to the next question and the run ends with its termination box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace device_codes_run_tests {

namespace {

const std::string kPrompt = " Plotting device (Negative value gives portrait page)";
const std::string kError34 = " **KVGL ERROR            34";
// The command file's driver asks for the name of its file.
const std::string kCommandFile = "commands.kvg";

struct DeviceCase {
    int code;
    bool error34;  // the library's file-access error is reported
};

// The types of "Device types: 4 6 8 9 13 18 35 72 80 83 90 93 95", and
// the turned pages of the plotters whose surface comes from their paper.
const DeviceCase kCases[] = {
    {4, true},
    {-4, true},
    {6, false},
    {8, false},
    {9, true},
    {13, true},
    {18, true},
    {-18, true},
    {35, true},
    {72, false},
    {80, true},
    {-80, true},
    {83, true},
    {90, true},
    {93, true},
    {95, true},
};

struct PlotCase {
    const char* what;
    std::string menu;  // from the start to the menu of the plot's command
    std::string plot;  // the command up to its plotting device question
};

// Start questions, READ SYSTEM of the four-line fixture, back in SYSTEM.
const std::string kStart =
    "N\n3\n\nN\nRun one\nSecond line\n"
    "1\n7\nmooring_four_lines.txt\n\n\n\n\n\n0\n";

const PlotCase kPlots[] = {
    // SINGLE LINE COMPUTATION; CHARACTERISTICS of line 1, not printed,
    // not on screen, to file.
    {"line characteristic", kStart + "6\n", "1\n1\nN\nN\nY\n"},
    // Listings on and results not asked for; MOORING SYSTEM COMPUTATION;
    // RESTORING FORCE/MOMENT, no rotation, direction 0, up to 10 m, not to
    // file, not on screen, to file.
    {"restoring force", kStart + "@ FILE 5\n@ RESULT 0\n7\n", "1\nN\n0\n10\nN\nN\nY\n"},
};

// The parts of a listing that follow each answered plotting-device
// question, each from the answer's line to the next such question.
std::vector<std::string> after_device_answers(const std::string& lis) {
    std::vector<std::string> parts;
    std::size_t at = lis.find(kPrompt);
    while (at != std::string::npos) {
        const std::size_t from = lis.find('\n', at) + 1;
        const std::size_t next = lis.find(kPrompt, from);
        parts.push_back(lis.substr(from, next == std::string::npos ? std::string::npos : next - from));
        at = next;
    }
    return parts;
}

TEST(DeviceCodesRun, EveryListedTypeAsABareCodeLeavesTheDialogueGoingOn) {
    for (const PlotCase& p : kPlots) {
        SCOPED_TRACE(p.what);
        std::string script = p.menu;
        for (const DeviceCase& c : kCases) {
            script += p.plot + std::to_string(c.code) + "\n";
            if (c.code == 8) script += kCommandFile + "\n";
        }
        script += "99\n";
        e2e::ScratchDir dir;
        e2e::RunOptions o;
        o.files["mooring_four_lines.txt"] =
            e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/loads/mooring_four_lines.txt");
        o.files["TALVEX.INP"] = script;
        // The printer (type 6) makes a PDF file here, never a print job.
        o.env["CUPS_SERVER"] = (dir / "no-cups-server.sock").string();
        const e2e::RunResult r = e2e::run_talvex(dir, o);
        ASSERT_FALSE(r.timed_out);
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err.find("Error:"), std::string::npos) << r.err;

        // Each code was read at its own question, and the answers after it
        // were read: the next plot's question came, then Terminate.
        const std::vector<std::string> parts = after_device_answers(lis);
        ASSERT_EQ(parts.size(), std::size(kCases)) << lis;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const DeviceCase& c = kCases[k];
            SCOPED_TRACE(c.code);
            const std::string answered = parts[k].substr(0, parts[k].find('\n'));
            EXPECT_EQ(answered.substr(answered.rfind(") : ") + 4), std::to_string(c.code)) << answered;
            EXPECT_EQ(e2e::contains(parts[k], kError34), c.error34) << parts[k];
        }
        EXPECT_TRUE(e2e::contains(lis, "***     T A L V E X    T E R M I N A T E D     ***")) << lis;
        EXPECT_FALSE(r.file(kCommandFile).empty());
    }
}

}  // namespace

}  // namespace device_codes_run_tests
