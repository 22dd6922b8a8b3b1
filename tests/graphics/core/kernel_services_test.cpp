// ctest-labels: kernel_services
// The kernel's small services, the placeholder drivers, the driver support
// services with their output object and word store, and the answers of the
// picture-memory writers, on the recording driver.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_picture_memory.hpp"
#include "graphics/core/kvgl_placeholders.hpp"
#include "graphics/core/kvgl_services.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_stroke_font.hpp"
#include "graphics/core/kvgl_text.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "platform/winsys/winsys.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"

namespace kernel_services_tests {

using namespace kvgl;
using kvgl::testing::ends_run;
using kvgl::testing::RecordingDriver;

namespace {

// Turns each byte of s into one 32-bit word. It reads the byte as unsigned char, so bytes above
// 127 become 128..255 rather than negative values. The device read and write functions tested
// below take characters in this one-per-word form.
std::vector<std::int32_t> words_of(const std::string& s) {
    std::vector<std::int32_t> w;
    for (unsigned char c : s) w.push_back(c);
    return w;
}

// Does the reverse of words_of for the first n words, keeping only the low 8 bits of each word.
// The caller must keep n within w.size(), because the index is not checked.
std::string text_of(const std::vector<std::int32_t>& w, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s.push_back(static_cast<char>(w[static_cast<std::size_t>(k)] & 0xFF));
    return s;
}

using KernelServices = kvgl::testing::RecordingKernel;

// ---- small services ----------------------------------------------------------

TEST(KernelSmallServices, ColourCodes) {
    // Each case pairs an RGB triple with the code RGB_TO_COLOUR_CODE must give. The cases include
    // black, white and pure red.
    struct Case {
        int r, g, b, code;
    };
    for (const Case c : {Case{200, 100, 30, 50}, Case{0, 0, 0, 100}, Case{20, 120, 20, 0}, Case{255, 255, 255, 0},
                         Case{127, 63, 127, 100}, Case{128, 64, 0, 50}, Case{0, 192, 255, 70}, Case{255, 0, 0, 60}}) {
        // The out-parameter starts at -1, so a call that writes nothing fails every case whose
        // code is 0 or above.
        int code = -1;
        RGB_TO_COLOUR_CODE(c.r, c.g, c.b, code);
        EXPECT_EQ(code, c.code) << c.r << " " << c.g << " " << c.b;
    }
}

// Each 0 passed in adds one to count and returns the new run length: 1, 2, 3. A non-zero character
// (65) returns 4, one more than the run, and sets count back to 0.
TEST(KernelSmallServices, NulRunCount) {
    int count = 0;
    EXPECT_EQ(COUNT_NUL_RUN(0, count), 1);
    EXPECT_EQ(COUNT_NUL_RUN(0, count), 2);
    EXPECT_EQ(COUNT_NUL_RUN(0, count), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(COUNT_NUL_RUN(65, count), 4);
    EXPECT_EQ(count, 0);
}

// Registers the recording driver at device index 3, then opens types 2 and 1. Mode 1 with 172
// gives 328, and mode 0 with 211 gives 523. An address above 1024 carries a selector: 2 * 1024 +
// 72 = 2120 selects type 2 and gives back 72.
TEST_F(KernelServices, DeviceAddressSelectsAndConverts) {
    register_driver(3, &rec);  // workstation type 2
    NITDEV(2);
    NITDEV(1);
    int tool = 0;
    DEVICE_ADDRESS(172, 1, tool);
    EXPECT_EQ(tool, 328);
    EXPECT_EQ(device_interface().current_type, 1) << "no selector: nothing selected";
    DEVICE_ADDRESS(211, 0, tool);
    EXPECT_EQ(tool, 523);
    DEVICE_ADDRESS(2 * 1024 + 72, 1, tool);
    EXPECT_EQ(tool, 72);
    EXPECT_EQ(device_interface().current_type, 2);
    // After SELDEV(1) brings type 1 back, the same selector address in mode 0 still yields 72. It
    // also records an error, and leaves type 1 current.
    SELDEV(1);
    DEVICE_ADDRESS(2 * 1024 + 72, 0, tool);  // another mode: error 041, severity 2
    EXPECT_EQ(tool, 72);
    // error_number * 10 + error_severity folds both into one number, so error 41 with severity 2
    // reads as 412. error_value keeps the whole address, 2120.
    const GRAPHICS_STATE& g = graphics_state();
    EXPECT_EQ(g.error_number * 10 + g.error_severity, 412);
    EXPECT_EQ(g.error_value, 2 * 1024 + 72);
    EXPECT_EQ(device_interface().current_type, 1);
}

// The arguments are the text, the value, the value's field width and the text length. Each line
// starts with a blank. A width of 0 writes the text alone. An eight-digit value in 7 columns keeps
// its last seven digits.
TEST_F(KernelServices, ErrorFileLines) {
    const std::string text26 = "Illegal value of argument.";
    ASSERT_EQ(text26.size(), 26u);
    WRITE_ERROR_FILE_LINE(text26, -5, 7, 26);
    WRITE_ERROR_FILE_LINE("Value", 12345678, 7, 5);
    WRITE_ERROR_FILE_LINE("Value", -1234567, 7, 5);
    WRITE_ERROR_FILE_LINE("Only text", 99, 0, 9);
    WRITE_ERROR_FILE_LINE("", 0, 3, 0);
    // out is the fixture's captured output, so each WRITE_ERROR_FILE_LINE call shows up as one
    // line.
    const auto lines = e2e::split_lines(out.text());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], " " + text26 + "     -5");
    EXPECT_EQ(lines[1], " Value2345678");
    EXPECT_EQ(lines[2], " Valu-1234567") << "a full field puts the sign on the text's last column";
    EXPECT_EQ(lines[3], " Only text");
    // The empty text with width 3 leaves the leading blank plus "  0", four characters in all.
    EXPECT_EQ(lines[4], "   0");
}

// ---- placeholder drivers -----------------------------------------------------

TEST_F(KernelServices, PlaceholdersAnnounceAndRefuse) {
    // Pairs a device type with the four-letter name its placeholder prints. Several types share
    // one name.
    struct Case {
        int type;
        const char* name;
    };
    const Case cases[] = {{89, "TX45"}, {19, "CC81"}, {86, "CC81"}, {57, "REGI"}, {64, "REGI"}, {74, "REGI"}, {65, "WW32"}, {66, "WW32"}, {68, "TPAZ"}, {70, "TPAZ"}, {20, "TX14"}, {21, "TX14"}, {2, "SNAP"}, {91, "NDLA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // NITDEV on a placeholder ends the run, so each case resets the run state. It also points
        // print unit 1 at a fresh captured unit, where the announcement can be read.
        talvex::reset_run_state();
        e2e::CapturedUnit print(42);
        int in = 5, pu = print.unit();
        talvex::IO_UNITS_GETSET(1, in, pu);
        // The placeholder records error 13 with severity 3, read as 133, and keeps the refused
        // type as the error value.
        EXPECT_TRUE(ends_run([&] { NITDEV(c.type); }));
        const GRAPHICS_STATE& g = graphics_state();
        EXPECT_EQ(g.error_number * 10 + g.error_severity, 133);
        EXPECT_EQ(g.error_value, c.type);
        const auto lines = e2e::split_lines(print.text());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], std::string(" ") + c.name + "-Driver not impl. or at least not loaded");
        // One blank, the 4-letter name and the 40-character fixed text make 45 columns.
        EXPECT_EQ(lines[0].size(), 45u);
        EXPECT_EQ(device_interface().slot_device[0], 0) << "the slot is freed again";
    }
    // Counts the device indices that have a placeholder name. The loop below lists 15 indices that
    // must have none.
    int placeholders = 0;
    for (int index = 1; index <= DEVICE_COUNT; ++index) placeholders += placeholder_name(index).has_value();
    EXPECT_EQ(placeholders, 47);
    for (int index : {1, 2, 5, 7, 9, 10, 14, 18, 23, 44, 47, 56, 57, 58, 62})
        EXPECT_FALSE(placeholder_name(index).has_value()) << index;
}

