// Test support for the printer: the TALVEX_PRINTER that the printer sees,
// set through the system queries (nothing else of the environment is seen).
#pragma once

#include <optional>
#include <string>

#include "platform/winsys/printer.hpp"
#include "platform/winsys/winsys.hpp"

namespace printer_test {

// The entry the printer reads; none: the default entry.
inline void set_printer_entry(std::optional<std::string> entry) {
    winsys::Queries q;
    q.environment = [entry](const std::string& name) {
        return name == winsys::PRINTER_ENVIRONMENT ? entry : std::optional<std::string>{};
    };
    winsys::set_queries(q);
}

}  // namespace printer_test
