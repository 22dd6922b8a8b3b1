// CUPS destinations and jobs through libcups, bounded in time.
//
// The questions are put as single IPP requests on one connection of our
// own: libcups's own searches for a destination go on to other servers and
// the network when the first answer does not come.  Only after the server
// has answered is the user's own list of options read (cupsGetNamedDest),
// for the instance and the options it gives.
//
// libcups bounds none of its waits as a whole: a server that answers one
// byte every few seconds, or one that was stopped, holds a request for
// minutes, and some of its waits do not heed httpSetTimeout at all.  So
// every question is put by a child process of its own, which reports each
// step on a pipe before it takes it; the parent gives each step its limit
// (CUPS_CONNECT_MS for the connection, CUPS_ANSWER_SECONDS for a request
// and its whole answer), kills the child when one passes, and says which
// step it was.  The child returns its answer on the same pipe and ends
// with _exit, leaving the parent's buffers and connections alone.
#include "platform/winsys/printer_cups.hpp"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/winsys/printer_signal.hpp"

namespace winsys {

namespace {

using Clock = std::chrono::steady_clock;

// The steps of a question, as the child reports them before it takes them.
constexpr char STEP_CONNECT = 'c';   // connecting to the server
constexpr char STEP_EXCHANGE = 'x';  // one request and its whole answer
constexpr char STEP_OWN = 'o';       // the child's own work between requests
constexpr char STEP_ANSWER = 'a';    // an answer follows: its size in 8 digits, then itself

// In the child: the pipe to the parent (-1 elsewhere).
int step_pipe = -1;

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void take_step(char step) {
    if (step_pipe >= 0) write_all(step_pipe, &step, 1);
}

Clock::duration limit_of(char step) {
    if (step == STEP_CONNECT) return std::chrono::milliseconds(CUPS_CONNECT_MS);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(CUPS_ANSWER_SECONDS));
}

std::string seconds_text(double s) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

// Every field of an answer, in one order, for the way back from the child.
template <class Answer, class Visit>
void answer_fields(Answer& a, Visit&& visit) {
    visit(a.ok);
    visit(a.server_answered);
    visit(a.server);
    visit(a.destination);
    visit(a.job);
    visit(a.problem);
    visit(a.media.given);
    visit(a.media.name);
    visit(a.media.width_hmm);
    visit(a.media.length_hmm);
    visit(a.media.left_hmm);
    visit(a.media.right_hmm);
    visit(a.media.top_hmm);
    visit(a.media.bottom_hmm);
    visit(a.stopped);
    visit(a.stop_reason);
}

// Each field as "<length>:<text>".
std::string encoded(const CupsAnswer& a) {
    std::string out;
    auto put = [&out](const std::string& text) { out += std::to_string(text.size()) + ':' + text; };
    answer_fields(a, [&put](const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>)
            put(field);
        else
            put(std::to_string(static_cast<long long>(field)));
    });
    return out;
}

bool decoded(const std::string& in, CupsAnswer& a) {
    std::size_t at = 0;
    bool ok = true;
    auto take = [&](std::string& text) {
        const std::size_t colon = in.find(':', at);
        if (!ok || colon == std::string::npos || colon == at || colon - at > 9) return ok = false;
        const std::size_t size = std::stoul(in.substr(at, colon - at));
        if (size > in.size() - colon - 1) return ok = false;
        text = in.substr(colon + 1, size);
        at = colon + 1 + size;
        return true;
    };
    answer_fields(a, [&take](auto& field) {
        std::string text;
        if (!take(text)) return;
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>)
            field = text;
        else
            field = static_cast<std::decay_t<decltype(field)>>(std::strtoll(text.c_str(), nullptr, 10));
    });
    return ok && at == in.size();
}

// In the child: the answer as found so far, to the parent.  The last one
// that came whole holds, also when a later step does not end.
void send_answer(const CupsAnswer& answer) {
    const std::string data = encoded(answer);
    char size[16];
    std::snprintf(size, sizeof size, "%c%08zu", STEP_ANSWER, data.size());
    const std::string out = size + data;
    if (step_pipe >= 0) write_all(step_pipe, out.data(), out.size());
}

