// Formatted and list-directed output compared byte for byte with gfortran:
// the oracle program writes every case with gfortran's own I/O library.
#include "platform/fio/format.hpp"

#include "support/scratch.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace edit_oracle_tests {

namespace {

// One test case: a kind tag, a format string, the values to edit, and for CH cases the strings
// that the string_view values point into.
struct Case {
    std::string kind;    // R4 R8 I4 I8 CH L4
    std::string format;  // "(...)" or "*"
    std::vector<fio::Value> values;
    std::vector<std::string> texts;  // keeps CH texts alive
};

// Sends the exact bit pattern of the value, so the oracle edits the same number with no decimal
// rounding on the way.
std::string hex32(float v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", std::bit_cast<std::uint32_t>(v));
    return b;
}
std::string hex64(double v) {
    char b[24];
    std::snprintf(b, sizeof b, "%016llX", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
    return b;
}

// Serialises a case as kind|format|values, with the values separated by spaces. Reals go as hex
// bits, integers in decimal, text as is, and logicals as T or F.
std::string case_line(const Case& c) {
    std::string line = c.kind + "|" + c.format + "|";
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        const auto& v = c.values[i];
        if (i) line += " ";
        if (c.kind == "R4")
            line += hex32(std::get<float>(v));
        else if (c.kind == "R8")
            line += hex64(std::get<double>(v));
        else if (c.kind == "I4")
            line += std::to_string(std::get<int>(v));
        else if (c.kind == "I8")
            line += std::to_string(std::get<long long>(v));
        else if (c.kind == "CH")
            line += c.texts[i];
        else
            line += std::get<bool>(v) ? "T" : "F";
    }
    return line;
}

// A format of "*" yields one list-directed record. Any other format goes through format_records,
// and the status starts at -99 so that a status left unset is caught.
std::vector<std::string> ours(const Case& c) {
    if (c.format == "*") return {fio::list_directed(std::span<const fio::Value>(c.values))};
    int status = -99;
    auto recs = fio::format_records(c.format, std::span<const fio::Value>(c.values), &status);
    EXPECT_EQ(status, 0) << case_line(c);
    return recs;
}

// Runs the oracle on the case lines; returns its output split per case.
std::vector<std::vector<std::string>> run_oracle(const std::vector<std::string>& lines) {
    // The cases are written to a scratch file, and the oracle is run through the shell with stdin
    // and stdout redirected to files. The paths are quoted so the command survives spaces in the
    // scratch directory name.
    e2e::ScratchDir dir;
    std::string in;
    for (const auto& l : lines) in += l + "\n";
    dir.write("cases.txt", in);
    const std::string cmd = std::string("'") + ORACLE_DIR "/oracle_fio_edit' < '" + (dir / "cases.txt").string() +
                            "' > '" + (dir / "out.txt").string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::istringstream out(dir.read("out.txt"));
    std::vector<std::vector<std::string>> blocks;
    std::string line;
    while (std::getline(out, line)) {
        // Each "@@ " line starts one case's block of records. Any output before the first marker
        // is dropped.
        if (line.rfind("@@ ", 0) == 0)
            blocks.emplace_back();
        else if (!blocks.empty())
            blocks.back().push_back(line);
    }
    return blocks;
}

// The values include signed zero, the float just below 0.1, values on the rounding edge of 5 and 6
// significant digits, extreme magnitudes, the smallest normal float, NaN and both infinities.
std::vector<float> real_values() {
    const float inf = std::numeric_limits<float>::infinity();
    return {0.0f, -0.0f, std::nextafter(0.1f, 0.0f), 0.1f, 99999.5f, -99999.5f, 12345.67f, 1e-38f, 1e38f,
            -1e38f, 9.99995f, 9.99994f, 0.999995f, 0.99999f, 99.9995f, 999999.5f, 9999.95f, 0.0999995f,
            1.0f, -1.0f, 0.5f, 0.05f, 0.125f, 0.375f, 2.5f, -0.004f, -0.04f, 0.95f, 0.000123456f,
            123456789.0f, 3.14159265f, -2.71828f, 1e10f, -1e-10f, 5e-6f, 12.5f, 100000.0f, 99999.0f,
            1234.5f, -1234.5f, 0.01f, 1e-5f, 7.0f, 65.25f, std::numeric_limits<float>::max(),
            std::numeric_limits<float>::min(), std::nanf(""), inf, -inf};
}

TEST(EditOracle, SingleValuesMatchGfortranByteForByte) {
    std::vector<Case> cases;
    const char* real_formats[] = {"(G13.5)", "(G12.4)", "(G10.4)", "(G15.6)", "(G18.5)", "(G16.5)", "(G12.5)",
                                  "(E13.5)", "(E14.5)", "(E10.4)", "(E14.6)", "(E12.5)", "(E9.4)", "(F5.1)",
                                  "(F6.1)", "(F7.1)", "(F8.1)", "(F9.1)", "(F10.1)", "(F11.1)", "(F12.1)",
                                  "(F13.1)", "(F10.2)", "(F11.2)", "(F8.2)", "(F8.3)", "(F12.3)", "(F15.4)",
                                  "(F19.3)", "(F3.1)", "(F5.0)", "(G13.5E3)", "*"};
    for (const char* f : real_formats) {
        for (float v : real_values()) cases.push_back({"R4", f, {v}, {}});
        // The same float values are also widened to double, so single and double precision are
        // edited from identical numbers.
        for (float v : real_values()) cases.push_back({"R8", f, {static_cast<double>(v)}, {}});
    }
    for (double v : {0.1, 1.0 / 3.0, 1e100, -1e-100, 1.5e300, -1.5e-300, 1e-5, 123456789012.0, 1e17, 1e16,
                     99999999999999999.0, std::numeric_limits<double>::max(), 4.9e-324})
        for (const char* f : {"(G13.5)", "(E13.5)", "(E14.6)", "(G15.6)", "(F10.2)", "*"})
            cases.push_back({"R8", f, {v}, {}});
    // Pseudo-random values over many decades, and values just around the
    // decade boundaries where G changes form.
    std::uint64_t seed = 12345;
    // A fixed-seed generator keeps the case list, and so the oracle input, the same on every run.
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    std::vector<double> spread;
    for (int i = 0; i < 150; ++i) {
        const double mant = static_cast<double>(next() % 1000000) / 1000000.0;
        // next() % 24 gives 0 to 23, so exponents run from -10 to 13. Combined with a six-digit
        // mantissa in [0, 1) and a random sign, this spreads values over many decades.
        const int ex = static_cast<int>(next() % 24) - 10;
        spread.push_back((next() % 2 ? -1 : 1) * mant * std::pow(10.0, ex));
    }
    for (int ex = -3; ex <= 7; ++ex)
        for (double f : {0.999995, 0.9999949, 0.99995, 0.9999951, 0.999999, 1.0000001})
            spread.push_back(f * std::pow(10.0, ex));
    for (const char* f : {"(G13.5)", "(G10.4)", "(G15.6)", "(E14.5)", "(F10.2)", "(F12.4)", "*"}) {
        for (double v : spread) {
            cases.push_back({"R4", f, {static_cast<float>(v)}, {}});
            cases.push_back({"R8", f, {v}, {}});
        }
    }
    // The minimum int is written as -2147483647 - 1 because 2147483648 does not fit in an int
    // literal.
    const int ints[] = {0, 1, -1, 9, -9, 10, 99, -99, 100, 999, 12345, -12345, 2147483647, -2147483647 - 1};
    for (const char* f : {"(I2)", "(I3)", "(I4)", "(I5)", "(I6)", "(I7)", "(I8)", "(I9)", "(I10)", "(I5.3)",
                          "(I3.0)", "(I10.8)", "(I1)", "(G10.4)", "*"})
        for (int v : ints) cases.push_back({"I4", f, {v}, {}});
    for (long long v : {0LL, -1LL, 9223372036854775807LL, 123456789012LL})
        for (const char* f : {"(I20)", "*"}) cases.push_back({"I8", f, {v}, {}});
    for (const char* f : {"(A)", "(A3)", "(A5)", "(A10)", "*"}) {
        Case c{"CH", f, {}, {"abc", "TALVEX.LIS"}};
        for (const auto& t : c.texts) c.values.emplace_back(std::string_view(t));
        cases.push_back(c);
        // Each text is also tested alone, in addition to the two-text case above.
        for (auto& t : c.texts) {
            Case one{"CH", f, {}, {t}};
            one.values.emplace_back(std::string_view(one.texts[0]));
            cases.push_back(one);
        }
    }
    // texts point into cases that were copied: rebuild the views
    for (auto& c : cases)
        if (c.kind == "CH")
            for (std::size_t i = 0; i < c.texts.size(); ++i) c.values[i] = std::string_view(c.texts[i]);
    for (const char* f : {"(L1)", "(L2)", "*"}) {
        cases.push_back({"L4", f, {true}, {}});
        cases.push_back({"L4", f, {false}, {}});
    }

    std::vector<std::string> lines;
    for (const auto& c : cases) lines.push_back(case_line(c));
    auto expected = run_oracle(lines);
    // The oracle must return exactly one block per case, or every later comparison would be
    // misaligned.
    ASSERT_EQ(expected.size(), cases.size());
    int failures = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto got = ours(cases[i]);
        // Every mismatch is counted, but only the first 40 are reported, each with the case line
        // and both first records.
        if (got != expected[i] && ++failures <= 40) {
            ADD_FAILURE() << lines[i] << "\n  gfortran: [" << (expected[i].empty() ? "" : expected[i][0])
                          << "]\n  ours:     [" << (got.empty() ? "" : got[0]) << "]";
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(EditOracle, RecordsOfSeveralValuesAndReversion) {
    std::vector<Case> cases;
    Case seven{"R4", "(1X,5G13.5)", {}, {}};
    // Seven values against five G items make the format revert, so the expected output has five
    // values in the first record and two in the second.
    for (float v : {1.5f, -99999.5f, 12345.67f, 0.0f, 1e-38f, 1e38f, -0.0f}) seven.values.emplace_back(v);
    cases.push_back(seven);
    Case many{"R4", "*", {}, {}};
    for (float v : real_values()) many.values.emplace_back(v);
    cases.push_back(many);
    Case groups{"R4", "(F8.2,2(1X,E11.4))", {}, {}};
    for (int i = 1; i <= 8; ++i) groups.values.emplace_back(static_cast<float>(i) * 1.25f);
    cases.push_back(groups);
    Case ints{"I4", "(I8, 3I8)", {}, {}};
    for (int i = 0; i < 6; ++i) ints.values.emplace_back(i * 1000 - 2500);
    cases.push_back(ints);
    Case r8{"R8", "(9G13.5)", {}, {}};
    for (double v : {1.0, 0.1, 1e5, 1e-5, 123.456, -7.0, 1e100, 0.0, 2.0}) r8.values.emplace_back(v);
    cases.push_back(r8);

    std::vector<std::string> lines;
    for (const auto& c : cases) lines.push_back(case_line(c));
    // "FIXED" asks the oracle for its fixed section. That section arrives as the last block and is
    // compared with the records built below.
    lines.push_back("FIXED");
    auto expected = run_oracle(lines);
    ASSERT_EQ(expected.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(ours(cases[i]), expected[i]) << lines[i];

    // The records of the oracle's fixed section, written here with the same
    // formats and values.
    std::vector<std::string> got;
    // Appends each call's records in order, so got lines up record for record with the oracle's
    // fixed block.
    auto add = [&](std::vector<std::string> recs) { got.insert(got.end(), recs.begin(), recs.end()); };
    using fio::format_records;
    add(format_records("(A,I3)", {std::string_view("Line"), 7}));
    add(format_records("(A,I3)", {std::string_view("a"), 1, std::string_view("bb"), 22, std::string_view("ccc"), 333}));
    add(format_records("(F8.2,F8.2,I5,4E14.5)", {1.5f, -2.25f, 42, 1.0e-3f, -7.5e12f, 0.0f, 3.0f}));
    add(format_records("(I5,2X,A)", {12, std::string_view("TEXT")}));
    add(format_records("(I5,9G13.5)", {3, 1.0f, 2.0f, -3.5f, 100000.0f, 0.01f, 0.1f, 99999.0f, 1.0e-20f, -0.5f}));
    add(format_records("(1X,A,F8.3,A)", {std::string_view("X="), 3.25f, std::string_view(" m")}));
    add(format_records("(2(I3,1X),A)", {1, 2, std::string_view("z"), 3, 4}));
    // These lines cover output that runs out of values partway through a format: fewer values than
    // items, and the same with and without a colon.
    add(format_records("(3I4)", {1, 2}));
    add(format_records("(I3,:,A)", {1}));
    add(format_records("(I3,A)", {1}));
    add(format_records("('Header',I4/'Next',F6.1)", {5, 2.5f}));
    add(format_records("(I4,T10,A,TL3,A,TR2,I2)", {1, std::string_view("abcdef"), std::string_view("XY"), 9}));
    add(format_records("(I4,5X)", {77}));
    add(format_records("(SP,I4,F6.1,SS,I4)", {5, 1.5f, 6}));
    add(format_records("(1P,E13.5,0P,E13.5)", {12345.678f, 12345.678f}));
    add(format_records("(G12.5E3,E12.4E3,D13.5)", {1.0e30f, 2.5e-30f, 12.5}));
    got.push_back(fio::list_directed({std::string_view("abc"), std::string_view("def"), 1, std::string_view("x"),
                                      true, 2.5f, 2.5, 7LL}));
    got.push_back(fio::list_directed({1.0f, std::string_view("a"), std::string_view("b"), -3}));
    // An empty list is still a list-directed record.
    got.push_back(fio::list_directed({}));
    EXPECT_EQ(got, expected.back());
}

TEST(EditDescriptors, SingleEditorsAndErrors) {
    // Rounded to 5 digits, -99999.5 becomes 100000, which no longer fits the F form of G, so E
    // form is used.
    EXPECT_EQ(fio::edit_G(-99999.5, 13, 5), " -0.10000E+06");
    // G in F form leaves four trailing blanks where an exponent would go.
    EXPECT_EQ(fio::edit_G(12345.67, 13, 5), "   12346.    ");
    EXPECT_EQ(fio::edit_G(0.0, 13, 5), "   0.0000    ");
    EXPECT_EQ(fio::edit_F(1e6, 6, 1), "******");
    EXPECT_EQ(fio::edit_E(1.0, 8, 4), "********");
    // A three-digit exponent with no exponent width given drops the E letter. With exponent width
    // 3 (next line) the E is kept.
    EXPECT_EQ(fio::edit_E(1e100, 13, 5), "  0.10000+101");
    EXPECT_EQ(fio::edit_E(1e100, 14, 5, 3), "  0.10000E+101");
    EXPECT_EQ(fio::edit_G(0.999995f, 13, 5), "   1.0000    ");
    // The minimum digit count of 3 pads -5 to -005, right-justified in width 5.
    EXPECT_EQ(fio::edit_I(-5, 5, 3), " -005");
    EXPECT_EQ(fio::edit_I(12345, 4), "****");
    // A narrower A field takes the leftmost characters, and a wider one pads with leading blanks.
    EXPECT_EQ(fio::edit_A("abcdef", 3), "abc");
    EXPECT_EQ(fio::edit_A("ab", 4), "  ab");
    EXPECT_EQ(fio::format("(1X,F8.2)", {1.5f}), "     1.50");
    int status = 0;
    // The format's parentheses are unbalanced.
    fio::format_records("(F8.2", {1.0f}, &status);
    EXPECT_EQ(status, fio::IOS_FORMAT_SYNTAX);
    // An int given to F is a type mismatch, as is a value left over when the format has no data
    // item.
    fio::format_records("(F8.2)", {1}, &status);
    EXPECT_EQ(status, fio::IOS_FORMAT_MISMATCH);
    fio::format_records("('no data')", {1}, &status);
    EXPECT_EQ(status, fio::IOS_FORMAT_MISMATCH);
    fio::format_records("(I3,0(I3))", {1, 2}, &status);  // a reversion that takes nothing ends
    EXPECT_EQ(status, fio::IOS_FORMAT_MISMATCH);
}

}  // namespace

}  // namespace edit_oracle_tests
