// Stand-in until the picture memory exists: no picture is ever recorded
// (the recording switches stay off), so the store has nothing to follow
// and nothing to answer.
#include "graphics/core/kvgl_device.hpp"

namespace kvgl {

void REPLAY_PICTURE(int&) {}

}  // namespace kvgl
