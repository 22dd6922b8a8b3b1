// The unit tests' fixture: a scratch folder, and the unit table reset
// before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fio/fio.hpp"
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

}  // namespace fio_test
