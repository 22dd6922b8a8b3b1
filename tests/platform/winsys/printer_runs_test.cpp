// ctest-labels: nothing_lost_round4 system_printing
// ctest-properties: PROCESSORS 1 TIMEOUT 300
// The printer through the real program (line mode, a TALVEX.INP script in a
// scratch folder), printing the restoring-force plot: a PDF file stem whose
// folder is missing still gives the document, in the working folder, with
// the reason said; the stem the entry names is said for each file; a PDF
// cut by the file-size limit is named on standard error, ends the run with
// exit 1 and leaves no file; print servers that misbehave (a socket of the
// test's own, a real cupsd stopped with SIGSTOP) are given up within the
// stated limits with the true reason, the documents kept.  pdfinfo
// (poppler) reads the PDF files.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "support/e2e.hpp"
#include "support/print_server.hpp"
#include "support/scratch.hpp"

namespace printer_runs_tests {

namespace {

namespace fs = std::filesystem;

const char* const RUNS_TEST_PDFINFO = "/usr/bin/pdfinfo";

// Skips (fails under CI) a test whose tools are missing.
#define RUNS_TEST_NEED(path, package)                                                                     \
    do {                                                                                                  \
        if (::access(path, X_OK) != 0 && ::access(path, R_OK) != 0) {                                     \
            const std::string why = std::string(path) + " is missing (Debian package " + (package) + ")"; \
            if (e2e::running_in_ci()) FAIL() << why;                                                      \
            GTEST_SKIP() << why;                                                                          \
        }                                                                                                 \
    } while (false)

// pdfinfo's title and page count of a PDF file ("" when it is none).
std::string runs_test_pdf(const fs::path& pdf) {
    const e2e::ScratchDir here;
    const e2e::RunResult r = e2e::run_program(here, {RUNS_TEST_PDFINFO, pdf.string()}, {}, "", 60);
    if (r.exit_code != 0) return "";
    std::smatch title, pages;
    std::regex_search(r.out, title, std::regex("Title: +([^\n]*)"));
    std::regex_search(r.out, pages, std::regex("Pages: +([0-9]+)"));
    return title.str(1) + ", " + pages.str(1);
}
const std::string RUNS_TEST_PLOT = "Four lines - Printed, 1";

// Prints the plot `prints` times with the printer entry (none: unset).
e2e::RunResult runs_test_print(const e2e::ScratchDir& dir, std::optional<std::string> entry,
                               std::map<std::string, std::string> env = {}, int prints = 1,
                               int timeout_seconds = 60) {
    e2e::RunOptions o = e2e::restoring_plot_print(prints);
    if (entry) env["TALVEX_PRINTER"] = *entry;
    o.env = env;
    o.timeout_seconds = timeout_seconds;
    return e2e::run_talvex(dir, o);
}

std::string runs_test_count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return std::to_string(n);
}

// A stem whose folder is missing, or is a file: the reason said once, every
// document written to the working folder and said; nothing in the folder
// the stem named.  The stem of a CUPS entry whose server is absent: the
// same, the document kept in the working folder.
TEST(PrinterRuns, AStemThatCannotBeUsedKeepsTheDocumentsInTheWorkingFolder) {
    RUNS_TEST_NEED(RUNS_TEST_PDFINFO, "poppler-utils");
    struct Case {
        const char* entry;
        const char* stem;
        const char* why;   // after the folder's path
        const char* each;  // what is said of each document, before its path
    };
    const Case cases[] = {
        {"PDF,cairo,pdf/plot", "pdf/plot", "the folder {dir}/pdf does not exist", "Print document written to "},
        {"PDF,cairo,notes.txt/plot", "notes.txt/plot", "{dir}/notes.txt is not a folder",
         "Print document written to "},
        {"Office,cups,nodir/keep", "nodir/keep", "the folder {dir}/nodir does not exist",
         "Printing on \"Office\" failed: no CUPS server answers at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        e2e::ScratchDir dir;
        dir.write("notes.txt", "a file, not a folder\n");
        const std::string here = fs::canonical(dir.path()).string();
        const e2e::RunResult r = runs_test_print(dir, c.entry, {}, 2);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        const std::string why = std::regex_replace(c.why, std::regex("\\{dir\\}"), here);
        EXPECT_EQ(runs_test_count(lis, " *** The PDF file stem \"" + std::string(c.stem) +
                                           "\" of the printer entry TALVEX_PRINTER=\"" + c.entry +
                                           "\" cannot be used (" + why + "): print documents go to PDF files " +
                                           here + "/talvex_print_NNN.pdf\n"),
                  "1")
            << lis;
        for (const char* name : {"talvex_print_001.pdf", "talvex_print_002.pdf"}) {
            EXPECT_EQ(runs_test_pdf(dir / name), RUNS_TEST_PLOT) << name;
            const std::size_t at = lis.find(std::string(" *** ") + c.each);
            ASSERT_NE(at, std::string::npos) << lis;
            EXPECT_NE(lis.find(here + "/" + name + "\n", at), std::string::npos) << lis;
        }
        EXPECT_EQ(runs_test_count(lis, std::string(" *** ") + c.each), "2") << lis;
        EXPECT_FALSE(fs::exists(dir / "pdf"));
        EXPECT_FALSE(fs::exists(dir / "nodir"));
        for (const std::string& name : r.files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

// The default form's stem and the printer entry's own stem in a folder
// that exists: each file said where it went.
TEST(PrinterRuns, TheEntrysOwnStemSaysEachFile) {
    e2e::ScratchDir dir;
    fs::create_directory(dir / "out");
    const std::string here = fs::canonical(dir.path()).string();
    const e2e::RunResult r = runs_test_print(dir, "PDF,cairo,out/plot", {}, 2);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_NE(lis.find(" *** Print document written to " + here + "/out/plot_001.pdf\n"), std::string::npos) << lis;
    EXPECT_NE(lis.find(" *** Print document written to " + here + "/out/plot_002.pdf\n"), std::string::npos) << lis;
    EXPECT_EQ(lis.find("cannot be used"), std::string::npos) << lis;
    EXPECT_TRUE(fs::exists(dir / "out/plot_002.pdf"));
}

// Under a file-size limit that the print and report files stay within and
// the PDF does not (both measured by a run without it): the document is
// named on standard error with the reason, the run ends with exit 1, no cut
// file is left or said as written.
TEST(PrinterRuns, APdfCutByTheFileSizeLimitIsNamedAndEndsTheRunAsAFailure) {
    e2e::ScratchDir free_run;
    const e2e::RunResult measured = runs_test_print(free_run, "PDF,cairo,plot");
    ASSERT_EQ(measured.exit_code, 0) << measured.err;
    const auto pdf_size = fs::file_size(free_run / "plot_001.pdf");
    std::uintmax_t others = 0;
    for (const std::string& name : measured.files())
        if (name != "plot_001.pdf") others = std::max(others, fs::file_size(free_run / name));
    // ulimit -f counts blocks of 512 bytes; room for the lines said of the loss.
    const std::uintmax_t blocks = (others + 600 + 511) / 512;
    ASSERT_LT(blocks * 512, pdf_size) << "the plot's PDF is too small to be cut";

    e2e::ScratchDir dir;
    e2e::RunOptions o = e2e::restoring_plot_print();
    for (const auto& [name, contents] : o.files) dir.write(name, contents);
    const e2e::RunResult r = e2e::run_program(
        dir, {"/bin/sh", "-c", "ulimit -f " + std::to_string(blocks) + " && exec \"$0\" -L", TALVEX_EXE},
        {{"TALVEX_PRINTER", "PDF,cairo,plot"}}, "", 60);
    ASSERT_FALSE(r.timed_out);
    const std::string here = fs::canonical(dir.path()).string();
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("Error: Writing " + here + "/plot_001.pdf failed: "), std::string::npos) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_NE(lis.find(" *** The print document \"Four lines - Printed\" is lost: writing " + here +
                       "/plot_001.pdf failed (File too large)\n"),
              std::string::npos)
        << lis;
    EXPECT_EQ(lis.find("Print document written"), std::string::npos) << lis;
    for (const std::string& name : r.files()) EXPECT_EQ(name.find("plot"), std::string::npos) << name;
}

// The same on a full disk: a tmpfs of 8 KiB, when this machine lets the
// test mount one (it needs the right to), takes the stem's folder.
TEST(PrinterRuns, APdfCutByAFullDiskIsNamedAndEndsTheRunAsAFailure) {
    e2e::ScratchDir dir;
    fs::create_directory(dir / "small");
    const std::string small = (dir / "small").string();
    const e2e::RunResult mounted =
        e2e::run_program(dir, {"/bin/mount", "-t", "tmpfs", "-o", "size=8k", "tmpfs", small}, {}, "", 60);
    if (mounted.exit_code != 0) GTEST_SKIP() << "no tmpfs can be mounted here: " << mounted.err;
    const e2e::RunResult r = runs_test_print(dir, "PDF,cairo,small/plot");
    const auto left = std::distance(fs::directory_iterator(dir / "small"), fs::directory_iterator{});
    const e2e::RunResult unmounted = e2e::run_program(dir, {"/bin/umount", small}, {}, "", 60);
    EXPECT_EQ(unmounted.exit_code, 0) << unmounted.err;
    ASSERT_FALSE(r.timed_out);
    const std::string here = fs::canonical(dir.path()).string();
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("Error: Writing " + here + "/small/plot_001.pdf failed: 608:NO SPACE LEFT ON DEVICE\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.file("TALVEX.LIS").find("/small/plot_001.pdf failed (No space left on device)\n"), std::string::npos);
    EXPECT_EQ(left, 0) << "files left on the full disk";
}

// Print servers that misbehave, twice in one run each: the run goes on with
// the true reason for each print and keeps each document; never "no
// destination".
TEST(PrinterRuns, MisbehavingPrintServersAreGivenUpWithTheTrueReason) {
    RUNS_TEST_NEED(e2e::CUPSD, "cups");
    RUNS_TEST_NEED(e2e::PDF_MODEL, "cups-filters");
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    const e2e::ScratchDir side(e2e::Place::ForServers);  // its sockets
    const e2e::MisbehavingServer trickle(side / "trickle.sock", e2e::Misbehaviour::Trickle);
    const e2e::MisbehavingServer closing(side / "close.sock", e2e::Misbehaviour::CloseAtOnce);
    ASSERT_TRUE(trickle.listening());
    ASSERT_TRUE(closing.listening());
    e2e::PrintServer cupsd;
    ASSERT_EQ(cupsd.problem(), "");
    ASSERT_EQ(cupsd.add_queue("Office"), std::nullopt);
    ASSERT_TRUE(cupsd.stop());
    struct Case {
        std::string server;
        const char* entry;  // nullptr: no entry
        std::string said;   // for each print
    };
    const std::string silent = " did not answer within 10 s";
    const Case cases[] = {
        {trickle.path(), "Office,cups",
         " *** Printing on \"Office\" failed: the CUPS server at " + trickle.path() + silent},
        {cupsd.socket(), "Office,cups",
         " *** Printing on \"Office\" failed: the CUPS server at " + cupsd.socket() + silent},
        {closing.path(), "Office,cups",
         " *** Printing on \"Office\" failed: the CUPS server at " + closing.path() +
             " closed the connection without an answer"},
        {trickle.path(), nullptr, " *** No printer (the CUPS server at " + trickle.path() + silent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        e2e::ScratchDir dir;
        const std::string here = fs::canonical(dir.path()).string();
        std::optional<std::string> entry;
        if (c.entry) entry = c.entry;
        // Two prints, each of at most one exchange given up after 10 s.
        const e2e::RunResult r = runs_test_print(dir, entry, {{"CUPS_SERVER", c.server}}, 2, 200);
        ASSERT_FALSE(r.timed_out) << "the prints did not end";
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_EQ(runs_test_count(lis, c.said), c.entry ? "2" : "1") << lis;
        EXPECT_EQ(lis.find("no destination"), std::string::npos) << lis;
        EXPECT_EQ(runs_test_pdf(dir / "talvex_print_001.pdf"), RUNS_TEST_PLOT);
        EXPECT_EQ(runs_test_pdf(dir / "talvex_print_002.pdf"), RUNS_TEST_PLOT);
    }
    ASSERT_TRUE(cupsd.resume());
}

// A stem whose folder is missing does not stop a working queue: the job
// reaches it; the stem is said.
TEST(PrinterRuns, AMissingStemFolderStillPrintsOnAWorkingQueue) {
    RUNS_TEST_NEED(e2e::CUPSD, "cups");
    RUNS_TEST_NEED(e2e::PDF_MODEL, "cups-filters");
    RUNS_TEST_NEED(RUNS_TEST_PDFINFO, "poppler-utils");
    e2e::PrintServer cupsd;
    ASSERT_EQ(cupsd.problem(), "");
    ASSERT_EQ(cupsd.add_queue("Office"), std::nullopt);
    ASSERT_EQ(cupsd.admin({"-d", "Office"}), std::nullopt);
    e2e::ScratchDir dir;
    const e2e::RunResult r = runs_test_print(dir, ",cups,nodir/keep", {{"CUPS_SERVER", cupsd.socket()}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_NE(lis.find("The PDF file stem \"nodir/keep\" of the printer entry TALVEX_PRINTER=\",cups,nodir/keep\" "
                       "cannot be used"),
              std::string::npos)
        << lis;
    std::smatch said;
    ASSERT_TRUE(std::regex_search(lis, said, std::regex(" \\*\\*\\* Print job ([0-9]+) sent to the printer \"Office\"")))
        << lis;
    std::string title;
    ipp_jstate_t state{};
    ASSERT_TRUE(cupsd.wait_for_job(std::stoi(said.str(1)), title, state)) << cupsd.log();
    EXPECT_EQ(state, IPP_JSTATE_COMPLETED) << cupsd.log();
    EXPECT_EQ(runs_test_pdf(cupsd.out("Office.pdf")), RUNS_TEST_PLOT);
    // No temporary file stayed behind, no PDF was kept.
    for (const std::string& name : r.files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    for (const std::string& name : r.files()) EXPECT_EQ(name.find(".pdf"), std::string::npos) << name;
}

}  // namespace

}  // namespace printer_runs_tests
