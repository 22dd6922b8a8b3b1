/*
 * PrintServer writes a cupsd configuration into a scratch folder, starts cupsd there and polls its
 * Unix socket until it answers, recording in problem_ why it did not. admin, add_queue and print
 * run lpadmin and lp with CUPS_SERVER pointed at that socket, and wait_for_job polls the job list
 * until the job ends. stop and resume send SIGSTOP and SIGCONT, and the destructor resumes a
 * stopped server before it asks it to end. MisbehavingServer listens on a socket of its own while
 * a thread answers each connection in the chosen wrong way until the destructor sets stop_ and
 * joins it.
 */
#include "support/print_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <regex>
#include <thread>

#include "support/e2e.hpp"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

PrintServer::PrintServer() {
    const fs::path root = dir_.path();
    // The server's filters run as another user when the test runs as
    // root: they must reach the spool.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // The request, temp, cache, state and log folders named in cups-files.conf are made
    // beforehand; out receives the PDF files the queues write.
    for (const char* d : {"spool", "spool/tmp", "cache", "state", "log", "out"})
        fs::create_directories(root / d);
    // out is open to every user so that the printer's programs can write the jobs' files there
    // whichever user they run as.
    fs::permissions(root / "out", fs::perms::all);
    socket_ = (root / "cups.sock").string();
    const std::string r = root.string();
    // The server listens only on the socket and asks for no authentication, so lpadmin and lp run
    // by the test need no credentials.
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
    // Started by posix_spawn, its arguments made before: a forked child of
    // a test with threads must not allocate before its exec.
    std::vector<std::string> args{CUPSD, "-f", "-c", (root / "cupsd.conf").string(), "-s",
                                  (root / "cups-files.conf").string()};
    std::vector<char*> argv = exec_list(args);
    const std::string output = (root / "log/cupsd.out").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // cupsd's standard output goes to log/cupsd.out and standard error is made a copy of it, so
    // log() reads both together with error_log.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // posix_spawn returns an error number instead of setting errno, hence strerror(spawned).
    const int spawned = ::posix_spawn(&pid_, CUPSD, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        problem_ = std::string("cupsd could not be started: ") + std::strerror(spawned);
        return;
    }
    // Each round first checks whether cupsd has already ended, reaping it so pid_ no longer names
    // a live child, then tries to connect with a 1000 ms timeout; the first connection that opens
    // means the server answers.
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
    // pid_ stays set here, so the destructor still ends the process that did not answer.
    problem_ = "cupsd did not answer within 20 s: " + log();
}

PrintServer::~PrintServer() {
    // Without a pid there is nothing to end: the server was never started or ended at its start.
    if (pid_ <= 0) return;
    // A stopped process leaves SIGTERM pending until it is continued, so it is resumed first.
    if (stopped_) resume();
    ::kill(pid_, SIGTERM);
    // cupsd has 10 s after SIGTERM, checked every 20 ms; after that SIGKILL and a blocking waitpid
    // reap it.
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
    // args is taken by value so that LPADMIN can be put in front of the caller's words.
    args.insert(args.begin(), LPADMIN);
    const RunResult r = run_program(dir_, args, {{"CUPS_SERVER", socket_}}, "", 60);
    if (r.exit_code == 0) return std::nullopt;
    return "lpadmin ended " + std::to_string(r.exit_code) + ": " + r.out + r.err;
}

std::optional<std::string> PrintServer::add_queue(const std::string& name, const std::string& paper) const {
    // The device URI is the file out/<name>.pdf; -E enables the queue and lets it accept jobs, and
    // PageSize becomes its default paper.
    return admin({"-p", name, "-E", "-v", "file://" + out(name + ".pdf").string(), "-P", PDF_MODEL, "-o",
                  "PageSize=" + paper});
}

