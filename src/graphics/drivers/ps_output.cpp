#include "graphics/drivers/ps_output.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {

int append_low_digits(std::string& out, long long value) {
    long long v = std::llabs(value) % 1000000;
    char digits[8];
    int k = 0;
    do {
        digits[k++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    const int n = k;
    while (k > 0) out.push_back(digits[--k]);
    return n;
}

std::string instruction_text(int n) {
    const DEVICE_INTERFACE& d = device_interface();
    std::string text;
    n = std::clamp(n, 0, 2 * (INSTRUCTION_WORDS - 1));
    for (int k = 0; k < n; ++k) {
        const std::int32_t w = d.word(2 + k / 2);
        text.push_back(static_cast<char>(k % 2 == 0 ? (w >> 8) & 255 : w & 255));
    }
    return text;
}

bool DriverByteOutput::writable_descriptor(int descriptor) {
    if (descriptor < 3) return false;
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags == -1) return false;
    const int mode = flags & O_ACCMODE;
    return mode == O_WRONLY || mode == O_RDWR;
}

void DriverByteOutput::start(int descriptor) {
    descriptor_ = descriptor;
    failed_ = false;
}

void DriverByteOutput::stop() {
    descriptor_ = -1;
    failed_ = false;
}

void DriverByteOutput::write(std::string_view bytes) {
    if (!active()) return;
    while (!bytes.empty()) {
        const ssize_t n = ::write(descriptor_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const int error = n < 0 ? errno : EIO;
        // Marked before the report: the report may ask this driver to flush.
        failed_ = true;
        REPORT_GRAPHICS_ERROR(WRITE_FAILURE_CODE, error);
        return;
    }
}

}  // namespace kvgl
