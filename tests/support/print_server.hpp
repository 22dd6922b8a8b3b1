// Print servers of a test's own.  PrintServer: cupsd in the foreground
// from a scratch configuration, listening only on a Unix socket in its
// scratch folder (point CUPS_SERVER at socket()), its queues CUPS's generic
// PDF printer writing each job to a file in that folder; ended by its
// process id when the object goes.  The folder is one for servers
// (Place::ForServers): a socket path fits in it, and the filters, which
// run as lp when the test runs as root, reach its spool and printer files
// wherever TMPDIR lies.  MisbehavingServer: a socket of the
// test's own that takes connections and answers them badly, served by a
// thread of the test that ends with the object.
#pragma once

#include <cups/cups.h>
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e.hpp"
#include "support/scratch.hpp"

namespace e2e {

inline const char* const CUPSD = "/usr/sbin/cupsd";
inline const char* const LPADMIN = "/usr/sbin/lpadmin";
inline const char* const LP = "/usr/bin/lp";
inline const char* const PDF_MODEL = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

class PrintServer {
public:
    // Starts cupsd and waits (at most 20 s) until it answers on its socket;
    // problem() says why not.
    PrintServer();
    ~PrintServer();
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    const std::string& problem() const { return problem_; }
    const std::string& socket() const { return socket_; }
    std::string log() const;
    std::filesystem::path out(const std::string& name) const { return dir_ / ("out/" + name); }

    // lpadmin with its arguments against this server; its output on failure.
    std::optional<std::string> admin(std::vector<std::string> args) const;
    // A queue of the generic PDF printer that writes its jobs to out/<name>.pdf,
    // on A4 paper unless another PageSize is given.
    std::optional<std::string> add_queue(const std::string& name, const std::string& paper = "A4") const;
    // Waits (at most 60 s) until the job has ended; its title and state.
    bool wait_for_job(int id, std::string& title, ipp_jstate_t& state) const;
    // Prints file (a name in dir) with lp on the queue and waits for the
    // job's end: "" when it completed, else what lp said or the job's state
    // with the server's log.
    std::string print(const ScratchDir& dir, const std::string& queue, const std::string& file) const;
    // Stops the server as SIGSTOP does (it takes connections and answers
    // nothing), and lets it go on again; the server is let go on before it
    // is ended.
    bool stop();
    bool resume();

private:
    ScratchDir dir_{Place::ForServers};
    std::string socket_;
    std::string problem_;
    pid_t pid_ = -1;
    bool stopped_ = false;
};

// A line-mode run that prints the restoring-force plot of the four-line
// fixture on the printer (workstation type 6) `prints` times, under the
// run's title "Four lines - Printed"; env and the time limit are the
// caller's.
RunOptions restoring_plot_print(int prints = 1);

// How a MisbehavingServer answers each connection.
enum class Misbehaviour {
    Silent,       // takes the connection and never reads or answers
    Trickle,      // reads the request, then sends an answer's header one byte every 3 s
    CloseAtOnce,  // closes every connection as soon as it is taken
    Garbage,      // reads the request, answers bytes that are no HTTP, and closes
    NotIpp,       // reads the request, answers HTTP 200 with a body that is no IPP, and closes
};

class MisbehavingServer {
public:
    // Listens on the Unix socket `path` (at most 107 bytes: a folder of
    // Place::ForServers leaves room for its name); listening() says whether
    // it could.
    MisbehavingServer(const std::filesystem::path& path, Misbehaviour how);
    ~MisbehavingServer();
    MisbehavingServer(const MisbehavingServer&) = delete;
    MisbehavingServer& operator=(const MisbehavingServer&) = delete;

    bool listening() const { return listening_; }
    const std::string& path() const { return path_; }
    // Connections taken so far.
    int connections() const { return connections_; }

private:
    void serve();

    std::string path_;
    Misbehaviour how_;
    int fd_ = -1;
    bool listening_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace e2e
