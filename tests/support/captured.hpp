// What a routine writes on a unit, read back: the unit is connected to a
// file of its own in a fresh scratch directory, and the file's bytes are
// what the tests compare.
#pragma once

#include <string>
#include <type_traits>

#include "support/scratch.hpp"

namespace e2e {

// A unit connected to a fresh file for the object's lifetime; text() closes
// the unit and returns what was written on it.
class CapturedUnit {
public:
    explicit CapturedUnit(int unit = 101);
    ~CapturedUnit();
    CapturedUnit(const CapturedUnit&) = delete;
    CapturedUnit& operator=(const CapturedUnit&) = delete;

    int unit() const { return unit_; }
    std::string text();

private:
    ScratchDir dir_;
    int unit_;
};

// Runs body with the unit connected to a fresh file and returns what was
// written.  The body is called with the unit number, or with nothing when
// it names its unit itself.
template <class F>
std::string captured(F&& body, int unit = 40) {
    CapturedUnit out(unit);
    if constexpr (std::is_invocable_v<F&, int>)
        body(unit);
    else
        body();
    return out.text();
}

}  // namespace e2e
