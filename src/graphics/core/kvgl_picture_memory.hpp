// The two picture-memory writers: the store driver of device index 1 and
// the picture recorder behind REPLAY_PICTURE.  Nothing in this system
// hands them a record to write (every hand-over carries recording kind 0),
// so what they do is answer the controls of the running system: an open,
// the capability inquiry, a hand-over that switches recording off and the
// end-of-picture control reporting the words written, 0.
#pragma once

namespace kvgl {

// Kept between calls by MEMORY_STORE_DRIVER.
struct STORE_DRIVER_STATE {
    int recording = 0;       // K AND 7 of the last hand-over; 0 stores nothing
    int start = 0;           // P
    int block = 0;           // B
    int end = 0;             // P + F
    int write_position = 0;  // P + U after a hand-over
};
STORE_DRIVER_STATE& store_driver_state();
void reset_store_driver_state();

// Kept between calls by the recorder of REPLAY_PICTURE.
struct PICTURE_RECORDER {
    int recording = 0;  // K AND 7 of the last hand-over
    int block = 0;
    int first_position = 0;
    int last_usable = 0;
    int last_used = 0;
    int words_at_end = 0;  // words of the last picture recorded
    int announced_block = 0;
    int announced_position = 0;
};
PICTURE_RECORDER& picture_recorder();
void reset_picture_recorder();

// Operation 1 and 3 nothing, 2 store the instruction of the block, 4
// answer the control (64 open, 65 inquire, 66 hand-over, 69 words used).
void MEMORY_STORE_DRIVER(int operation);

}  // namespace kvgl
