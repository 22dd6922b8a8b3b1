#include "graphics/core/kvgl_pictures.hpp"

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"

namespace kvgl {

void END_PICTURE() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    SEND_INSTRUCTION(10, 0, 0);
    if (g.current_slot > 0 && d.info(g.current_slot, SLOT_STORAGE_KIND) == 1) {
        d.param(1) = 0;
        SEND_CONTROL(1, CTRL_END_STORED_PICTURE);
    }
    g.picture_number = 0;
    g.picture_error_flag = -1;
    g.picture_memory_state = 0;
    for (int k = 1; k <= 6; ++k) d.param(k) = 0;
    SEND_CONTROL(6, CTRL_PICTURE_STATE);
}

void ENDPIC() {
    if (!ENTRY_CHECK(61, STATE_PICTURE)) return;
    END_PICTURE();
}

}  // namespace kvgl
