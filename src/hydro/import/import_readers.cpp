/*
 * Fills the replaceable reader table with the readers of the same names and keeps it as one
 * process-wide instance, built on first use. Tests swap entries in this instance and restore the
 * defaults by rebuilding it.
 */
#include "hydro/import/import_readers.hpp"

#include "hydro/readers/rmatzo.hpp"
#include "hydro/readers/rmawam.hpp"
#include "hydro/readers/rwctzo.hpp"
#include "hydro/readers/rwfmtzo.hpp"
#include "hydro/readers/wamit.hpp"
#include "hydro/readers/zvf_readers.hpp"

namespace talvex {

namespace {

ImportReaders default_readers() {
    ImportReaders r;
    r.RMATZO = RMATZO;
    r.RMAWAM = RMAWAM;
    r.RMASZVF = RMASZVF;
    r.RWFMTZO = RWFMTZO;
    r.RWFMZVF = RWFMZVF;
    r.WAMPAR = WAMPAR;
    r.READ_WAMIT_RAO = READ_WAMIT_RAO;
    r.RWCTZO = RWCTZO;
    r.RWDCZVF = RWDCZVF;
    r.READ_WAMIT_DRIFT = READ_WAMIT_DRIFT;
    return r;
}

}  // namespace

ImportReaders& import_readers() {
    static ImportReaders table = default_readers();
    return table;
}

// Replaces every entry, installed doubles included, with the defaults.
void reset_import_readers() { import_readers() = default_readers(); }

}  // namespace talvex
