// The printer's way to the system's printers: CUPS destinations through
// libcups.  The server is CUPS's own choice (CUPS_SERVER, client.conf, the
// local socket), read again at every call so that a changed environment
// counts.  Every exchange is bounded in time: the connection may take
// CUPS_CONNECT_MS, each wait for the server's answer CUPS_ANSWER_SECONDS; a
// server that does not answer within them is said as such.
#pragma once

#include <string>

namespace winsys {

inline constexpr int CUPS_CONNECT_MS = 5000;
inline constexpr double CUPS_ANSWER_SECONDS = 10.0;

// What became of a question to CUPS.
struct CupsAnswer {
    bool ok = false;
    bool server_answered = false;  // false: no server at `server`
    std::string server;            // the server asked
    std::string destination;       // the destination that was found or printed on
    int job = 0;                   // the job id of a submitted document
    std::string problem;           // why not, when !ok
};

// CUPS's default destination (the user's own default, else the server's).
// Not ok when no server answers or it has no default destination.
CupsAnswer cups_default_destination();

// Submits the PDF file `file` as one job titled `title` to the destination
// (empty: CUPS's default destination), on paper of the given size unless
// the destination's options choose one.  Not ok, with the reason, when no
// server answers, the destination does not exist or the job is refused.
CupsAnswer cups_print_file(const std::string& destination, const std::string& file, const std::string& title,
                           int width_mm, int height_mm);

}  // namespace winsys
