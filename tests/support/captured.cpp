/*
 * Connects the unit to unit.txt in a scratch directory the object owns, and reads the file back
 * after text() closes the unit.
 */
#include "support/captured.hpp"

#include <gtest/gtest.h>

#include "platform/fio/fio.hpp"

namespace e2e {

namespace {
const char* const kFile = "unit.txt";
}

CapturedUnit::CapturedUnit(int unit) : unit_(unit) {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    EXPECT_EQ(fio::open(unit_, (dir_ / kFile).string(), o), 0) << "unit " << unit_;
}

CapturedUnit::~CapturedUnit() { fio::close(unit_); }

std::string CapturedUnit::text() {
    fio::close(unit_);
    return read_file(dir_ / kFile);
}

}  // namespace e2e
