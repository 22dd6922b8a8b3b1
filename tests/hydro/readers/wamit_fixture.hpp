// Helpers of the WAMIT reader tests: the public semi-submersible run of the
// semi-submersible example, scratch variants of its files, and a fixture that connects
// a file to a unit with the messages on their own unit.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "support/scratch.hpp"
#include "support/shared_fixtures.hpp"
#include "support/wamit_tables.hpp"

namespace talvex::wamit_test {

inline constexpr int NUMERIC_UNIT = 31;
inline constexpr int LOG_UNIT = 32;
inline constexpr int MSG_UNIT = 41;

class WamitTest : public ::testing::Test {
protected:
    void SetUp() override { reset_all(); }
    void TearDown() override { reset_all(); }
    static void reset_all() {
        fio::reset();
        reset_io_units();
        ERRFLAG_CLEAR();
    }

    // Connects file to unit (read only) and gives the messages a fresh file.
    void open(int unit, const std::filesystem::path& file) {
        fio::OpenOptions old;
        old.status = fio::OpenStatus::Old;
        old.read_only = true;
        ASSERT_EQ(fio::open(unit, file.string(), old), 0) << file;
        if (!messages_open_) open_messages();
    }
    // Starts the messages afresh.
    void clear_messages() {
        fio::close(MSG_UNIT);
        messages_open_ = false;
        open_messages();
    }
    void open_messages() {
        std::filesystem::remove(dir_ / "messages.txt");
        fio::OpenOptions fresh;
        fresh.status = fio::OpenStatus::Unknown;
        ASSERT_EQ(fio::open(MSG_UNIT, (dir_ / "messages.txt").string(), fresh), 0);
        io_units().error_unit() = MSG_UNIT;
        messages_open_ = true;
    }
    // Writes a scratch file and connects it.
    void open_text(int unit, const std::string& name, const std::string& contents) {
        dir_.write(name, contents);
        open(unit, dir_ / name);
    }
    // The message lines written so far, without trailing blanks.
    std::vector<std::string> messages() {
        fio::flush(MSG_UNIT);
        return e2e::split_lines(e2e::read_file(dir_ / "messages.txt"), true);
    }
    std::string message_text() {
        std::string s;
        for (const auto& l : messages()) s += l + "\n";
        return s;
    }
    // The message lines as one text: each line without its outer blanks,
    // the lines joined by one blank.  A report line too long for its 79
    // places is broken at a blank (where a long scratch path pushes it),
    // so that a message reads here as written whatever the path's length.
    std::string message_flow() {
        std::string s;
        for (const auto& l : messages()) {
            const std::size_t first = l.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            s += (s.empty() ? "" : " ") + l.substr(first, l.find_last_not_of(' ') + 1 - first);
        }
        return s;
    }

    e2e::ScratchDir dir_;
    bool messages_open_ = false;
};

// The lines of a semisub file of the example (line ends removed, CR kept out).
inline std::vector<std::string> semisub_lines(const std::filesystem::path& file) {
    return e2e::split_lines(e2e::read_file(file));
}

inline std::string join_lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

}  // namespace talvex::wamit_test
