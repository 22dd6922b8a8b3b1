/*
 * Gives the device indices that have no driver a four-letter name and one common answer.
 * placeholder_name searches a fixed table, and DRIVER_NOT_LOADED answers each operation with
 * DRIVER_NOT_LOADED_STATUS. Open also prints a line naming the device. Execute lets an instruction
 * whose first word is zero pass and reports error 134 for any other.
 */
#include "graphics/core/kvgl_placeholders.hpp"

#include <array>
#include <string>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

struct Placeholder {
    std::string_view name;
    std::array<int, 3> indices;  // device indices served, 0 = none
};

// Each entry lists up to three device indices, and the unused places are 0. A name may serve
// several indices, as in {32, 38, 59}.
constexpr std::array<Placeholder, PLACEHOLDER_ENTRIES> kPlaceholders{{
    {"SNAP", {3}},
    {"META", {4}},
    {"HP20", {6}},
    {"KVPM", {8}},
    {"TX63", {11}},
    {"HP21", {12}},
    {"TX62", {13}},
    {"KING", {15}},
    {"VERS", {16}},
    {"PRIN", {17}},
    {"CC81", {19, 50}},
    {"TX14", {20, 21}},
    {"TX44", {22}},
    {"APOL", {24}},
    {"C600", {25}},
    {"ALTK", {26}},
    {"HP48", {27}},
    {"RAMT", {28}},
    {"TX27", {29}},
    {"TX25", {30}},
    {"TD22", {31}},
    {"REGI", {32, 38, 59}},
    {"TX42", {33}},
    {"TX43", {34}},
    {"IRGW", {35}},
    {"TX05", {36}},
    {"TDGO", {37}},
    {"WW32", {39, 40}},
    {"TX29", {41}},
    {"TPAZ", {42, 52}},
    {"WWGM", {43}},
    {"CPCI", {45}},
    {"CNA2", {46}},
    {"TA10", {48}},
    {"VCOL", {49}},
    {"LASR", {51}},
    {"CCOL", {53}},
    {"RUBY", {54}},
    {"TX45", {55}},
    {"GTEC", {60}},
    {"NDLA", {61}},
}};

}  // namespace

std::optional<std::string_view> placeholder_name(int device_index) {
    for (const Placeholder& p : kPlaceholders)
        for (int index : p.indices)
            if (index != 0 && index == device_index) return p.name;
    return std::nullopt;
}

void DRIVER_NOT_LOADED(int& operation, std::string_view name) {
    DEVICE_INTERFACE& d = device_interface();
    switch (operation) {
        case OP_OPEN: {
            // The name is cut to four characters before the fixed message text is appended.
            const std::string line = std::string(name.substr(0, 4)) + "-Driver not impl. or at least not loaded";
            PRINT_ERROR_LINE(line, 0, 0, static_cast<int>(line.size()));
            d.param(1) = DRIVER_NOT_LOADED_STATUS;
            return;
        }
        case OP_EXECUTE:
            // An instruction whose first word is zero gets -1 written back and raises no error.
            if (d.word(1) == 0) {
                d.word(1) = -1;
                return;
            }
            // The status goes into instruction_status here, while the open and default branches
            // put it into parameter 1.
            d.instruction_status = DRIVER_NOT_LOADED_STATUS;
            REPORT_GRAPHICS_ERROR(134, 2);
            return;
        default:
            d.param(1) = DRIVER_NOT_LOADED_STATUS;
            return;
    }
}

}  // namespace kvgl
