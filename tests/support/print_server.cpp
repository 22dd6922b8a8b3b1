#include "support/print_server.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/e2e.hpp"

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

PrintServer::PrintServer() {
    const fs::path root = dir_.path();
    // The server's filters run as another user when the test runs as
    // root: they must reach the spool.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const char* d : {"spool", "spool/tmp", "cache", "state", "log", "out"})
        fs::create_directories(root / d);
    fs::permissions(root / "out", fs::perms::all);
    socket_ = (root / "cups.sock").string();
    const std::string r = root.string();
    dir_.write("cupsd.conf",
               "Listen " + socket_ +
                   "\nLogLevel info\nBrowsing No\nWebInterface No\n"
                   "DefaultAuthType None\n"
                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    dir_.write("cups-files.conf", "FileDevice Yes\nServerRoot " + r + "\nRequestRoot " + r +
                                      "/spool\nTempDir " + r + "/spool/tmp\nCacheDir " + r +
                                      "/cache\nStateDir " + r + "/state\nErrorLog " + r +
                                      "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " + r +
                                      "/log/page_log\nPrintcap " + r + "/printcap\n");
    pid_ = ::fork();
    if (pid_ == 0) {
        const int log = ::open((root / "log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        ::execl(CUPSD, CUPSD, "-f", "-c", (root / "cupsd.conf").c_str(), "-s",
                (root / "cups-files.conf").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid_ < 0) {
        problem_ = "fork failed";
        return;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            problem_ = "cupsd ended at its start: " + log();
            return;
        }
        if (http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                        1000, nullptr)) {
            httpClose(http);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    problem_ = "cupsd did not answer within 20 s: " + log();
}

PrintServer::~PrintServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string PrintServer::log() const { return dir_.read("log/cupsd.out") + dir_.read("log/error_log"); }

std::optional<std::string> PrintServer::admin(std::vector<std::string> args) const {
    args.insert(args.begin(), LPADMIN);
    const RunResult r = run_program(dir_, args, {{"CUPS_SERVER", socket_}}, "", 60);
    if (r.exit_code == 0) return std::nullopt;
    return "lpadmin ended " + std::to_string(r.exit_code) + ": " + r.out + r.err;
}

std::optional<std::string> PrintServer::add_queue(const std::string& name, const std::string& paper) const {
    return admin({"-p", name, "-E", "-v", "file://" + out(name + ".pdf").string(), "-P", PDF_MODEL, "-o",
                  "PageSize=" + paper});
}

bool PrintServer::wait_for_job(int id, std::string& title, ipp_jstate_t& state) const {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        http_t* http =
            httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (http) {
            cups_job_t* jobs = nullptr;
            const int n = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
            bool ended = false;
            for (int k = 0; k < n; ++k) {
                if (jobs[k].id != id) continue;
                title = jobs[k].title ? jobs[k].title : "";
                state = jobs[k].state;
                ended = state >= IPP_JSTATE_STOPPED;
            }
            cupsFreeJobs(n, jobs);
            httpClose(http);
            if (ended) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace e2e
