// The unit tests' fixture: a scratch folder, and the unit table reset
// before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/fio/fio.hpp"
#include "platform/fio/lost_output.hpp"
#include "support/scratch.hpp"

namespace fio_test {

class Units : public ::testing::Test {
protected:
    void SetUp() override { fio::reset(); }
    void TearDown() override { fio::reset(); }
    std::string p(const std::string& name) const { return (dir_ / name).string(); }
    e2e::ScratchDir dir_;
};

inline fio::OpenOptions with(fio::OpenStatus s) {
    fio::OpenOptions o;
    o.status = s;
    return o;
}

// The status the lost outputs list name with (0 when they do not).
inline int lost_status(const std::string& name) {
    for (const fio::LostOutput& lost : fio::lost_outputs())
        if (lost.name == name) return lost.status;
    return 0;
}

// Standard input (descriptor 0) or output (1) connected to a file for the
// life of the object, then given back, its stdio stream emptied and its
// marks cleared.  A check made meanwhile would say its failure into the
// file: the tests look at what happened once the object is gone.
class StandardStreamTo {
public:
    StandardStreamTo(int fd, const std::string& path, int flags) : fd_(fd), stream_(fd == 0 ? stdin : stdout) {
        std::fflush(stdout);
        saved_ = ::dup(fd);
        const int file = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
        connected_ = saved_ >= 0 && file >= 0 && ::dup2(file, fd) == fd;
        if (file >= 0) ::close(file);
    }
    ~StandardStreamTo() {
        if (stream_ == stdout) std::fflush(stdout);
        ::__fpurge(stream_);
        std::clearerr(stream_);
        if (saved_ >= 0) {
            ::dup2(saved_, fd_);
            ::close(saved_);
        }
    }
    StandardStreamTo(const StandardStreamTo&) = delete;
    StandardStreamTo& operator=(const StandardStreamTo&) = delete;
    bool connected() const { return connected_; }

private:
    int fd_;
    std::FILE* stream_;
    int saved_ = -1;
    bool connected_ = false;
};

}  // namespace fio_test
