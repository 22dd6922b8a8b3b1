// ctest-labels: statics_loads_mends
// COMPUTATION OF LINE DATA by the catenary and by the finite-element model:
// on a line without seabed friction both give the published OC3-Hywind
// state; with friction the finite-element block says that its shape
// carries none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statics/linecomp_fixture.hpp"
#include "menus/linecomp_single.hpp"
#include "support/dialogue_harness.hpp"

namespace linecomp_models_tests {

namespace {

using namespace talvex;
using namespace linecomp_test;

const std::string I9(9, ' ');

struct LineData {
    std::vector<std::string> lines;
    float value(const std::string& label) const {
        for (const auto& l : lines)
            if (l.rfind(I9 + label, 0) == 0) return std::stof(l.substr(I9.size() + label.size()));
        ADD_FAILURE() << "no line " << label;
        return -1.0f;
    }
    bool has(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

class LineModels : public dlgtest::LineMode {
protected:
    // Answers for n computations at the published distance of 848.67 m.
    void answers(int n) {
        std::string script;
        for (int i = 0; i < n; ++i) script += "2\n848.67\nN\nN\nN\nN\n0\n";
        begin(script);
    }
    // The OC3 line (anchor 320 m, fairlead 70 m deep) by model linpty; the
    // transcript lines this computation wrote.
    LineData run(int linpty, float fric) {
        const std::size_t before = lis_lines().size();
        build(linpty, {oc3(linpty == 3 ? 60 : 20)}, 320.0f, 70.0f, 1, 848.67f, 911.0e3f);
        mooring_system().fric(1) = fric;
        std::vector<float> none(4, 0.0f);
        const float pos[6] = {0, 0, 0, 0, 0, 0};
        int status = 99;
        COLIDA(1, 0, none.data(), none.data(), none.data(), 911.0e3f, 848.67f, pos, status);
        EXPECT_EQ(status, 0) << lis();
        const std::vector<std::string> all = lis_lines();
        return LineData{
            std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end())};
    }
};

TEST_F(LineModels, CatenaryAndFiniteElementsAgreeWithoutFriction) {
    answers(2);
    const LineData cat = run(2, 0.0f);
    const LineData fem = run(3, 0.0f);
    ASSERT_TRUE(cat.has("* COMPUTATION OF LINE DATA (CAT - analysis) *"));
    ASSERT_TRUE(fem.has("* COMPUTATION OF LINE DATA (FEM - analysis) *"));
    // Published OC3-Hywind fairlead tension 911.09 kN, horizontal 736.94 kN
    // (also the anchor tension on a frictionless seabed).
    struct Row {
        const char* label;
        float published;
    } rows[] = {
        {"Line tension ................................. :", 911.09f},
        {"Horizontal component of tension .............. :", 736.94f},
        {"Tension at anchor ............................ :", 736.94f},
    };
    for (const Row& r : rows) {
        std::string cat_label = r.label;
        if (cat_label.rfind("Horizontal", 0) == 0)
            cat_label = "Horizontal component of tension  ............. :";
        const float c = cat.value(cat_label), f = fem.value(r.label);
        EXPECT_NEAR(c, r.published, 0.001f * r.published) << r.label;
        EXPECT_NEAR(f, c, 0.005f * c) << r.label;
    }
    EXPECT_FALSE(fem.has("Seabed friction"));
}

TEST_F(LineModels, FiniteElementBlockSaysItsShapeCarriesNoFriction) {
    answers(2);
    const LineData fem = run(3, 1.0f);
    EXPECT_TRUE(fem.has(I9 + "* Seabed friction (coefficient  1.00) is not"));
    EXPECT_TRUE(fem.has(I9 + "  included in the finite-element line shape; only the"));
    EXPECT_TRUE(fem.has(I9 + "  tension at anchor is reduced by it"));
    // The shape is the frictionless one; the anchor tension is the
    // horizontal tension less the friction of the grounded length (hand).
    const float h = fem.value("Horizontal component of tension .............. :");
    const float grounded = fem.value("Line length from anchor to first lift-off .... :");
    EXPECT_NEAR(h, 736.94f, 0.005f * 736.94f);
    EXPECT_NEAR(fem.value("Tension at anchor ............................ :"), h - 0.698094f * grounded,
                0.01f * h);
    const LineData cat = run(2, 1.0f);
    EXPECT_FALSE(cat.has("Seabed friction"));
}

}  // namespace

}  // namespace linecomp_models_tests