// With OP_EXECUTE and word(1) = 0, DRIVER_NOT_LOADED writes -1 into word(1) and leaves param(1)
// alone. Close, control and any other op, such as 7, put 133 in param(1). None of these print
// anything.
TEST_F(KernelServices, PlaceholderExecuteAndNullDevice) {
    DEVICE_INTERFACE& d = device_interface();
    d.word(1) = 0;
    d.param(1) = 17;
    int op = OP_EXECUTE;
    DRIVER_NOT_LOADED(op, "TX45");
    EXPECT_EQ(d.word(1), -1);
    EXPECT_EQ(d.param(1), 17) << "the return code is untouched";
    for (int other : {OP_CLOSE, OP_CONTROL, 7}) {
        d.param(1) = 0;
        op = other;
        DRIVER_NOT_LOADED(op, "TX45");
        EXPECT_EQ(d.param(1), 133);
    }
    EXPECT_TRUE(out.text().empty());

    // A real instruction in word(1) turns the execute into a run-ending error: 13 with severity 4,
    // value 2.
    d.word(1) = make_instruction(5, 1, 0);
    op = OP_EXECUTE;
    EXPECT_TRUE(ends_run([&] { DRIVER_NOT_LOADED(op, "TX45"); }));
    const GRAPHICS_STATE& g = graphics_state();
    EXPECT_EQ(g.error_number * 10 + g.error_severity, 134);
    EXPECT_EQ(g.error_value, 2);

    // Type 1, the null device, reaches no placeholder.
    talvex::reset_run_state();
    // Type 1 is opened with the print unit captured, to show that it takes slot 1 and prints no
    // announcement.
    e2e::CapturedUnit print(42);
    int in = 5, pu = print.unit();
    talvex::IO_UNITS_GETSET(1, in, pu);
    NITDEV(1);
    EXPECT_EQ(graphics_state().current_slot, 1);
    EXPECT_TRUE(print.text().empty());
}

// ---- driver support ------------------------------------------------------------

TEST_F(KernelServices, PlotFileHeaderTexts) {
    // Pins the local time through the winsys query hook, so the date and time texts are known.
    winsys::Queries q;
    q.local_time = [] { return winsys::make_time(2024, 3, 5, 9, 5, 3); };
    winsys::set_queries(q);
    struct Case {
        int code;
        std::string text;
    };
    // Code 1 gives a fixed text, 3 the date, 4 the time and 5 both. Codes 0, 2 and 6 give "?".
    const Case cases[] = {{1, "VANDU(KVGL-F)"}, {3, "Tue Mar  5 2024"}, {4, "09:05:03"}, {5, "Tue Mar  5 09:05:03 2024"}, {0, "?"}, {2, "?"}, {6, "?"}};
    for (const Case& c : cases) {
        // The buffer is prefilled with '#' so that the check can see exactly which columns were
        // written.
        std::string buffer(40, '#');
        int length = -1;
        PLOT_FILE_HEADER_TEXT(c.code, buffer, length);
        EXPECT_EQ(length, static_cast<int>(c.text.size())) << c.code;
        EXPECT_EQ(buffer, c.text + std::string(40 - c.text.size(), '#')) << "the rest keeps its contents";
    }
    // A 4-character buffer still gets the full length, 24, back. Only the first 4 characters are
    // stored.
    std::string small(4, '#');
    int length = 0;
    PLOT_FILE_HEADER_TEXT(5, small, length);
    EXPECT_EQ(length, 24);
    EXPECT_EQ(small, "Tue ") << "nothing beyond the caller's buffer";
}

