// One run of the transfer-function reader on arbitrary bytes: the read, and
// the full-circle completion when the read succeeded.
#pragma once

#include <complex>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "hydro/readers/rao_store.hpp"
#include "hydro/readers/rwfmtzo.hpp"

namespace talvex::fuzz {

inline int fuzz_tarno_rao(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    if (!files.open_input()) return 0;
    HydroArray<std::complex<float>> wfm;
    HydroArray<float> fre, dir;
    float value = 1000.0f;
    std::string title;
    int isympr = 0, status = 0;
    RWFMTZO(wfm, fre, dir, value, title, isympr, INPUT_UNIT, ERR_UNIT, status);
    if (status == 0) RAO_STORE(wfm, dir, fre, isympr);
    return 0;
}

}  // namespace talvex::fuzz
