// Stand-in for the CGM instruction interpreter: of the instructions it
// knows only the picture end (class 8 subtype 4, the index its code), so
// that a metafile can be ended.  The full interpreter replaces it.
#include "graphics/drivers/cgm_driver.hpp"

#include "graphics/core/kvgl_state.hpp"

namespace kvgl {

void CGM_EXECUTE() {
    const std::int32_t word = device_interface().word(1);
    if (word % 16 == 8 && (word % 256) / 16 == 4) CGM_BEGIN_PICTURE(word / 256);
}

}  // namespace kvgl