// DEVOPT stores 20 integers, 20 reals and 10 texts. FETCH_DEVICE_OPTIONS is then asked for 25, 25
// and 12, and returns no more than were stored. Slots past that keep their -1 fill.
TEST_F(KernelServices, DeviceOptionsHandedToTheDriver) {
    const std::vector<int> ints{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const std::vector<float> reals(20, 2.5f);
    std::vector<std::string_view> texts{"alpha", "be", "", "delta", "e", "f", "g", "h", "i", "jjjj"};
    DEVOPT(ints, 20, reals, 20, texts, 10);
    std::vector<int> gi(25, -1), gl(12, -1);
    std::vector<float> gr(25, -1.0f);
    // Each OptionText is filled with '#', so a text shorter than the entry leaves the rest
    // untouched, as in "alpha##". gl receives the lengths: 5 for "alpha", 0 for "", 4 for "jjjj".
    std::vector<OptionText> gt(12);
    for (auto& t : gt) t.fill('#');
    FETCH_DEVICE_OPTIONS(gi, 25, gr, 25, gl, gt, 12);
    EXPECT_EQ(gi[19], 20);
    EXPECT_EQ(gi[20], -1) << "at most 20 integers";
    EXPECT_EQ(gr[19], 2.5f);
    EXPECT_EQ(gr[20], -1.0f);
    EXPECT_EQ(gl[0], 5);
    EXPECT_EQ(std::string(gt[0].data(), 7), "alpha##");
    EXPECT_EQ(gl[2], 0);
    EXPECT_EQ(gl[9], 4);
    EXPECT_EQ(gl[10], -1) << "at most 10 texts";
    std::vector<int> few(2, -1);
    // The vector has 2 elements but the count says 25. The fetch stops at the vector's end and
    // writes 1 and 2. Counts of 0 fetch no reals and no texts.
    FETCH_DEVICE_OPTIONS(few, 25, gr, 0, gl, gt, 0);  // short caller arrays are not overrun
    EXPECT_EQ(few[1], 2);
    std::int64_t handle = 9;
    // The window handle comes back as 0 here, replacing the 9.
    GET_WINDOW_HANDLE(handle);
    EXPECT_EQ(handle, 0);
}

// The injected sleeper records each duration instead of sleeping. Per the expected list, 0 becomes
// 1000 ms, while 25000 and -5 become 10000 ms. 250 and 10000 pass through unchanged.
TEST_F(KernelServices, SleepIsCappedAndInjectable) {
    std::vector<int> slept;
    driver_io().sleeper = [&](int ms) { slept.push_back(ms); };
    for (int n : {0, 25000, -5, 250, 10000}) sleep_ms(n);
    EXPECT_EQ(slept, (std::vector<int>{1000, 10000, 10000, 250, 10000}));
}

TEST_F(KernelServices, WritesGoOutWhole) {
    std::vector<std::size_t> calls;
    std::string written;
    std::size_t per_call = 1000;
    // This stub accepts at most per_call bytes per call and logs the size requested. With per_call
    // 1000, every request is taken in full.
    driver_io().write_fn = [&](int, const void* bytes, std::size_t n) -> ssize_t {
        const std::size_t m = std::min(n, per_call);
        calls.push_back(n);
        written.append(static_cast<const char*>(bytes), m);
        return static_cast<ssize_t>(m);
    };
    std::string text;
    for (int k = 0; k < 200; ++k) text.push_back(static_cast<char>('a' + k % 26));
    const auto w = words_of(text);
    // 200 characters go out in requests of 80, 80 and 40, and the call returns the full count.
    EXPECT_EQ(write_device_chars(5, w, 200), 200);
    EXPECT_EQ(calls, (std::vector<std::size_t>{80, 80, 40}));
    EXPECT_EQ(written, text);
    calls.clear();
    // A count of 0 returns 0 without calling the writer.
    EXPECT_EQ(write_device_chars(5, w, 0), 0);
    EXPECT_TRUE(calls.empty());

    // A write that takes 7 bytes at a time, and one interrupted call.
    per_call = 7;
    written.clear();
    bool interrupted = false;
    // Keeps the 7-byte stub, so the wrapper can hand over to it after its single EINTR failure.
    auto slow = driver_io().write_fn;
    driver_io().write_fn = [&](int fd, const void* b, std::size_t n) -> ssize_t {
        if (!interrupted) {
            interrupted = true;
            errno = EINTR;
            return -1;
        }
        return slow(fd, b, n);
    };
    EXPECT_EQ(write_device_chars(5, w, 200), 200);
    EXPECT_EQ(written, text);

    // Restores the real writer. Both ends of a fresh pipe are closed, so fds[1] is a descriptor
    // that is no longer open.
    reset_driver_io();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[1]);
    ::close(fds[0]);
    EXPECT_EQ(write_device_chars(fds[1], w, 10), -1) << "a closed descriptor";
    EXPECT_EQ(write_device_chars(-3, w, 10), -1);
    // w holds 200 words, so asking for 201 is refused before anything is written.
    EXPECT_EQ(write_device_chars(5, w, 201), -1) << "more characters than the array holds";
}

// The pipe carries three lines: "abcde", "xyz\r" and a 200-byte line whose last byte is 200.
// Closing the write end makes the reader see end of input after them.
TEST_F(KernelServices, LinesAreReadWhole) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string input = "abcde\nxyz\r\n";
    std::string long_line;
    for (int k = 0; k < 200; ++k) long_line.push_back(static_cast<char>(k == 199 ? 200 : 'A' + k % 26));
    input += long_line + "\n";
    ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(fds[1]);
    std::vector<std::int32_t> buf(300, -1);
    // With a limit of 3, "abc" is stored and buf[3] stays untouched. The next read starts at
    // "xyz", so the rest of an overlong line, "de" and its newline, is dropped.
    EXPECT_EQ(read_device_line(fds[0], buf, 3), 3);
    EXPECT_EQ(text_of(buf, 3), "abc");
    EXPECT_EQ(buf[3], -1);
    // The newline ends the line and is not stored, so "xyz\r" counts 4.
    EXPECT_EQ(read_device_line(fds[0], buf, 80), 4);
    EXPECT_EQ(text_of(buf, 4), "xyz\r") << "the carriage return is kept";
    EXPECT_EQ(read_device_line(fds[0], buf, 300), 200);
    EXPECT_EQ(buf[199], 200) << "bytes above 127 are stored as 0..255";
    EXPECT_EQ(buf[80], 'A' + 80 % 26);
    // Once the input is exhausted, every read returns 0, even into a smaller buffer.
    EXPECT_EQ(read_device_line(fds[0], buf, 300), 0) << "end of input";
    std::vector<std::int32_t> two(2);
    EXPECT_EQ(read_device_line(fds[0], two, 10), 0);
    ::close(fds[0]);
}

TEST_F(KernelServices, OutputFilesAreCreatedOrTruncated) {
    // Names relative to the test's own folder, so that they fit wherever
    // that folder lies: 79 characters are taken whole, 80 refused without
    // a file under any name.
    e2e::ScratchDir dir;
    // Makes the scratch folder the working folder while `here` lives, so the relative names below
    // are created there.
    const e2e::WorkingFolder here(dir.path());
    const std::string name(79, 'p');
    // With umask 022 set around the call, the new file's permission bits must come out as 0644.
    const mode_t old = ::umask(022);
    const int fd = create_output_file(words_of(name), static_cast<int>(name.size()));
    ::umask(old);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "xyz", 3), 3);
    ::close(fd);
    struct stat st {};
    EXPECT_EQ(::stat(name.c_str(), &st), 0) << "all 79 characters name the file";
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // Creating the same name again succeeds and truncates the 3 bytes written before.
    const int again = create_output_file(words_of(name), 79);
    EXPECT_GE(again, 0);
    ::close(again);
    EXPECT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0) << "an existing file is emptied";
    const std::string longer = name + "q";
    // An 80-character name returns -1.
    EXPECT_EQ(create_output_file(words_of(longer), 80), -1);
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        made.push_back(entry.path().filename().string());
    EXPECT_EQ(made, std::vector<std::string>{name}) << "nothing under a cut name";
    // A name under /proc/self, where no file can be created, returns -1.
    const std::string nowhere = "/proc/self/kvgl_no_such_file";
    EXPECT_EQ(create_output_file(words_of(nowhere), static_cast<int>(nowhere.size())), -1);
}

