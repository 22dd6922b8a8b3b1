#include "tension/tension_services.hpp"

#include "statics/linecomp_dispatch.hpp"

namespace talvex {
namespace {

TensionServices real_services() {
    TensionServices s;
    s.LINE_CONFIGURATION = LINE_CONFIGURATION;
    s.F_NODE = F_NODE;
    return s;
}

}  // namespace

TensionServices& tension_services() {
    static TensionServices services = real_services();
    return services;
}

void reset_tension_services() { tension_services() = real_services(); }

}  // namespace talvex
