// The placeholder drivers: the device indices whose drivers are not part
// of this system answer every request with return code 133, after one
// line on the print unit at the announce.  An execute of a real
// instruction is fatal (error 013, severity 4).
#pragma once

#include <optional>
#include <string_view>

namespace kvgl {

inline constexpr int PLACEHOLDER_ENTRIES = 41;

// The common body of the placeholder entries.
void DRIVER_NOT_LOADED(int& operation, std::string_view name);
// The four-letter device name of the placeholder serving a device index;
// none when the index has a real driver (or none at all).
std::optional<std::string_view> placeholder_name(int device_index);

}  // namespace kvgl
