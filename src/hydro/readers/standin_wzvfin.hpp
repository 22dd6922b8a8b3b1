// The opening of a ZVF interface file now lives in zvf_readers.hpp; this
// header only forwards to it.
#pragma once

#include "hydro/readers/zvf_readers.hpp"
