// A print server of a test's own: cupsd in the foreground from a scratch
// configuration, listening only on a Unix socket in the scratch folder
// (point CUPS_SERVER at socket()), its queues CUPS's generic PDF printer
// writing each job to a file in the scratch folder; ended by its process id
// when the object goes.
#pragma once

#include <cups/cups.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch.hpp"

namespace e2e {

inline const char* const CUPSD = "/usr/sbin/cupsd";
inline const char* const LPADMIN = "/usr/sbin/lpadmin";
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

private:
    ScratchDir dir_;
    std::string socket_;
    std::string problem_;
    pid_t pid_ = -1;
};

}  // namespace e2e
