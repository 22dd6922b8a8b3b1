// The byte output of the file drivers: the descriptor a driver writes to,
// with the checks that keep its output in the file it was given.
//
// A descriptor is usable when it is 3 or above (never standard input,
// output or error) and open for writing.  Writes are repeated after an
// interruption and after a short write; the first failure of an open is
// reported once (error 035, severity 2, with the system's error number)
// and the rest of that open's output is dropped, so the run goes on.
#pragma once

#include <string_view>

namespace kvgl {

// Status of a driver whose output file could not be used (error 034,
// severity 2), answered at the status control.
inline constexpr int FILE_ACCESS_STATUS = 342;
// Code reported on the first failed write of an open (error 035, severity 2).
inline constexpr int WRITE_FAILURE_CODE = 352;

class DriverByteOutput {
public:
    // True when the descriptor is 3 or above and open for writing.
    static bool writable_descriptor(int descriptor);

    // Output goes to the descriptor from now on (a new open).
    void start(int descriptor);
    // No output until the next start.
    void stop();
    bool active() const { return descriptor_ >= 0 && !failed_; }
    int descriptor() const { return descriptor_; }

    // Writes all bytes or reports the failure (once per open).
    void write(std::string_view bytes);

private:
    int descriptor_ = -1;
    bool failed_ = false;
};

}  // namespace kvgl
