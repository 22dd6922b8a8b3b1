// ctest-labels: plots_for_client
// The plotting layer's lines cut at the axes box (CLIPAG) through the
// recording driver: what is drawn lies in the box, the part inside is
// drawn whole (the cut points by hand), a line wholly outside draws
// nothing, and the pen still ends where the curve ended.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_plot.hpp"

namespace plot_clip_tests {

using namespace kvgl;
using kvgl::testing::listed_points;

namespace {

struct Segment {
    float x0, y0, x1, y1;
};

class PlotClip : public kvgl::testing::RecordingPicture {
protected:
    void SetUp() override {
        RecordingPicture::SetUp();
        rec.capability_reals = {1, 1, 1, 0.2f};
        // Data 0..10 on the page box 0.2..0.8 in both directions.
        DEFPAG(0.2f, 0.8f, 1);
        DEFPAG(0.2f, 0.8f, 2);
        DEFAX(0, 10, 5, 1);
        DEFAX(0, 10, 5, 2);
        rec.clear();
    }
    void TearDown() override {
        CLIPAG(0);
        RecordingPicture::TearDown();
    }
    // The drawn segments of the listing, in page coordinates.
    std::vector<Segment> drawn() const {
        std::vector<Segment> s;
        float x = 0, y = 0;
        for (const auto& p : listed_points(rec.lines())) {
            if (!p.move) s.push_back({x, y, p.x, p.y});
            x = p.x, y = p.y;
        }
        return s;
    }
};

TEST_F(PlotClip, CurvesEndAtTheAxesBox) {
    struct Case {
        const char* what;
        std::vector<float> x, y;
        std::vector<Segment> expected;  // page coordinates
    };
    const Case cases[] = {
        {"inside: drawn as it is", {2, 8}, {5, 5}, {{0.32f, 0.5f, 0.68f, 0.5f}}},
        {"through the left and right sides", {-5, 15}, {5, 5}, {{0.2f, 0.5f, 0.8f, 0.5f}}},
        {"out at the top", {5, 5}, {5, 20}, {{0.5f, 0.5f, 0.5f, 0.8f}}},
        {"in from below, out at the right", {0, 20}, {-5, 15}, {{0.5f, 0.2f, 0.8f, 0.5f}}},
        {"wholly outside", {12, 15}, {0, 10}, {}},
        {"out and back in", {5, 15, 5}, {2, 5, 8}, {{0.5f, 0.32f, 0.8f, 0.41f}, {0.8f, 0.59f, 0.5f, 0.68f}}},
    };
    CLIPAG(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.clear();
        PLOTAB(c.x, c.y, static_cast<int>(c.x.size()), 1);
        const auto s = drawn();
        ASSERT_EQ(s.size(), c.expected.size());
        for (std::size_t k = 0; k < s.size(); ++k) {
            EXPECT_NEAR(s[k].x0, c.expected[k].x0, 1e-5f) << k;
            EXPECT_NEAR(s[k].y0, c.expected[k].y0, 1e-5f) << k;
            EXPECT_NEAR(s[k].x1, c.expected[k].x1, 1e-5f) << k;
            EXPECT_NEAR(s[k].y1, c.expected[k].y1, 1e-5f) << k;
        }
    }
    // A line drawn with PLOLIN is cut too, and the pen ends at its point.
    rec.clear();
    PLOLIN(5, 5, 0);
    PLOLIN(25, 5, 1);
    const auto s = drawn();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].x1, 0.8f, 1e-5f);
    float x = 0, y = 0, z = 0;
    DATUSR(x, y, z);
    EXPECT_NEAR(x, 1.7f, 1e-5f);
    EXPECT_NEAR(y, 0.5f, 1e-5f);

    // Switched off, the same line runs out of the box.
    CLIPAG(0);
    rec.clear();
    PLOLIN(5, 5, 0);
    PLOLIN(25, 5, 1);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_NEAR(drawn()[0].x1, 1.7f, 1e-5f);
}

}  // namespace

}  // namespace plot_clip_tests
