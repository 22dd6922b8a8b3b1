// A file held by another process the way a run of the program holds its
// report and print files (opened through the record layer, then
// fio::hold), for the tests of what a second run may do with it.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace e2e {

class HeldElsewhere {
public:
    // Starts the process, which opens file (made when missing) and holds it
    // until release() or the end of the object.
    explicit HeldElsewhere(const std::filesystem::path& file);
    ~HeldElsewhere();
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;

    // The process said that it holds the file (false: it could not hold it,
    // or did not answer within its time).
    bool holding() const { return holding_; }
    // Ends the process by its id: the file is free again.
    void release();

private:
    pid_t pid_ = -1;
    int kept_ = -1;  // the process holds the file while this pipe is open
    bool holding_ = false;
};

}  // namespace e2e
