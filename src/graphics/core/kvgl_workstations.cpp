/*
 * Opens, releases, selects and clears workstations, gathers the device options an open passes to
 * its driver, answers capability inquiries, and creates and closes the files that file drivers
 * write. Workstations are held in numbered slots of the shared device interface. NITDEV claims a
 * free slot, sends the open control with the options and stores the reported storage kind,
 * capabilities, flags and fill limits. It then clears the options, so NITOPT, DEVOPT and
 * OPEN_DEVICE_FILE take effect only for the next NITDEV. create_output_file and finish_output_file
 * pair up around a descriptor, with write failures recorded in driver_io().
 */
#include "graphics/core/kvgl_workstations.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_kernel.hpp"

namespace kvgl {
namespace {

constexpr std::array<int, PEN_TABLE_SIZE> kDefaultPens{100, 0, 60, 30, 20, 50, 10, 40};
// The longest name create_output_file takes whole.
constexpr int kFileNameLimit = 79;

// 4-bit field of the device flags + 2; 2 and 17 stand for "no limit".
int fill_limit(int flags, int divisor) {
    // Example: flags 384 with divisor 128 gives field 3 and limit 5, while fields 0 and 15 give
    // 127.
    const int limit = ((flags / divisor) % 16) + 2;
    return (limit == 2 || limit == 17) ? 127 : limit;
}

void clear_device_options(DEVICE_INTERFACE& d) {
    d.device_options.integers.fill(0);
    d.device_options.reals.fill(0.0f);
    d.device_options.text_lengths.fill(0);
    for (auto& text : d.uncut_texts) text.clear();
    d.window_handle = 0;
}

// Stores the text without its trailing blanks, at most OPTION_TEXT_LENGTH
// characters of it; a longer text is kept whole beside it as well, so that
// a driver reading the option as a file name can refuse it by name.
// Returns false when the text did not fit.
bool set_text_option(DEVICE_INTERFACE& d, int k, std::string_view text) {
    // The stored length is the trimmed length cut to OPTION_TEXT_LENGTH, and the field is padded
    // with blanks. The uncut copy is cleared for a text that fits, so an earlier long text is not
    // left behind.
    const int given = TEXT_TRIM_LENGTH(text);
    const int n = std::min(given, OPTION_TEXT_LENGTH);
    auto& field = d.option_texts[at(k - 1)];
    field.fill(' ');
    std::copy_n(text.begin(), n, field.begin());
    d.device_options.text_lengths[at(k - 1)] = n;
    auto& uncut = d.uncut_texts[at(k - 1)];
    if (given > OPTION_TEXT_LENGTH)
        uncut.assign(text.substr(0, static_cast<std::size_t>(given)));
    else
        uncut.clear();
    return given <= OPTION_TEXT_LENGTH;
}

}  // namespace

void NITDEV(int id) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    if (!ENTRY_CHECK(1, STATE_NO_PICTURE)) return;
    const int remembered = d.current_type;

    g.error_argument = 1;
    CHECK_INT_ARG(id, 0, 9999);
    // id = 100 * instance + type, so 305 gives instance 3 of type 5.
    const int instance = id / 100;
    const int type = id % 100;

    int index = 0;
    // The type must be a configured device that no slot holds yet, and a free slot must exist;
    // each of these failures reports 133.
    for (int k = 1; k <= d.device_count && index == 0; ++k)
        if (d.device_types[at(k - 1)] == type) index = k;
    if (index == 0) return REPORT_GRAPHICS_ERROR(133, type);

    int slot = 0;
    for (int s = 1; s <= SLOTS; ++s) {
        const int held = d.slot_device[at(s - 1)];
        if (held == index) return REPORT_GRAPHICS_ERROR(133, type);
        if (held == 0 && slot == 0) slot = s;
    }
    if (slot == 0) return REPORT_GRAPHICS_ERROR(133, type);

    d.slot_device[at(slot - 1)] = index;
    SELECT_WORKSTATION(id);
    DEVICE_DISPATCH(OP_OPEN);

    // The first parameter packs the slot (from 0) in multiples of 4096 with the instance below
    // them; parameters 7 to 16 carry the integer options.
    d.param(1) = (slot - 1) * 4096 + instance;
    d.param(2) = 0;
    d.param(3) = type * 256 + 2;
    d.param(4) = 0;
    d.param(5) = 0;
    d.param(6) = 0;
    for (int k = 1; k <= 10; ++k) d.param(6 + k) = d.device_options.integers[at(k - 1)];
    SEND_CONTROL(16, CTRL_OPEN);
    const int storage_kind = d.param(4);
    const int caps = d.param(5);
    const int flags = type == 1 ? 1 : d.param(6);

