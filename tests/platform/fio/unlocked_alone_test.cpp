// ctest-labels: unlocked_every_mode
// A unit alone on a file system that takes no lock (the lock calls made to
// fail through fio::fail_locks_with): its own cuts, rewinds and rewrites
// give the file a lock would give it, and are never taken for another
// writer's records; each record goes to the file in one write, with
// nothing of the file read back; a line end is added only to a file whose
// last line has none as this unit left it, never to a record another
// writer has only half written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "support/e2e.hpp"
#include "units_fixture.hpp"

namespace unlocked_alone_tests {

namespace {

namespace fs = std::filesystem;
using fio_test::with;

constexpr int kUnit = 20;

// The kernel's counts of this thread's reads and writes (a sanitizer's own
// threads write too).
struct IoCounts {
    long long read_bytes = 0;  // rchar
    long long writes = 0;      // syscw
};

IoCounts io_counts() {
    IoCounts c;
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") c.read_bytes = value;
        if (key == "syscw:") c.writes = value;
    }
    return c;
}

// Reads the unit from its start to its end, as the dialogue's window does
// with the print file before it empties it.
std::string read_all(int unit) {
    std::string all, record;
    fio::rewind(unit);
    while (fio::read_line(unit, record) == 0) all += record + "|";
    return all;
}

using Statuses = std::vector<int>;

int w(const char* record) { return fio::write_line(kUnit, record); }

struct Case {
    const char* what;
    std::string before;               // the file before the open ("" : none)
    std::function<Statuses()> steps;  // on kUnit, connected and held
    Statuses statuses;                // what the steps gave
    std::string after;                // the file after the close
};

TEST(UnlockedAlone, AUnitsOwnCutsRewindsAndRewritesEndAsWithALock) {
    std::string seen;
    const std::vector<Case> cases{
        // The dialogue's window: what was written is shown and the unit
        // emptied, over and over.
        {"echo, empty, write, echo, empty",
         "",
         [&] {
             Statuses s{w("a"), w("b"), fio::endfile(kUnit)};
             seen = read_all(kUnit);
             s.push_back(fio::rewind(kUnit));
             s.push_back(fio::endfile(kUnit));
             s.push_back(w("c"));
             s.push_back(fio::endfile(kUnit));
             seen += read_all(kUnit);
             s.push_back(fio::rewind(kUnit));
             s.push_back(fio::endfile(kUnit));
             s.push_back(w("d"));
             return s;
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "d\n"},
        {"cut, write, cut again",
         "",
         [&] {
             Statuses s{w("one"), w("two"), w("three"), fio::rewind(kUnit)};
             std::string r;
             s.push_back(fio::read_line(kUnit, r));
             s.push_back(w("TWO"));  // cuts after the first record
             s.push_back(w("more"));
             s.push_back(fio::backspace(kUnit));
             s.push_back(fio::endfile(kUnit));  // cuts "more"
             s.push_back(w("last"));
             return s;
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "one\nTWO\nlast\n"},
        {"rewritten from its start",
         "old 1\nold 2\n",
         [] { return Statuses{w("new")}; },
         {0},
         "new\n"},
        {"a prompt ended by its answer, then by a rewind",
         "",
         [] {
             return Statuses{fio::write_partial(kUnit, "Answer ? "), w("yes"), fio::write_partial(kUnit, "open"),
                             fio::rewind(kUnit), fio::endfile(kUnit), fio::write_partial(kUnit, "closed at the end")};
         },
         {0, 0, 0, 0, 0, 0},
         "closed at the end\n"},
        {"an editor's last line without its end, extended",
         "edited",
         [] {
             std::string r;
             Statuses s{fio::read_line(kUnit, r), fio::read_line(kUnit, r), w("added")};
             return s;
         },
         {0, fio::IOS_EOF, 0},
         "edited\nadded\n"},
    };
    for (const int error : {0, ENOLCK, EINVAL}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (error == 0 ? ", with locks" : ", without locks"));
            fio::reset();
            e2e::ScratchDir dir;
            const std::string file = (dir / "REPORT.DAT").string();
            if (!c.before.empty()) dir.write("REPORT.DAT", c.before);
            fio::fail_locks_with(error);
            testing::internal::CaptureStderr();
            ASSERT_EQ(fio::open(kUnit, file, with(fio::OpenStatus::Unknown)), 0);
            EXPECT_EQ(fio::hold(kUnit), 0);
            seen.clear();
            const Statuses statuses = c.steps();
            EXPECT_EQ(fio::close(kUnit), 0);
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(statuses, c.statuses);
            EXPECT_EQ(dir.read("REPORT.DAT"), c.after);
            if (std::string(c.what).rfind("echo", 0) == 0) {
                EXPECT_EQ(seen, "a|b|c|");
            }
            EXPECT_EQ(said, error == 0 ? "" : "Warning: the file system of " + file + " takes no lock (" + std::strerror(error) + "): a run writing it at the same time is not refused\n");
            EXPECT_TRUE(fio::lost_outputs().empty());
        }
    }
}

// Records of every length, some across the stream buffer's 64 KiB
// boundaries of the file and some longer than the buffer, formatted and
// unformatted: one write each, and not a byte of the file read back.
TEST(UnlockedAlone, EachRecordGoesOutInOneWriteWithNothingReadBack) {
    fio::reset();
    fio::fail_locks_with(ENOLCK);
    e2e::ScratchDir dir;
    for (const bool formatted : {true, false}) {
        SCOPED_TRACE(formatted ? "formatted" : "unformatted");
        auto o = with(fio::OpenStatus::Unknown);
        if (!formatted) o.form = fio::Form::Unformatted;
        const std::string name = formatted ? "REPORT.DAT" : "RECORDS.BIN";
        dir.write(name, "");
        testing::internal::CaptureStderr();
        ASSERT_EQ(fio::open(kUnit, (dir / name).string(), o), 0);
        ASSERT_EQ(fio::hold(kUnit), 0);
        testing::internal::GetCapturedStderr();
        std::string expected;
        long long records = 0;
        const IoCounts before = io_counts();
        for (std::size_t length : {1u, 79u, 4095u, 65535u, 65536u, 70000u, 131072u, 200000u}) {
            for (int k = 0; k < 40; ++k) {
                const std::string record(length + static_cast<std::size_t>(k * 37), static_cast<char>('a' + k % 26));
                if (formatted) {
                    ASSERT_EQ(fio::write_line(kUnit, record), 0);
                    expected += record + "\n";
                } else {
                    ASSERT_EQ(fio::write_record(kUnit, record.data(), record.size()), 0);
                    const std::uint32_t n = static_cast<std::uint32_t>(record.size());
                    const std::string marker{static_cast<char>(n), static_cast<char>(n >> 8),
                                             static_cast<char>(n >> 16), static_cast<char>(n >> 24)};
                    expected += marker + record + marker;
                }
                ++records;
            }
        }
        const IoCounts after = io_counts();
        EXPECT_EQ(after.writes - before.writes, records);
        // The counts' own file is all that was read (a few hundred bytes),
        // where the file's tail read back at each record would be over
        // 64 KiB a record.
        EXPECT_LT(after.read_bytes - before.read_bytes, 4096);
        EXPECT_EQ(fio::close(kUnit), 0);
        EXPECT_TRUE(dir.read(name) == expected) << "the file differs from its records";
    }
}

// Another writer's record may show half written at the file's end while it
// is being written: the unit's record follows it without a line end of its
// own making.  A file whose last line has no end as the unit found it (an
// editor's) gets one, with locks or without.
TEST(UnlockedAlone, ALineEndIsAddedOnlyToTheFileAsTheUnitLeftIt) {
    struct LineEndCase {
        const char* what;
        std::string before;  // the file as the unit finds it
        std::string other;   // written by another writer before the unit's record
        std::string after;   // the file after the unit's record "mine"
    };
    const std::vector<LineEndCase> cases{
        {"an editor's last line", "edited", "", "edited\nmine\n"},
        {"whole lines", "line\n", "", "line\nmine\n"},
        {"another writer's whole record", "line\n", "other\n", "line\nother\nmine\n"},
        {"another writer's record half written", "line\n", "half", "line\nhalfmine\n"},
        {"an editor's last line, then another writer's record", "edited", "\nother\n", "edited\nother\nmine\n"},
    };
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        fio::reset();
        fio::fail_locks_with(ENOLCK);
        e2e::ScratchDir dir;
        dir.write("REPORT.DAT", c.before);
        testing::internal::CaptureStderr();
        ASSERT_EQ(fio::open(kUnit, (dir / "REPORT.DAT").string(), with(fio::OpenStatus::Unknown)), 0);
        ASSERT_EQ(fio::hold(kUnit), 0);
        std::string record;
        while (fio::read_line(kUnit, record) == 0) {
        }
        if (!c.other.empty()) {
            const int other = ::open((dir / "REPORT.DAT").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            ASSERT_GE(other, 0);
            EXPECT_EQ(::write(other, c.other.data(), c.other.size()), static_cast<ssize_t>(c.other.size()));
            ::close(other);
        }
        EXPECT_EQ(fio::write_line(kUnit, "mine"), 0);
        EXPECT_EQ(fio::close(kUnit), 0);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(dir.read("REPORT.DAT"), c.after);
    }
}

// Another writer's record of two pages, held half written inside its
// write: the copy of its second page waits for a page that is missing
// until the test provides it (userfaultfd).  The file then shows the first
// page of the record, without a line end, while the writer's write goes
// on; a write of the unit meanwhile waits for it and must add nothing.
class RecordInFlight {
public:
    static constexpr std::size_t kPage = 4096;

