/*
 * Buffers the kernel's instruction words into fixed-length records of a command file and writes
 * each record when it fills. COMMAND_FILE_DRIVER routes the kernel's operations: execute appends
 * the current instruction through store, close writes the partial record and closes the unit,
 * control opens the file or answers capability and status queries, and any other operation
 * restarts the record and restores two-dimensional mode. All of them share the one
 * COMMAND_FILE_STATE from command_file_state, whose record starts with the magic word whenever it
 * is cleared. A refused or failed open leaves FILE_ACCESS_STATUS for the next status control,
 * while a failed write is reported at once and closes the file.
 */
#include "graphics/drivers/cmdfile_driver.hpp"

#include <algorithm>
#include <cstring>

#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/file_driver_output.hpp"
#include "platform/fio/fio.hpp"

namespace kvgl::cmdfile {

namespace {

// Number of reals in the capability answer, the size of the array built in control.
constexpr int CAPABILITY_REALS = 6;

// Starts an empty record: the magic word, every other word 0.
void clear_record() {
    COMMAND_FILE_STATE& s = command_file_state();
    s.record.fill(0);
    s.record[0] = command_file_magic();
    // Index 0 holds the magic word, so instruction words begin at index 1.
    s.position = 1;
}

// Writes the record; the first failure of an open is reported and the rest
// of that open's output dropped.
void write_record() {
    COMMAND_FILE_STATE& s = command_file_state();
    // Once an open or a write has failed, later records are dropped without a message.
    if (!s.open) return;
    const int status = fio::write_record(s.unit, s.record.data(), sizeof s.record);
    if (status != fio::IOS_OK) {
        // Clearing open before reporting makes later calls return at the check above, so each open
        // reports at most one write failure.
        s.open = false;
        fio::close(s.unit, fio::Disposition::Keep);
        REPORT_GRAPHICS_ERROR(WRITE_FAILURE_CODE, status);
    }
}

// Copies the instruction's words from the device block into the record, writing and restarting the
// record whenever it fills, so one instruction may span two records. The count is held to
// 0..INSTRUCTION_WORDS, and nothing is stored for a count below 1.
void store() {
    COMMAND_FILE_STATE& s = command_file_state();
    DEVICE_INTERFACE& d = device_interface();
    int n = std::clamp(d.count_word(), 0, INSTRUCTION_WORDS);
    if (n < 1) return;
    // In two-dimensional mode, a class 5 instruction word (low four bits 5) without the mask bit
    // loses its last data word and has the bit added in the kernel's own block. For example, word
    // 1 = 37 with a count of 4 becomes 1061, and only three words are stored.
    if (s.two_d && (d.word(1) & 15) == 5 && (d.word(1) & s.mask) == 0) {
        n -= 1;
        d.word(1) += s.mask;
    }
    for (int k = 1; k <= n; ++k) {
        s.record[static_cast<std::size_t>(s.position)] = d.word(k);
        // Positions run from 1 to record_length - 1; reaching record_length means the record is
        // full.
        if (++s.position == s.record_length) {
            write_record();
            clear_record();
        }
    }
}

void open_file() {
    COMMAND_FILE_STATE& s = command_file_state();
    // A name too long for the option or for the name field is refused as
    // given: opened under its first characters it would be another file.
    std::string name;
    bool fits = option_file_name(1, name);
    // A name that fits but is empty means none was given, so it is asked for on unit 6 and read
    // from unit 5. A failed read leaves it empty, and the open below then refuses it.
    const bool asked = fits && name.empty();
    if (asked) {
        fio::write_line(6, " Name of file where KVGL-F commands are to be stored:");
        if (fio::read_line(5, name) != fio::IOS_OK) name.clear();
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Only a typed name is measured here: longer than COMMAND_NAME_LENGTH after trimming, it is
    // refused with a message.
    if (asked && name.size() > static_cast<std::size_t>(COMMAND_NAME_LENGTH)) {
        say_file_name_too_long(name, COMMAND_NAME_LENGTH);
        fits = false;
    }
    // The name is kept only when accepted; otherwise it is left empty.
    s.name = fits ? name : std::string();
    // A new open closes any earlier file first and keeps it on disk.
    if (s.open) fio::close(s.unit, fio::Disposition::Keep);
    s.open = false;
    // A refused name leaves the driver closed, with the status waiting for the next status
    // control.
    if (!fits) {
        s.pending_status = FILE_ACCESS_STATUS;
        return;
    }
    // Unit 8 held by another file of the run is left to it.
    s.unit = COMMAND_FILE_UNIT;
    if (fio::inquire_unit(s.unit).connected) s.unit = fio::free_unit();
    fio::OpenOptions options;
    options.status = fio::OpenStatus::Unknown;
    options.form = fio::Form::Unformatted;
    options.access = fio::Access::Sequential;
    // An empty name, whether typed empty or unreadable, fails the same way as an open error.
    if (name.empty() || fio::open(s.unit, name, options) != fio::IOS_OK) {
        fio::write_line(6, " Error when opening file");
        s.pending_status = FILE_ACCESS_STATUS;
        return;
    }
    // An existing file is written from its start.
    fio::endfile(s.unit);
    s.open = true;
    // A successful open clears any earlier status, so the status control then answers 0.
    s.pending_status = 0;
}

void control() {
    COMMAND_FILE_STATE& s = command_file_state();
    DEVICE_INTERFACE& d = device_interface();
    // The function is taken from the low six bits of the control word; functions other than 0, 1
    // and 3 do nothing.
    switch (d.control_word & 63) {
        case 0:
            d.param(6) = 9;
            // Parameter 9 equal to 1 turns off two-dimensional storage for this and later opens,
            // until an operation of the default kind restores it.
            if (d.param(9) == 1) s.two_d = false;
            open_file();
            break;
        case 1: {
            const std::array<float, CAPABILITY_REALS> reals{1.0f, 1.0f, 1.0f, 1.0f, 0.0019565641f, 0.001f};
            // No integers are given; only as many reals as the kernel asks for are written.
            answer_capabilities({}, reals);
            break;
        }
        case 3:
            answer_status(s.pending_status);
            break;
        default:
            break;
    }
}

}  // namespace

// memcpy keeps the four bytes in memory order, so the word written to disk reads as "VKVG" on
// either byte order.
std::int32_t command_file_magic() {
    std::int32_t word = 0;
    std::memcpy(&word, "VKVG", 4);
    return word;
}

COMMAND_FILE_STATE& command_file_state() {
    // Initialized once by the lambda, so the first record already carries the magic word before
    // any clear_record.
    static COMMAND_FILE_STATE state = [] {
        COMMAND_FILE_STATE s;
        s.record[0] = command_file_magic();
        return s;
    }();
    return state;
}

void reset_command_file_state() {
    COMMAND_FILE_STATE& s = command_file_state();
    if (s.open) fio::close(s.unit, fio::Disposition::Keep);
    // The default-constructed record is all zeros, so the magic word is put back on the next line.
    s = COMMAND_FILE_STATE{};
    s.record[0] = command_file_magic();
}

void COMMAND_FILE_DRIVER(int& operation) {
    COMMAND_FILE_STATE& s = command_file_state();
    switch (operation) {
        case OP_EXECUTE:
            store();
            break;
        case OP_CLOSE:
            // The partial record goes out with its unused words 0; write_record does nothing when
            // no file is open.
            write_record();
            if (s.open) {
                s.open = false;
                const int status = fio::close(s.unit, fio::Disposition::Keep);
                if (status != fio::IOS_OK) REPORT_GRAPHICS_ERROR(WRITE_FAILURE_CODE, status);
            }
            // Leaves an empty record ready for the next open.
            clear_record();
            break;
        case OP_CONTROL:
            control();
            break;
        default:
            // Any other operation restarts the record and restores the record length and
            // two-dimensional mode with its mask bit.
            clear_record();
            s.record_length = COMMAND_RECORD_WORDS;
            s.two_d = true;
            s.mask = COMMAND_TWO_D_BIT;
            break;
    }
}

Driver& command_file_driver() {
    // One driver object serves the whole run; its operate forwards to COMMAND_FILE_DRIVER.
    static CommandFileDriver driver;
    return driver;
}

}  // namespace kvgl::cmdfile
