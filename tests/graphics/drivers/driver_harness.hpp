// DriverHarness: drives one graphics driver's entry the way the kernel
// does, without the kernel: instruction blocks built with make_instruction
// (reals as float bit patterns, text two characters to a word), control
// words 0..16 and the open options set by hand, and the bytes the driver
// writes captured on a descriptor of the harness's own (3 or above).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl::testing {

// Text checks of the driver tests.
inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
inline int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
// True when a command-line tool is on the path.
inline bool have_tool(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

class DriverHarness {
public:
    using Entry = std::function<void(int&)>;

    explicit DriverHarness(Entry entry) : entry_(std::move(entry)) {
        reset_device_interface();
        capture_ = std::tmpfile();
        descriptor_ = capture_ != nullptr ? fileno(capture_) : -1;
        options_.assign(10, 0);
        options_[0] = descriptor_;
    }
    ~DriverHarness() {
        if (capture_ != nullptr) std::fclose(capture_);
    }
    DriverHarness(const DriverHarness&) = delete;
    DriverHarness& operator=(const DriverHarness&) = delete;

    // The capture descriptor (open option 1 unless a test sets another).
    int descriptor() const { return descriptor_; }
    // Open option k (1..10).
    void set_option(int k, int value) { options_.at(static_cast<std::size_t>(k - 1)) = value; }

    // Operation 1..4 on the entry.
    void operate(int operation) {
        int op = operation;
        entry_(op);
    }

    // Control code (0..10 or the kernel's 64..74) with control words 1..16 as given.
    void control(int code, std::initializer_list<std::int32_t> words = {}) {
        DEVICE_INTERFACE& d = device_interface();
        int k = 1;
        for (std::int32_t w : words) d.param(k++) = w;
        d.control_word = code < 64 ? code + 64 : code;
        operate(OP_CONTROL);
    }

    // The open as the kernel makes it: announce, control words 1, 3 and the
    // options in 7..16, words 4..6 cleared, control 64; the status control
    // follows and its answer is returned.
    int open(int workstation_type) {
        DEVICE_INTERFACE& d = device_interface();
        operate(OP_OPEN);
        d.param(1) = 0;
        d.param(2) = 0;
        d.param(3) = workstation_type * 256 + 2;
        for (int k = 4; k <= 6; ++k) d.param(k) = 0;
        for (int k = 1; k <= 10; ++k) d.param(6 + k) = options_[static_cast<std::size_t>(k - 1)];
        d.control_word = CTRL_OPEN + 256 * 16;
        operate(OP_CONTROL);
        return status();
    }
    int status() {
        DEVICE_INTERFACE& d = device_interface();
        d.control_word = CTRL_STATUS;
        operate(OP_CONTROL);
        return d.param(1);
    }

    // Input tools: an escape (control 73) with its integers and reals, the
    // status after it; an input request (control 70), whether it waited;
    // the reply (control 72) of wanted integers, the status after it.
    int escape(int function, const std::vector<int>& words, const std::vector<float>& reals = {}) {
        DEVICE_INTERFACE& d = device_interface();
        for (std::size_t k = 0; k < words.size(); ++k) d.word(static_cast<int>(k) + 1) = words[k];
        for (std::size_t k = 0; k < reals.size(); ++k) d.set_real(ANSWER_REAL_FIRST + static_cast<int>(k), reals[k]);
        control(73, {function, static_cast<int>(words.size()), 0, static_cast<int>(reals.size())});
        return status();
    }
    int input_request(int function) {
        device_interface().word(1) = function;
        control(70, {0, 1, 0});
        return device_interface().param(3);
    }
    int read_input(int function, int wanted) {
        control(72, {function, wanted});
        return status();
    }

    // One instruction with integer data words.
    void instruction(int cls, int subtype, int n, std::initializer_list<std::int32_t> data = {}) {
        instruction(cls, subtype, n, std::vector<std::int32_t>(data));
    }
    void instruction(int cls, int subtype, int n, const std::vector<std::int32_t>& data) {
        DEVICE_INTERFACE& d = device_interface();
        d.word(1) = make_instruction(cls, subtype, n);
        for (std::size_t k = 0; k < data.size(); ++k) d.word(static_cast<int>(k) + 2) = data[k];
        d.count_word() = static_cast<std::int32_t>(data.size()) + 1;
        d.instruction_status = 0;
        operate(OP_EXECUTE);
    }
    // One instruction with real data words.
    void reals(int cls, int subtype, std::initializer_list<float> data, int n = 0) {
        std::vector<std::int32_t> words;
        for (float v : data) words.push_back(real_word(v));
        instruction(cls, subtype, n, words);
    }
    // Picture begin (n >= 1) or end (0).
    void picture(int n) {
        DEVICE_INTERFACE& d = device_interface();
        d.word(1) = 10 + 16 * n;
        d.count_word() = 1;
        operate(OP_EXECUTE);
    }
    void move(float x, float y) { reals(5, 1, {x, y}); }
    void draw(float x, float y) { reals(5, 3, {x, y}); }
    // Class 7 text, two characters to a word.
    void text(const std::string& characters) {
        std::vector<std::int32_t> words;
        for (std::size_t k = 0; k < characters.size(); k += 2) {
            const auto first = static_cast<unsigned char>(characters[k]);
            const auto second = k + 1 < characters.size() ? static_cast<unsigned char>(characters[k + 1]) : 0;
            words.push_back(text_pair(first, static_cast<unsigned char>(second)));
        }
        instruction(7, 1, static_cast<int>(characters.size()), words);
    }

    // Everything written on the capture descriptor so far.
    std::string output() const {
        std::string bytes;
        if (descriptor_ < 0) return bytes;
        char chunk[65536];
        off_t at = 0;
        for (;;) {
            const ssize_t n = ::pread(descriptor_, chunk, sizeof chunk, at);
            if (n <= 0) break;
            bytes.append(chunk, static_cast<std::size_t>(n));
            at += n;
        }
        return bytes;
    }

private:
    Entry entry_;
    std::FILE* capture_ = nullptr;
    int descriptor_ = -1;
    std::vector<int> options_;
};

}  // namespace kvgl::testing
