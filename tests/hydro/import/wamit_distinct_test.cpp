// ctest-labels: wamit_distinct
// Values of a WAMIT numeric file's first column are one period only where
// they are equal at the digits the file gives.  Runs built here from the
// semi-submersible's run on the periods 1000 + 0.004k s (their circular
// frequencies, written 0.dddddd E+ee as WAMIT writes them, lie 4e-6 of a
// value apart) and 1000 + 0.01k s import as the fixture holds them; values
// equal at six digits are refused as given twice, named as the column holds
// them (frequency or period, as the log's list shows) with the file's text;
// the other refusals of a column of frequencies name frequencies.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hydro/import/wamit_grids.hpp"

namespace talvex::import_test::wamit_distinct_tests {
namespace {

class Distinct : public GridImportTest {
protected:
    // The run's periods moved to 1000 + step x k s, k = 0 for the shortest.
    std::function<double(double)> near_1000(double step) {
        return [this, step](double per) { return 1000.0 + step * static_cast<double>(place(per)); };
    }
};

TEST_F(Distinct, ValuesThatDifferAtTheFilesDigitsImportAsDistinctPeriods) {
    const auto decreasing = [](std::vector<Block> b) {
        std::stable_sort(b.begin(), b.end(), [](const Block& x, const Block& y) { return x.period > y.period; });
        return b;
    };
    struct Case {
        Grid grid;
        std::function<std::vector<Block>(std::vector<Block>)> order;
        double closest;  // the least distance of two values of the column, relative
    };
    const std::vector<Case> cases = {
        {{"1000 + 0.004k s as frequencies (0.628319E-02, 0.628316E-02 ...)", near_1000(0.004), true}, nullptr, 4e-6},
        {{"the same, periods decreasing through the file", near_1000(0.004), true}, decreasing, 4e-6},
        {{"1000 + 0.01k s as periods (0.100000E+04, 0.100001E+04 ...)", near_1000(0.01), false}, nullptr, 1e-5},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid.name);
        const std::string stem = "distinct" + std::to_string(++serial);
        const auto files = write_grid(stem, c.grid, c.order);
        // The fixture: 29 values of the first column, distinct at the six
        // digits written, neighbours closer than 1e-5 of a value.
        std::set<double> column;
        for (const std::string& line : e2e::split_lines(files.first)) column.insert(std::stod(fields_of(line)[0]));
        ASSERT_EQ(column.size(), 29u);
        for (auto a = column.begin(), b = std::next(a); b != column.end(); ++a, ++b)
            EXPECT_NEAR((*b - *a) / *b, c.closest, 0.5 * c.closest) << *a << " " << *b;
        expect_imported_as(stem, files, c.grid.frequency_column);
    }
    EXPECT_EQ(count_containing("given twice"), 0) << lis();
    EXPECT_EQ(count_containing("holds neither"), 0) << lis();
}

TEST_F(Distinct, ValuesEqualAtSixDigitsAreGivenTwiceNamedAsTheColumnHoldsThem) {
    struct Case {
        Grid grid;
        const char* word;  // what the column holds, with its unit
        const char* unit;
    };
    const std::vector<Case> cases = {
        {{"1000 + 0.004k s as periods: 1000 and 1000.004 s both 0.100000E+04", near_1000(0.004), false}, "period", "s"},
        {{"1000 + 0.001k s as frequencies, 6e-9 rad/s apart", near_1000(0.001), true}, "frequency", "rad/s"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid.name);
        const std::string stem = "twice" + std::to_string(++serial);
        const auto files = write_grid(stem, c.grid);
        for (const bool is_drift : {false, true}) {
            SCOPED_TRACE(is_drift ? "drift" : "motions");
            const std::string name = stem + (is_drift ? ".9" : ".4");
            const std::string twice =
                given_twice(is_drift ? files.second : files.first, is_drift, c.word, c.unit, path_of(name));
            ASSERT_FALSE(twice.empty()) << "the fixture holds no value twice";
            const std::string want = "     " + twice;
            EXPECT_LT(is_drift ? drift(name) : motions(name), 0);
            EXPECT_FALSE(is_drift ? cwad.allocated() : wfm.allocated());
            EXPECT_TRUE(lis_has(want)) << want << "\n"
                                       << lis();
        }
    }
}

TEST_F(Distinct, RefusalsOfAColumnOfFrequenciesNameFrequencies) {
    const Grid run{"the run in circular frequencies", [](double per) { return per; }, true};
    const auto files = write_grid("freq", run);
    struct Case {
        const char* name;
        std::size_t drop;  // the line left out (0-based from the end where from_end)
        bool from_end;
    };
    const std::vector<Case> cases = {
        {"the file's last record cut off", 0, true},
        {"a record inside the file left out", 700, false},
    };
    int serial = 0;
    for (const Case& c : cases)
        for (const bool is_drift : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (is_drift ? " (drift)" : " (motions)"));
            std::vector<std::string> lines = e2e::split_lines(is_drift ? files.second : files.first);
            const std::size_t drop = c.from_end ? lines.size() - 1 - c.drop : c.drop;
            const std::vector<std::string> gone = fields_of(lines[drop]);
            lines.erase(lines.begin() + static_cast<long>(drop));
            const std::string stem = "left" + std::to_string(++serial), name = stem + (is_drift ? ".9" : ".4");
            std::string text;
            for (const std::string& l : lines) text += l + "\n";
            write_variant(stem, is_drift ? "9" : "4", text);
            std::string want;
            if (c.from_end) {
                // The file ends inside its last frequency; the last complete
                // one is that of the records before.
                const std::string last = fields_of(lines.back())[0];
                std::string complete;
                for (auto it = lines.rbegin(); it != lines.rend() && complete.empty(); ++it)
                    if (fields_of(*it)[0] != last) complete = fields_of(*it)[0];
                want = "     File " + path_of(name) + " ends inside the records of frequency " + last +
                       " rad/s; the last complete frequency is " + complete + " rad/s";
            } else {
                want = "     No record of frequency " + gone[0] + " rad/s, heading " + heading_text(gone[1]) +
                       " deg, mode " + gone[is_drift ? 3 : 2] + " in file " + path_of(name);
            }
            EXPECT_LT(is_drift ? drift(name) : motions(name), 0);
            EXPECT_TRUE(lis_has(want)) << want << "\n"
                                       << lis();
        }
}

}  // namespace
}  // namespace talvex::import_test::wamit_distinct_tests