bool PrintServer::wait_for_job(int id, std::string& title, ipp_jstate_t& state) const {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        // Each round opens a fresh connection with a 5 s timeout; when none opens, the loop only
        // waits 100 ms and tries again until the 60 s are gone.
        http_t* http =
            httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (http) {
            cups_job_t* jobs = nullptr;
            // CUPS_WHICHJOBS_ALL lists finished jobs as well, so a job that ended between two
            // rounds is still found.
            const int n = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
            bool ended = false;
            for (int k = 0; k < n; ++k) {
                if (jobs[k].id != id) continue;
                title = jobs[k].title ? jobs[k].title : "";
                state = jobs[k].state;
                // In IPP's numbering the states stopped, canceled, aborted and completed are at or
                // above IPP_JSTATE_STOPPED, so any of them counts as ended, while pending, held
                // and processing do not.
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

std::string PrintServer::print(const ScratchDir& dir, const std::string& queue, const std::string& file) const {
    const RunResult lp = run_program(dir, {LP, "-d", queue, file}, {{"CUPS_SERVER", socket_}}, "", 60);
    std::smatch id;
    // lp names the job it made as <queue>-<n>; with queue "pdf", the text "pdf-12" gives job 12.
    if (lp.exit_code != 0 || !std::regex_search(lp.out, id, std::regex(queue + "-([0-9]+)")))
        return "lp ended " + std::to_string(lp.exit_code) + ": " + lp.out + lp.err;
    std::string title;
    ipp_jstate_t state{};
    if (!wait_for_job(std::stoi(id.str(1)), title, state)) return "the job did not end within 60 s: " + log();
    // A job that ended without completing, for instance canceled or aborted, is reported by its
    // state number with the server's log.
    if (state != IPP_JSTATE_COMPLETED) return "the job ended in state " + std::to_string(state) + ": " + log();
    return "";
}

RunOptions restoring_plot_print(int prints) {
    RunOptions o;
    o.files["mooring_four_lines.txt"] = read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/loads/mooring_four_lines.txt");
    std::string script =
        "N\n3\n\nN\nFour lines\nPrinted\n"
        "1\n7\nmooring_four_lines.txt\n\n\n\n\n\n0\n"
        "@ FILE 5\n@ RESULT 0\n"
        "7\n";  // MOORING SYSTEM COMPUTATIONS
    // Each pass chooses RESTORING FORCE/MOMENT once more within menu 7, so prints = 2 repeats the
    // four answer lines twice before the closing 99; prints = 0 enters the menu and ends the run
    // at once.
    for (int k = 0; k < prints; ++k)
        script +=
            "1\n"         // RESTORING FORCE/MOMENT
            "N\n0\n10\n"  // offsets, direction 0, up to 10 m
            "N\nY\n6\n"   // not to file, plot on the printer (workstation type 6)
            "\nN\n";      // the pause after the plot; no plot file
    // The whole script becomes the run's TALVEX.INP.
    o.files["TALVEX.INP"] = script + "99\n";
    return o;
}

bool PrintServer::stop() {
    // SIGSTOP cannot be caught, so the process halts at once; false when there is no process or
    // kill fails.
    if (pid_ <= 0 || ::kill(pid_, SIGSTOP) != 0) return false;
    stopped_ = true;
    return true;
}

bool PrintServer::resume() {
    if (pid_ <= 0 || ::kill(pid_, SIGCONT) != 0) return false;
    stopped_ = false;
    return true;
}

MisbehavingServer::MisbehavingServer(const fs::path& path, Misbehaviour how) : path_(path.string()), how_(how) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit in sun_path together with its closing NUL, hence >=; on any failure
    // listening_ stays false and no thread starts, while fd_ stays for the destructor to close.
    if (fd_ < 0 || path_.size() >= sizeof address.sun_path) return;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 16) != 0) return;
    listening_ = true;
    // The thread starts last, once fd_ and how_ are set, since serve reads both.
    thread_ = std::thread([this] { serve(); });
}

MisbehavingServer::~MisbehavingServer() {
    // serve checks stop_ at least once per 50 ms poll, so the join below returns within about one
    // round.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    // The socket's file is removed only when the socket listened.
    if (listening_) ::unlink(path_.c_str());
}