    // Why the writer could not be set up ("" once it writes).
    std::string start(const std::string& file) {
        uffd_ = static_cast<int>(::syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK));
        if (uffd_ < 0) return std::string("no userfaultfd here: ") + std::strerror(errno);
        uffdio_api api{};
        api.api = UFFD_API;
        if (::ioctl(uffd_, UFFDIO_API, &api) != 0) return "userfaultfd answers no API";
        void* pages = ::mmap(nullptr, 2 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) return "no pages";
        pages_ = static_cast<char*>(pages);
        std::memset(pages_, 'x', kPage);
        uffdio_register reg{};
        reg.range.start = reinterpret_cast<unsigned long>(pages_ + kPage);
        reg.range.len = kPage;
        reg.mode = UFFDIO_REGISTER_MODE_MISSING;
        if (::ioctl(uffd_, UFFDIO_REGISTER, &reg) != 0) return "the second page cannot be registered";
        fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd_ < 0) return "the file cannot be opened";
        writer_ = std::thread([this] { written_ = ::write(fd_, pages_, 2 * kPage); });
        return "";
    }
    // Provides the missing page, once: the writer's write ends.
    void let_go() {
        if (!pages_ || let_go_) return;
        let_go_ = true;
        std::string tail(kPage, 'x');
        tail.back() = '\n';
        uffdio_copy copy{};
        copy.dst = reinterpret_cast<unsigned long>(pages_ + kPage);
        copy.src = reinterpret_cast<unsigned long>(tail.data());
        copy.len = kPage;
        ::ioctl(uffd_, UFFDIO_COPY, &copy);
    }
    ~RecordInFlight() {
        let_go();
        if (writer_.joinable()) writer_.join();
        if (fd_ >= 0) ::close(fd_);
        if (pages_) ::munmap(pages_, 2 * kPage);
        if (uffd_ >= 0) ::close(uffd_);
    }
    ssize_t written() const { return written_; }

