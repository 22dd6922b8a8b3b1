/*
 * Records what the kernel sends to a driver. operate reads each operation from the shared device
 * interface, adds it to the counts, turns it into one listing line (through instruction_line for
 * instructions) and writes the queued or fixed answers back into the parameter and answer words,
 * taking one queued entry from the front per matching call. Free functions turn listings back into
 * lines, integer words and pen points, draw the points as SVG, and compare two listings while
 * letting reals differ slightly.
 */
#include "graphics/common/recording_driver.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/fio/fio.hpp"

namespace kvgl::testing {

// std::to_chars with no format gives the shortest text that reads back as the same float; 32 bytes
// hold any such text.
std::string RecordingDriver::real_text(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Word 0 counts the instruction word and its data, so count - 1 data words follow from word 2 on,
// clamped to the block: a count of 4 lists words 2, 3 and 4.
std::string RecordingDriver::instruction_line(const DEVICE_INTERFACE& d) {
    const std::int32_t word = d.instruction_block[1];
    const DecodedInstruction in = decode_instruction(word);
    const int data = std::clamp(d.instruction_block[0] - 1, 0, INSTRUCTION_WORDS - 1);
    std::string line = "INSTR " + std::to_string(in.cls);
    // Class 10 prints "10/0" for picture 0 and "10 pic N" otherwise; class 5 lines carry no n.
    if (in.cls == 10) {
        line += in.picture == 0 ? "/0" : " pic " + std::to_string(in.picture);
    } else {
        line += "/" + std::to_string(in.subtype);
        if (in.cls != 5) line += " n" + std::to_string(in.n);
    }
    if (data == 0) return line;
    line += ":";
    if (in.cls == 7) {
        // Two characters per word; n characters in all.
        std::string text;
        // Each word holds two characters, high byte first: 16706 = 65*256 + 66 gives "AB".
        for (int k = 0; k < data; ++k) {
            const std::int32_t w = d.instruction_block[static_cast<std::size_t>(k + 2)];
            text.push_back(static_cast<char>((w / 256) & 0xFF));
            text.push_back(static_cast<char>(w & 0xFF));
        }
        // Cuts the pad character that an odd n leaves in the last word; an n that is negative or
        // not below the text length keeps everything.
        if (in.n >= 0 && static_cast<std::size_t>(in.n) < text.size()) text.resize(static_cast<std::size_t>(in.n));
        return line + " \"" + text + "\"";
    }
    for (int k = 0; k < data; ++k) {
        const std::int32_t w = d.instruction_block[static_cast<std::size_t>(k + 2)];
        line += " ";
        // Class 4 and 5 data words are read back as reals through word_real.
        line += (in.cls == 4 || in.cls == 5) ? real_text(word_real(w)) : std::to_string(w);
    }
    return line;
}

void RecordingDriver::record(std::string line) {
    // In counting mode no line is kept or echoed; operate still updates the counts.
    if (counting_) return;
    if (echo_) {
        // Flushing the fio units and stdout before the echo keeps print reports and listing lines
        // in the order they happened.
        fio::flush_all();
        std::fflush(stdout);
        std::fprintf(echo_, "%s\n", line.c_str());
        std::fflush(echo_);
    }
    lines_.push_back(std::move(line));
}

void RecordingDriver::operate(int operation) {
    DEVICE_INTERFACE& d = device_interface();
    switch (operation) {
        case OP_OPEN:
            ++counts_.opens;
            record("OPEN");
            return;
        case OP_CLOSE:
            ++counts_.closes;
            record("CLOSE");
            return;
        case OP_EXECUTE: {
            ++counts_.instructions;
            const DecodedInstruction in = decode_instruction(d.instruction_block[1]);
            // Masking the class to 0..15 keeps the index inside the 16-entry by_class array.
            ++counts_.by_class[static_cast<std::size_t>(in.cls & 15)];
            // A count of zero or below adds no data words.
            counts_.data_words += std::max(d.instruction_block[0] - 1, 0);
            if (!counting_) record(instruction_line(d));
            // Each execute takes one queued status; once the queue is empty, instruction_status
            // keeps whatever value it already holds.
            if (!execute_status.empty()) {
                d.instruction_status = execute_status.front();
                execute_status.pop_front();
            }
            return;
        }
        case OP_CONTROL: {
            ++counts_.controls;
            // The control word packs the code in its low 8 bits and the qualifier above them: 4160
            // lists as "CTRL 64 q16".
            const int code = d.control_word % 256;
            const int qualifier = d.control_word / 256;
            if (!counting_) {
                std::string line = "CTRL " + std::to_string(code) + " q" + std::to_string(qualifier);
                // No more than CONTROL_PARAMS words are listed, however large the qualifier;
                // parameters are numbered from 1.
                const int shown = std::min(qualifier, CONTROL_PARAMS);
                if (shown > 0) {
                    line += ":";
                    for (int k = 1; k <= shown; ++k) line += " " + std::to_string(d.param(k));
                }
                record(std::move(line));
            }
            switch (code) {
                // Answers go in after the line is recorded, so the listing shows the words as they
                // arrived.
                case CTRL_OPEN:
                    d.param(4) = open_answer[0];
                    d.param(5) = open_answer[1];
                    d.param(6) = open_answer[2];
                    break;
                case CTRL_STATUS:
                    d.param(1) = 0;
                    if (!status_answers.empty()) {
                        d.param(1) = status_answers.front();
                        status_answers.pop_front();
                    }
                    break;
                case CTRL_CAPABILITIES: {
                    // The requested counts sit in words 1 and 3; only as many answers as were both
                    // requested and supplied are written, and the other answer words stay as they
                    // were.
                    const int ni = std::clamp(d.param(1), 0, ANSWER_INTEGERS);
                    const int nr = std::clamp(d.param(3), 0, ANSWER_REALS);
                    for (int k = 1; k <= std::min(ni, static_cast<int>(capability_integers.size())); ++k)
                        d.word(k) = capability_integers[static_cast<std::size_t>(k - 1)];
                    for (int k = 1; k <= std::min(nr, static_cast<int>(capability_reals.size())); ++k)
                        d.set_real(ANSWER_REAL_FIRST - 1 + k, capability_reals[static_cast<std::size_t>(k - 1)]);
                    break;
                }
                case CTRL_INPUT_REQUEST:
                    // -1 in word 3 means no event; current_event_ then keeps the previous event
                    // for any following read.
                    if (input_events.empty()) {
                        d.param(3) = -1;
                    } else {
                        // Kept so that the later CTRL_READ_TOOL control answers from this same
                        // event.
                        current_event_ = input_events.front();
                        input_events.pop_front();
                        d.param(3) = current_event_.position;
                    }
                    break;
                case CTRL_READ_TOOL: {
                    // Integers are clamped to one fewer than the answer words, which leaves room
                    // for the window number at ni+1: ni = 3 fills words 1..3 and puts the window
                    // in word 4. Values the event lacks are written as 0.
                    const int ni = std::clamp(d.param(2), 0, ANSWER_INTEGERS - 1);
                    const int nr = std::clamp(d.param(4), 0, ANSWER_REALS);
                    for (int k = 1; k <= ni; ++k)
                        d.word(k) = k <= static_cast<int>(current_event_.integers.size())
                                        ? current_event_.integers[static_cast<std::size_t>(k - 1)]
                                        : 0;
                    for (int k = 1; k <= nr; ++k)
                        d.set_real(ANSWER_REAL_FIRST - 1 + k,
                                   k <= static_cast<int>(current_event_.reals.size())
                                       ? current_event_.reals[static_cast<std::size_t>(k - 1)]
                                       : 0.0f);
                    d.word(ni + 1) = current_event_.window;
                    break;
                }
                default:
                    break;
            }
            return;
        }
        default:
            // Any other operation is listed as "OP n" and counted nowhere.
            record("OP " + std::to_string(operation));
            return;
    }
}

void RecordingDriver::install(int device_index) {
    register_driver(device_index, this);
    // Remembered so the destructor knows which index to clear.
    installed_at_ = device_index;
}

RecordingDriver::~RecordingDriver() {
    // Clears the slot only while it still holds this driver, so a driver installed there later
    // stays registered.
    if (installed_at_ != 0 && registered_driver(installed_at_) == this) register_driver(installed_at_, nullptr);
}

std::vector<std::string> listing_lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Drops a trailing CR so that listings with CRLF line ends compare equal to recorded ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::vector<long long> listed_words(const std::string& line) {
    std::vector<long long> words;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return words;
    std::istringstream in(line.substr(colon + 1));
    long long w = 0;
    while (in >> w) words.push_back(w);
    return words;
}

std::vector<std::string> lines_starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.starts_with(prefix)) out.push_back(line);
    return out;
}