TEST_F(KernelServices, DeviceOutputReportsTheFirstFailureOnce) {
    NITDEV(1);
    int calls = 0;
    // Every write fails with ENOSPC and is counted, to show how often DeviceOutput calls the
    // writer.
    driver_io().write_fn = [&](int, const void*, std::size_t) -> ssize_t {
        ++calls;
        errno = ENOSPC;
        return -1;
    };
    DeviceOutput output;
    output.open(9);
    // The first failing write returns false and marks the output failed. The second does not reach
    // the writer at all.
    EXPECT_FALSE(output.write("first"));
    EXPECT_TRUE(output.failed());
    EXPECT_FALSE(output.write("second"));
    EXPECT_EQ(calls, 1) << "later output is dropped";
    const GRAPHICS_STATE& g = graphics_state();
    // The failure is recorded as error 35 with severity 2, with the errno value as error_value (28
    // is ENOSPC on Linux).
    EXPECT_EQ(g.error_number * 10 + g.error_severity, 352);
    EXPECT_EQ(g.error_value, 28);
    const auto report = e2e::split_lines(out.text());
    ASSERT_EQ(report.size(), 7u) << "one report";
    EXPECT_EQ(std::stoi(report[5].substr(17)), 28);

    std::string written;
    driver_io().write_fn = [&](int, const void* b, std::size_t n) -> ssize_t {
        written.append(static_cast<const char*>(b), n);
        return static_cast<ssize_t>(n);
    };
    // Reopening with a working writer clears the failed state. flush_line then sends the line
    // buffer's contents and sets its count back to 0.
    output.open(9);
    EXPECT_TRUE(output.write("again"));
    DRIVER_LINE_BUFFER& line = driver_line_buffer();
    EXPECT_TRUE(line.append(" line"));
    EXPECT_TRUE(output.flush_line(line));
    EXPECT_EQ(line.count, 0);
    EXPECT_EQ(written, "again line");
}

