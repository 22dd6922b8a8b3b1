#include "records/dhs/standin_macl02.hpp"

namespace talvex {

void MACL02(int) {}

}  // namespace talvex