std::vector<ListedPoint> listed_points(const std::vector<std::string>& lines) {
    std::vector<ListedPoint> points;
    for (const std::string& line : lines) {
        // Subtype 1 lines are moves and subtype 3 lines are draws; all other lines are skipped.
        const bool move = line.starts_with("INSTR 5/1:");
        if (!move && !line.starts_with("INSTR 5/3:")) continue;
        std::istringstream in(line.substr(line.find(':') + 1));
        ListedPoint p;
        p.move = move;
        in >> p.x >> p.y >> p.z;
        points.push_back(p);
    }
    return points;
}

bool write_svg_polylines(const std::vector<std::string>& lines, const std::string& path, float x0, float x1,
                         float y0, float y1, int width) {
    // One window unit becomes scale pixels: window 0..2 by 0..1 at width 400 gives scale 200 and
    // height 200.
    const double scale = width / static_cast<double>(x1 - x0);
    const int height = static_cast<int>((y1 - y0) * scale + 0.5);
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    bool open = false;
    auto point = [&](const ListedPoint& p) {
        // y is flipped, because SVG's y axis points down.
        svg << (p.x - x0) * scale << "," << (y1 - p.y) * scale << " ";
    };
    // Starts at (0, 0), so a draw before any move begins its polyline at that point.
    ListedPoint last;
    for (const ListedPoint& p : listed_points(lines)) {
        // A move ends any open polyline and only records the pen position; the next draw opens a
        // new polyline that starts there.
        if (p.move) {
            if (open) svg << "\"/>\n";
            open = false;
            last = p;
            continue;
        }
        if (!open) {
            svg << "<polyline fill=\"none\" stroke=\"black\" stroke-linecap=\"round\" points=\"";
            point(last);
            open = true;
        }
        point(p);
        last = p;
    }
    if (open) svg << "\"/>\n";
    svg << "</svg>\n";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    const std::string text = svg.str();
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Fails when the write falls short or the close fails.
    return std::fclose(f) == 0 && ok;
}