    d.param(1) = 0;
    SEND_CONTROL(1, CTRL_STATUS);
    const int status = d.param(1);
    if (status != 0) {
        // A status whose last digit is 3 or more frees the slot and reselects the workstation
        // current before the call; a lower status is only reported.
        if (status % 10 >= 3) {
            d.slot_device[at(slot - 1)] = 0;
            SELECT_WORKSTATION(remembered);
        }
        REPORT_GRAPHICS_ERROR(status, type);
    }

    d.info(slot, SLOT_STORAGE_KIND) = storage_kind;
    d.info(slot, SLOT_CAPS) = caps;
    d.info(slot, SLOT_FLAGS) = flags;
    d.info(slot, SLOT_FILL_LIMIT_1) = fill_limit(flags, 128);
    d.info(slot, SLOT_FILL_LIMIT_2) = fill_limit(flags, 2048);

    // Fresh per-slot state: window 1, no patterns or hatches sent yet, the default pen table, and
    // the options consumed.
    d.slot_window[at(slot - 1)] = 1;
    d.pattern_sent[at(slot - 1)].fill(false);
    d.hatch_sent[at(slot - 1)].fill(false);
    d.pen_table[at(slot - 1)] = kDefaultPens;
    clear_device_options(d);
}

void RLSDEV(int id) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    if (!ENTRY_CHECK(2, STATE_NO_PICTURE)) return;
    int remembered = d.current_type;
    g.error_argument = 1;
    CHECK_INT_ARG(id, 0, 9999);
    SELECT_WORKSTATION(id);
    CLEAR_WORKSTATION(255);
    DEVICE_DISPATCH(OP_CLOSE);
    d.slot_device[at(g.current_slot - 1)] = 0;
    // When the released workstation was the one current on entry, -1 is selected instead of
    // reselecting it.
    if (d.current_type == remembered) remembered = -1;
    SELECT_WORKSTATION(remembered);
}

void SELDEV(int id) {
    GRAPHICS_STATE& g = graphics_state();
    if (!ENTRY_CHECK(3, STATE_NO_PICTURE)) return;
    g.error_argument = 1;
    CHECK_INT_ARG(id, 0, 9999);
    SELECT_WORKSTATION(id);
}

void CLRDEV(int id, int mode) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    if (!ENTRY_CHECK(4, STATE_NO_PICTURE)) return;
    g.error_argument = 1;
    CHECK_INT_ARG(id, 0, 9999);
    const int remembered = d.current_type;
    // Only the type part of id selects the workstation here, and the previous selection is
    // restored after the clear.
    SELECT_WORKSTATION(id % 100);
    g.error_argument = 2;
    CHECK_INT_ARG(mode, 0, 255);
    CLEAR_WORKSTATION(mode);
    SELECT_WORKSTATION(remembered);
}

void CLEAR_WORKSTATION(int mode) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    SEND_INSTRUCTION(8, 4, mode);
    if (g.current_slot > 0) {
        const int kind = d.info(g.current_slot, SLOT_STORAGE_KIND);
        int slot = g.current_slot;
        // Segment control 4 follows for storage kind 1 in every case. For kind 2 (with
        // storing_switch at least 0) and for kinds 3 and above, it follows only while a picture
        // memory handle exists.
        if (kind == 1 || (g.picture_memory_handle != 0 && (kind >= 3 || (kind == 2 && d.storing_switch >= 0))))
            SEGMENT_CONTROL(4, slot);
    }
}

void NITOPT(std::span<const int> values, int n) {
    DEVICE_INTERFACE& d = device_interface();
    if (!ENTRY_CHECK(14, STATE_NONE)) return;
    CHECK_INT_ARG(n, 0, 10);
    const int given = std::min(n, static_cast<int>(values.size()));
    // Options beyond the first min(n, values.size()) are zeroed, so a call with n = 0 clears all
    // ten.
    for (int k = 1; k <= 10; ++k) d.device_options.integers[at(k - 1)] = k <= given ? values[at(k - 1)] : 0;
}

void DEVOPT(std::span<const int> integers, int ni, std::span<const float> reals, int nr,
            std::span<const std::string_view> texts, int nt) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    if (!ENTRY_CHECK(19, STATE_NONE)) return;

    // count k > 0: options 1..k from elements 1..k; k < 0: option -k from
    // element 1.  Elements the caller did not pass are not read.
    auto apply = [](int count, int available, auto&& set) {
        if (count > 0) {
            for (int k = 1; k <= std::min(count, available); ++k) set(k, k);
        } else if (count < 0 && available > 0) {
            set(-count, 1);
        }
    };

    g.error_argument = 2;
    CHECK_INT_ARG(ni, -OPTION_INTEGERS, OPTION_INTEGERS);
    apply(ni, static_cast<int>(integers.size()),
          [&](int option, int element) { d.device_options.integers[at(option - 1)] = integers[at(element - 1)]; });
    g.error_argument = 4;
    CHECK_INT_ARG(nr, -OPTION_REALS, OPTION_REALS);
    apply(nr, static_cast<int>(reals.size()),
          [&](int option, int element) { d.device_options.reals[at(option - 1)] = reals[at(element - 1)]; });
    g.error_argument = 6;
    CHECK_INT_ARG(nt, -OPTION_TEXTS, OPTION_TEXTS);
    apply(nt, static_cast<int>(texts.size()),
          [&](int option, int element) { set_text_option(d, option, texts[at(element - 1)]); });
}

