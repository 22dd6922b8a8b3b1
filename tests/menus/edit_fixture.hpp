// Runs the model editors on a scripted dialogue in line mode: the answers
// come from TALVEX.INP, the transcript (and the editors' output unit 6) goes
// to TALVEX.LIS.  The batch switch is 1, so that pauses do not wait and the
// end of the script aborts the question being asked.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/dialogue.hpp"
#include "menus/edit_editors.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"
#include "shell/options.hpp"
#include "support/scratch.hpp"

namespace edittest {

using namespace talvex;

class EditorTest : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    std::filesystem::path old;
    MOORING_SYSTEM& m = mooring_system();
    MOORING_SIZES& sz = mooring_sizes();

    void SetUp() override {
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        reset_model_store();
    }
    void TearDown() override {
        if (HasFailure() && std::getenv("EDIT_TEST_SHOW")) std::fputs(lis().c_str(), stderr);
        fio::reset();
        reset_dialogue();
        std::filesystem::current_path(old);
        reset_model_store();
    }
    void start(const std::string& script, int idisp = 1, int ibatch = 1) {
        dir.write("TALVEX.INP", script);
        fio::reset();
        reset_dialogue();
        talvex::reset_options();
        talvex::set_arg("INTERFACE", std::string("LINE"));
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        ASSERT_EQ(fio::open(6, "TALVEX.LIS", o), 0);
        DLG_INIT(1, idisp, 1, 1, {0, 0}, ibatch, 3, 11, 5, 6);
    }
    std::string lis() {
        fio::flush_all();
        return dir.read("TALVEX.LIS");
    }
    std::vector<std::string> lines() {
        return e2e::split_lines(lis());
    }
    bool has_line(const std::string& line) {
        const auto v = lines();
        return std::find(v.begin(), v.end(), line) != v.end();
    }
    int count(const std::string& what) {
        const std::string s = lis();
        int n = 0;
        for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
        return n;
    }

    // ---- model fixtures ------------------------------------------------------
    // A CAT characteristic c with n segments in the next free slots; slot k
    // gets sleng = 100 k, nel = k and the given buoy.
    void add_cat(int c, int n, int buoy = 0, int type = 2) {
        sz(MS_NCHAR) = std::max(sz(MS_NCHAR), c);
        m.linpty(c) = type;
        m.npocha(c) = 20;
        m.nvl(c) = 1;
        m.nseg(c) = n;
        m.ifseg(c) = n > 0 ? sz(MS_SEGUSED) + 1 : 0;
        int sum = 0;
        for (int s = 0; s < n; ++s) {
            const int k = ++sz(MS_SEGUSED);
            m.nel(k) = k;
            m.ibuoy(k) = buoy;
            m.nea(k) = 1;
            m.sleng(k) = 100.0f * static_cast<float>(k);
            m.dia(k) = 0.1f;
            m.emod(k) = 1.0E11f;
            m.emfact(k) = 1.0f;
            m.uwiw(k) = 500.0f;
            m.watfac(k) = 0.87f;
            m.cdn(k) = 1.2f;
            m.brkstr(k) = 5.0E6f;
            sum += k;
        }
        m.nelsum(c) = sum;
        sz(MS_MAXNELSUM) = std::max(sz(MS_MAXNELSUM), sum);
    }
    // A direct-input characteristic c.
    void add_direct(int c, int npocha = 5) {
        sz(MS_NCHAR) = std::max(sz(MS_NCHAR), c);
        m.linpty(c) = 1;
        m.npocha(c) = npocha;
    }
    // Line l using characteristic c, appended to line_list.
    void add_line(int l, int c) {
        const int i = ++sz(MS_NLIN);
        m.line_list(i) = l;
        m.lichar(l) = c;
    }
    void add_buoys(int n) {
        for (int b = 1; b <= n; ++b) {
            m.nfz(b) = 1;
            m.ibdty(b) = 1;
            m.zbuoy(b, 1) = 0.0f;
            m.fbuoy(b, 1) = 1000.0f * static_cast<float>(b);
        }
        sz(MS_NBUOY) = n;
    }
};

}  // namespace edittest
