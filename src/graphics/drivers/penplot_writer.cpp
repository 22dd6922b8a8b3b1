// The pen-plot record writer.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <unistd.h>

#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/drivers/penplot_driver.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace kvgl::penplot {

// Packs pen-plot items of three floats into records of 200 words and writes each full record to
// the descriptor, framed by length markers of 800 before and after. PLOTS must come first: it
// opens the writer and puts the start item, which carries the open code and the descriptor.
// PEN_PLOT_PUT and its two wrappers append items. A code of 32 or more also pads the record,
// writes two marker records and seeks back one record. All of this works on the one buffer that
// pen_plot_buffer returns.
static_assert(std::endian::native == std::endian::little, "pen-plot records are written little-endian");

namespace {

// Lowest byte first, so the value 800 goes out as the bytes 0x20, 0x03, 0, 0.
void append_le32(std::string& bytes, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((v >> (8 * k)) & 0xFFu));
}

// One record of 200 words, framed by its length markers.
void write_record() {
    PEN_PLOT_BUFFER& b = pen_plot_buffer();
    std::string bytes;
    bytes.reserve(PEN_PLOT_RECORD_BYTES);
    append_le32(bytes, 4u * PEN_PLOT_RECORD_WORDS);
    for (float v : b.record) append_le32(bytes, std::bit_cast<std::uint32_t>(v));
    append_le32(bytes, 4u * PEN_PLOT_RECORD_WORDS);
    b.output.write(bytes);
}

// Appends words; a record that becomes full is written at once.
void append(const float* words, int n) {
    PEN_PLOT_BUFFER& b = pen_plot_buffer();
    for (int k = 0; k < n; ++k) {
        // position counts from 1, so word k of the record sits at index k - 1.
        b.record[static_cast<std::size_t>(b.position - 1)] = words[k];
        if (++b.position > b.record_length) {
            write_record();
            b.position = 1;
        }
    }
}

void pad() {
    PEN_PLOT_BUFFER& b = pen_plot_buffer();
    // Position 1 means nothing is buffered since the last record was written, so no empty padding
    // record is written.
    if (b.position < 2) return;
    // ceil(free / 3) zero items: the words that spill into a next record are dropped.
    for (int k = b.position; k <= b.record_length; ++k) b.record[static_cast<std::size_t>(k - 1)] = 0.0f;
    write_record();
    b.position = 1;
}

void end_marks() {
    PEN_PLOT_BUFFER& b = pen_plot_buffer();
    for (int m = 0; m < 2; ++m) {
        for (int k = 1; k <= PEN_PLOT_RECORD_WORDS; ++k) {
            // The words run -1 to -200 in each of the two marker records; the earlier pad leaves
            // position at 1, so each record fills exactly and is written by append.
            const float v = -static_cast<float>(k);
            append(&v, 1);
        }
    }
    // The seek moves back over the second marker record only, so the next plot's first record
    // overwrites it and a reader still finds one marker record at the end.
    if (!b.output.active()) return;
    if (::lseek(b.unit, -static_cast<off_t>(PEN_PLOT_RECORD_BYTES), SEEK_CUR) == static_cast<off_t>(-1)) {
        b.output.fail(errno);
    }
}

void open_on(int code, int unit) {
    PEN_PLOT_BUFFER& b = pen_plot_buffer();
    b.unit = unit;
    b.state = 1;
    b.position = 1;
    b.output.open(unit);
    // The start item breaks the usual layout: its x holds the open code, its y the descriptor and
    // its code 6.
    const float item[3] = {static_cast<float>(code), static_cast<float>(unit), static_cast<float>(PEN_PLOT_START)};
    append(item, 3);
}

}  // namespace

PEN_PLOT_BUFFER& pen_plot_buffer() {
    static PEN_PLOT_BUFFER buffer;
    return buffer;
}

void reset_pen_plot_buffer() { pen_plot_buffer() = PEN_PLOT_BUFFER{}; }

void PLOTS(int code, int unit) {
    PEN_PLOT_BUFFER& b = pen_plot_buffer();
    b.record_length = PEN_PLOT_RECORD_WORDS;
    if (b.state == 0) {
        open_on(code, unit);
        return;
    }
    // An open on the descriptor already in use keeps the plot going and only restarts output that
    // was stopped.
    if (unit == b.unit) {
        // The same file again: it was set aside after an unusable open.
        if (!b.output.active()) b.output.open(unit);
        return;
    }
    // A different descriptor while open: the message goes to unit 6, the current plot is ended
    // with 999 (padded and marked) and the writer then starts over on the new descriptor.
    fio::write_line(6, " **IRREGULAR OPEN CALL ENCOUNTERED TO PLOT FILE:" + fio::edit_I(unit, 5));
    PEN_PLOT_PUT(0.0f, 0.0f, PEN_PLOT_END);
    open_on(code, unit);
}

void PEN_PLOT_PUT(float x, float y, int code) {
    const float item[3] = {x, y, static_cast<float>(code)};
    append(item, 3);
    if (code >= 32) {
        pad();
        end_marks();
    }
}

void PEN_PLOT_NEW_FRAME() { PEN_PLOT_PUT(0.0f, 0.0f, PEN_PLOT_FRAME); }

void PEN_PLOT_SET_PEN(int pen) { PEN_PLOT_PUT(static_cast<float>(pen), 0.0f, PEN_PLOT_PEN); }

void pen_plot_disconnect() { pen_plot_buffer().output.stop(); }

}  // namespace kvgl::penplot