namespace {

// One connection of a MisbehavingServer.
struct MisbehavingClient {
    int fd = -1;
    bool request_seen = false;      // the request's header has come
    Clock::time_point last_data{};  // when the last bytes of the request came
    Clock::time_point next_byte{};  // a trickle's next byte
    std::size_t sent = 0;           // bytes of the trickled header sent
    std::string request;
};

// The header a trickling server sends, one byte at a time: long enough
// never to end within a test.
const std::string TRICKLED_HEADER =
    "HTTP/1.1 200 OK\r\nDate: Mon, 01 Jan 2024 00:00:00 GMT\r\nServer: CUPS/2.4 IPP/2.1\r\n"
    "Content-Type: application/ipp\r\nContent-Length: 9\r\n\r\n";

}  // namespace

// One thread runs the whole server: each round polls the listener and every client for at most 50
// ms, reads what came, answers the quiet requests, closes dropped clients and takes one new
// connection.
void MisbehavingServer::serve() {
    std::vector<MisbehavingClient> clients;
    auto drop = [](MisbehavingClient& c) {
        ::close(c.fd);
        c.fd = -1;
    };
    while (!stop_) {
        // polled[0] is the listener and polled[k + 1] belongs to clients[k]; this holds because
        // clients changes only after both loops below.
        std::vector<pollfd> polled{{fd_, POLLIN, 0}};
        for (const MisbehavingClient& c : clients)
            polled.push_back({c.fd, static_cast<short>(how_ == Misbehaviour::Silent ? 0 : POLLIN), 0});
        ::poll(polled.data(), polled.size(), 50);
        const Clock::time_point now = Clock::now();
        for (std::size_t k = 0; k < clients.size(); ++k) {
            MisbehavingClient& c = clients[k];
            // A hang-up or error counts like data: the read then returns 0 or -1 and the client is
            // dropped.
            if (!(polled[k + 1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (how_ == Misbehaviour::Silent) continue;
            char buffer[4096];
            const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
            if (n <= 0) {
                drop(c);
                continue;
            }
            c.request.append(buffer, static_cast<std::size_t>(n));
            c.last_data = now;
            // The blank line that ends an HTTP header marks the request as come; body bytes after
            // it still move last_data.
            if (c.request.find("\r\n\r\n") != std::string::npos) c.request_seen = true;
        }
        // Answers once the request has come and nothing more came for 200 ms.
        for (MisbehavingClient& c : clients) {
            // A header seen at 0 ms with more bytes at 120 ms is answered no earlier than at 320
            // ms.
            if (c.fd < 0 || !c.request_seen || now - c.last_data < std::chrono::milliseconds(200)) continue;
            if (how_ == Misbehaviour::Garbage) {
                const std::string garbage = "\x16\x03\x01 #### this is no answer of a print server ####\r\n\r\n";
                (void)!::send(c.fd, garbage.data(), garbage.size(), MSG_NOSIGNAL);
                drop(c);
            } else if (how_ == Misbehaviour::NotIpp) {
                const std::string answer =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 24\r\n"
                    "Connection: close\r\n\r\nthis is no IPP message!!";
                (void)!::send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
                drop(c);
            } else if (how_ == Misbehaviour::Trickle && c.sent < TRICKLED_HEADER.size() && now >= c.next_byte) {
                (void)!::send(c.fd, TRICKLED_HEADER.data() + c.sent, 1, MSG_NOSIGNAL);
                ++c.sent;
                c.next_byte = now + std::chrono::seconds(3);
            }
        }
        // Dropped clients leave only after both loops, which keeps the polled indices aligned
        // during them.
        std::erase_if(clients, [](const MisbehavingClient& c) { return c.fd < 0; });
        if (polled[0].revents & POLLIN) {
            // A failed accept only starts the next round, which checks stop_ first.
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            // Every connection taken counts, including those CloseAtOnce closes at once.
            ++connections_;
            if (how_ == Misbehaviour::CloseAtOnce)
                ::close(c);
            else
                clients.push_back({c, false, Clock::now(), Clock::now(), 0, {}});
        }
    }
    // Clients still open when the loop ends are closed here; dropped ones were removed earlier.
    for (MisbehavingClient& c : clients) ::close(c.fd);
}

}  // namespace e2e