// An output never opened, or stopped, writes nothing and reports nothing;
// only descriptors 3 and above open for writing are usable.
TEST_F(KernelServices, StoppedDeviceOutputIsSilent) {
    // The output is tried in three states: never opened, opened, then stopped. Only the write
    // while open reaches the writer, and nothing is reported.
    NITDEV(1);
    int calls = 0;
    driver_io().write_fn = [&](int, const void*, std::size_t n) -> ssize_t {
        ++calls;
        return static_cast<ssize_t>(n);
    };
    DeviceOutput output;
    EXPECT_FALSE(output.write("before"));
    output.open(9);
    EXPECT_TRUE(output.write("during"));
    output.stop();
    EXPECT_FALSE(output.active());
    EXPECT_FALSE(output.write("after"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(graphics_state().error_number, 0);
    EXPECT_EQ(out.text(), "");

    // A pipe gives one read end and one write end. A dup of the write end, closed at once, gives a
    // number that is no longer open.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int closed = ::dup(ends[1]);
    ::close(closed);
    const struct {
        int fd;
        bool usable;
    } cases[] = {{0, false}, {1, false}, {2, false}, {ends[0], false}, {ends[1], true}, {closed, false}, {-1, false}};
    for (const auto& c : cases) EXPECT_EQ(DeviceOutput::writable_descriptor(c.fd), c.usable) << c.fd;
    ::close(ends[0]);
    ::close(ends[1]);
}

// The line buffer holds DRIVER_LINE_ENTRIES characters. After filling all but one, a two-character
// append is refused whole, a single character fills the last slot, and one more is refused.
TEST(KernelLineBuffer, OverflowIsRefused) {
    DRIVER_LINE_BUFFER line;
    EXPECT_TRUE(line.append(std::string(DRIVER_LINE_ENTRIES - 1, 'x')));
    EXPECT_FALSE(line.append("yz")) << "no partial text";
    EXPECT_TRUE(line.append('y'));
    EXPECT_FALSE(line.append('z'));
    EXPECT_EQ(line.count, DRIVER_LINE_ENTRIES);
}

// ---- word store -----------------------------------------------------------------

TEST(KernelWordStore, RandomOperationsAgainstAModel) {
    // Runs 3000 random steps against a map of block start to contents. The fixed seed makes the
    // run repeatable. Each step allocates (always when no block is live), releases, writes a
    // random range or reads back and probes past the end.
    reset_word_store();
    std::mt19937 gen(68069);
    std::map<int, std::vector<std::int32_t>> model;  // block -> contents
    for (int step = 0; step < 3000; ++step) {
        const int what = static_cast<int>(gen() % 4);
        if (what == 0 || model.empty()) {
            const int n = 1 + static_cast<int>(gen() % 300);
            // Blocks are taken as the ranges [b, b + n), and none may overlap a live block.
            const int b = ALLOCATE_WORDS(n);
            ASSERT_GT(b, 0);
            for (const auto& [other, words] : model) {
                const bool apart = b + n <= other || other + static_cast<int>(words.size()) <= b;
                ASSERT_TRUE(apart) << "blocks overlap";
            }
            std::vector<std::int32_t> got(static_cast<std::size_t>(n), -1);
            // The last argument picks the direction: 0 copies store words into the array, 1 copies
            // the array into the store. Offsets are 1-based, and 0 means success.
            ASSERT_EQ(copy_store_words(b, 1, got, n, 0), 0);
            for (std::int32_t w : got) ASSERT_EQ(w, 0) << "a new block is cleared";
            model[b] = got;
        } else {
            auto it = model.begin();
            std::advance(it, static_cast<long>(gen() % model.size()));
            auto& [b, words] = *it;
            const int size = static_cast<int>(words.size());
            if (what == 1) {
                release_words(b);
                model.erase(it);
            } else if (what == 2) {
                // off is drawn from 1..size and n from 1..size - off + 1, so the write ends inside
                // the block. For size 10 and off 10, n is 1.
                const int off = 1 + static_cast<int>(gen() % static_cast<unsigned>(size));
                const int n = 1 + static_cast<int>(gen() % static_cast<unsigned>(size - off + 1));
                std::vector<std::int32_t> data(static_cast<std::size_t>(n));
                for (auto& w : data) w = static_cast<std::int32_t>(gen());
                ASSERT_EQ(copy_store_words(b, off, data, n, 1), 0);
                // off is 1-based, hence the -1 when the write is mirrored into the model.
                std::copy(data.begin(), data.end(), words.begin() + off - 1);
            } else {
                std::vector<std::int32_t> got(static_cast<std::size_t>(size));
                ASSERT_EQ(copy_store_words(b, 1, got, size, 0), 0);
                ASSERT_EQ(got, words);
                std::vector<std::int32_t> over(static_cast<std::size_t>(size + 1));
                // Reading one word past the block, or starting at offset 0, returns -1.
                EXPECT_EQ(copy_store_words(b, 1, over, size + 1, 0), -1) << "beyond the block";
                EXPECT_EQ(copy_store_words(b, 0, over, 1, 0), -1);
            }
        }
    }
    for (const auto& [b, words] : model) {
        std::vector<std::int32_t> got(words.size());
        ASSERT_EQ(copy_store_words(b, 1, got, static_cast<int>(got.size()), 0), 0);
        EXPECT_EQ(got, words);
    }
    reset_word_store();
}

// With a cap of 100 words, 60 words go at location 1. 41 more would make 101 and return 0, but 40
// fit at 61.
TEST(KernelWordStore, ExhaustionFixedAreasAndRelease) {
    reset_word_store();
    word_store().cap_words = 100;
    int a = ALLOCATE_WORDS(60);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(ALLOCATE_WORDS(41), 0) << "beyond the cap";
    const int b = ALLOCATE_WORDS(40);
    EXPECT_EQ(b, 61);
    // RELEASE_STORE_BLOCK takes a reference and sets it to 0, as ref shows.
    RELEASE_STORE_BLOCK(a);
    int ref = b;
    RELEASE_STORE_BLOCK(ref);
    EXPECT_EQ(ref, 0);
    // After both releases the two free ranges merge, so all 100 words fit again at 1. A request
    // for 0 words returns 0.
    EXPECT_EQ(ALLOCATE_WORDS(100), 1) << "released neighbours join";
    EXPECT_EQ(ALLOCATE_WORDS(0), 0);
    reset_word_store();
    // location_of gives the same place on a repeated call. The transfer buffer takes
    // LIBRARY_TRANSFER_WORDS words, and store_word reads its last word by absolute location.
    const int head = location_of(FixedArea::WORKSPACE_CHAIN_HEAD);
    EXPECT_GT(head, 0);
    EXPECT_EQ(location_of(FixedArea::WORKSPACE_CHAIN_HEAD), head);
    const int transfer = location_of(FixedArea::LIBRARY_TRANSFER_BUFFER);
    std::vector<std::int32_t> buf(LIBRARY_TRANSFER_WORDS, 7);
    EXPECT_EQ(copy_store_words(transfer, 1, buf, LIBRARY_TRANSFER_WORDS, 1), 0);
    EXPECT_EQ(store_word(transfer + LIBRARY_TRANSFER_WORDS - 1), 7);
    reset_word_store();
}

// ---- picture-memory writers --------------------------------------------------------

TEST_F(KernelServices, PictureMemoryWritersAnswerTheControls) {
    DEVICE_INTERFACE& d = device_interface();
    // Stores params in param(1..n) and sets control_word to code + 256 * n. For example, CTRL_OPEN
    // with six params becomes CTRL_OPEN + 1536.
    auto control = [&](int code, std::vector<int> params) {
        for (std::size_t k = 0; k < params.size(); ++k) d.param(static_cast<int>(k) + 1) = params[k];
        d.control_word = code + 256 * static_cast<int>(params.size());
    };
    // The store driver, on device index 1.
    d.device_index = MEMORY_STORE_INDEX;
    // Open answers with 1, 0, 1 in params 4 to 6.
    control(CTRL_OPEN, {0, 0, 0, 9, 9, 9});
    DEVICE_DISPATCH(OP_CONTROL);
    EXPECT_EQ(d.param(4), 1);
    EXPECT_EQ(d.param(5), 0);
    EXPECT_EQ(d.param(6), 1);
    // The capabilities control fills words 8 and 16 and the reals from real(81) on.
    control(CTRL_CAPABILITIES, {0, 1, 9, 81});
    DEVICE_DISPATCH(OP_CONTROL);
    EXPECT_EQ(d.word(8), 1);
    EXPECT_EQ(d.word(16), 5);
    const float reals[6] = {1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(d.real(81 + k), reals[k]);
    d.set_real(87, -3.0f);
    // With param 3 at 2, only reals 81 and 82 are written, so the -3 placed in real(83) survives.
    control(CTRL_CAPABILITIES, {0, 1, 2, 81});
    d.set_real(83, -3.0f);
    DEVICE_DISPATCH(OP_CONTROL);
    EXPECT_EQ(d.real(83), -3.0f) << "no more reals than requested";
    // Sets the picture state, executes one instruction with count word 4, then ends the stored
    // picture, which answers in param(1) and stops recording.
    control(CTRL_PICTURE_STATE, {0, 100, 2, 0, 5, 40});
    DEVICE_DISPATCH(OP_CONTROL);
    d.word(1) = make_instruction(5, 1, 0);
    d.count_word() = 4;
    DEVICE_DISPATCH(OP_EXECUTE);
    control(CTRL_END_STORED_PICTURE, {77});
    DEVICE_DISPATCH(OP_CONTROL);
    EXPECT_EQ(d.param(1), 2) << "write position - start after an empty hand-over";
    EXPECT_EQ(store_driver_state().recording, 0);

    // The recorder, through REPLAY_PICTURE.
    control(CTRL_PICTURE_STATE, {0, 100, 2, 8, 5, 40});
    // The picture state's fourth param is now 8, and the recorder keeps it AND 7: 8 & 7 = 0.
    int op = OP_CONTROL;
    REPLAY_PICTURE(op);
    EXPECT_EQ(picture_recorder().recording, 0) << "K AND 7";
    op = OP_EXECUTE;
    REPLAY_PICTURE(op);
    // CTRL_PICTURE_STORE gives the block and position the recorder keeps as its announced place.
    control(CTRL_PICTURE_STORE, {0, 12, 34});
    op = OP_CONTROL;
    REPLAY_PICTURE(op);
    EXPECT_EQ(picture_recorder().announced_block, 12);
    EXPECT_EQ(picture_recorder().announced_position, 34);
    control(CTRL_END_STORED_PICTURE, {77});
    REPLAY_PICTURE(op);
    EXPECT_EQ(d.param(1), 0);
    // Ops other than execute and control leave param(1) as it was.
    for (int other : {3, 5, 9, 10, -1}) {
        d.param(1) = 77;
        op = other;
        REPLAY_PICTURE(op);
        EXPECT_EQ(d.param(1), 77);
    }
}

}  // namespace

// ---- the stroke font ----------------------------------------------------------------

namespace {

// The steps of code's glyph under national set `set`, set 2 unless given.
std::vector<StrokeStep> glyph(int code, int set = 2) { return stroke_glyph_steps(STROKE_CHAR_INDEX(code, set)); }

// Two step lists match only when they are the same length and agree in x, y and the draw flag at
// every position.
bool same_steps(const std::vector<StrokeStep>& a, const std::vector<StrokeStep>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].x != b[k].x || a[k].y != b[k].y || a[k].draw != b[k].draw) return false;
    return true;
}

TEST(KernelStrokeFont, CharacterIndexRules) {
    // Code 10 maps to the same glyph as the space, whose glyph has no steps. Code 130 draws the
    // same steps as 98.
    EXPECT_EQ(STROKE_CHAR_INDEX(10, 2), STROKE_CHAR_INDEX(32, 2));
    EXPECT_TRUE(glyph(32).empty()) << "the space is blank";
    EXPECT_TRUE(same_steps(glyph(130), glyph(98)));
    EXPECT_NE(STROKE_CHAR_INDEX(200, 2), STROKE_CHAR_INDEX(69, 2));
    // È: the E, then a grave accent above the capital height.
    const auto e = glyph(69), e_grave = glyph(200);
    ASSERT_GT(e_grave.size(), e.size());
    EXPECT_TRUE(same_steps({e_grave.begin(), e_grave.begin() + static_cast<long>(e.size())}, e));
    for (std::size_t k = e.size(); k < e_grave.size(); ++k) EXPECT_GE(e_grave[k].y, 7);

    // Code 91: [ in set 1, Æ in set 2 (and in 0 and 12, which count as 2), Ä in set 3.
    EXPECT_EQ(STROKE_CHAR_INDEX(91, 1), stroke_substitutions()[0][3]);
    EXPECT_FALSE(glyph(91, 1).empty());
    for (int set : {2, 0, 12}) EXPECT_EQ(STROKE_CHAR_INDEX(91, set), STROKE_CHAR_INDEX(198, 2)) << set;
    EXPECT_EQ(STROKE_CHAR_INDEX(91, 3), STROKE_CHAR_INDEX(196, 2));
    EXPECT_EQ(STROKE_CHAR_INDEX(126, 2), STROKE_CHAR_INDEX(175, 2)) << "set 2 gives the macron";

    // STROKE_DATA_BYTE(k) reads byte k of the word table, the high byte for even k and the low
    // byte for odd k. Anything outside the table reads as 0.
    const std::uint16_t w1 = stroke_font_words()[0];
    EXPECT_EQ(STROKE_DATA_BYTE(0), w1 >> 8);
    EXPECT_EQ(STROKE_DATA_BYTE(1), w1 & 255);
    EXPECT_EQ(STROKE_DATA_BYTE(-1), 0);
    EXPECT_EQ(STROKE_DATA_BYTE(static_cast<int>(stroke_font_words().size()) * 2), 0);
}

TEST(KernelStrokeFont, CapitalAIsExact) {
    // From the glyph origin: draw to the apex (2, 6), draw down to (4, 0), move to (3, 3), and
    // draw the bar to (1, 3).
    EXPECT_TRUE(same_steps(glyph('A'), {{2, 6, true}, {4, 0, true}, {3, 3, false}, {1, 3, true}}));
    // Å: the A, then the ring from (2, 6) through (3, 7), (2, 8) and (1, 7).
    const auto ring = glyph(197);
    // Å's 9 steps are A's 4 followed by the 5 steps of the ring.
    ASSERT_EQ(ring.size(), 9u);
    EXPECT_TRUE(same_steps({ring.begin() + 4, ring.end()},
                           {{2, 6, false}, {3, 7, true}, {2, 8, true}, {1, 7, true}, {2, 6, true}}));
}

// Checks every code in 33..127 and 161..255 under set 1. Each must end inside the table, nest no
// deeper than 3 calls and stay within -5..10. Capitals stay within 0..4 by 0..6. Only 173 and 182
// are blank.
TEST(KernelStrokeFont, EveryGlyphIsWellFormed) {
    std::vector<int> codes;
    for (int c = 33; c <= 127; ++c) codes.push_back(c);
    for (int c = 161; c <= 255; ++c) codes.push_back(c);
    for (int code : codes) {
        SCOPED_TRACE(code);
        GlyphRun run;
        const auto steps = stroke_glyph_steps(STROKE_CHAR_INDEX(code, 1), &run);
        EXPECT_TRUE(run.complete) << "ends inside the table";
        EXPECT_LE(run.deepest_call, 3);
        const bool blank = code == 173 || code == 182;
        EXPECT_EQ(steps.empty(), blank);
        bool draws = false;
        for (const StrokeStep& s : steps) {
            draws = draws || s.draw;
            EXPECT_TRUE(s.x >= -5 && s.x <= 10 && s.y >= -5 && s.y <= 10) << s.x << " " << s.y;
            if (code >= 'A' && code <= 'Z') {
                EXPECT_TRUE(s.x >= 0 && s.x <= 4 && s.y >= 0 && s.y <= 6);
            }
        }
        EXPECT_EQ(draws, !blank) << "every glyph but the blanks draws something";
    }
    // Every national position gives the code's own glyph or that of a code
    // in 160..255.
    std::set<int> latin;
    for (int c = 160; c <= 255; ++c) latin.insert(STROKE_CHAR_INDEX(c, 2));
    const int variants[STROKE_VARIANTS] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
    for (int set = 1; set <= STROKE_SETS; ++set)
        for (int j = 0; j < STROKE_VARIANTS; ++j) {
            const int g = stroke_substitutions()[static_cast<std::size_t>(set - 1)][static_cast<std::size_t>(j)];
            EXPECT_TRUE(g == stroke_substitutions()[0][static_cast<std::size_t>(j)] || latin.count(g))
                << "set " << set << " code " << variants[j];
        }
    // Code 35 stores -1 and code 126 stores -12, their 1-based places in the variant list.
    EXPECT_EQ(stroke_char_table()[35 - 32], -1);
    EXPECT_EQ(stroke_char_table()[126 - 32], -12);
}

}  // namespace

