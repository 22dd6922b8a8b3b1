// The Fortran edit descriptors in the short form of the menus' printouts:
// F(v, w, d) is Fw.d and G(v, w, d) Gw.d of a single-precision value, I(v, w)
// Iw, I3(v) I3, and blanks(n) nX; press_return() the pause of a menu's
// printout, with its prompt and no result units.
#pragma once

#include <cstddef>
#include <string>

#include "dialogue/dlg_questions.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

inline std::string F(float v, int w, int d) { return fio::edit_F(v, w, d); }
inline std::string G(float v, int w, int d) { return fio::edit_G(v, w, d); }
inline std::string I(long long v, int w) { return fio::edit_I(v, w); }
inline std::string I3(long long v) { return fio::edit_I(v, 3); }
inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

inline void press_return() {
    int ifile = 0, iresu = 0, status = 0;
    ResultUnits units{};
    PRESS_RETURN(ifile, iresu, units, 1, status);
}

}  // namespace talvex
