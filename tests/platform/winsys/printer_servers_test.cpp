// ctest-labels: nothing_lost_round4 system_printing
// ctest-properties: PROCESSORS 1 TIMEOUT 300
// Questions to print servers that misbehave: a socket of the test's own
// that is silent, trickles an answer one byte every 3 s, closes at once, or
// answers bytes that are no HTTP or a body that is no IPP, and a real cupsd
// stopped with SIGSTOP.  Each question ends (the test's time limit is the
// only bound: no wait is timed here) with the true reason: a server that
// does not answer is said as such, a broken answer as the server's fault,
// never as a destination that does not exist.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/winsys/printer_cups.hpp"
#include "support/e2e.hpp"
#include "support/print_server.hpp"
#include "support/scratch.hpp"

namespace printer_servers_tests {

namespace {

namespace fs = std::filesystem;

// CUPS_SERVER for the questions of one test, restored when it ends.
class ServersTestEnvironment {
public:
    explicit ServersTestEnvironment(const std::string& server) {
        if (const char* old = std::getenv("CUPS_SERVER")) saved_ = old;
        ::setenv("CUPS_SERVER", server.c_str(), 1);
        ::unsetenv("PRINTER");
        ::unsetenv("LPDEST");
    }
    ~ServersTestEnvironment() {
        if (saved_)
            ::setenv("CUPS_SERVER", saved_->c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
    }
    ServersTestEnvironment(const ServersTestEnvironment&) = delete;
    ServersTestEnvironment& operator=(const ServersTestEnvironment&) = delete;

private:
    std::optional<std::string> saved_;
};

// A one-page PDF to submit (its content does not matter to a bad server).
std::string servers_test_pdf(const e2e::ScratchDir& dir) {
    dir.write("doc.pdf",
              "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
              "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
              "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
              "trailer<</Root 1 0 R>>\n%%EOF\n");
    return (dir / "doc.pdf").string();
}

struct ServersTestCase {
    e2e::Misbehaviour how;
    const char* name;
    std::string said;  // what every question's problem must hold
};

// Every kind of question (a named destination, the default one, a job) to
// one server; none is ok, each says the server's fault.
void servers_test_ask_all(const ServersTestCase& c, const fs::path& socket) {
    e2e::ScratchDir dir;
    const e2e::MisbehavingServer server(socket, c.how);
    ASSERT_TRUE(server.listening());
    const ServersTestEnvironment environment(server.path());
    const std::string pdf = servers_test_pdf(dir);
    const std::string content = dir.read("doc.pdf");
    const winsys::CupsAnswer answers[] = {
        winsys::cups_destination("Office"),
        winsys::cups_destination(""),
        winsys::cups_print_file("Office", pdf, "KVGL Printer", "iso_a4_210x297mm"),
    };
    for (const winsys::CupsAnswer& a : answers) {
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.job, 0);
        EXPECT_EQ(a.server, server.path());
        EXPECT_NE(a.problem.find(c.said), std::string::npos) << a.problem;
        EXPECT_EQ(a.problem.find("no destination"), std::string::npos) << a.problem;
        EXPECT_EQ(a.problem.find("no default destination"), std::string::npos) << a.problem;
    }
    EXPECT_GE(server.connections(), 3);
    // The document was read, never removed or changed by the question.
    EXPECT_EQ(dir.read("doc.pdf"), content);
}

TEST(PrintServersThatMisbehave, ASilentOrTricklingServerIsGivenUpAsNotAnswering) {
    const e2e::ScratchDir side(e2e::Place::ForServers);  // its sockets
    const std::string said = " did not answer within 10 s";
    for (const ServersTestCase& c : {ServersTestCase{e2e::Misbehaviour::Silent, "silent", said},
                                     ServersTestCase{e2e::Misbehaviour::Trickle, "trickle", said}}) {
        SCOPED_TRACE(c.name);
        servers_test_ask_all(c, side / (std::string(c.name) + ".sock"));
    }
}

TEST(PrintServersThatMisbehave, ABrokenAnswerIsTheServersFault) {
    const e2e::ScratchDir side(e2e::Place::ForServers);  // its sockets
    for (const ServersTestCase& c :
         {ServersTestCase{e2e::Misbehaviour::CloseAtOnce, "close", " closed the connection without an answer"},
          ServersTestCase{e2e::Misbehaviour::Garbage, "garbage", " gave no valid answer"},
          ServersTestCase{e2e::Misbehaviour::NotIpp, "not-ipp", " gave no valid answer"}}) {
        SCOPED_TRACE(c.name);
        servers_test_ask_all(c, side / (std::string(c.name) + ".sock"));
    }
}

// A real cupsd, stopped: given up as not answering; let go on, it answers
// again, and a destination it does not have is said as such.
TEST(PrintServersThatMisbehave, AStoppedCupsdIsGivenUpAndAnswersWhenLetGoOn) {
    for (const char* tool : {e2e::CUPSD, e2e::LPADMIN, e2e::PDF_MODEL}) {
        if (::access(tool, F_OK) == 0) continue;
        const std::string why = std::string(tool) + " is missing (Debian packages cups, cups-client, cups-filters)";
        if (e2e::running_in_ci()) FAIL() << why;
        GTEST_SKIP() << why;
    }
    e2e::PrintServer cupsd;
    ASSERT_EQ(cupsd.problem(), "");
    ASSERT_EQ(cupsd.add_queue("Office"), std::nullopt);
    const ServersTestEnvironment environment(cupsd.socket());
    ASSERT_TRUE(winsys::cups_destination("Office").ok) << winsys::cups_destination("Office").problem;

    ASSERT_TRUE(cupsd.stop());
    const winsys::CupsAnswer stopped = winsys::cups_destination("Office");
    EXPECT_FALSE(stopped.ok);
    EXPECT_FALSE(stopped.server_answered);
    EXPECT_EQ(stopped.problem, "the CUPS server at " + cupsd.socket() + " did not answer within 10 s");

    ASSERT_TRUE(cupsd.resume());
    const winsys::CupsAnswer again = winsys::cups_destination("Office");
    EXPECT_TRUE(again.ok) << again.problem;
    EXPECT_EQ(again.destination, "Office");
    EXPECT_EQ(again.media.name, "iso_a4_210x297mm");
    const winsys::CupsAnswer missing = winsys::cups_destination("Nowhere");
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.server_answered);
    EXPECT_EQ(missing.problem, "CUPS has no destination \"Nowhere\"");
}

}  // namespace

}  // namespace printer_servers_tests