// ---- text output ----------------------------------------------------------------------

namespace {

using kvgl::testing::listed_points;
using kvgl::testing::ListedPoint;

// Opens type 1, places the current point at (0.5, 0.5) and clears the recorder, so each test sees
// only its own text's output.
class KernelText : public KernelServices {
protected:
    void SetUp() override {
        KernelServices::SetUp();
        NITDEV(1);
        at(0.5f, 0.5f);
        rec.clear();
    }
    // The current point, as after a move to (x, y).
    static void at(float x, float y) {
        // Sets the user point and the window point together. move_pending makes the first stroke
        // begin with a move.
        GRAPHICS_STATE& g = graphics_state();
        g.user_point = {x, y, 0};
        g.window_point = {x, y, 0, 1};
        g.move_pending = true;
    }
    // Loads the codes into the device interface and runs TEXT_OUTPUT. The string must fit
    // text_codes, which is not checked here.
    static void text(const std::string& s) {
        DEVICE_INTERFACE& d = device_interface();
        d.text_count = static_cast<int>(s.size());
        for (std::size_t k = 0; k < s.size(); ++k) d.text_codes[k] = static_cast<unsigned char>(s[k]);
        TEXT_OUTPUT();
    }
    // w and h are the character width and height KVGL sets, as LibrarySetUpRestoresTheAttributes
    // checks.
    static constexpr float w = 0.0125f, h = 0.025f;
    // A grid unit in x is a quarter of 0.7 w, so 4 units span 0.7 w. A unit in y is a sixth of 0.5
    // h. This gives ux = 0.0021875 and uy ≈ 0.0020833.
    static constexpr float ux = 0.25f * 0.7f * w, uy = 0.5f * h / 6.0f;
};

// Checks one listed point's move flag, and its coordinates to within 1e-6.
void expect_point(const ListedPoint& p, bool move, float x, float y) {
    EXPECT_EQ(p.move, move);
    EXPECT_NEAR(p.x, x, 1e-6f);
    EXPECT_NEAR(p.y, y, 1e-6f);
}

TEST_F(KernelText, GlyphAScaledOnTheGrid) {
    text("A");
    // Five points: the move to the origin, then A's four steps scaled by ux and uy from (0.5,
    // 0.5).
    const auto p = listed_points(rec.lines());
    ASSERT_EQ(p.size(), 5u);
    expect_point(p[0], true, 0.5f, 0.5f);
    expect_point(p[1], false, 0.5f + 2 * ux, 0.5f + 6 * uy);
    expect_point(p[2], false, 0.5f + 4 * ux, 0.5f);
    expect_point(p[3], true, 0.5f + 3 * ux, 0.5f + 3 * uy);
    expect_point(p[4], false, 0.5f + 1 * ux, 0.5f + 3 * uy);
    const GRAPHICS_STATE& g = graphics_state();
    EXPECT_NEAR(g.window_point[0], 0.5f + w, 1e-6f) << "the pen goes on to the next origin";
    EXPECT_NEAR(g.user_point[0], 0.5f + w, 1e-6f);
    EXPECT_TRUE(g.move_pending);
}

TEST_F(KernelText, RotationShearAndSpace) {
    DEVICE_INTERFACE& d = device_interface();
    // The space draws nothing but still moves the point on by w.
    text(" ");
    EXPECT_TRUE(rec.lines().empty()) << "the space draws nothing";
    EXPECT_NEAR(graphics_state().window_point[0], 0.5f + w, 1e-6f);

    at(0.5f, 0.5f);
    // Sine 1 and cosine 0 turn the text by 90 degrees. The apex (2 ux, 6 uy) maps to (-6 uy, 2 ux)
    // from the origin, and "AB" advances 2 w along y.
    d.rotation_sine = 1.0f;
    d.rotation_cosine = 0.0f;
    text("AB");
    EXPECT_NEAR(graphics_state().window_point[0], 0.5f, 1e-6f);
    EXPECT_NEAR(graphics_state().window_point[1], 0.5f + 2 * w, 1e-6f) << "advance along window y";
    const auto r = listed_points(rec.lines());
    ASSERT_GE(r.size(), 2u);
    expect_point(r[1], false, 0.5f - 6 * uy, 0.5f + 2 * ux);  // the apex, turned by 90 degrees

    rec.clear();
    at(0.5f, 0.5f);
    d.rotation_sine = 0.0f;
    d.rotation_cosine = 1.0f;
    // A shear of 0.5 moves each point right by 0.5 times its height. The apex gains 6 * 0.5 * uy,
    // while baseline points stay put.
    d.char_shear = 0.5f;
    text("A");
    const auto s = listed_points(rec.lines());
    ASSERT_EQ(s.size(), 5u);
    expect_point(s[1], false, 0.5f + 2 * ux + 6 * 0.5f * uy, 0.5f + 6 * uy);  // the top leans
    expect_point(s[2], false, 0.5f + 4 * ux, 0.5f);                           // the baseline stays
    EXPECT_NEAR(graphics_state().window_point[0], 0.5f + w, 1e-6f) << "the advance stays w";
}

TEST_F(KernelText, DeviceTextFromThreeCharacters) {
    DEVICE_INTERFACE& d = device_interface();
    // The slot reports transformed text and the shape has changed. Two characters are still
    // stroked; device text starts at three.
    d.info(1, SLOT_CAPS) = CAP_TRANSFORMED_TEXT;
    d.shape_changed = 1;
    text("AB");
    EXPECT_TRUE(kvgl::testing::lines_starting(rec.lines(), "INSTR 7").empty()) << "two characters are stroked";
    EXPECT_FALSE(listed_points(rec.lines()).empty());

    rec.clear();
    at(0.5f, 0.5f);
    graphics_state().current_line_code = 4;
    text("ABC");
    // Three characters go to the device in this order. First come the proportions 0.7 and 0.5,
    // then the position, a line instruction, a 16-value matrix with w and h on its diagonal, the
    // text "ABC", and a closing instruction.
    const std::vector<std::string> expected{
        "INSTR 4/7 n2: 0.7 0.5",
        "INSTR 5/1: 0.5 0.5 0",
        "INSTR 8/1 n1",
        "INSTR 4/12 n16: " + RecordingDriver::real_text(w) + " 0 0 0 0 " + RecordingDriver::real_text(h) +
            " 0 0 0 0 1 0 0 0 0 1",
        "INSTR 7/2 n3: \"ABC\"",
        "INSTR 4/14 n0",
    };
    EXPECT_TRUE(kvgl::testing::compare_listing(expected, rec.lines()));
    EXPECT_NEAR(graphics_state().window_point[0], 0.5f + 3 * w, 1e-6f);
    EXPECT_NEAR(graphics_state().user_point[0], 0.5f + 3 * w, 1e-6f);
    // Sending the proportions clears shape_changed, so the next text leaves out the 4/7
    // instruction.
    EXPECT_EQ(d.shape_changed, 0);

    rec.clear();
    text("DEF");
    EXPECT_TRUE(kvgl::testing::lines_starting(rec.lines(), "INSTR 4/7").empty()) << "the proportions once per picture";
    EXPECT_EQ(kvgl::testing::lines_starting(rec.lines(), "INSTR 7/2").size(), 1u);
}

TEST_F(KernelText, ClippedBoxes) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    d.info(1, SLOT_CAPS) = CAP_TRANSFORMED_TEXT;
    // Two-dimensional window with clipping on.
    g.window_dims = 2;
    g.clip_on = true;
    // At (2, 2) the text box lies wholly outside the unit window.
    at(2.0f, 2.0f);
    text("ABC");
    EXPECT_TRUE(rec.lines().empty()) << "wholly outside: nothing drawn";
    EXPECT_NEAR(g.user_point[0], 2.0f + 3 * w, 1e-6f) << "but the point advances";
    EXPECT_TRUE(g.clip_on);

