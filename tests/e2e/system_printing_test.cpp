// ctest-labels: system_printing desktop_whole scratch_folder
// Printing on the system's printers through the real program: a print
// server of the test's own (cupsd in the foreground from a scratch
// configuration, listening only on a Unix socket in the scratch folder,
// CUPS_SERVER pointed at it) with queues of CUPS's generic PDF printer
// model whose devices are files in the scratch folder.  The restoring-force
// plot is printed (plotting device 7) to a queue by name and to the default
// queue; the file each queue wrote must be the PDF the program rendered
// (pdfinfo: the program's document with the run's title, one page on the
// queue's default paper, A4 or Letter).  A queue that does not exist is
// said, and the document is kept as a PDF file; a stopped queue is said
// with its reason; a server that takes the connection and never answers is
// given up within the stated limits and said as such.  The servers are
// ended by their process ids (the silent one is a thread of the test); their
// sockets lie in folders for servers, short enough wherever TMPDIR lies.
// Without cupsd the test is skipped, and fails under CI=true.
#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/e2e.hpp"
#include "support/print_server.hpp"

namespace system_printing_tests {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using e2e::CUPSD;
using e2e::LPADMIN;
using e2e::PDF_MODEL;
using e2e::PrintServer;
const char* const PDFINFO = "/usr/bin/pdfinfo";

bool executable(const char* path) { return ::access(path, X_OK) == 0; }

// The restoring-force plot of the four-line fixture on plotting device 7.
e2e::RunResult print_restoring_plot(const e2e::ScratchDir& dir, const std::map<std::string, std::string>& env,
                                    int timeout_seconds = 60) {
    e2e::RunOptions o = e2e::restoring_plot_print();
    o.env = env;
    o.timeout_seconds = timeout_seconds;
    return e2e::run_talvex(dir, o);
}

// pdfinfo's facts of a file: its creator and title (the program's own, with
// the run's title), page count and paper ("" when it is no PDF).
std::string pdf_facts(const e2e::ScratchDir& dir, const fs::path& pdf) {
    const e2e::RunResult r = e2e::run_program(dir, {PDFINFO, pdf.string()}, {}, "", 60);
    if (r.exit_code != 0) return "";
    std::string facts;
    for (const char* field : {"Creator", "Title", "Pages"}) {
        std::smatch m;
        std::regex_search(r.out, m, std::regex(std::string("\n?") + field + ": +([^\n]*)"));
        facts += m.str(1) + ", ";
    }
    std::smatch paper;
    std::regex_search(r.out, paper, std::regex("Page size: +[0-9.]+ x [0-9.]+ pts \\(([^)]*)\\)"));
    return facts + paper.str(1);
}
const std::string PROGRAM_PLOT = "TALVEX, Four lines - Printed, 1, A4";

class SystemPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {CUPSD, LPADMIN, PDFINFO, PDF_MODEL}) {
            if (::access(tool, F_OK) == 0) continue;
            const std::string why =
                std::string(tool) +
                " is missing (Debian packages cups, cups-client, cups-filters, poppler-utils)";
            if (e2e::running_in_ci()) FAIL() << why;
            GTEST_SKIP() << why;
        }
        ASSERT_TRUE(executable(CUPSD));
        // The default destination must be the server's, not one named by
        // the user's environment.
        ::unsetenv("PRINTER");
        ::unsetenv("LPDEST");
        ::unsetenv("TALVEX_PRINTER");
        server_.emplace();
        ASSERT_EQ(server_->problem(), "");
    }
    std::optional<PrintServer> server_;
};

TEST_F(SystemPrinting, RestoringPlotReachesTheNamedAndTheDefaultQueue) {
    ASSERT_EQ(server_->add_queue("Plotter"), std::nullopt);
    ASSERT_EQ(server_->add_queue("Office"), std::nullopt);
    ASSERT_EQ(server_->admin({"-d", "Office"}), std::nullopt);

    struct Case {
        const char* entry;  // TALVEX_PRINTER, nullptr: not set
        const char* queue;
    };
    for (const Case c : {Case{"Plotter,cups", "Plotter"}, Case{nullptr, "Office"}}) {
        SCOPED_TRACE(c.queue);
        e2e::ScratchDir dir;
        std::map<std::string, std::string> env{{"CUPS_SERVER", server_->socket()}};
        if (c.entry) env["TALVEX_PRINTER"] = c.entry;
        const e2e::RunResult r = print_restoring_plot(dir, env);
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        std::smatch said;
        ASSERT_TRUE(std::regex_search(lis, said,
                                      std::regex(" \\*\\*\\* Print job ([0-9]+) sent to the printer \"" +
                                                 std::string(c.queue) + "\" \\(CUPS\\)\n")))
            << lis;
        std::string title;
        ipp_jstate_t state{};
        ASSERT_TRUE(server_->wait_for_job(std::stoi(said.str(1)), title, state)) << server_->log();
        EXPECT_EQ(state, IPP_JSTATE_COMPLETED) << server_->log();
        EXPECT_EQ(title, "Four lines - Printed");
        // What the queue wrote is the program's plot on one A4 page; the
        // program kept no PDF of its own.
        const fs::path written = server_->out(std::string(c.queue) + ".pdf");
        EXPECT_EQ(pdf_facts(dir, written), PROGRAM_PLOT) << server_->log();
        for (const std::string& name : r.files()) EXPECT_EQ(name.find(".pdf"), std::string::npos) << name;
        fs::remove(written);
    }
}

