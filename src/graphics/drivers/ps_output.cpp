#include "graphics/drivers/ps_output.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "graphics/core/kvgl_kernel.hpp"

namespace kvgl {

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