    // At x = 0.99 the box crosses x = 1, so the text is stroked and every point is clipped to x ≤
    // 1.
    at(0.99f, 0.5f);
    text("ABC");
    EXPECT_TRUE(kvgl::testing::lines_starting(rec.lines(), "INSTR 7").empty()) << "partly outside: strokes";
    for (const ListedPoint& p : listed_points(rec.lines())) EXPECT_LE(p.x, 1.0f);
    EXPECT_FALSE(listed_points(rec.lines()).empty());

    rec.clear();
    at(0.5f, 0.5f);
    text("ABC");
    EXPECT_EQ(kvgl::testing::lines_starting(rec.lines(), "INSTR 7/2").size(), 1u) << "wholly inside: the device";
    EXPECT_TRUE(g.clip_on) << "clipping is restored";
}

}  // namespace

namespace {

// The font sheet: every glyph of the stroke font through TEXT_OUTPUT, 16
// to a row, written as SVG polylines (and as PNG when rsvg-convert is
// there) in the test's scratch folder, which TALVEX_KEEP_SCRATCH keeps for
// a person to look at.
TEST_F(KernelText, FontSheet) {
    // Files go to the scratch folder through the working-folder guard.
    const e2e::ScratchDir dir;
    const e2e::WorkingFolder here(dir.path());
    DEVICE_INTERFACE& d = device_interface();
    // Bigger characters make each glyph readable on the sheet.
    d.char_width = 0.05f;
    d.char_height = 0.1f;
    d.glyph_width_factor = 0.7f;
    d.glyph_height_factor = 0.5f;
    std::vector<int> codes;
    for (int c = 32; c <= 127; ++c) codes.push_back(c);
    for (int c = 160; c <= 255; ++c) codes.push_back(c);
    // The 192 codes make 12 rows of 16. Row r starts at x 0.05 and y 1 - 0.08 (r + 1), and each
    // row must leave the point at 0.05 + 0.05 times its count.
    for (std::size_t row = 0; row * 16 < codes.size(); ++row) {
        at(0.05f, 1.0f - 0.08f * static_cast<float>(row + 1));
        d.text_count = 0;
        for (std::size_t k = row * 16; k < std::min(codes.size(), row * 16 + 16); ++k)
            d.text_codes[static_cast<std::size_t>(d.text_count++)] = codes[k];
        TEXT_OUTPUT();
        EXPECT_NEAR(graphics_state().user_point[0], 0.05f + 0.05f * static_cast<float>(d.text_count), 1e-5f);
    }
    ASSERT_TRUE(kvgl::testing::write_svg_polylines(rec.lines(), "kernel_font_sheet.svg", 0, 0.9f, 0, 1.0f, 900));
    // The PNG is made only when the shell finds rsvg-convert.
    if (std::system("command -v rsvg-convert > /dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system("rsvg-convert kernel_font_sheet.svg -o kernel_font_sheet.png"), 0);
    }
}

}  // namespace

namespace {

TEST_F(KernelText, LibrarySetUpRestoresTheAttributes) {
    DEVICE_INTERFACE& d = device_interface();
    // Spoils several attributes so that KVGL has something to restore, and each is compared with
    // its default afterwards.
    d.char_width = 3.0f;
    d.font = 5;
    d.language = 7;
    d.rotation_cosine = 0.0f;
    d.hatch_spacing = 0.5f;
    KVGL();
    EXPECT_EQ(d.char_width, 0.0125f);
    EXPECT_EQ(d.char_height, 0.025f);
    EXPECT_EQ(d.font, 0);
    EXPECT_EQ(d.language, 2);
    EXPECT_EQ(d.rotation_cosine, 1.0f);
    EXPECT_EQ(d.escape_char, 42);
    EXPECT_EQ(d.software_chars, 1);
    EXPECT_EQ(d.hatch_spacing, 0.01f);
}

}  // namespace

namespace {

// The library's national character sets: the Latin-1 code each set gives to the
// national positions where it differs from the code's own character.
TEST(KernelStrokeFont, SubstitutionsAreTheGlyphsOfTheSetsCodes) {
    // For each set, the variant codes it maps to another Latin-1 code. Set 1 has none.
    const std::map<int, std::map<int, int>> sets{
        {1, {}},
        {2, {{91, 198}, {92, 216}, {93, 197}, {123, 230}, {124, 248}, {125, 229}, {126, 175}}},
        {3, {{36, 164}, {91, 196}, {92, 214}, {93, 197}, {123, 228}, {124, 246}, {125, 229}, {126, 175}}},
        {4, {{64, 167}, {91, 196}, {92, 214}, {93, 220}, {123, 228}, {124, 246}, {125, 252}, {126, 223}}},
        {5, {{35, 163}, {64, 224}, {91, 176}, {92, 231}, {93, 167}, {123, 233}, {124, 249}, {125, 232}, {126, 168}}},
        {6, {{35, 163}, {126, 175}}},
        {7, {{35, 163}, {64, 167}, {91, 176}, {92, 231}, {93, 233}, {96, 249}, {123, 224}, {124, 242}, {125, 232}, {126, 236}}},
        {8, {{35, 163}, {64, 167}, {91, 161}, {92, 209}, {93, 191}, {123, 176}, {124, 241}, {125, 231}}},
        {9, {{64, 167}, {91, 195}, {92, 199}, {93, 213}, {123, 227}, {124, 231}, {125, 245}, {126, 176}}},
        {10, {{35, 167}, {91, 198}, {92, 216}, {93, 197}, {123, 230}, {124, 248}, {125, 229}}},
        {11, {{36, 164}, {64, 201}, {91, 196}, {92, 214}, {93, 197}, {94, 220}, {96, 233}, {123, 228}, {124, 246}, {125, 229}, {126, 252}}},
    };
    const int variants[STROKE_VARIANTS] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
    for (const auto& [set, differs] : sets) {
        for (int j = 0; j < STROKE_VARIANTS; ++j) {
            const int code = variants[j];
            const auto it = differs.find(code);
            // A listed code must give the glyph of its Latin-1 code. Any other variant keeps set
            // 1's entry.
            const int entry = stroke_substitutions()[static_cast<std::size_t>(set - 1)][static_cast<std::size_t>(j)];
            if (it != differs.end()) {
                EXPECT_EQ(entry, STROKE_CHAR_INDEX(it->second, set)) << "set " << set << " code " << code;
            } else {
                EXPECT_EQ(entry, stroke_substitutions()[0][static_cast<std::size_t>(j)])
                    << "set " << set << " keeps the character of " << code;
            }
        }
    }
}

TEST(KernelStrokeFont, StartsOutsideTheBytesStopAtOnce) {
    const int bytes = static_cast<int>(stroke_font_words().size()) * 2;
    // Starts at -1, at exactly the byte count and far beyond it all give no steps, and the run is
    // not complete.
    for (int start : {-1, bytes, bytes + 1000}) {
        GlyphRun run;
        EXPECT_TRUE(stroke_glyph_steps(start, &run).empty());
        EXPECT_FALSE(run.complete) << start;
    }
}

// The device table after the library set-up: the 62 types in device-index
// order, no workstation current, every slot free and without stale words.
TEST_F(KernelServices, DeviceTableAfterSetUp) {
    NITDEV(1);
    DEVICE_INTERFACE& d = device_interface();
    // Spoils slot 2's info words and entry 7 of the type table before KVGL.
    d.info(2, SLOT_CAPS) = 7;
    d.info(2, SLOT_FLAGS) = 9;
    d.device_types[7] = 0;
    KVGL();
    EXPECT_EQ(d.device_count, 62);
    // Entry 7 holds 94 rather than 7, and KVGL rewrites it after it was set to 0.
    const std::vector<int> head{0, 1, 2, 3, 4, 5, 6, 94, 8, 9};
    for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(d.device_types[k], head[k]) << k;
    EXPECT_EQ(d.device_types[60], 91);
    EXPECT_EQ(d.device_types[61], 93);
    // All 62 entries differ.
    std::set<int> distinct(d.device_types.begin(), d.device_types.end());
    EXPECT_EQ(distinct.size(), 62u) << "each type once";
    EXPECT_EQ(d.device_index, 0);
    EXPECT_EQ(d.current_type, -1);
    EXPECT_EQ(graphics_state().current_slot, 0);
    // Every slot is free, and its capability and flag words are 0 again.
    for (int slot = 1; slot <= SLOTS; ++slot) {
        EXPECT_EQ(d.slot_device[static_cast<std::size_t>(slot - 1)], 0);
        EXPECT_EQ(d.info(slot, SLOT_CAPS), 0);
        EXPECT_EQ(d.info(slot, SLOT_FLAGS), 0);
    }
}

}  // namespace

}  // namespace kernel_services_tests
