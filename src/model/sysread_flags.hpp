// The words of STATS_SETTINGS that the SYSTEM READ and print menus set and
// read, all through the named accessors of the settings block.
#pragma once

#include "services/stats_settings.hpp"
