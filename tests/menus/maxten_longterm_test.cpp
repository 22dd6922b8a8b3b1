// ctest-labels: tension_maxten
// The long-term items of the tension command: the item names and values
// handed to the long-term list, the highest and second highest tension,
// and the refusals of a full list.
#include <gtest/gtest.h>

#include "menus/maxten_fixture.hpp"
#include "tension/tension_results.hpp"

namespace maxten_longterm_tests {

using namespace talvex;
using maxtentest::MaxtenRun;

namespace {

std::string padded(const std::string& s) { return s + std::string(64 - s.size(), ' '); }

struct Saved {
    std::string name;
    float value;
    bool operator==(const Saved&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Saved& s) { return o << "{" << s.name << "|" << s.value << "}"; }

std::vector<Saved> saved() {
    std::vector<Saved> v;
    const LtsSavedValues& l = lts_saved_values();
    for (int i = 0; i < l.count; ++i)
        v.push_back({l.names[static_cast<std::size_t>(i)], l.values[static_cast<std::size_t>(i)]});
    return v;
}

TEST(TensionItemNames, LineAndSegmentNamesArePaddedTo64) {
    EXPECT_EQ(tension_item_name(7, 0, "Max Ten Tot         "), padded("Line007 Max Ten Tot"));
    EXPECT_EQ(tension_item_name(7, 2, "Safety fact         "), padded("Line007 Seg02 Safety fact"));
    EXPECT_EQ(tension_item_name(100, 12, "Static Ten          "), padded("Line100 Seg12 Static Ten"));
}

// One line of WF results without segments: the highest tensions after ALL
// LINES, then the line's total and safety factor and the anchor total.
TEST_F(MaxtenRun, LineItemsAndHighestTensionsReachTheList) {
    run("1\n1\n1\nN\nN\nN\n1\nE\n1\n2\n3\n4\n0\n7\n8\n0\n4\n0\nN\nN\n", "MAX", [] { LTS_SET_FLAG(-1); });
    EXPECT_EQ(status, 0);
    const std::vector<Saved> want{{padded("Line with highest tension"), 4.0f},
                                  {padded("Highest tension (kN)"), 421.0f},
                                  {padded("Line with second highest tension"), 3.0f},
                                  {padded("Second highest tension"), 321.0f},
                                  {padded("Line001 Max Ten Tot"), 121.0f},
                                  {padded("Line001 Min Sfact"), 2.5f},
                                  {padded("Line001 Max TenAnc"), 171.0f}};
    EXPECT_EQ(saved(), want);
    EXPECT_EQ(lis_count(" Selection of lines for storage of tension results :"), 1);
    EXPECT_EQ(count_containing("Plot on screen ?"), 1);
}

// Per segment in MIN mode: the segment's own values, the anchor names keep
// "Max"; LF and WF + LF quantity names as listed for the long-term file.
TEST_F(MaxtenRun, SegmentItemsInMinMode) {
    run("2\n2\nE\n3\n1\nY\nN\n2\nE\n0\n3\n12\n0\n0\n7\n0\nN\nN\n", "MIN", [] {
        LTS_SET_FLAG(-1);
        catenary(2, 3, 1);
    });
    EXPECT_EQ(status, 0);
    // Segment 2 of line 2: slot 4 = 100*2 + 20 + 4 kN, slot 22 = 2.25; the
    // anchor total 200 + 21 + 50 kN.
    const std::vector<Saved> want{{padded("Line002 Seg02 Sign   Ten LF"), 223.0f},
                                  {padded("Line002 Seg02 Safety fact"), 2.25f},
                                  {padded("Line002 Max    TenAnc Tot"), 271.0f}};
    EXPECT_EQ(saved(), want);
}

TEST(TensionQuantities, NamesByMotionModeAndSegments) {
    TensionResults r;
    auto names = [&] {
        std::vector<std::string> v;
        for (const auto& q : tension_line_quantities(r)) v.push_back(q.name + "|" + std::to_string(q.slot));
        for (const auto& q : tension_anchor_quantities(r)) v.push_back(q.name + "|" + std::to_string(q.slot));
        return v;
    };
    auto p = [](std::string s, int slot) { return s + std::string(20 - s.size(), ' ') + "|" + std::to_string(slot); };
    r.wf = true;
    r.lf = true;
    r.mode = "MIN";
    EXPECT_EQ(names(), (std::vector<std::string>{
                           p("Static Ten", 1), p("StDev  Ten LF", 2), p("Sign   Ten LF", 3), p("Min   Ten LF", 4),
                           p("Tz    Ten LF", 5), p("Base  Ten WF", 11), p("StDev Ten WF", 12), p("Sign  Ten WF", 13),
                           p("Min Ten WF", 14), p("Tz  Ten WF", 15), p("Min Ten Tot", 21), p(" Min Sfact", 22),
                           p("Static TenAnc", 1), p("StDev  TenAnc LF", 2), p("Max    TenAnc LF", 4),
                           p("Base   TenAnc", 11), p("StDev  TenAnc WF", 12), p("Max    TenAnc WF", 14),
                           p("Max    TenAnc Tot", 21)}));
    r.lf = false;
    r.mode = "MAX";
    r.segments = true;
    EXPECT_EQ(names(), (std::vector<std::string>{p("Static Ten", 1), p("Base   Ten WF", 11), p("StDev  Ten WF", 12),
                                                 p("Sign   Ten WF", 13), p("Max Ten WF", 14), p("Tz  Ten WF", 15),
                                                 p("Max Ten Tot", 21), p("Safety fact", 22),
                                                 p("Static TenAnc", 1), p("StDev TenAnc", 12),
                                                 p("Max TenAnc WF", 14), p("Max TenAnc", 21)}));
    r.wf = false;
    r.lf = true;
    r.segments = false;
    EXPECT_EQ(names(), (std::vector<std::string>{p("Static Ten", 1), p("StDev  Ten LF", 2), p("Sign   Ten LF", 3),
                                                 p("Max Ten LF", 4), p("Tz  Ten LF", 5), p("Max Ten Tot", 21),
                                                 p("Min Sfact", 22), p("Static TenAnc", 1),
                                                 p("StDev  TenAnc LF", 2), p("Max    TenAnc LF", 4),
                                                 p("Max    TenAnc", 21)}));
}

// The highest and second highest total tension over the lines computed
// without failure, by strict comparison from 0.
TEST_F(MaxtenRun, HighestTensionsRankOnlyComputedLines) {
    struct Case {
        std::string name;
        std::array<float, 4> total;  // kN
        int failed_line, broken_line;
        std::vector<float> want;  // the four values, empty: not offered
    };
    const std::vector<Case> cases{
        {"equal values keep the earlier line", {500, 700, 700, 100}, 0, 0, {2, 700, 3, 700}},
        {"one positive line", {0, 0, 300, 0}, 0, 0, {3, 300, 0, 0}},
        {"none positive", {0, 0, 0, 0}, 0, 0, {}},
        {"a failed line with a stale high value", {500, 700, 100, 900}, 4, 0, {2, 700, 1, 500}},
        {"a broken line", {500, 700, 800, 100}, 0, 3, {2, 700, 1, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The storage selection: E, no line; then the four items picked.
        begin("E\n" + std::string(c.want.empty() ? "" : "1\n2\n3\n4\n0\n"));
        load();
        LTS_SET_FLAG(-1);
        TensionResults r;
        r.all_lines = true;
        r.wf = true;
        r.selection = {1, 2, 3, 4};
        r.failed.assign(4, 0);
        if (c.failed_line) r.failed[static_cast<std::size_t>(c.failed_line - 1)] = 1;
        if (c.broken_line) mooring_system().intact(c.broken_line) = 0;
        for (int l = 1; l <= 4; ++l) r.fair(l, 21) = 1000.0f * c.total[static_cast<std::size_t>(l - 1)];
        std::array<int, UNIT_VECTOR_LENGTH> units{};
        units[UV_OUTPUT - 1] = 6;
        units[UV_REPORT - 1] = 20;
        int st = 0;
        SAVE_TENSION_ITEMS(r, units, 6, st);
        EXPECT_EQ(st, 0);
        std::vector<float> got;
        for (const auto& s : saved()) got.push_back(s.value);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(count_containing("Line with highest tension") > 0, !c.want.empty());
    }
}

// A full list refuses every group: errors 11 and 12 with their texts on the
// command's output unit, and the command goes on; after "Results to file ?"
// the reports go to the report file.
TEST_F(MaxtenRun, FullListGivesErrorsElevenAndTwelveAndTheCommandGoesOn) {
    auto fill = [] {
        LTS_SET_FLAG(-1);
        lts_saved_values().count = LTS_MAX_VALUES;
    };
    run("1\n1\n1\nN\nN\nN\n1\n2\nE\nN\nN\n", "MAX", fill);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count_containing("Max number of LTS numbers exceeded"), 1);
    EXPECT_EQ(count_containing("Number of values to be saved is exceeded"), 2);
    EXPECT_EQ(count_containing("Max number of LTS results exceeded"), 2);
    EXPECT_EQ(count_containing("Plot to file ?"), 1);

    // Per segment: one refusal for each segment and one for the anchor.
    TearDown();
    SetUp();
    run("2\n2\nE\n1\n1\nY\nN\nN\n2\nE\nN\nN\n", "MAX", [&] {
        fill();
        catenary(2, 3, 1);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count_containing("Max number of LTS results exceeded"), 4);
    EXPECT_EQ(count_containing("Max number of LTS numbers exceeded"), 0);

    // After "Results to file ?" yes the reports go to the report file.
    TearDown();
    SetUp();
    run("1\n1\n1\nN\nN\nY\n1\nE\nN\nN\n", "MAX", fill);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count_containing("Max number of LTS numbers exceeded"), 0);
    const std::string report = file("REPORT.DAT");
    EXPECT_NE(report.find("Max number of LTS numbers exceeded"), std::string::npos);
    EXPECT_NE(report.find("Number of values to be saved is exceeded"), std::string::npos);
}

}  // namespace

}  // namespace maxten_longterm_tests
