// The picture replay: reads PICTURE_MEMORY records back and sends their
// instructions straight to the current device (never through the
// recorder), so that a workstation that keeps its pictures can redraw a
// device window, erase or move one picture, or redraw everything after a
// deferred change.
#pragma once

#include <cstdint>
#include <functional>

namespace kvgl {

// Sends class + 16 x subtype + 256 x index with count 0 straight to the device.
void SEND_TO_DEVICE(int cls, int subtype, int index);

// The device's raster step in normalised units along x and y (control 65
// with qualifier 4, real 7 preset to 1.0; real 7 above 0.99 means as x).
void DEVICE_RASTER_STEP(float& step_x, float& step_y);

// Calls callback(block, position) for every accepted picture of the slot
// in priority order (ascending; mode 3 descending and identifiable only),
// at most 50 held at a time; stops when the callback returns a negative
// value.
using PictureCallback = std::function<int(int block, int position)>;
void WALK_PICTURES(int slot, int mode, const PictureCallback& callback);

// The value reader over one record.
struct RecordReader {
    int block = 0;
    int position = 0;  // the last word taken
    int last = 0;      // the record's last word
    std::int32_t word = 0;
    bool high_next = false;
    int status = 0;  // 0 reading, -1 ended before a value, 1 ended within
    // Sets up the reader over words 7 .. end of the record at (block, position).
    void start(int record_block, int record_position);
    // Reads n values; false when the record ended (status says where).
    bool get(std::int32_t* values, int n);
};

// Sends the instructions of the record to the current device; returns 1.
int REPLAY_RECORD(int block, int position);
// Draws (mode 1) or erases (mode 0) picture p, the announced record.
void REPLAY_PICTURE_MODE(int p, int mode);
// The walk of all pictures of the current slot in the replay window.
void REDRAW_SLOT_PICTURES();
// Operation 6: the slot's pictures in its current device window.
void REPLAY_CURRENT_WINDOW();
// Operation 8: the record named by instruction words 3 and 4 (picture in word 1).
void REPLAY_ONE_RECORD();

}  // namespace kvgl