// Puts `question` to CUPS in a child process, each of its steps bounded as
// said above; the answer it found, or why there is none.
CupsAnswer ask_in_child(const std::function<void(CupsAnswer&)>& question) {
    CupsAnswer answer;
    // Forget a server chosen by an earlier call: the environment now holds.
    cupsSetServer(nullptr);
    answer.server = cupsServer();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        answer.problem = "CUPS could not be asked (" + std::string(std::strerror(errno)) + ")";
        return answer;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        answer.problem = "CUPS could not be asked (" + std::string(std::strerror(errno)) + ")";
        ::close(ends[0]);
        ::close(ends[1]);
        return answer;
    }
    if (child == 0) {
        ::close(ends[0]);
        step_pipe = ends[1];
        CupsAnswer found;
        question(found);
        send_answer(found);
        ::_exit(0);
    }
    ::close(ends[1]);
    char step = STEP_CONNECT;
    Clock::time_point deadline = Clock::now() + limit_of(step);
    bool timed_out = false;
    std::optional<CupsAnswer> found;
    std::string pending;  // what came and is not yet read
    std::size_t at = 0;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{ends[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        while (at < pending.size()) {
            if (pending[at] != STEP_ANSWER) {
                step = pending[at++];
                deadline = Clock::now() + limit_of(step);
                continue;
            }
            if (pending.size() - at < 9) break;
            const std::size_t size = std::strtoul(pending.substr(at + 1, 8).c_str(), nullptr, 10);
            if (pending.size() - at - 9 < size) break;
            CupsAnswer a;
            if (decoded(pending.substr(at + 9, size), a)) found = a;
            at += 9 + size;
        }
    }
    ::close(ends[0]);
    if (timed_out) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (found) return *found;
    if (timed_out) {
        if (step == STEP_CONNECT) {
            answer.problem = "no CUPS server answers at " + answer.server + " (no connection within " +
                             seconds_text(CUPS_CONNECT_MS / 1000.0) + " s)";
        } else {
            answer.server_answered = step != STEP_EXCHANGE;
            answer.problem = "the CUPS server at " + answer.server +
                             (step == STEP_EXCHANGE ? " did not answer within " : " was asked, but the question did not end within ") +
                             seconds_text(CUPS_ANSWER_SECONDS) + " s";
        }
        return answer;
    }
    answer.problem = "the question to the CUPS server at " + answer.server + " ended without an answer";
    return answer;
}

// The last error of libcups, for a message.
std::string last_error() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "no reason given";
}

// A connection to CUPS's server (in the child that puts the question);
// answer.problem says why a question got no answer.
class Connection {
public:
    explicit Connection(CupsAnswer& answer) : answer_(answer) {
        cupsSetServer(nullptr);
        answer.server = cupsServer();
        take_step(STEP_CONNECT);
        http_ = httpConnect2(answer.server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             CUPS_CONNECT_MS, nullptr);
        take_step(STEP_OWN);
        if (!http_) {
            answer.problem = "no CUPS server answers at " + answer.server;
            return;
        }
        answer.server_answered = true;
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* get() const { return http_; }

    // Puts one request (with the file as its document, if any) and takes
    // the response; nullptr with answer.problem set when none came.
    ipp_t* exchange(ipp_t* request, const std::string& resource, const std::string& file = "") {
        if (!http_) {
            ippDelete(request);
            return nullptr;
        }
        take_step(STEP_EXCHANGE);
        ipp_t* response = file.empty() ? cupsDoRequest(http_, request, resource.c_str())
                                       : cupsDoFileRequest(http_, request, resource.c_str(), file.c_str());
        take_step(STEP_OWN);
        if (!response) answer_.problem = no_answer();
        return response;
    }
    // Why a request got no answer: the server closed the connection, or
    // what came was no answer of a print server (libcups's own error text
    // says neither).
    std::string no_answer() const {
        const int error = httpError(http_);
        return "the CUPS server at " + answer_.server +
               (error == EPIPE || error == ECONNRESET ? " closed the connection without an answer"
                                                      : " gave no valid answer");
    }
    // Whether the last request failed for want of an answer.
    bool unanswered() const { return httpGetStatus(http_) == HTTP_STATUS_ERROR; }
    // Calls of libcups that put requests of their own.
    const char* default_destination() {
        take_step(STEP_EXCHANGE);
        const char* d = cupsGetDefault2(http_);
        take_step(STEP_OWN);
        return d;
    }
    cups_dest_t* named_destination(const std::string& name, const std::string& instance) {
        take_step(STEP_EXCHANGE);
        cups_dest_t* d = cupsGetNamedDest(http_, name.c_str(), instance.empty() ? nullptr : instance.c_str());
        take_step(STEP_OWN);
        return d;
    }

private:
    ScopedIgnoredSignal no_broken_pipe_{SIGPIPE};
    CupsAnswer& answer_;
    http_t* http_ = nullptr;
};

// "name/instance" in its two parts.
void split_name(const std::string& destination, std::string& name, std::string& instance) {
    const std::size_t slash = destination.find('/');
    name = destination.substr(0, slash);
    instance = slash == std::string::npos ? "" : destination.substr(slash + 1);
}

std::string printer_uri(const std::string& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     name.c_str());
    return uri;
}

