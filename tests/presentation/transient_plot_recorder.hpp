// A recording double of the routines the transient plots call: every call
// of the graphics library, the plotting aids and the plot frame is kept
// with its arguments (and what it returned).  The range and nice-value
// routines of the plotting layer run for real, so that a table longer than
// the layer takes still ends the test as it would end the run; the frame
// answers from the settings below.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "graphics/core/kvgl_plot.hpp"
#include "presentation/transient_plots.hpp"

namespace transient_plot_test {

using talvex::PlotBox;

struct Call {
    std::string name;
    std::vector<float> f;  // real arguments (then real results)
    std::vector<int> i;    // integer arguments (then integer results)
    std::string text;
    std::size_t n = 0;         // table length handed over
    const float* x = nullptr;  // first table handed over
    const float* y = nullptr;  // second table
};

inline Call call(std::string name, std::vector<float> f = {}, std::vector<int> i = {}, std::string text = {}) {
    Call c;
    c.name = std::move(name);
    c.f = std::move(f);
    c.i = std::move(i);
    c.text = std::move(text);
    return c;
}

class Recorder {
public:
    std::vector<Call> calls;
    // Frame answers.
    int ask_status = 0;
    int ask_answer = 0;  // 0: keep the default
    bool device_opens = true;
    int orientation = 0;
    PlotBox drawing{0.2f, 0.8f, 0.1f, 0.7f};
    int plot_counter = 0;

    void install() {
        talvex::TransientPlotGraphics& g = talvex::transient_plot_graphics();
        g.DEFPAG = [this](float a, float b, int d) { add(call("DEFPAG", {a, b}, {d})); };
        g.DEFAX = [this](float a, float b, float s, int d) { add(call("DEFAX", {a, b, s}, {d})); };
        g.DEFAXA = [this](std::span<const float> t, int n, int d) {
            Call c = call("DEFAXA", {}, {n, d});
            c.n = t.size();
            c.x = t.data();
            add(c);
        };
        g.MIMATB = [this](std::span<const float> t, int n, int s, float& lo, float& hi) {
            kvgl::MIMATB(t, n, s, lo, hi);
            Call c = call("MIMATB", {lo, hi}, {n, s});
            c.n = t.size();
            c.x = t.data();
            add(c);
        };
        g.NICLAB = [this](float a, float b, int n, float& lo, float& hi, float& s) {
            kvgl::NICLAB(a, b, n, lo, hi, s);
            add(call("NICLAB", {a, b, lo, hi, s}, {n}));
        };
        g.AXIS = [this](int code, int k) { add(call("AXIS", {}, {code, k})); };
        g.AXALAB = [this] { add(call("AXALAB")); };
        g.AXTIT = [this](std::string_view t, int n) { add(call("AXTIT", {}, {n}, std::string(t))); };
        g.PLOSMO = [this](std::span<const float> x, std::span<const float> y, int n, int k, int code) {
            Call c = call("PLOSMO", {}, {n, k, code});
            c.n = x.size();
            c.x = x.data();
            c.y = y.data();
            add(c);
        };
        g.PLOLIN = [this](float x, float y, int code) { add(call("PLOLIN", {x, y}, {code})); };
        g.VPORT = [this](float a, float b, float c, float d) { add(call("VPORT", {a, b, c, d})); };
        g.WINDW = [this](float a, float b, float c, float d) { add(call("WINDW", {a, b, c, d})); };
        g.CSIZES = [this](float w, float h) { add(call("CSIZES", {w, h})); };
        g.MSIZE = [this](float s) { add(call("MSIZE", {s})); };
        g.BGNPIC = [this](int n) { add(call("BGNPIC", {}, {n})); };
        g.ENDPIC = [this] { add(call("ENDPIC")); };
        g.LINE = [this](float x, float y, int code) { add(call("LINE", {x, y}, {code})); };
        g.CHARC = [this](std::string_view t, int n) { add(call("CHARC", {}, {n}, std::string(t))); };
        g.MARKER = [this](int type) { add(call("MARKER", {}, {type})); };
        g.CROTA = [this](float angle) { add(call("CROTA", {angle})); };
        g.IDEN = [this] { add(call("IDEN")); };
        g.XLAT = [this](float dx, float dy) { add(call("XLAT", {dx, dy})); };
        g.ROTAD = [this](float a, int axis) { add(call("ROTAD", {a}, {axis})); };
        // A degenerate range is widened by one unit at both ends, so that
        // what follows shows it went through here.
        g.pre_niclab = [this](float& lo, float& hi) {
            const float a = lo, b = hi;
            if (lo == hi) {
                lo -= 1.0f;
                hi += 1.0f;
            }
            add(call("pre_niclab", {a, b, lo, hi}));
        };
        g.DARROW = [this](float a, float x, float y, float d, float l) { add(call("DARROW", {a, x, y, d, l})); };
        g.ASK_PLOT_DEVICE = [this](std::string& prompt, int& code, int& status) {
            add(call("ASK_PLOT_DEVICE", {}, {code}));
            prompt = talvex::PLOT_DEVICE_PROMPT;
            if (ask_answer != 0) code = ask_answer;
            status = ask_status;
        };
        g.PAGE_LINES = [this](std::span<const int>, int size, int n, int& count) {
            count = ++plot_counter;
            add(call("PAGE_LINES", {}, {size, n, count}));
        };
        g.INIPLO = [this](std::span<int>, int& code, int& file, int& status) {
            add(call("INIPLO", {}, {code}));
            file = 0;
            status = 0;
        };
        g.OPEN_PLOT_DEVICE = [this](int device) {
            add(call("OPEN_PLOT_DEVICE", {}, {device}));
            return device_opens;
        };
        g.A4VIEW = [this](std::span<float>, int count, int& orient, PlotBox& title, PlotBox& draw, PlotBox& caption,
                          PlotBox& run, int code) {
            add(call("A4VIEW", {}, {count, code}));
            orient = orientation;
            title = {0.2f, 0.8f, 0.8f, 0.9f};
            draw = drawing;
            caption = {0.2f, 0.8f, 0.0f, 0.1f};
            run = {0.2f, 0.8f, 0.9f, 1.0f};
        };
        g.RUNPL = [this](const PlotBox&, int orient) { add(call("RUNPL", {}, {orient})); };
        g.TITLE = [this](int unit, const PlotBox&, std::string_view title, int orient, int number, int length) {
            add(call("TITLE", {}, {unit, orient, number, length}, std::string(title)));
        };
        g.FIGURE = [this](const PlotBox&, std::string_view text, int chars, int lines, int orient, int length) {
            add(call("FIGURE", {}, {chars, lines, orient, length}, std::string(text)));
        };
        g.ENDPLO = [this](std::span<int>, int code, int file, int number) {
            add(call("ENDPLO", {}, {code, file, number}));
        };
    }

    std::vector<Call> named(const std::string& name) const {
        std::vector<Call> v;
        for (const Call& c : calls)
            if (c.name == name) v.push_back(c);
        return v;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const Call& c : calls) v.push_back(c.name);
        return v;
    }
    // Position of the first call of that name at or after from, -1 none.
    int index_of(const std::string& name, std::size_t from = 0) const {
        for (std::size_t k = from; k < calls.size(); ++k)
            if (calls[k].name == name) return static_cast<int>(k);
        return -1;
    }

private:
    void add(const Call& c) { calls.push_back(c); }
};

}  // namespace transient_plot_test