private:
    int uffd_ = -1, fd_ = -1;
    char* pages_ = nullptr;
    bool let_go_ = false;
    std::thread writer_;
    std::atomic<ssize_t> written_{-2};
};

// Whether thread tid of this process is inside a write to file now.
bool writing_to(pid_t tid, const std::string& file) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    std::string fd;
    if (!(in >> number >> fd) || number != SYS_write) return false;
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(std::stol(fd, nullptr, 16));
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 && std::string(target, static_cast<std::size_t>(n)) == file;
}

TEST(UnlockedAlone, ARecordStillBeingWrittenGetsNoLineEndOfTheUnits) {
    fio::reset();
    fio::fail_locks_with(ENOLCK);
    e2e::ScratchDir dir;
    const std::string file = fs::canonical(dir.path()).string() + "/REPORT.DAT";
    std::ofstream(file) << "line\n";
    RecordInFlight other;
    if (const std::string why = other.start(file); !why.empty()) {
        if (e2e::running_in_ci()) FAIL() << why;
        GTEST_SKIP() << why;
    }
    // What the other record's first page gave stands in the file, without
    // a line end, and grows no more while the write waits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    off_t size = 0, before = -1;
    for (;;) {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 || std::chrono::steady_clock::now() > deadline) break;
        before = size;
        size = st.st_size;
        if (size > 5 && size == before) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(size > 5 && size < static_cast<off_t>(5 + 2 * RecordInFlight::kPage) && size == before)
        << "the other record is not half written: " << size << " bytes";
    // The other record goes on once this thread waits in a write to the
    // file (for it), or at the deadline.
    const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
    std::atomic<bool> done{false}, waited{false};
    std::thread release([&] {
        while (!done && std::chrono::steady_clock::now() < deadline) {
            if (writing_to(self, file)) {
                waited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        other.let_go();
    });
    testing::internal::CaptureStderr();
    int status = fio::open(kUnit, file, with(fio::OpenStatus::Unknown));
    if (status == 0) status = fio::hold(kUnit);
    std::string record;
    while (status == 0 && fio::read_line(kUnit, record) == 0) {
    }
    const int wrote = status == 0 ? fio::write_line(kUnit, "mine") : status;
    const int closed = fio::close(kUnit);
    testing::internal::GetCapturedStderr();
    done = true;
    release.join();
    other.let_go();
    EXPECT_EQ(wrote, 0);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(waited) << "the unit's write did not wait for the record in flight";
    std::string expected = "line\n" + std::string(2 * RecordInFlight::kPage - 1, 'x') + "\nmine\n";
    const std::string got = dir.read("REPORT.DAT");
    EXPECT_TRUE(got == expected) << "the file ends in \"" << got.substr(got.size() > 12 ? got.size() - 12 : 0)
                                 << "\" (" << got.size() << " bytes, " << expected.size() << " expected)";
}

}  // namespace

}  // namespace unlocked_alone_tests
