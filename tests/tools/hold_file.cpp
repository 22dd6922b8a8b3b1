// hold_file: opens a file through the record layer on a unit of its own
// (made when missing) and holds it the way a run of the program holds its
// report and print files (fio::hold) until its standard input ends.  It
// writes one byte on standard output: 'h' once it holds the file, 'x' when
// it cannot.  The process HeldElsewhere starts; a test tool, never
// installed.
//
//   hold_file FILE
#include <unistd.h>

#include <cerrno>

#include "platform/fio/fio.hpp"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    const int unit = fio::free_unit();
    const char answer = fio::open(unit, argv[1], o) == 0 && fio::hold(unit) == 0 ? 'h' : 'x';
    if (::write(1, &answer, 1) != 1) ::_exit(1);
    // Held until the test closes its end of the pipe, or ends the process.
    char c;
    for (;;) {
        const ssize_t n = ::read(0, &c, 1);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    // Ended as it was held: the units are left as they are.
    ::_exit(0);
}