int integer_member(ipp_t* collection, const char* name) {
    ipp_attribute_t* a = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    return a ? ippGetInteger(a, 0) : 0;
}

// The paper of a PWG, PPD or legacy media name; not given when unknown.
CupsMedia media_named(const char* name) {
    CupsMedia m;
    if (!name || !*name) return m;
    const pwg_media_t* media = pwgMediaForPWG(name);
    if (!media) media = pwgMediaForPPD(name);
    if (!media) media = pwgMediaForLegacy(name);
    if (!media || !media->pwg || media->width <= 0 || media->length <= 0) return m;
    m.given = true;
    m.name = media->pwg;
    m.width_hmm = media->width;
    m.length_hmm = media->length;
    return m;
}

// The destination's default paper: its name (media-default), with the
// margins of its default media collection where that describes the same
// sheet.
CupsMedia default_media(ipp_t* attributes) {
    ipp_attribute_t* name = ippFindAttribute(attributes, "media-default", IPP_TAG_ZERO);
    CupsMedia m = media_named(name ? ippGetString(name, 0, nullptr) : nullptr);
    ipp_attribute_t* col = ippFindAttribute(attributes, "media-col-default", IPP_TAG_BEGIN_COLLECTION);
    ipp_t* media_col = col ? ippGetCollection(col, 0) : nullptr;
    if (!media_col) return m;
    ipp_attribute_t* size_attr = ippFindAttribute(media_col, "media-size", IPP_TAG_BEGIN_COLLECTION);
    ipp_t* size = size_attr ? ippGetCollection(size_attr, 0) : nullptr;
    const int width = size ? integer_member(size, "x-dimension") : 0;
    const int length = size ? integer_member(size, "y-dimension") : 0;
    if (!m.given && width > 0 && length > 0) {
        if (const pwg_media_t* bySize = pwgMediaForSize(width, length)) m = media_named(bySize->pwg);
    }
    if (m.given && std::abs(width - m.width_hmm) <= 100 && std::abs(length - m.length_hmm) <= 100) {
        m.left_hmm = integer_member(media_col, "media-left-margin");
        m.right_hmm = integer_member(media_col, "media-right-margin");
        m.top_hmm = integer_member(media_col, "media-top-margin");
        m.bottom_hmm = integer_member(media_col, "media-bottom-margin");
    }
    return m;
}

// The destination's state: stopped, with the queue's message or reasons.
void read_state(ipp_t* attributes, CupsAnswer& answer) {
    ipp_attribute_t* state = ippFindAttribute(attributes, "printer-state", IPP_TAG_ENUM);
    answer.stopped = state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    if (!answer.stopped) return;
    ipp_attribute_t* message = ippFindAttribute(attributes, "printer-state-message", IPP_TAG_TEXT);
    const char* text = message ? ippGetString(message, 0, nullptr) : nullptr;
    if (text && *text) {
        answer.stop_reason = text;
        return;
    }
    ipp_attribute_t* reasons = ippFindAttribute(attributes, "printer-state-reasons", IPP_TAG_KEYWORD);
    for (int k = 0; reasons && k < ippGetCount(reasons); ++k) {
        const char* r = ippGetString(reasons, k, nullptr);
        if (!r || std::string(r) == "none") continue;
        answer.stop_reason += (answer.stop_reason.empty() ? "" : ", ") + std::string(r);
    }
    if (answer.stop_reason.empty()) answer.stop_reason = "no reason given";
}

// The attributes of destination `name`: nullptr with answer.problem set
// when it does not exist or the server gave no answer.
ipp_t* printer_attributes(Connection& http, const std::string& name, CupsAnswer& answer) {
    static const char* const wanted[] = {"printer-name", "printer-state", "printer-state-message",
                                         "printer-state-reasons", "media-default", "media-col-default"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri(name).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(sizeof wanted / sizeof wanted[0]), nullptr, wanted);
    ipp_t* response = http.exchange(request, "/");
    if (!response) return nullptr;
    if (ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
        answer.problem = ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND
                             ? "CUPS has no destination \"" + name + "\""
                             : "the CUPS server at " + answer.server + " answered with an error (" + last_error() + ")";
        ippDelete(response);
        return nullptr;
    }
    return response;
}

