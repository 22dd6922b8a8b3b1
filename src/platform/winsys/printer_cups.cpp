// CUPS destinations and jobs through libcups, bounded in time.
//
// The questions are put as single IPP requests on one connection of our
// own, whose waits end after CUPS_ANSWER_SECONDS: libcups's own searches
// for a destination go on to other servers and the network when the first
// answer does not come, and would hold the run for minutes.  Only after
// the server has answered is the user's own list of options read
// (cupsGetNamedDest), for the instance and the options it gives.
#include "platform/winsys/printer_cups.hpp"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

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

// The last error of libcups, for a message.
std::string last_error() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "no reason given";
}

std::string seconds_text(double s) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

// A connection to CUPS's server whose every wait for an answer is bounded;
// answer.problem says why a question got no answer.
class Connection {
public:
    explicit Connection(CupsAnswer& answer) : answer_(answer) {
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
        httpSetTimeout(http_, CUPS_ANSWER_SECONDS, give_up, this);
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* get() const { return silent_ ? nullptr : http_; }
    // The server fell silent on a question: nothing more is asked.
    bool silent() const { return silent_; }

    // Puts one request (with the file as its document, if any) and takes
    // the response; nullptr with answer.problem set when none came.
    ipp_t* exchange(ipp_t* request, const std::string& resource, const std::string& file = "") {
        if (!get()) {
            ippDelete(request);
            return nullptr;
        }
        ipp_t* response = file.empty() ? cupsDoRequest(http_, request, resource.c_str())
                                       : cupsDoFileRequest(http_, request, resource.c_str(), file.c_str());
        if (silent_) {
            ippDelete(response);
            return nullptr;
        }
        if (!response) answer_.problem = "the CUPS server at " + answer_.server + " gave no answer (" + last_error() + ")";
        return response;
    }
    // After a call of libcups on the connection: whether the server fell
    // silent meanwhile.
    bool fell_silent() const { return silent_; }

private:
    // A wait for the answer passed CUPS_ANSWER_SECONDS: the request ends.
    static int give_up(http_t*, void* self) {
        auto* c = static_cast<Connection*>(self);
        c->silent_ = true;
        c->answer_.server_answered = false;
        c->answer_.problem = "the CUPS server at " + c->answer_.server + " did not answer within " +
                             seconds_text(CUPS_ANSWER_SECONDS) + " s";
        return 0;
    }

    NoBrokenPipeSignal guard_;
    CupsAnswer& answer_;
    http_t* http_ = nullptr;
    bool silent_ = false;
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
        answer.problem = "CUPS has no destination \"" + name + "\"";
        if (ippGetStatusCode(response) != IPP_STATUS_ERROR_NOT_FOUND) answer.problem += " (" + last_error() + ")";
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
        const char* d = http.get() ? cupsGetDefault2(http.get()) : nullptr;
        if (http.fell_silent()) return false;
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
    if (cups_dest_t* d = cupsGetNamedDest(http.get(), dest.name.c_str(),
                                          dest.instance.empty() ? nullptr : dest.instance.c_str())) {
        for (int k = 0; k < d->num_options; ++k) dest.options.emplace_back(d->options[k].name, d->options[k].value);
        cupsFreeDests(1, d);
    } else if (!dest.instance.empty()) {
        answer.problem = "CUPS has no destination \"" + named + "\"";
        return false;
    }
    if (http.fell_silent()) return false;
    // Paper the user chose for the destination is its default paper.
    for (const auto& [name, value] : dest.options)
        if (name == "media" || name == "PageSize")
            if (CupsMedia m = media_named(value.c_str()); m.given) answer.media = m;
    return true;
}

}  // namespace

std::string cups_media_name(int width_hmm, int height_hmm) {
    const pwg_media_t* media = pwgMediaForSize(width_hmm, height_hmm);
    return media && media->pwg ? media->pwg : "";
}

CupsAnswer cups_destination(const std::string& destination) {
    CupsAnswer answer;
    Connection http(answer);
    Destination dest;
    answer.ok = http.get() && find_destination(http, destination, dest, answer);
    return answer;
}

CupsAnswer cups_print_file(const std::string& destination, const std::string& file, const std::string& title,
                           const std::string& media) {
    CupsAnswer answer;
    Connection http(answer);
    Destination dest;
    if (!http.get() || !find_destination(http, destination, dest, answer)) return answer;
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
    if (!response) return answer;
    ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    const bool taken = ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING && id && ippGetInteger(id, 0) > 0;
    answer.job = taken ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    if (!taken) {
        answer.problem = "CUPS refused the job (" + last_error() + ")";
        return answer;
    }
    answer.ok = true;
    // Taken: whether it will print now, or waits in a stopped queue.
    answer.stopped = false;
    answer.stop_reason.clear();
    CupsAnswer state;
    if (ipp_t* attributes = printer_attributes(http, dest.name, state)) {
        read_state(attributes, answer);
        ippDelete(attributes);
    }
    return answer;
}

}  // namespace winsys
