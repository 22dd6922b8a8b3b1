// CUPS destinations and jobs through libcups, bounded in time.
#include "platform/winsys/printer_cups.hpp"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <signal.h>
#include <sys/socket.h>

namespace winsys {

namespace {

// A server that went away in the middle of a request must not end the
// program with SIGPIPE: the signal is ignored while a connection is open
// (a library must not rely on its caller for that).
class NoBrokenPipeSignal {
public:
    NoBrokenPipeSignal() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &saved_);
    }
    ~NoBrokenPipeSignal() { ::sigaction(SIGPIPE, &saved_, nullptr); }
    NoBrokenPipeSignal(const NoBrokenPipeSignal&) = delete;
    NoBrokenPipeSignal& operator=(const NoBrokenPipeSignal&) = delete;

private:
    struct sigaction saved_ {};
};

// Any wait for the server's answer that passes CUPS_ANSWER_SECONDS ends the
// request.
int give_up(http_t*, void*) { return 0; }

// A connection to CUPS's server, or none (answer.problem says why).
class Connection {
public:
    explicit Connection(CupsAnswer& answer) {
        // Forget a server chosen by an earlier call: the environment now holds.
        cupsSetServer(nullptr);
        answer.server = cupsServer();
        http_ = httpConnect2(answer.server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             CUPS_CONNECT_MS, nullptr);
        if (!http_) {
            answer.problem = "no CUPS server answers at " + answer.server;
            return;
        }
        answer.server_answered = true;
        httpSetTimeout(http_, CUPS_ANSWER_SECONDS, give_up, nullptr);
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* get() const { return http_; }

private:
    NoBrokenPipeSignal guard_;
    http_t* http_ = nullptr;
};

// The last error of libcups, for a message.
std::string last_error() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "no reason given";
}

// The destination of that name ("name/instance" names an instance), or
// CUPS's default for an empty name; nullptr with answer.problem set.
cups_dest_t* find_destination(http_t* http, const std::string& destination, CupsAnswer& answer) {
    cups_dest_t* dest = nullptr;
    if (destination.empty()) {
        dest = cupsGetNamedDest(http, nullptr, nullptr);
        if (!dest) {
            const ipp_status_t status = cupsLastError();
            answer.problem = status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND
                                 ? "CUPS has no default destination"
                                 : "CUPS gave no default destination (" + last_error() + ")";
        }
        return dest;
    }
    const std::size_t slash = destination.find('/');
    const std::string name = destination.substr(0, slash);
    const std::string instance = slash == std::string::npos ? "" : destination.substr(slash + 1);
    dest = cupsGetNamedDest(http, name.c_str(), instance.empty() ? nullptr : instance.c_str());
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        answer.problem = "CUPS has no destination \"" + destination + "\"";
        if (status != IPP_STATUS_OK && status != IPP_STATUS_ERROR_NOT_FOUND)
            answer.problem += " (" + last_error() + ")";
    }
    return dest;
}

}  // namespace

CupsAnswer cups_default_destination() {
    CupsAnswer answer;
    Connection http(answer);
    if (!http.get()) return answer;
    cups_dest_t* dest = find_destination(http.get(), "", answer);
    if (!dest) return answer;
    answer.destination = dest->name;
    answer.ok = true;
    cupsFreeDests(1, dest);
    return answer;
}

CupsAnswer cups_print_file(const std::string& destination, const std::string& file, const std::string& title,
                           int width_mm, int height_mm) {
    CupsAnswer answer;
    Connection http(answer);
    if (!http.get()) return answer;
    cups_dest_t* dest = find_destination(http.get(), destination, answer);
    if (!dest) return answer;
    answer.destination = dest->name;
    // The destination's own options (lpoptions) go with the job, as lp
    // does, and the document's paper unless they choose one: else a queue
    // set to other paper would scale the page.
    cups_option_t* options = nullptr;
    int n = 0;
    for (int k = 0; k < dest->num_options; ++k)
        n = cupsAddOption(dest->options[k].name, dest->options[k].value, n, &options);
    const pwg_media_t* media = pwgMediaForSize(width_mm * 100, height_mm * 100);
    if (media && !cupsGetOption("media", n, options) && !cupsGetOption("PageSize", n, options))
        n = cupsAddOption("media", media->pwg, n, &options);
    const int job = cupsPrintFile2(http.get(), dest->name, file.c_str(), title.c_str(), n, options);
    cupsFreeOptions(n, options);
    cupsFreeDests(1, dest);
    if (job <= 0) {
        answer.problem = "CUPS refused the job (" + last_error() + ")";
        return answer;
    }
    answer.job = job;
    answer.ok = true;
    return answer;
}

}  // namespace winsys
