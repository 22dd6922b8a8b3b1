// ctest-labels: statics_speed
// The mooring initialisation with its catenary characteristics computed
// ahead on worker threads gives the same tables, bit for bit, and the same
// transcript, in line order, as with every characteristic computed in the
// line loop on one thread.
#include <cstring>

#include "../model/inimoor_fixture.hpp"
#include "platform/fio/format.hpp"

namespace inimoortest::inimoor_parallel_tests {
namespace {

// Everything INIMOOR leaves in the model for the lines.
std::vector<float> snapshot() {
    MOORING_SYSTEM& m = mooring_system();
    std::vector<float> v;
    for (int i = 1; i <= mooring_sizes()(MS_NLIN); ++i) {
        const int l = m.line_list(i);
        const int c = m.lichar(l);
        for (int k = 1; k <= m.nvl(c); ++k)
            for (int p = 1; p <= m.npocha(c); ++p)
                for (float f : {m.xllc(p, k, l), m.tenslc(p, k, l), m.txlc(p, k, l), m.tylc(p, k, l),
                                m.tzlc(p, k, l), m.susplc(p, k, l), m.tenalc(p, k, l), m.char_aux(p, k, l)})
                    v.push_back(f);
        for (float f : {m.alfa(l), m.tens(l), m.xhor(l), m.x1ganc(l), m.x2ganc(l)}) v.push_back(f);
        v.push_back(static_cast<float>(m.tabok(l)));
        v.push_back(static_cast<float>(m.inireq(l)));
    }
    return v;
}

class InimoorParallel : public Inimoor {
protected:
    // INIMOOR on the freshly read semi-submersible with the three-level
    // current (every line computed) on the given number of threads: the
    // model's tables and the call's transcript.
    std::pair<std::vector<float>, std::string> once(int threads, bool current) {
        reset_model_store();
        reset_current_profile();
        reset_licha1_state();
        read_semisub();
        if (current) env_dat_profile(1);
        inimoor_services().threads = threads;
        const std::size_t before = lis().size();
        EXPECT_EQ(run(), 0);
        return {snapshot(), lis().substr(before)};
    }
};

TEST_F(InimoorParallel, ThreadsGiveTheTablesAndTranscriptOfOneThread) {
    for (bool current : {true, false}) {
        SCOPED_TRACE(current ? "current" : "no current");
        const auto serial = once(1, current);
        const auto parallel = once(4, current);
        ASSERT_EQ(serial.first.size(), parallel.first.size());
        ASSERT_FALSE(serial.first.empty());
        for (std::size_t i = 0; i < serial.first.size(); ++i)
            ASSERT_EQ(std::memcmp(&serial.first[i], &parallel.first[i], sizeof(float)), 0) << "value " << i;
        EXPECT_EQ(serial.second, parallel.second);
        // The transcript names the lines in their order.
        std::size_t at = 0;
        for (int l : lines()) {
            const std::string text = " Computing characteristic of line " + fio::edit_I(l, 3);
            const std::size_t found = parallel.second.find(text, at);
            ASSERT_NE(found, std::string::npos) << text;
            at = found + text.size();
        }
    }
}

// A test double in place of the characteristic routine is never run ahead
// on other threads: it sees every call, in line order, on the caller's
// thread.
TEST_F(InimoorParallel, ADoubleSeesEveryCallInLineOrder) {
    read_semisub();
    env_dat_profile(1);
    rec.install();
    inimoor_services().threads = 4;
    ASSERT_EQ(run(), 0);
    const std::vector<Call> calls = rec.of("LICHA1");
    ASSERT_EQ(calls.size(), 2 * lines().size());
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].line, lines()[i / 2]);
}

}  // namespace
}  // namespace inimoortest::inimoor_parallel_tests