// The destination as a name and instance, with the user's options for it:
// false with answer.problem set.
struct Destination {
    std::string name, instance;
    std::vector<std::pair<std::string, std::string>> options;  // the user's (lpoptions)
};
bool find_destination(Connection& http, const std::string& wanted, Destination& dest, CupsAnswer& answer) {
    std::string named = wanted;
    if (named.empty()) {
        // The user's own default (LPDEST, PRINTER, lpoptions), else the
        // server's: one bounded question at most.
        const char* d = http.default_destination();
        if (!d && http.unanswered()) {
            answer.problem = http.no_answer();
            return false;
        }
        if (!d) {
            const ipp_status_t status = cupsLastError();
            answer.problem = status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND
                                 ? "CUPS has no default destination"
                                 : "CUPS gave no default destination (" + last_error() + ")";
            return false;
        }
        named = d;
    }
    split_name(named, dest.name, dest.instance);
    ipp_t* attributes = printer_attributes(http, dest.name, answer);
    if (!attributes) {
        if (answer.problem.rfind("CUPS has no destination", 0) == 0 && named != dest.name)
            answer.problem = "CUPS has no destination \"" + named + "\"";
        return false;
    }
    answer.destination = dest.name;
    answer.media = default_media(attributes);
    read_state(attributes, answer);
    ippDelete(attributes);
    // The server has answered: the user's options for the destination (and
    // its instance) are read as lp reads them.
    if (cups_dest_t* d = http.named_destination(dest.name, dest.instance)) {
        for (int k = 0; k < d->num_options; ++k) dest.options.emplace_back(d->options[k].name, d->options[k].value);
        cupsFreeDests(1, d);
    } else if (!dest.instance.empty()) {
        answer.problem = "CUPS has no destination \"" + named + "\"";
        return false;
    }
    // Paper the user chose for the destination is its default paper.
    for (const auto& [name, value] : dest.options)
        if (name == "media" || name == "PageSize")
            if (CupsMedia m = media_named(value.c_str()); m.given) answer.media = m;
    return true;
}

// The file to CUPS as one job, as cups_print_file says.
void print_file(const std::string& destination, const std::string& file, const std::string& title,
                const std::string& media, CupsAnswer& answer) {
    Connection http(answer);
    Destination dest;
    if (!http.get() || !find_destination(http, destination, dest, answer)) return;
    // The user's options go with the job, as lp sends them, and the
    // document's paper unless they choose one: else a queue set to other
    // paper would scale the page.
    cups_option_t* options = nullptr;
    int n = 0;
    for (const auto& [name, value] : dest.options) n = cupsAddOption(name.c_str(), value.c_str(), n, &options);
    if (!media.empty() && !cupsGetOption("media", n, options) && !cupsGetOption("PageSize", n, options))
        n = cupsAddOption("media", media.c_str(), n, &options);
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri(dest.name).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    cupsEncodeOptions2(request, n, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, n, options, IPP_TAG_JOB);
    cupsFreeOptions(n, options);
    ipp_t* response = http.exchange(request, "/printers/" + dest.name, file);
    if (!response) return;
    ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    const bool taken = ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING && id && ippGetInteger(id, 0) > 0;
    answer.job = taken ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    if (!taken) {
        answer.problem = "CUPS refused the job (" + last_error() + ")";
        return;
    }
    answer.ok = true;
    // Taken: said so at once, in case the question that follows does not end.
    answer.stopped = false;
    answer.stop_reason.clear();
    send_answer(answer);
    // Whether it will print now, or waits in a stopped queue.
    CupsAnswer state;
    if (ipp_t* attributes = printer_attributes(http, dest.name, state)) {
        read_state(attributes, answer);
        ippDelete(attributes);
    }
    answer.problem.clear();
}

}  // namespace

std::string cups_media_name(int width_hmm, int height_hmm) {
    const pwg_media_t* media = pwgMediaForSize(width_hmm, height_hmm);
    return media && media->pwg ? media->pwg : "";
}

CupsAnswer cups_destination(const std::string& destination) {
    return ask_in_child([&destination](CupsAnswer& answer) {
        Connection http(answer);
        Destination dest;
        answer.ok = http.get() && find_destination(http, destination, dest, answer);
    });
}

CupsAnswer cups_print_file(const std::string& destination, const std::string& file, const std::string& title,
                           const std::string& media) {
    return ask_in_child([&](CupsAnswer& answer) { print_file(destination, file, title, media, answer); });
}

}  // namespace winsys