namespace {

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

// Equal tokens match. Otherwise both must parse whole as doubles and differ by at most 1e-6 of the
// larger size: 0.1 and 0.10000001 match, "0" and "0.0" match, and tokens such as "n5" must be
// identical.
bool same_word(const std::string& a, const std::string& b) {
    if (a == b) return true;
    double x = 0, y = 0;
    auto rx = std::from_chars(a.data(), a.data() + a.size(), x);
    auto ry = std::from_chars(b.data(), b.data() + b.size(), y);
    if (rx.ec != std::errc{} || ry.ec != std::errc{} || rx.ptr != a.data() + a.size() ||
        ry.ptr != b.data() + b.size())
        return false;
    return std::fabs(x - y) <= 1e-6 * std::max({std::fabs(x), std::fabs(y), 1e-30});
}

bool same_line(const std::string& a, const std::string& b) {
    const auto wa = words_of(a), wb = words_of(b);
    // A different number of words means the lines differ.
    if (wa.size() != wb.size()) return false;
    for (std::size_t k = 0; k < wa.size(); ++k)
        if (!same_word(wa[k], wb[k])) return false;
    return true;
}

}  // namespace

::testing::AssertionResult compare_listing(const std::vector<std::string>& expected,
                                           const std::vector<std::string>& recorded) {
    const std::size_t n = std::max(expected.size(), recorded.size());
    bool same = expected.size() == recorded.size();
    // Stops at the first line that differs; listings of different lengths never match.
    for (std::size_t k = 0; same && k < n; ++k) same = same_line(expected[k], recorded[k]);
    if (same) return ::testing::AssertionSuccess();
    std::ostringstream diff;
    diff << "listings differ (expected " << expected.size() << " lines, recorded " << recorded.size()
         << "):\n";
    for (std::size_t k = 0; k < n; ++k) {
        const std::string e = k < expected.size() ? expected[k] : "<none>";
        const std::string r = k < recorded.size() ? recorded[k] : "<none>";
        const bool ok = k < expected.size() && k < recorded.size() && same_line(e, r);
        diff << (ok ? "   " : "!! ") << (k + 1) << ": " << e;
        if (!ok) diff << "   |   recorded: " << r;
        diff << "\n";
    }
    return ::testing::AssertionFailure() << diff.str();
}

}  // namespace kvgl::testing
