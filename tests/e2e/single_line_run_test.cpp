// ctest-labels: statics-single-line
// The shipped OC3-Hywind example through the real program: SYSTEM READ of
// the mooring-system file, the line initialised on the way to SINGLE LINE
// COMPUTATION (default tension range), COMPUTATION OF LINE DATA at the
// published fairlead-anchor distance, results to file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "support/e2e.hpp"

namespace single_line_run_tests {

namespace {

// The value after the first line that starts with label, or NaN.
double value_after(const std::string& text, const std::string& label) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(label, 0) == 0) return std::stod(line.substr(label.size()));
    }
    return std::nan("");
}

TEST(SingleLineRun, Oc3LineDataFromTheShippedExample) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] = e2e::example("oc3/TALVEX.INP");
    o.files["OC3.TVQ"] = e2e::example("oc3/OC3.TVQ");
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string I9(9, ' ');
    // Published OC3-Hywind values at 848.67 m.
    struct Expect {
        const char* label;
        double value, tol;
    } want[] = {
        {"Line tension ................................. :", 911.09, 0.30},
        {"Horizontal component of tension  ............. :", 736.94, 0.30},
        {"Tension at anchor ............................ :", 736.94, 0.30},
        {"Length on seabed ............................. :", 135.04, 0.25},
        {"Suspended length ............................. :", 769.01, 0.25},
    };
    for (const std::string& file : {std::string("REPORT.DAT"), std::string("TALVEX.LIS")}) {
        const std::string text = r.file(file);
        ASSERT_NE(text.find(I9 + "* COMPUTATION OF LINE DATA (CAT - analysis) *"), std::string::npos) << file;
        for (const auto& e : want) EXPECT_NEAR(value_after(text, I9 + e.label), e.value, e.tol) << file << ": " << e.label;
    }
}

}  // namespace

}  // namespace single_line_run_tests
