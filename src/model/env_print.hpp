// PRINT_ENVIRONMENT: the whole environment (wind, current, current
// profile, waves, swell) as a formatted block on a unit.
#pragma once

namespace talvex {

// pause odd: a pause after the current profile and one at the end.
void PRINT_ENVIRONMENT(int unit, int pause);

}  // namespace talvex
