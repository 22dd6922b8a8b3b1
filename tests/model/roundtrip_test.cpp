// ctest-labels: model_reader
// Round trip: a model read from a file, written back in the layout of the
// mooring-system file writer (its edit descriptors through the Fortran-style
// editing of the record layer), and read again gives the same model.  This
// checks that the reader takes every number form the writer produces
// ("0.54370E+08", "1200.0", "40.000", integers without a point) and that the
// conversions to SI and back are inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/model_dump.hpp"
#include "model/reader_fixture.hpp"
#include "numerics/waves_angles.hpp"
#include "platform/fio/format.hpp"

namespace talvex::test::roundtrip_tests {
namespace {

// The separator record the writer puts before each group; the second read must pass over it.
const std::string SEP = " " + std::string(78, '-');

// The angle goes through PIPI and is then scaled by 57.295776 (180/pi) to degrees, as the file
// holds.
float to_deg(float rad) { return PIPI(3.1415927f, rad) * 57.295776f; }

// I6 integers, up to ten per record, after one blank.
std::string ints(std::initializer_list<fio::Value> v) { return fio::format("(1X,10(I6,1X))", v); }
// G12.5 reals, up to seven per record. These give the mixed forms, such as 0.54370E+08 or 1200.0,
// that the reader must accept.
std::string reals(std::initializer_list<fio::Value> v) { return fio::format("(1X,7(G12.5,1X))", v); }

// The mooring mode of the file writer, on the store as it stands.
std::string write_system(float x1, float x2, float x3, float heading, const std::string& text) {
    MOORING_SYSTEM& m = mooring_system();
    MOORING_SIZES& sz = mooring_sizes();
    std::vector<std::string> r;
    r.push_back(" VESSEL POSITION");
    r.push_back(" 'Text describing positioning system");
    r.push_back(" " + text);
    r.push_back(" '  x1ves        x2ves        x3ves        head");
    r.push_back(reals({x1, x2, x3, to_deg(heading)}));
    // Lines are written in line_list order, with their own numbers.
    for (int i = 1; i <= sz(MS_NLIN); ++i) {
        const int l = m.line_list(i);
        r.push_back(SEP);
        r.push_back(" LINE DATA");
        r.push_back(" '  iline lichar inilin iwirun intact");
        r.push_back(ints({l, m.lichar(l), m.inilin(l), m.iwirun(l), m.intact(l)}));
        r.push_back(" '  tpx1         tpx2");
        r.push_back(reals({m.tpx1(l), m.tpx2(l)}));
        // The state record follows inilin, matching the three forms the reader accepts.
        if (m.inilin(l) == 1) {
            r.push_back(" ' alfa         tens         xwinch");
            r.push_back(reals({to_deg(m.alfa(l)), m.tens(l) / 1000.0f, m.xwinch(l)}));
        } else if (m.inilin(l) == 2) {
            r.push_back(" ' alfa         xhor         xwinch");
            r.push_back(reals({to_deg(m.alfa(l)), m.xhor(l), m.xwinch(l)}));
        } else {
            r.push_back(" ' x1ganc       x2ganc       xwinch");
            r.push_back(reals({m.x1ganc(l), m.x2ganc(l), m.xwinch(l)}));
        }
    }
    for (int c = 1; c <= sz(MS_NCHAR); ++c) {
        r.push_back(SEP);
        r.push_back(" LINE CHARACTERISTIC DATA");
        r.push_back(" ' lichar");
        r.push_back(ints({c}));
        r.push_back(" 'linpty  npocha   nvl");
        r.push_back(ints({m.linpty(c), m.npocha(c), m.nvl(c)}));
        // A table characteristic is written from the first line in list order that uses it, as the
        // table is stored under one line. Only level 1 is written, so nvl must come back as 1.
        if (m.linpty(c) == 1) {
            int l = 0;
            for (int i = 1; i <= sz(MS_NLIN) && l == 0; ++i)
                if (m.lichar(m.line_list(i)) == c) l = m.line_list(i);
            r.push_back(" '     xllc    tenslc      txlc      tylc      tzlc    susplc    tenalc");
            for (int p = 1; p <= m.npocha(c); ++p)
                r.push_back(fio::format("(1X,F10.2,4F10.1,F10.2,F10.1)",
                                        {m.xllc(p, 1, l), m.tenslc(p, 1, l) / 1000.0f, m.txlc(p, 1, l) / 1000.0f,
                                         m.tylc(p, 1, l) / 1000.0f, m.tzlc(p, 1, l) / 1000.0f, m.susplc(p, 1, l),
                                         m.tenalc(p, 1, l) / 1000.0f}));
            // A table has no segment records, so the rest of the group is skipped.
            continue;
        }
        r.push_back(" ' nseg    ibotco icurli");
        r.push_back(ints({m.nseg(c), m.ibotco(c), m.icurli(c)}));
        r.push_back(" 'anbot        tpx3          x3ganc       tmax         fric");
        r.push_back(reals({to_deg(m.anbot(c)), m.tpx3(c), m.x3ganc(c), m.tmax(c) / 1000.0f, m.fric(c)}));
        r.push_back(" ' iseg    ieltyp  nel   ibuoy  sleng     nea   brkstr   istrain");
        for (int i = 1; i <= m.nseg(c); ++i) {
            // Segments of one characteristic occupy consecutive slots from ifseg. With ifseg 3,
            // segment 2 is slot 4.
            const int k = m.ifseg(c) + i - 1;
            r.push_back(fio::format("(1X,4(I6,1X),G12.5,I3,F11.1,I6)",
                                    {i, m.ieltyp(k), m.nel(k), m.ibuoy(k), m.sleng(k), m.nea(k),
                                     m.brkstr(k) / 1000.0f, m.istrain(k)}));
        }
        r.push_back(" 'iseg  dia     emod      emfact   uwiw       watfac   cdn      cdl");
        for (int i = 1; i <= m.nseg(c); ++i) {
            const int k = m.ifseg(c) + i - 1;
            r.push_back(fio::format("(1X,I3,F8.4,1X,G11.4,1X,F7.4,1X,G11.4,1X,3(F7.4,1X))",
                                    {i, m.dia(k), m.emod(k) / 1000.0f, m.emfact(k), m.uwiw(k) / 1000.0f,
                                     m.watfac(k), m.cdn(k), m.cdl(k)}));
            // Stress-strain points are written only when nea > 1, as the reader then expects nea
            // point records.
            if (m.nea(k) > 1) {
                r.push_back(" '    stress            strain");
                for (int p = 1; p <= m.nea(k); ++p)
                    r.push_back(fio::format("(G18.5,G16.5)", {m.stress(k, p) / 1000.0f, m.strain(k, p)}));
            }
        }
    }
    for (int b = 1; b <= sz(MS_NBUOY); ++b) {
        r.push_back(SEP);
        r.push_back(" BUOY DATA");
        r.push_back(" '  ibuoy   nfz   ibdty");
        r.push_back(ints({b, m.nfz(b), m.ibdty(b)}));
        r.push_back(" 'zbuoy(i)    fbuoy(i)");
        for (int p = 1; p <= m.nfz(b); ++p) r.push_back(reals({m.zbuoy(b, p), m.fbuoy(b, p) / 1000.0f}));
        r.push_back(" 'cdh           cdv          bmass         cmh          cmv");
        // Drag and mass go back to the kN and tonne units the reader multiplies by 1000.
        r.push_back(reals({m.cdh(b) / 1000.0f, m.cdv(b) / 1000.0f, m.bmass(b) / 1000.0f, m.cmh(b), m.cmv(b)}));
    }
    r.push_back(" 'End of data");
    r.push_back(" END");
    std::string file;
    for (const std::string& line : r) file += line + "\n";
    return file;
}

// Each dump line is "name = value", keyed by name. A repeated name keeps the last value.
std::map<std::string, double> parse_dump(const std::string& dump) {
    std::map<std::string, double> values;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t eq = line.find(" = ");
        values[line.substr(0, eq)] = std::stod(line.substr(eq + 3));
    }
    return values;
}

// Same entries; values equal within the 5 significant digits of the
// writer's fields.
void expect_same_model(const std::string& a, const std::string& b) {
    const auto va = parse_dump(a), vb = parse_dump(b);
    for (const auto& [name, v] : va) {
        auto it = vb.find(name);
        if (it == vb.end()) {
            ADD_FAILURE() << name << " = " << v << " lost in the round trip";
            continue;
        }
        EXPECT_NEAR(it->second, v, 5e-5 * std::fabs(v)) << name;
    }
    for (const auto& [name, v] : vb)
        if (!va.count(name)) ADD_FAILURE() << name << " = " << v << " appeared in the round trip";
}

// Read, dump, write from the store, clear the store, read the written text, and compare the two
// dumps, the title and the heading.
void round_trip(const std::string& first_file) {
    ReadResult r1 = read_system(first_file);
    ASSERT_EQ(r1.status, 0) << r1.out;
    const std::string before = model_dump();
    const std::string written = write_system(r1.x1, r1.x2, r1.x3, r1.heading, r1.text);
    reset_model_store();
    ReadResult r2 = read_system(written);
    // On failure, the written file is printed as well, to show which record the reader refused.
    ASSERT_EQ(r2.status, 0) << r2.out << "\n"
                            << written;
    expect_same_model(before, model_dump());
    EXPECT_EQ(r2.text, r1.text);
    // The heading passes through degrees and G12.5, so it is compared within 1e-6 rad.
    EXPECT_NEAR(r2.heading, r1.heading, 1e-6);
}

TEST_F(ReaderTest, ExamplesSurviveARoundTripThroughTheWriterLayout) {
    // The example files are read from the source tree given by TALVEX_SOURCE_DIR.
    for (const char* name : {"/examples/semisub/semisub.tvq", "/examples/spar/spar.tvq"}) {
        reset_model_store();
        round_trip(e2e::read_file(std::string(TALVEX_SOURCE_DIR) + name));
    }
}

TEST_F(ReaderTest, TabulatedAndFiniteElementCharacteristicsSurviveARoundTrip) {
    // Characteristic 1 is a single-level 5-field table. Characteristic 2 is linpty 3 with 25
    // points and two segments, one carrying buoy 1. The buoy has two force points and all five
    // drag and mass values.
    const std::string file =
        "VESSEL POSITION\nTabulated\n1.5 -2.5 0 30\n" + line_group(1, 1, "12 -3", "10 30 0") +
        line_group(2, 2, "12 3", "-10 700 0") + "LINE CHARACTERISTICS\n1\n1 3\n" +
        "100.5 10 9 1 2 900 8\n200 20 19 2 3 950 16\n300 40 38 3 4 1000 35\n" +
        "LINE CHARACTERISTICS\n2\n3 25\n2 1 1\n5 12 150 3000 0.5\n"
        "1 1 30 1 400 1 2500 1\n2 0 15 0 80 1 2000 2\n"
        "1 0.09 2E8 1 1.5 0.87 2 0.4\n2 0.05 1E8 1 0.02 0.9 1 0.1\n"
        "BUOY DATA\n1 2 1\n-10 -20\n0 30\n1.5 2.5 3 0.5 0.7\nEND\n";
    round_trip(file);
    EXPECT_EQ(mooring_system().tabok(1), 1);
}

}  // namespace
}  // namespace talvex::test::roundtrip_tests
