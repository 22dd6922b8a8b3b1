// The program's graphics drivers, registered in the kernel's device table
// at start-up (the kernel itself knows no driver).
#pragma once

namespace talvex {

void install_graphics_drivers();

}  // namespace talvex