// A queue that does not exist, and one that refuses jobs: said with the
// reason, and the document kept as the program's PDF file.
TEST_F(SystemPrinting, AQueueThatDoesNotExistOrRefusesIsSaidAndThePdfKept) {
    // Added without -E, a queue accepts no job.
    ASSERT_EQ(server_->admin(
                  {"-p", "Closed", "-v", "file://" + server_->out("Closed.pdf").string(), "-P", PDF_MODEL, "-o",
                   "PageSize=A4"}),
              std::nullopt);
    struct Case {
        const char* entry;
        const char* said;
    };
    for (const Case c :
         {Case{"Nowhere,cups", " *** Printing on \"Nowhere\" failed: CUPS has no destination \"Nowhere\"; "},
          Case{"Closed,cups", " *** Printing on \"Closed\" failed: CUPS refused the job ("}}) {
        SCOPED_TRACE(c.entry);
        e2e::ScratchDir dir;
        const e2e::RunResult r =
            print_restoring_plot(dir, {{"CUPS_SERVER", server_->socket()}, {"TALVEX_PRINTER", c.entry}});
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        const std::string kept = (fs::canonical(dir.path()) / "talvex_print_001.pdf").string();
        const std::size_t at = lis.find(c.said);
        ASSERT_NE(at, std::string::npos) << lis;
        const std::string line = lis.substr(at, lis.find('\n', at) - at);
        const std::string tail = "; the document is kept in " + kept;
        ASSERT_GT(line.size(), tail.size());
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
        EXPECT_EQ(pdf_facts(dir, kept), PROGRAM_PLOT);
    }
    EXPECT_FALSE(fs::exists(server_->out("Closed.pdf")));
}

// A queue whose default paper is Letter gets a Letter page (the layout on
// the paper CUPS gives, not a fixed A4 sheet).
TEST_F(SystemPrinting, ALetterQueueGetsALetterPage) {
    ASSERT_EQ(server_->add_queue("Letters", "Letter"), std::nullopt);
    e2e::ScratchDir dir;
    const e2e::RunResult r =
        print_restoring_plot(dir, {{"CUPS_SERVER", server_->socket()}, {"TALVEX_PRINTER", "Letters,cups"}});
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::smatch said;
    const std::string lis = r.file("TALVEX.LIS");
    ASSERT_TRUE(std::regex_search(lis, said, std::regex(" \\*\\*\\* Print job ([0-9]+) sent to the printer \"Letters\" \\(CUPS\\)\n")))
        << lis;
    std::string title;
    ipp_jstate_t state{};
    ASSERT_TRUE(server_->wait_for_job(std::stoi(said.str(1)), title, state)) << server_->log();
    EXPECT_EQ(state, IPP_JSTATE_COMPLETED) << server_->log();
    EXPECT_EQ(pdf_facts(dir, server_->out("Letters.pdf")), "TALVEX, Four lines - Printed, 1, letter");
}

// A stopped queue takes the job and holds it: said with the queue's reason.
TEST_F(SystemPrinting, AStoppedQueueIsSaidWithItsReason) {
    ASSERT_EQ(server_->add_queue("Paused"), std::nullopt);
    const e2e::ScratchDir here;
    const e2e::RunResult disable = e2e::run_program(here, {"/usr/sbin/cupsdisable", "-r", "Toner is empty", "Paused"},
                                                    {{"CUPS_SERVER", server_->socket()}}, "", 60);
    ASSERT_EQ(disable.exit_code, 0) << disable.out << disable.err;
    e2e::ScratchDir dir;
    const e2e::RunResult r =
        print_restoring_plot(dir, {{"CUPS_SERVER", server_->socket()}, {"TALVEX_PRINTER", "Paused,cups"}});
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_TRUE(std::regex_search(lis, std::regex(" \\*\\*\\* Print job [0-9]+ sent to the printer \"Paused\" \\(CUPS\\), but the "
                                                  "printer is stopped and the job waits in its queue \\(Toner is empty\\)\n")))
        << lis;
    EXPECT_FALSE(fs::exists(server_->out("Paused.pdf"))) << "a stopped queue printed";
}

// A server that takes every connection and never answers: each print is
// given up after the stated limits (5 s to connect, 10 s for an answer) and
// said as such, never "no destination"; the document is kept.
TEST(SilentPrintServer, IsGivenUpWithinTheLimitsAndSaidAsSuch) {
    const e2e::ScratchDir side(e2e::Place::ForServers);
    const e2e::MisbehavingServer silent(side.path() / "silent.sock", e2e::Misbehaviour::Silent);
    ASSERT_TRUE(silent.listening());
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    struct Case {
        const char* entry;  // TALVEX_PRINTER, nullptr: not set
        std::string said;
    };
    const std::string silence = "the CUPS server at " + silent.path() + " did not answer within 10 s";
    const Case cases[] = {
        {"Office,cups", " *** Printing on \"Office\" failed: " + silence + "; the document is kept in "},
        {nullptr, " *** No printer (" + silence + "): print documents go to PDF files "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "(default)");
        e2e::ScratchDir dir;
        std::map<std::string, std::string> env{{"CUPS_SERVER", silent.path()}};
        if (c.entry) env["TALVEX_PRINTER"] = c.entry;
        // Hung for minutes before; one exchange of at most 15 s now.
        const e2e::RunResult r = print_restoring_plot(dir, env, 100);
        ASSERT_FALSE(r.timed_out) << "the print did not end";
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_NE(lis.find(c.said), std::string::npos) << lis;
        EXPECT_EQ(lis.find("has no destination"), std::string::npos) << lis;
        EXPECT_TRUE(fs::exists(dir / "talvex_print_001.pdf"));
    }
}

}  // namespace

}  // namespace system_printing_tests