int OPEN_DEVICE_FILE(int type, std::string_view name, int length) {
    DEVICE_INTERFACE& d = device_interface();
    ENTRY_CHECK(0, STATE_NONE);
    name = name.substr(0, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(name.size()))));

    // A name longer than the option holds is refused here and, should the
    // workstation be opened all the same, by its driver.
    if (type == 3 || type == 8) return set_text_option(d, 1, name) ? 99 : -1;
    // The name up to its first blank.  A name the file creation would cut,
    // or one with more after a blank, would create or empty a different
    // file: refused, nothing touched.
    const std::size_t blank = name.find(' ');
    const std::string_view file = name.substr(0, blank);
    // Example: "plot.out  " passes with its trailing blanks dropped, while "plot out" returns -1.
    if (blank != std::string_view::npos && TEXT_TRIM_LENGTH(name) > static_cast<int>(blank)) return -1;
    if (static_cast<int>(file.size()) > kFileNameLimit) return -1;
    if (file.empty()) return -1;

    const int n = static_cast<int>(file.size());
    // Each character goes into its own instruction word from word 1, and create_output_file reads
    // each one back as a byte.
    for (int k = 0; k < n; ++k) d.word(k + 1) = static_cast<unsigned char>(file[at(k)]);
    return create_output_file(std::span<const std::int32_t>(d.instruction_block).subspan(1, at(n)), n);
}

int OPEN_DEVICE_FILE(int type, std::string_view name) {
    return OPEN_DEVICE_FILE(type, name, static_cast<int>(name.size()));
}

void DATDEV(std::span<int> integers, int ni, std::span<float> reals, int nr) {
    if (!ENTRY_CHECK(300, STATE_WORKSTATION)) return;
    INQUIRE_CAPABILITIES(integers, ni, reals, nr);
}

void INQUIRE_CAPABILITIES(std::span<int> integers, int ni, std::span<float> reals, int nr) {
    DEVICE_INTERFACE& d = device_interface();
    CHECK_INT_ARG(ni, 0, ANSWER_INTEGERS);
    CHECK_INT_ARG(nr, 0, ANSWER_REALS);
    for (int k = 1; k <= ni; ++k) d.word(k) = 0;
    // Reals are preset to 1.0 and integers to 0, so any answer the device leaves unset reads as
    // these.
    for (int k = 1; k <= nr; ++k) d.set_real(ANSWER_REAL_FIRST - 1 + k, 1.0f);
    d.param(1) = ni;
    d.param(2) = 1;
    d.param(3) = nr;
    d.param(4) = ANSWER_REAL_FIRST;
    SEND_CONTROL(4, CTRL_CAPABILITIES);
    // When at least 7 reals were asked for and the seventh exceeds 0.99, it is replaced by the
    // fifth.
    if (nr >= 7 && d.real(ANSWER_REAL_FIRST + 6) > 0.99f) d.set_real(ANSWER_REAL_FIRST + 6, d.real(ANSWER_REAL_FIRST + 4));
    // Copies stop at the caller's span sizes even when more answers were asked for.
    for (int k = 1; k <= std::min(ni, static_cast<int>(integers.size())); ++k) integers[at(k - 1)] = d.word(k);
    for (int k = 1; k <= std::min(nr, static_cast<int>(reals.size())); ++k)
        reals[at(k - 1)] = d.real(ANSWER_REAL_FIRST - 1 + k);
}

void DATDNO(int& type) {
    if (!ENTRY_CHECK(301, STATE_NONE)) return;
    type = device_interface().current_type;
}

int create_output_file(std::span<const std::int32_t> name, int length) {
    const int n = std::clamp(length, 0, static_cast<int>(name.size()));
    if (n > kFileNameLimit) return -1;
    std::string file;
    // Only the low byte of each word is used as a character.
    for (int k = 0; k < n; ++k) file.push_back(static_cast<char>(name[at(k)] & 0xFF));
    // A final symbolic link is not followed: the plot would overwrite the
    // file it points to.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return -1;
    // A number the system gives again starts with a clean record.
    driver_io().failed_writes.erase(fd);
    return fd;
}

int finish_output_file(int descriptor) {
    // Descriptors 0 to 2 are never closed and report 0.
    if (descriptor < 3) return 0;
    auto& failed = driver_io().failed_writes;
    int error = 0;
    if (const auto it = failed.find(descriptor); it != failed.end()) {
        // A recorded write failure takes precedence over a close error, and a recorded 0 is
        // returned as EIO.
        error = it->second != 0 ? it->second : EIO;
        failed.erase(it);
    }
    if (::close(descriptor) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace kvgl
