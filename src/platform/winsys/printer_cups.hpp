// The printer's way to the system's printers: CUPS destinations through
// libcups.  The server is CUPS's own choice (CUPS_SERVER, client.conf, the
// local socket), read again at every call so that a changed environment
// counts.  Every exchange is bounded in time: the connection may take
// CUPS_CONNECT_MS, each wait for the server's answer CUPS_ANSWER_SECONDS;
// a server that does not answer within them is said as such, and no
// further question is put to it in the same call.
#pragma once

#include <string>

namespace winsys {

inline constexpr int CUPS_CONNECT_MS = 5000;
inline constexpr double CUPS_ANSWER_SECONDS = 10.0;

// The paper a destination prints on by default, as CUPS gives it.
struct CupsMedia {
    bool given = false;  // false: CUPS named none
    std::string name;    // PWG name ("iso_a4_210x297mm", "na_letter_8.5x11in")
    int width_hmm = 0;   // size of the sheet, hundredths of a millimetre
    int length_hmm = 0;
    // The margins the printer cannot print on, hundredths of a millimetre.
    int left_hmm = 0, right_hmm = 0, top_hmm = 0, bottom_hmm = 0;
};

// What became of a question to CUPS.
struct CupsAnswer {
    bool ok = false;
    bool server_answered = false;  // false: no server at `server`, or it fell silent
    std::string server;            // the server asked
    std::string destination;       // the destination that was found or printed on
    int job = 0;                   // the job id of a submitted document
    std::string problem;           // why not, when !ok
    CupsMedia media;               // the destination's default paper
    // The destination is stopped: its jobs wait in the queue.  reason is
    // the queue's own message, else its state reasons.
    bool stopped = false;
    std::string stop_reason;
};

// The destination of that name ("name/instance" names an instance of the
// user's options), or CUPS's default destination (the user's own default,
// else the server's) for an empty name, with its default paper and state.
// Not ok, with the reason, when no server answers, it falls silent, or the
// destination does not exist.
CupsAnswer cups_destination(const std::string& destination);

// The PWG name of paper of that size ("" for none known).
std::string cups_media_name(int width_hmm, int height_hmm);

// Submits the PDF file `file` as one job titled `title` to the destination
// (empty: CUPS's default destination), on the paper named media (a PWG
// name; "" leaves the paper to the destination) unless the user's options
// for the destination choose one.  Not ok, with the reason, when no server
// answers, the destination does not exist or the job is refused.  A job
// taken by a stopped destination is ok, with stopped and its reason set.
CupsAnswer cups_print_file(const std::string& destination, const std::string& file, const std::string& title,
                           const std::string& media);

}  // namespace winsys
