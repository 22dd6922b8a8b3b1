// Stand-in until the segment store and picture index exist: no picture
// memory is ever created (picture_memory_handle stays 0), so there are no
// stored pictures to open, close or discard.
#include "graphics/core/kvgl_device.hpp"

namespace kvgl {

void SEGMENT_CONTROL(int, int) {}

}  // namespace kvgl
