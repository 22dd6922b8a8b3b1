#include "hydro/import/import_readers.hpp"

#include "hydro/readers/rmatzo.hpp"
#include "hydro/readers/rmawam.hpp"
#include "hydro/readers/rwctzo.hpp"
#include "hydro/readers/rwfmtzo.hpp"
#include "hydro/readers/wamit.hpp"

namespace talvex {

namespace {

// An interface-file reader that this build does not hold: the message
// lines say so and the status is a failure.
void missing_reader(const char* name, ZvfMessages& lines, int& status) {
    lines = {std::string("Reading of Vandu Hydrodynamic Results Files by ") + name, "is not available.", "", ""};
    status = -1;
}

ImportReaders defaults() {
    ImportReaders r;
    r.RMATZO = RMATZO;
    r.RMAWAM = RMAWAM;
    r.RMASZVF = [](std::span<float>, std::array<float, 3>&, std::span<float>, std::span<float>, std::span<float>,
                   int, int, int, int&, std::string&, ZvfMessages& lines,
                   int& status) { missing_reader("RMASZVF", lines, status); };
    r.RWFMTZO = RWFMTZO;
    r.RWFMZVF = RWFMZVF;
    r.WAMPAR = WAMPAR;
    r.READ_WAMIT_RAO = READ_WAMIT_RAO;
    r.RWCTZO = RWCTZO;
    r.RWDCZVF = [](std::span<float>, std::span<float>, int&, std::span<float>, std::span<float>, int, int, int, int,
                   int&, int&, int&, std::string&, ZvfMessages& lines,
                   int& status) { missing_reader("RWDCZVF", lines, status); };
    r.READ_WAMIT_DRIFT = READ_WAMIT_DRIFT;
    return r;
}

}  // namespace

ImportReaders& import_readers() {
    static ImportReaders table = defaults();
    return table;
}

void reset_import_readers() { import_readers() = defaults(); }

}  // namespace talvex
