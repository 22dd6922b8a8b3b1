// Shared fixture of the equilibrium tests: the line-mode dialogue in a
// scratch directory (screen and error reports in TALVEX.LIS), a report file
// on its own unit, and analytic force fields installed in the solver's
// force seam.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

#include "services/io_units.hpp"
#include "support/dialogue_harness.hpp"
#include "loads/equilibrium_solver.hpp"
#include "numerics/kinematics.hpp"

namespace eqltest {

inline constexpr int REPORT_UNIT = 44;

class EquilibriumFixture : public dlgtest::LineMode {
protected:
    std::array<int, talvex::UNIT_VECTOR_LENGTH> units{};

    void begin(const std::string& script) {
        start(script);
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        ASSERT_EQ(fio::open(REPORT_UNIT, "REPORT.DAT", o), 0);
        units.fill(6);
        units[3] = REPORT_UNIT;
        units[10] = 6;
    }
    void TearDown() override {
        talvex::reset_equilibrium_services();
        dlgtest::LineMode::TearDown();
    }
    std::string report() { return file("REPORT.DAT"); }
    static int count_of(const std::string& text, const std::string& what) {
        int c = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++c;
        return c;
    }
};

// A force field given in global axes for the forces (moments as they are);
// the seam receives it turned into vessel axes as FMTOT gives it.
using GlobalField = std::function<void(std::span<const float> X, std::span<float> G)>;

inline void install_global_field(GlobalField g) {
    talvex::equilibrium_services().FMTOT = [g](std::span<float> F, std::span<const float> X,
                                               std::span<const float>, int, int& status) {
        status = 0;
        std::array<float, 6> G{};
        g(X, std::span<float>(G.data(), X.size()));
        if (X.size() == 3) {
            talvex::ROTATE_2D_INV(F.data(), std::span<const float>(G.data(), 3), X[2]);
        } else {
            talvex::UNROTATE_6DOF(F.data(), G.data(), X[3], X[4], X[5]);
            for (int i = 3; i < 6; ++i) F[i] = G[i];
        }
    };
}

}  // namespace eqltest
