// ctest-labels: kernel_frame
// The frame of the graphics library on the recording driver: the entry
// check's required states, the error report and the fatal path, the
// instruction words, workstations, device options and the output file.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"
#include "utility/run_stop.hpp"
#include "utility/math_constants.hpp"

namespace kernel_frame_tests {

using namespace kvgl;
using kvgl::testing::compare_listing;
using kvgl::testing::RecordingDriver;

namespace {

// Indices handed to register_driver differ from the type numbers NITDEV takes; each constant pairs
// an index with the type named beside it, so a registered driver answers when that type is opened.
constexpr int kTypeIndex90 = 58;  // Encapsulated PostScript, type 90
constexpr int kTypeIndex72 = 57;  // screen, type 72
constexpr int kTypeIndex4 = 5;    // HP-GL 7475, type 4
constexpr int kTypeIndex9 = 10;   // HP-GL 7470, type 9

using KernelFrame = kvgl::testing::RecordingKernel;
using kvgl::testing::ends_run;

// ---- required states -------------------------------------------------------

TEST_F(KernelFrame, RequiredStateTable) {
    // What exists before the check runs: nothing beyond KVGL, one workstation of type 1, or that
    // workstation with picture 7 marked open.
    enum Setup { NONE,
                 WORKSTATION,
                 PICTURE };
    struct Case {
        int state;
        Setup setup;
        int code;       // reported code, 0 for none
        bool runs;      // the call goes on
        bool ends_pic;  // 10/0 sent
    };
    // State -1 never complains. State 0 without a picture reports 82 (error 8, severity 2) and
    // stops the call without ending the run. States 1 and 2 without a workstation report 43, the
    // only fatal code here. States 2 and 3 with a picture report 72, end the picture and still let
    // the call go on.
    const Case cases[] = {
        {-1, NONE, 0, true, false},
        {-1, WORKSTATION, 0, true, false},
        {-1, PICTURE, 0, true, false},
        {0, NONE, 82, false, false},
        {0, WORKSTATION, 82, false, false},
        {0, PICTURE, 0, true, false},
        {1, NONE, 43, false, false},
        {1, WORKSTATION, 0, true, false},
        {1, PICTURE, 0, true, false},
        {2, NONE, 43, false, false},
        {2, WORKSTATION, 0, true, false},
        {2, PICTURE, 72, true, true},
        {3, NONE, 0, true, false},
        {3, WORKSTATION, 0, true, false},
        {3, PICTURE, 72, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " setup " + std::to_string(c.setup));
        // Each case starts from a fresh run, so the print unit is set again to the captured output
        // and the recording driver reinstalled before KVGL.
        talvex::reset_run_state();
        int in = 5, print = out.unit();
        talvex::IO_UNITS_GETSET(1, in, print);
        rec.install();
        KVGL();
        if (c.setup != NONE) NITDEV(1);
        if (c.setup == PICTURE) {
            // The picture number 7 is what a 72 report shows as its value, and what the check must
            // reset to 0.
            graphics_state().picture_number = 7;
            graphics_state().picture_error_flag = 0;
        }
        rec.clear();
        bool ran = false;
        // When the check ends the run the lambda never finishes, so ran stays false; ends_run
        // reports whether the run was stopped.
        const bool fatal = ends_run([&] { ran = ENTRY_CHECK(106, c.state); });
        const GRAPHICS_STATE& g = graphics_state();
        EXPECT_EQ(fatal, c.code == 43);
        // The code packs the error number and severity as number * 10 + severity, so 43 is error 4
        // of severity 3.
        EXPECT_EQ(g.error_number * 10 + g.error_severity, c.code);
        EXPECT_EQ(ran, c.runs);
        // Whether the picture was ended is read from the driver listing rather than from the
        // state, since only the 72 cases send 10/0.
        const bool sent_end = std::find(rec.lines().begin(), rec.lines().end(), "INSTR 10/0") != rec.lines().end();
        EXPECT_EQ(sent_end, c.ends_pic);
        if (c.code == 72) {
            EXPECT_EQ(g.error_value, 7);
            EXPECT_EQ(g.picture_number, 0);
            // The device is updated before the report, then 10/0 and control 66.
            EXPECT_TRUE(compare_listing({"CTRL 71 q0", "INSTR 10/0", "CTRL 66 q6: 0 0 0 0 0 0"}, rec.lines()));
        }
    }
}

TEST_F(KernelFrame, MissingPictureReportedOnceAndKvglRestartsCounting) {
    KVGL();
    EXPECT_EQ(graphics_state().call_count, 1);
    // The second missing-picture call must not add a second report block; seven values is exactly
    // one block.
    EXPECT_FALSE(ENTRY_CHECK(106, STATE_PICTURE));
    EXPECT_FALSE(ENTRY_CHECK(106, STATE_PICTURE));
    EXPECT_EQ(report_values(out.text()).size(), 7u) << "one report of error 008 for two calls";
    NITDEV(1);
    EXPECT_EQ(graphics_state().current_slot, 1);
    // A second KVGL restarts the call count and drops the slot, yet the listing shows only the
    // first open: nothing is sent to close it.
    KVGL();
    EXPECT_EQ(graphics_state().call_count, 1);
    EXPECT_EQ(graphics_state().current_slot, 0);
    EXPECT_EQ(device_interface().slot_device[0], 0) << "the workstation is forgotten";
    EXPECT_TRUE(compare_listing({"OPEN", "CTRL 64 q16: 0 0 258 0 0 0 0 0 0 0 0 0 0 0 0 0", "CTRL 67 q1: 0"},
                                rec.lines()))
        << "the driver is not told";
}

TEST(KernelFrameFirstCall, AnyFirstCallSetsUpTheLibrary) {
    talvex::reset_run_state();
    int type = 5;
    // DATDNO is the first call of this run; it alone initialises the library and, with no
    // workstation open, answers -1.
    DATDNO(type);
    EXPECT_EQ(type, -1);
    EXPECT_TRUE(graphics_state().library_initialised);
    EXPECT_EQ(graphics_state().call_count, 1);
    EXPECT_EQ(graphics_state().library_version, 9408);
    // The character table and the device type table are filled during that set-up, not by a later
    // call.
    EXPECT_EQ(character_code_table().codes[65], 65);
    EXPECT_EQ(device_interface().device_types[7], 94);
    EXPECT_EQ(device_interface().device_types[61], 93);
    talvex::reset_run_state();
}

// ---- error report ----------------------------------------------------------

TEST_F(KernelFrame, ErrorBlockByteForByte) {
    // KVGL is call 1, so ENDPIC with no picture open is call 2; each row is a label padded to a
    // fixed column with the value right-aligned.
    KVGL();
    ENDPIC();
    EXPECT_EQ(out.text(),
              " **KVGL ERROR             8\n"
              " * SEVERITY               2\n"
              " * CALL NO.               2\n"
              " * ROUTINE NO.           61\n"
              " * ARGUMENT NO.           0\n"
              " * VALUE                  0\n"
              " **KVGL VERSION        9408\n");
}

TEST_F(KernelFrame, ArgumentOutOfRangeEndsTheRun) {
    KVGL();
    // Type 10000 is outside the accepted range: error 11, severity 3, call 2, routine 1, argument
    // 1, the value itself, then the version.
    EXPECT_TRUE(ends_run([] { NITDEV(10000); }));
    EXPECT_EQ(report_values(out.text()), (std::vector<int>{11, 3, 2, 1, 1, 10000, 9408}));
    EXPECT_TRUE(rec.lines().empty());
    // A fatal error leaves the library uninitialised, so the next call sets it up again; no driver
    // saw anything because none was open.
    EXPECT_FALSE(graphics_state().library_initialised);
}

TEST_F(KernelFrame, FatalPathFlushesEndsPictureAndClosesEveryWorkstation) {
    // Registering rec for type 90 makes both workstations record into the same listing.
    register_driver(kTypeIndex90, &rec);
    KVGL();
    NITDEV(1);
    NITDEV(90);
    graphics_state().picture_number = 3;
    rec.clear();
    // The argument number shown in the report is taken from the state, so it is set here before
    // the check that fails.
    graphics_state().error_argument = 2;
    EXPECT_TRUE(ends_run([] { CHECK_INT_ARG(-4, 0, 10); }));
    // On the fatal path the current device is updated and the picture ended once, then each open
    // workstation gets 8/4 n255 and a close, in slot order.
    EXPECT_TRUE(compare_listing({"CTRL 71 q0", "INSTR 10/0", "INSTR 8/4 n255", "CLOSE", "INSTR 8/4 n255", "CLOSE"},
                                rec.lines()));
    // Call 3 is the second NITDEV; CHECK_INT_ARG itself is not counted, and -4 lies outside 0 to
    // 10.
    EXPECT_EQ(report_values(out.text()), (std::vector<int>{11, 3, 3, 1, 2, -4, 9408}));
    // The closing hook after the stop finds nothing left to close.
    talvex::run_closing_hooks();
    EXPECT_EQ(rec.lines().size(), 6u);
}

TEST_F(KernelFrame, FatalErrorWithoutWorkstationCallsNoDriver) {
    KVGL();
    // 134 packs error 13 with severity 4; with no workstation open the fatal path has no driver to
    // close.
    EXPECT_TRUE(ends_run([] { REPORT_GRAPHICS_ERROR(134, 2); }));
    EXPECT_EQ(report_values(out.text()), (std::vector<int>{13, 4, 1, 17, 0, 2, 9408}));
    EXPECT_TRUE(rec.lines().empty());
}

// A driver that raises a fatal error each time it is closed.
struct FailingClose : Driver {
    int closes = 0;
    void operate(int operation) override {
        if (operation == OP_CLOSE) {
            ++closes;
            // Reporting from inside the close re-enters the fatal path while CLOSE_ALL_DEVICES is
            // still running.
            REPORT_GRAPHICS_ERROR(233, 9);
        }
    }
};

TEST_F(KernelFrame, DriverFailingInItsCloseIsClosedOnce) {
    FailingClose failing;
    register_driver(kTypeIndex90, &failing);
    KVGL();
    NITDEV(90);  // slot 1
    NITDEV(1);   // slot 2
    rec.clear();
    EXPECT_TRUE(ends_run([] { CLOSE_ALL_DEVICES(); }));
    EXPECT_EQ(failing.closes, 1);
    // The failing driver is closed exactly once, and the type 1 workstation in slot 2 is still
    // closed after the nested error.
    EXPECT_TRUE(compare_listing({"INSTR 8/4 n255", "CLOSE"}, rec.lines())) << "the other workstation is closed";
    EXPECT_EQ(report_values(out.text())[0], 23);
    // failing lives on this test's stack, so it is unregistered before it goes out of scope.
    register_driver(kTypeIndex90, nullptr);
}

// ---- instruction words -----------------------------------------------------

TEST_F(KernelFrame, InstructionWords) {
    KVGL();
    NITDEV(1);
    DEVICE_INTERFACE& d = device_interface();
    const float box[6] = {1, 0.5f, 2, 1, 1, 0.5f};
    // The first word packs class + 16 * subtype + 256 * n: 4 + 16 * 9 + 256 * 6 = 1684; the count
    // word is the six values plus one.
    SEND_INSTRUCTION_DATA(4, 9, std::span<const float>(box), 6);
    EXPECT_EQ(d.word(1), 1684);
    EXPECT_EQ(d.count_word(), 7);
    const float point[3] = {0.5f, 0.25f, 0};
    // With n 0 the word is 5 + 48 = 53, and the count word is three values plus one.
    SEND_INSTRUCTION_DATA(5, 3, std::span<const float>(point), 3);
    EXPECT_EQ(d.word(1), 5 + 16 * 3);
    EXPECT_EQ(d.count_word(), 4);
    // Text fills the block itself: n is the number of characters.
    d.word(1) = make_instruction(7, 1, 2);
    // Two characters are packed into one word, so the block holds the instruction word and one
    // text word.
    d.word(2) = text_pair('A', 'B');
    d.count_word() = 2;
    OUTPUT_INSTRUCTION();
    // 8 + 16 * 4 + 256 * 255 = 65352.
    EXPECT_EQ(make_instruction(8, 4, 255), 65352);
    // For class 10 the picture number takes the place of subtype and n, and 300000 must survive
    // the round trip.
    const DecodedInstruction big = decode_instruction(make_instruction(10, 300000, 0));
    EXPECT_EQ(big.cls, 10);
    EXPECT_EQ(big.picture, 300000);
    const DecodedInstruction pen = decode_instruction(make_instruction(8, 3, 60));
    EXPECT_EQ(pen.cls, 8);
    EXPECT_EQ(pen.subtype, 3);
    EXPECT_EQ(pen.n, 60);
    SEND_INSTRUCTION(10, 7, 0);
    // Only the last four listing lines are compared, so the lines from KVGL and NITDEV are left
    // out.
    EXPECT_TRUE(compare_listing({"INSTR 4/9 n6: 1 0.5 2 1 1 0.5", "INSTR 5/3: 0.5 0.25 0", "INSTR 7/1 n2: \"AB\"",
                                 "INSTR 10 pic 7"},
                                std::vector<std::string>(rec.lines().end() - 4, rec.lines().end())));
}

TEST_F(KernelFrame, ExecuteStatusIsAFatalDriverError) {
    KVGL();
    NITDEV(1);
    // The recording driver answers the next execute with status 5, which the kernel reports as
    // fatal error 23 with value 5.
    rec.execute_status = {5};
    EXPECT_TRUE(ends_run([] { SEND_INSTRUCTION(8, 1, 2); }));
    EXPECT_EQ(report_values(out.text())[0], 23);
    EXPECT_EQ(report_values(out.text())[5], 5);
}

// ---- workstations ----------------------------------------------------------

TEST_F(KernelFrame, OpenAnswerDecodesSlotWords) {
    struct Case {
        int w6;
        int limit1, limit2;
    };
    // Each case sets a different field of the sixth open word; an all-zero word leaves both fill
    // limits at 127.
    const Case cases[] = {{0, 127, 127}, {5 * 128, 7, 127}, {15 * 128, 127, 127}, {3 * 2048, 127, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w6);
        talvex::reset_run_state();
        register_driver(kTypeIndex90, &rec);
        // The driver answers the open with three words: storage kind, capabilities and flags,
        // stored for slot 1 as given.
        rec.open_answer = {3, 256, c.w6};
        NITDEV(90);
        DEVICE_INTERFACE& d = device_interface();
        EXPECT_EQ(d.info(1, SLOT_STORAGE_KIND), 3);
        EXPECT_EQ(d.info(1, SLOT_CAPS), 256);
        EXPECT_EQ(d.info(1, SLOT_FLAGS), c.w6);
        EXPECT_EQ(d.info(1, SLOT_FILL_LIMIT_1), c.limit1);
        EXPECT_EQ(d.info(1, SLOT_FILL_LIMIT_2), c.limit2);
        // Opening also sets the slot's default pen table and window 1, whatever the driver
        // answered.
        EXPECT_EQ(d.pen_table[0], (std::array<int, 8>{100, 0, 60, 30, 20, 50, 10, 40}));
        EXPECT_EQ(d.slot_window[0], 1);
    }
}

TEST_F(KernelFrame, OpenParametersAndOptions) {
    register_driver(kTypeIndex72, &rec);
    KVGL();
    const int opts[3] = {7, 8, 9};
    // The three option integers show up as words 7 to 9 of the first open's control 64 block.
    NITOPT(opts, 3);
    const std::string_view texts[1] = {"screen  "};
    DEVOPT({}, 0, {}, 0, texts, 1);
    rec.open_answer = {0, 0, 6};
    // For type 1 the flags are set to 1 whatever the driver answers; the 6 is kept only by the
    // second open.
    NITDEV(1);  // type 1: flags forced to 1
    NITDEV(172);
    DEVICE_INTERFACE& d = device_interface();
    EXPECT_EQ(d.info(1, SLOT_FLAGS), 1);
    EXPECT_EQ(d.info(2, SLOT_FLAGS), 6);
    EXPECT_TRUE(compare_listing({"OPEN", "CTRL 64 q16: 0 0 258 0 0 0 7 8 9 0 0 0 0 0 0 0", "CTRL 67 q1: 0", "OPEN",
                                 "CTRL 64 q16: 4097 0 18434 0 0 0 0 0 0 0 0 0 0 0 0 0", "CTRL 67 q1: 0"},
                                rec.lines()))
        << "slot 2, instance 1; the options were consumed by the first open";
    // Opening consumes the options: integers and text are cleared, so the second open sends zeros
    // there.
    EXPECT_EQ(d.device_options.integers, (std::array<int, 20>{}));
    EXPECT_EQ(d.device_options.text_lengths[0], 0);
    int type = 0;
    DATDNO(type);
    // DATDNO answers the type of the current workstation, the last one opened, without its
    // instance.
    EXPECT_EQ(type, 72);
}

TEST_F(KernelFrame, FileAccessErrorIsReportedAndTheWorkstationStaysOpen) {
    register_driver(kTypeIndex90, &rec);
    KVGL();
    // The driver answers a file-access status on open: error 34 of severity 2, which is reported
    // but not fatal.
    rec.status_answers = {342};
    EXPECT_FALSE(ends_run([] { NITDEV(90); }));
    const std::vector<int> v = report_values(out.text());
    EXPECT_EQ(v[0], 34);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[5], 90);
    int type = 0;
    DATDNO(type);
    // The workstation still became current despite the report.
    EXPECT_EQ(type, 90);
}

TEST_F(KernelFrame, WorkstationErrorsAreFatal) {
    struct Case {
        const char* what;
        std::vector<int> opened;
        int id;
        int value;
    };
    const Case cases[] = {
        {"a fifth workstation", {1, 4, 9, 90}, 72, 72},
        {"the screen twice", {72}, 172, 72},
        {"type 7 has no device", {}, 7, 7},
        {"type 23 has no device", {}, 23, 23},
        {"no driver registered answers 133", {}, 95, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        talvex::reset_run_state();
        // Each case prints to its own captured unit, so the seven values read back belong to that
        // case alone.
        e2e::CapturedUnit print(42);
        int in = 5, pu = print.unit();
        talvex::IO_UNITS_GETSET(1, in, pu);
        rec.install();
        // All four types used by the cases are registered to rec, so only the case's own open can
        // fail.
        for (int index : {kTypeIndex4, kTypeIndex9, kTypeIndex90, kTypeIndex72}) register_driver(index, &rec);
        KVGL();
        for (int id : c.opened) NITDEV(id);
        EXPECT_TRUE(ends_run([&] { NITDEV(c.id); }));
        const std::vector<int> v = report_values(print.text());
        // Every case ends in error 13, severity 3, reporting the type as its value, as the 172
        // case shows with 72.
        ASSERT_EQ(v.size(), 7u);
        EXPECT_EQ(v[0], 13);
        EXPECT_EQ(v[1], 3);
        EXPECT_EQ(v[5], c.value);
    }
}

TEST_F(KernelFrame, ReleaseRestoresThePreviousWorkstation) {
    register_driver(kTypeIndex90, &rec);
    register_driver(kTypeIndex72, &rec);
    KVGL();
    NITDEV(1);
    NITDEV(90);
    NITDEV(72);
    SELDEV(90);
    rec.clear();
    // Releasing a workstation that is not current sends it 8/4 n255 and a close, and leaves the
    // selection as it was.
    RLSDEV(1);  // another one: 90 stays current
    int type = 0;
    DATDNO(type);
    EXPECT_EQ(type, 90);
    EXPECT_TRUE(compare_listing({"INSTR 8/4 n255", "CLOSE"}, rec.lines()));
    // 172 names type 72 with an instance; selection matches on the type only.
    SELECT_WORKSTATION(172);  // the instance is not compared
    DATDNO(type);
    EXPECT_EQ(type, 72);
    // Releasing the current workstation leaves no workstation current, so slot 0 and DATDNO -1.
    RLSDEV(72);  // the current one: none is current after it
    DATDNO(type);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(graphics_state().current_slot, 0);
    // With nothing current, a check that needs a workstation ends the run with error 4.
    EXPECT_TRUE(ends_run([] { ENTRY_CHECK(60, STATE_WORKSTATION_NO_PICTURE); }));
    EXPECT_EQ(report_values(out.text())[0], 4);
}

TEST_F(KernelFrame, ClearKeepsTheCurrentWorkstation) {
    register_driver(kTypeIndex90, &rec);
    KVGL();
    NITDEV(90);
    NITDEV(1);
    rec.clear();
    CLRDEV(90, 3);
    // The clear goes only to the named workstation, carrying the mode as n; the current one stays
    // type 1.
    EXPECT_TRUE(compare_listing({"INSTR 8/4 n3"}, rec.lines()));
    int type = 0;
    DATDNO(type);
    EXPECT_EQ(type, 1);
    // The argument number is cleared first so the report must show the 2 set by CLRDEV for its
    // out-of-range mode 256.
    graphics_state().error_argument = 0;
    EXPECT_TRUE(ends_run([] { CLRDEV(90, 256); }));
    EXPECT_EQ(report_values(out.text())[4], 2) << "the mode is argument 2";
}

TEST_F(KernelFrame, SwitchingWithAPictureOpenUpdatesTheOldDeviceOnly) {
    RecordingDriver other;
    register_driver(kTypeIndex90, &other);
    KVGL();
    NITDEV(90);
    NITDEV(1);
    graphics_state().picture_number = 2;
    rec.clear();
    other.clear();
    SELECT_WORKSTATION(90);
    // With picture 2 open, only the device being left is updated; the newly selected one hears
    // nothing.
    EXPECT_TRUE(compare_listing({"CTRL 71 q0"}, rec.lines()));
    EXPECT_TRUE(other.lines().empty());
    // other is local to this test, so it is unregistered before it is destroyed.
    register_driver(kTypeIndex90, nullptr);
}

// ---- options and capabilities ---------------------------------------------

TEST_F(KernelFrame, DeviceOptions) {
    KVGL();
    DEVICE_INTERFACE& d = device_interface();
    const int ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Index 10 is set outside the first ten to show NITOPT never touches it.
    d.device_options.integers[10] = 11;
    NITOPT(ten, 10);
    // The second NITOPT clears the first ten entries and then writes three, so entries 4 to 10 of
    // the first call are gone.
    NITOPT(ten, 3);
    EXPECT_EQ(d.device_options.integers,
              (std::array<int, 20>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const int five[1] = {55};
    const float reals[2] = {1.5f, 2.5f};
    const std::string_view texts[2] = {"first  ", std::string_view("a 45 character text that is cut to forty ...")};
    // A negative count -5 writes one integer, 55, as option 5 (index 4); texts lose trailing
    // blanks and are cut to 40 characters.
    DEVOPT(five, -5, reals, 2, texts, 2);
    EXPECT_EQ(d.device_options.integers[4], 55);
    EXPECT_EQ(d.device_options.integers[0], 1) << "DEVOPT never clears";
    EXPECT_EQ(d.device_options.reals[1], 2.5f);
    EXPECT_EQ(d.option_text(1), "first");
    EXPECT_EQ(d.option_text(2), "a 45 character text that is cut to forty");
    // Eleven integers are too many for NITOPT, and the report gives its count as argument 0.
    EXPECT_TRUE(ends_run([] { NITOPT({}, 11); }));
    EXPECT_EQ(report_values(out.text())[4], 0) << "NITOPT's count shows argument 0";
}

TEST_F(KernelFrame, CapabilityInquiry) {
    KVGL();
    NITDEV(1);
    rec.capability_integers = {4, 5};
    // Five reals answered, two defaulted: real 6 stays 1.0 and real 7, also 1.0, is then replaced.
    rec.capability_reals = {0.1f, 0.2f, 0.3f, 0.4f, 0.004f};  // real 7 left at 1.0
    std::array<int, 3> ints{};
    std::array<float, 7> reals{};
    rec.clear();
    DATDEV(ints, 3, reals, 7);
    // The control 65 block carries the two counts asked for around their positions; the listing is
    // exact.
    EXPECT_TRUE(compare_listing({"CTRL 65 q4: 3 1 7 81"}, rec.lines()));
    // Only two integers were answered, so the third is left 0.
    EXPECT_EQ(ints, (std::array<int, 3>{4, 5, 0}));
    EXPECT_FLOAT_EQ(reals[4], 0.004f);
    EXPECT_FLOAT_EQ(reals[5], 1.0f);
    EXPECT_FLOAT_EQ(reals[6], 0.004f) << "real 7 above 0.99 becomes real 5";
    // Asking for 81 integers ends the run.
    EXPECT_TRUE(ends_run([&] { DATDEV(ints, 81, reals, 0); }));
}

// ---- output file -----------------------------------------------------------

class OutputFile : public KernelFrame {
protected:
    void SetUp() override {
        KernelFrame::SetUp();
        // A fixed umask makes the created file's mode predictable: 0666 & ~022 gives 0644.
        old_mask = ::umask(022);
        here = std::filesystem::current_path();
        // Changing into the scratch directory makes relative file names land there and keeps every
        // file the test creates inside it.
        std::filesystem::current_path(dir.path());
        KVGL();
    }
    void TearDown() override {
        // Directory and umask are restored in reverse order of SetUp before the base fixture tears
        // down.
        std::filesystem::current_path(here);
        ::umask(old_mask);
        KernelFrame::TearDown();
    }
    e2e::ScratchDir dir;
    std::filesystem::path here;
    mode_t old_mask = 0;
};

TEST_F(OutputFile, CreatesAndEmptiesTheNamedFile) {
    dir.write("plot.ps", "old contents");
    // Trailing blanks are dropped from the name, and the existing file is emptied, so after
    // writing it holds only the new text.
    const int fd = OPEN_DEVICE_FILE(90, "plot.ps   ");
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "new", 3), 3);
    ::close(fd);
    EXPECT_EQ(dir.read("plot.ps"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "plot.ps").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_FALSE(dir.exists("plot.ps   "));

    // 79 characters is the longest file name accepted here; 80 is refused below.
    const std::string name79(79, 'n');
    const int fd79 = OPEN_DEVICE_FILE(90, name79);
    EXPECT_GE(fd79, 0);
    ::close(fd79);
    EXPECT_TRUE(dir.exists(name79));
}

TEST_F(OutputFile, SelfOpeningTypesKeepTheName) {
    // Types 3 and 8 open no file: they answer 99 and keep the trimmed name as option text 1 for
    // the driver.
    EXPECT_EQ(OPEN_DEVICE_FILE(3, "commands.kv  "), 99);
    EXPECT_EQ(device_interface().option_text(1), "commands.kv");
    EXPECT_EQ(OPEN_DEVICE_FILE(8, std::string(40, 'c')), 99);
    EXPECT_FALSE(dir.exists("commands.kv"));
}

TEST_F(OutputFile, NamesThatWouldBeCutAreRefused) {
    struct Case {
        int type;
        std::string name;
    };
    // Too long for the type, a blank inside, or a leading blank: each would change the name if
    // trimmed or cut, so each is refused.
    const Case cases[] = {
        {90, std::string(80, 'x')},
        {90, "a b.ps"},
        {90, " lead.ps"},
        {8, std::string(41, 'y')},
        {3, std::string(41, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OPEN_DEVICE_FILE(c.type, c.name), -1);
    }
    // None of the refused opens may create anything, so the scratch directory must still be empty.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ADD_FAILURE() << "file touched: " << entry.path();
}

TEST_F(OutputFile, CreateOutputFileRefusesLongNamesAndFailsInAReadOnlyDirectory) {
    // A name of 100 characters is refused, not cut to its first 79.
    std::vector<std::int32_t> name(100);
    // Names are passed as one 32-bit code per character, here the alphabet repeated.
    for (int k = 0; k < 100; ++k) name[static_cast<std::size_t>(k)] = 'a' + k % 26;
    EXPECT_EQ(create_output_file(name, 100), -1);
    std::string cut;
    for (int k = 0; k < 79; ++k) cut.push_back(static_cast<char>('a' + k % 26));
    EXPECT_FALSE(dir.exists(cut));

    std::filesystem::create_directory(dir / "ro");
    ::chmod((dir / "ro").c_str(), 0555);
    // Root ignores the directory's permission bits, so the refusal can only be seen for other
    // users.
    if (::geteuid() != 0) {
        std::vector<std::int32_t> ro;
        for (char ch : std::string("ro/x.ps")) ro.push_back(ch);
        EXPECT_EQ(create_output_file(ro, static_cast<int>(ro.size())), -1);
    }
    ::chmod((dir / "ro").c_str(), 0755);
}

// ---- small utilities -------------------------------------------------------

TEST(KernelFrameTables, RoutineNamesAndTrimLength) {
    std::set<int> numbers;
    // Duplicate numbers would collapse in the set, so 380 shows each routine number appears once.
    for (int k = 0; k < ROUTINE_NAME_COUNT; ++k) numbers.insert(ROUTINE_NAME_TABLE()[k].number);
    EXPECT_EQ(numbers.size(), 380u);
    EXPECT_EQ(routine_name(1).value_or(""), "NITDEV");
    EXPECT_EQ(routine_name(60).value_or(""), "BGNPIC");
    EXPECT_EQ(routine_name(642).value_or(""), "NICLAB");
    EXPECT_EQ(routine_name(790).value_or(""), "P3TEXT");
    EXPECT_FALSE(routine_name(0).has_value());
    // Numbers with no entry, such as 0 and 48, give no name rather than an empty one.
    EXPECT_FALSE(routine_name(48).has_value());

    EXPECT_EQ(TEXT_TRIM_LENGTH("AB  ", 4), 2);
    EXPECT_EQ(TEXT_TRIM_LENGTH("    ", 4), 0);
    // A tab counts as a trailing blank, and a length of zero or less gives 0 without reading the
    // text.
    EXPECT_EQ(TEXT_TRIM_LENGTH("A\t  ", 4), 2);
    EXPECT_EQ(TEXT_TRIM_LENGTH("ABC", 0), 0);
    EXPECT_EQ(TEXT_TRIM_LENGTH("ABC", -3), 0);

    EXPECT_EQ(graphics_error_text(34).substr(0, 17), "File access error");
    EXPECT_TRUE(graphics_error_text(43).empty());
}

TEST(KernelFrameTables, DefaultFillPatterns) {
    CHARACTER_CODE_TABLE t;
    set_default_character_table(t);
    // Cells set, numbered from 1 in sending order; every cell is 0 or 1 (a
    // pixel value of the software fill), pattern 5 is empty.
    const std::vector<std::vector<int>> set{{2, 3}, {2, 4}, {}, {1, 6, 8, 11}, {1, 6, 11, 14}, {3, 7, 9, 10, 11, 12, 15}, {1, 11}, {6, 9, 10, 11, 14}};
    for (std::size_t p = 0; p < set.size(); ++p) {
        int count = 0;
        for (int c = 0; c < PATTERN_CELLS; ++c) count += t.pattern_cells[p][static_cast<std::size_t>(c)] != 0;
        EXPECT_EQ(count, static_cast<int>(set[p].size())) << "pattern " << p + 3;
        // Pattern index p is fill pattern p + 3; the set entries are 1-based cell numbers.
        for (int cell : set[p]) EXPECT_EQ(t.pattern_cells[p][static_cast<std::size_t>(cell - 1)], 1);
        // The first three patterns are 2 by 2, the rest 4 by 4.
        EXPECT_EQ(t.pattern_width[p] * t.pattern_height[p], p < 3 ? 4 : 16);
    }
    EXPECT_FLOAT_EQ(t.hatch_angle[0], 3.0f * talvex::PI_F / 4.0f);
    EXPECT_FLOAT_EQ(t.hatch_angle[7], talvex::PI_F / 8.0f);
}

}  // namespace

}  // namespace kernel_frame_tests
