// WZVFIN is defined in zvf_open.cpp.
#include "hydro/readers/standin_wzvfin.hpp"
