// One sea state: the iterated drag linearisation around the frequency loop.
#include "linedyn/fd_sea_state.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "linedyn/drag_linearisation.hpp"
#include "linedyn/fd_points.hpp"
#include "linedyn/fd_spectra.hpp"
#include "linedyn/fe_model.hpp"
#include "linedyn/linedyn_services.hpp"
#include "linedyn/qel.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

void clear(std::vector<double>& v) { std::fill(v.begin(), v.end(), 0.0); }

void iteration_line(int unit, int iter) { fio::write_fmt(unit, "(7X,'Iteration no ',I4)", {iter}); }

// The per-frequency work arrays of one frequency's solution (in the
// solver's lanes, the matrix is formed in its lane directly: no DYNAMIC).
struct FrequencyWork {
    std::span<double> DYNAMIC, COUPLING, LOADS, PRES_WORK;
};

// The work of one thread of the frequency loop: a frequency's work for each
// lane of the skyline solver, and the lanes' matrices and loads side by
// side.  A lane's LOADS is nonzero only on the rows coupled to the
// prescribed motions (the solution goes to SOLUTION).
struct ThreadWork {
    static constexpr int K = COMSOL_LANE_COUNT;
    std::array<std::vector<double>, K> COUPLING, LOADS, PRES_WORK;
    std::vector<double> A, B, SOLUTION;
    void size_as(const FD_WORK& W) {
        for (int l = 0; l < K; ++l) {
            COUPLING[ix(l)].assign(W.COUPLING.size(), 0.0);
            LOADS[ix(l)].assign(W.LOADS.size(), 0.0);
            PRES_WORK[ix(l)].assign(W.PRES_WORK.size(), 0.0);
        }
        A.resize(K * W.DYNAMIC.size());
        B.resize(K * W.LOADS.size());
        SOLUTION.resize(W.LOADS.size());
    }
    FrequencyWork lane(int l) { return {{}, COUPLING[ix(l)], LOADS[ix(l)], PRES_WORK[ix(l)]}; }
};

// Complex array x (re, im pairs) into lane l of the side-by-side array y,
// or (back) lane l of y into x.
void into_lane(std::span<const double> x, std::span<double> y, int l) {
    constexpr std::size_t K = COMSOL_LANE_COUNT;
    for (std::size_t p = 0; p < x.size() / 2; ++p) {
        y[2 * K * p + ix(l)] = x[2 * p];
        y[2 * K * p + K + ix(l)] = x[2 * p + 1];
    }
}
void out_of_lane(const std::vector<double>& y, std::span<double> x, int l) {
    constexpr std::size_t K = COMSOL_LANE_COUNT;
    for (std::size_t p = 0; p < x.size() / 2; ++p) {
        x[2 * p] = y[2 * K * p + ix(l)];
        x[2 * p + 1] = y[2 * K * p + K + ix(l)];
    }
}

// Threads that help the calling thread with the blocks of one job and sleep
// in between.  The caller works on the blocks itself and then waits only
// for the blocks a helper has taken, never for a helper that has not woken
// yet: on a busy machine a job costs no more than on the caller alone.
class HelperPool {
public:
    // work(block, helper) for the blocks 0 .. blocks - 1, on the caller
    // (helper 0) and on up to `helpers` others (1 ..).
    template <class Work>
    void run(int helpers, int blocks, const Work& work) {
        const std::lock_guard<std::mutex> one_job(caller_);  // callers on other threads take turns
        if (helpers != static_cast<int>(helpers_.size())) resize(std::max(helpers, 0));
        {
            // A helper that woke late for the previous job may still be
            // looking at it: the counter is reset only after it has left.
            std::unique_lock<std::mutex> lock(m_);
            idle_.wait(lock, [this] { return in_flight_ == 0; });
            job_ = &work;
            call_ = [](const void* job, int b, int h) { (*static_cast<const Work*>(job))(b, h); };
            blocks_ = blocks;
            next_ = 0;
            ++generation_;
        }
        wake_.notify_all();
        for (int b = next_++; b < blocks; b = next_++) work(b, 0);
        std::unique_lock<std::mutex> lock(m_);
        idle_.wait(lock, [this] { return in_flight_ == 0; });
    }

private:
    void resize(int helpers) {
        helpers_.clear();  // stops and joins the helpers (between jobs)
        std::uint64_t now = 0;
        {
            const std::lock_guard<std::mutex> lock(m_);
            now = generation_;
        }
        for (int h = 1; h <= helpers; ++h)
            helpers_.emplace_back([this, h, now](std::stop_token stop) { help(stop, h, now); });
    }
    void help(std::stop_token stop, int index, std::uint64_t seen) {
        for (;;) {
            const void* job = nullptr;
            void (*call)(const void*, int, int) = nullptr;
            int blocks = 0;
            {
                std::unique_lock<std::mutex> lock(m_);
                if (!wake_.wait(lock, stop, [&] { return generation_ != seen; })) return;
                seen = generation_;
                job = job_;
                call = call_;
                blocks = blocks_;
                ++in_flight_;
            }
            // A helper that wakes after the job is done finds no block left
            // (the counter is reset only once no helper is in flight).
            for (int b = next_++; b < blocks; b = next_++) call(job, b, index);
            {
                const std::lock_guard<std::mutex> lock(m_);
                --in_flight_;
            }
            idle_.notify_all();
        }
    }

    std::mutex caller_, m_;
    std::condition_variable_any wake_, idle_;
    const void* job_ = nullptr;
    void (*call_)(const void*, int, int) = nullptr;
    std::uint64_t generation_ = 0;
    int blocks_ = 0, in_flight_ = 0;
    std::atomic<int> next_{0};
    std::vector<std::jthread> helpers_;  // last: stopped and joined first
};

HelperPool& helper_pool() {
    static HelperPool pool;
    return pool;
}

// Where the frequency loop ended: the first frequency that failed (0: none)
// with its status, and whether the solver's message is still to be said.
struct LoopEnd {
    int frequency = 0;
    int status = 0;
    bool unsaid = false;
};

// The frequencies 1 .. NFREQ of one iteration.  With a test's solver
// (lanes false) one_frequency(i, work, unit) runs them in order on this
// thread and the first failure, said on unit, ends the loop.  Else
// frequency 1 runs first that way (a failure that every frequency would
// share is said there, once), then the others go in blocks of the solver's
// lanes, one_block(first, count, thread work) giving the block's first
// failure unsaid, shared out over the threads: each frequency writes only
// its own slices and every thread has its own work, so the results are
// those of the frequencies one by one.
template <class OneFrequency, class OneBlock>
LoopEnd frequency_loop(bool lanes, const OneFrequency& one_frequency, const OneBlock& one_block,
                       const FrequencyWork& own, int NFREQ, std::span<ThreadWork> threads, int unit) {
    for (int i = 1; i <= (lanes ? std::min(NFREQ, 1) : NFREQ); ++i)
        if (const int s = one_frequency(i, own, unit); s != 0) return {i, s, false};
    if (!lanes || NFREQ < 2) return {};
    constexpr int K = COMSOL_LANE_COUNT;
    const int blocks = (NFREQ - 1 + K - 1) / K;
    std::vector<std::pair<int, int>> ends(ix(blocks));
    std::exception_ptr fault;
    std::mutex fault_lock;
    const auto work = [&](int b, int helper) {
        try {
            const int i0 = 2 + K * b;
            ends[ix(b)] = one_block(i0, std::min(K, NFREQ - i0 + 1), threads[ix(helper)]);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(fault_lock);
            if (!fault) fault = std::current_exception();
        }
    };
    helper_pool().run(std::min(static_cast<int>(threads.size()), blocks) - 1, blocks, work);
    if (fault) std::rethrow_exception(fault);
    for (const auto& [i, s] : ends)
        if (i != 0) return {i, s, true};
    return {};
}

}  // namespace

void CONTES(int /*print_level*/, int NIPT, float TOL, std::span<const double> C, std::span<double> CPREV,
            int& CONVERGED, int /*unit*/) {
    double R[3] = {0.0, 0.0, 0.0};
    for (int j = 0; j < NIPT; ++j) {
        const double* n = C.data() + 3 * ix(j);
        double* p = CPREV.data() + 3 * ix(j);
        const double scale = (std::abs(n[0]) + std::abs(n[1]) + std::abs(n[2])) / 3.0;
        if (scale != 0.0)
            for (int k = 0; k < 3; ++k) p[k] = (n[k] - p[k]) / scale;
        for (int k = 0; k < 3; ++k) R[k] = std::max(R[k], std::abs(p[k]));
    }
    const double tol = TOL;
    CONVERGED = (R[0] < tol && R[1] < tol && R[2] < tol) ? 1 : 0;
}

void COMPLEX_MATVEC(std::span<double> Y, std::span<const double> A, std::span<const double> X, int ROWS,
                    int /*NRHS*/, int COLS, int MODE) {
    for (int r = 0; r < ROWS; ++r) {
        double sr = 0.0, si = 0.0;
        for (int k = 0; k < COLS; ++k) {
            const double ar = A[2 * ix(r + static_cast<long>(ROWS) * k)];
            const double ai = A[2 * ix(r + static_cast<long>(ROWS) * k) + 1];
            const double xr = X[2 * ix(k)], xi = X[2 * ix(k) + 1];
            sr += ar * xr - ai * xi;
            si += ar * xi + ai * xr;
        }
        double& yr = Y[2 * ix(r)];
        double& yi = Y[2 * ix(r) + 1];
        if (MODE < 0) {
            yr -= sr;
            yi -= si;
        } else if (MODE == 0) {
            yr = sr;
            yi = si;
        } else {
            yr += sr;
            yi += si;
        }
    }
}

void PRESCRIBED_MOTION_LOAD(std::span<double> LOADS, std::span<const double> COUP, std::span<const double> PM,
                            int FIRST_ROW, int LDL, int LDC, int LDP, int NPRES, std::span<double> WORK) {
    std::fill(WORK.begin(), WORK.begin() + 2 * NPRES, 0.0);
    const int NWDIR = LDP / 2, ROWS = LDC / 2;
    for (int m = 0; m < NWDIR; ++m) {
        for (int c = 0; c < NPRES; ++c) {
            WORK[2 * ix(c)] = PM[ix(2 * m + static_cast<long>(LDP) * c)];
            WORK[2 * ix(c) + 1] = PM[ix(2 * m + 1 + static_cast<long>(LDP) * c)];
        }
        COMPLEX_MATVEC(LOADS.subspan(ix(static_cast<long>(LDL) * m + 2 * (FIRST_ROW - 1))), COUP, WORK, ROWS, 1,
                       NPRES, -1);
    }
}

void EXPAND_DISPLACEMENTS(int /*print_level*/, std::span<double> SLOT, std::span<const double> LOADS,
                          std::span<const double> PM, std::span<const double> DIRECTION_WEIGHTS,
                          std::span<const int> DOF_EQUATION, int /*NPRES*/, int LDD, int LDL, int LDP,
                          std::span<double> /*WORK*/, int /*unit*/) {
    // Every value of the slot is written below.
    const int NWDIR = LDP / 2, NDOF = LDD / 2;
    for (int m = 0; m < NWDIR; ++m) {
        // The responses carry the square root of the direction weight.
        const double u = std::sqrt(DIRECTION_WEIGHTS[ix(m)]);
        for (int j = 0; j < NDOF; ++j) {
            const int e = DOF_EQUATION[ix(j)];
            double re = 0.0, im = 0.0;
            if (e > 0) {
                re = LOADS[ix(static_cast<long>(LDL) * m + 2 * (e - 1))];
                im = LOADS[ix(static_cast<long>(LDL) * m + 2 * (e - 1) + 1)];
            } else if (e < 0) {
                re = PM[ix(2 * m + static_cast<long>(LDP) * (-e - 1))];
                im = PM[ix(2 * m + 1 + static_cast<long>(LDP) * (-e - 1))];
            }
            SLOT[ix(static_cast<long>(LDD) * m + 2 * j)] = u * re;
            SLOT[ix(static_cast<long>(LDD) * m + 2 * j + 1)] = u * im;
        }
    }
}

void FD1SEA(int print_level, const FD_LINE_ARRAYS& L, std::span<const double> OMEGA,
            std::span<const double> ANALYSIS_REALS, FD_WORK& W, int& ITER, int unit, int& status) {
    auto p2 = [&](int i) { return L.FE_INT_PARAMS_2[ix(i - 1)]; };
    auto ap = [&](int i) { return L.ASSEMBLY_PARAMS[ix(i - 1)]; };
    const int NFREQ = p2(6), NWDIR = p2(8), MAXIT = p2(14), NIP = p2(15), NIPT = p2(16), NCROWS = p2(17),
              NNODIS = p2(18);
    const int NEL = L.FE_KEY_DATA[69 - 1];
    const int NNOD = ap(AP_NNOD), NDOF = ap(AP_NDOF), NPRES = ap(AP_NPRES), NEQ = ap(AP_NEQ), NSKY = ap(AP_NSKY);
    const float TOL = L.FE_REAL_PARAMS[0];
    ITER = 0;
    if (NNODIS != 3 && NNODIS != 6 && NNODIS != 12) {
        status = -1;
        FD_ERROR_REPORT("FD1SEA", 7010, unit, status);
        fio::write_fmt(unit,
                       "(7X,'WRONG ELEMENT TYPE - NNODIS = ',I4,/,7X,'LEGAL VALUES 3, 6 AND 12 ( BAR AND BEAM )',/,"
                       "7X,'CHECK FEM PROGRAM OF KALDUR INTERFACE !',/)",
                       {NNODIS});
        return;
    }
    status = 0;
    // (The displacements and the node spectra are not cleared: every
    // iteration writes all of them, frequency by frequency, before they are
    // read.)
    for (auto* v : {&W.DAMPING, &W.DYNAMIC, &W.VARIANCES, &W.COEFFS, &W.INTEGRANDS, &W.NODE_VARIANCES}) clear(*v);

    const auto pts = ix(NIPT), nf = ix(NFREQ), nn = ix(NNOD);
    const std::span<double> C(W.COEFFS.data(), 3 * pts), CPREV(W.COEFFS.data() + 3 * pts, 3 * pts);
    const std::span<double> VARR(W.VARIANCES.data(), 3 * pts), COVRU(W.VARIANCES.data() + 3 * pts, 3 * pts);
    const std::span<const double> Z(W.XYZ.data() + 2 * pts, pts);
    const std::span<double> AX(W.AUTOSPECTRA.data(), nn * nf), AY(W.AUTOSPECTRA.data() + nn * nf, nn * nf),
        AZ(W.AUTOSPECTRA.data() + 2 * nn * nf, nn * nf);
    const std::span<double> B10(W.BLOCKS.data(), nn * nf), B11(W.BLOCKS.data() + nn * nf, nn * nf),
        B12(W.BLOCKS.data() + 2 * nn * nf, nn * nf);
    const auto wk = ix(NFREQ) * ix(NIP);
    const std::span<double> WK1(W.INTEGRANDS.data(), wk), WK2(W.INTEGRANDS.data() + wk, wk),
        WK3(W.INTEGRANDS.data() + 2 * wk, wk);
    const std::span<double> VN1(W.NODE_VARIANCES.data(), nn), VN2(W.NODE_VARIANCES.data() + nn, nn),
        VN3(W.NODE_VARIANCES.data() + 2 * nn, nn);
    const std::span<const double> WEIGHTS(W.WXI.data(), ix(NIP));
    const auto pm_freq = 2 * ix(NWDIR) * ix(NPRES);
    const auto slot = 2 * ix(NDOF) * ix(NWDIR);

    // Start coefficients from the current alone (zero variances).
    int st = 0;
    STADEV(print_level, NIPT, W.IELPT, W.UCUR, VARR, COVRU, Z, L.ELEMENT_AXES, unit, C, st);
    const LinedynServices& svc = linedyn_services();

    // An iteration that cannot go on: the report with the step's negative
    // status (a failure) or the iteration count (no convergence, a warning).
    auto end_iterations = [&](int ierr) {
        FD_ERROR_REPORT("FD1SEA", 7200, unit, ierr);
        iteration_line(unit, ITER);
        status = ierr < 0 ? ierr : 0;
    };

    // One frequency of an iteration on the work of one thread: the dynamic
    // matrix (in the solver's lanes, those of a block of frequencies at
    // once) and the loads of the prescribed motions (form_loads), the
    // solution, then the displacements and node spectra at frequency i
    // (their own slices: finish).
    // The coupling to the prescribed motions has terms in a few runs of rows
    // only (the equations next to the prescribed nodes): the loads of the
    // other rows stay zero, so the coupling is formed and applied run by
    // run, from frequency-independent copies of its stiffness made here.
    struct Run {
        int first = 0, rows = 0;
        std::vector<double> stiffness;  // (rows, NPRES)
    };
    std::vector<Run> runs;
    for (int r = 0; r < NCROWS; ++r) {
        bool coupled = false;
        for (int c = 0; c < NPRES && !coupled; ++c)
            coupled = L.PRESCRIBED_RHS[ix(r + static_cast<long>(NCROWS) * c)] != 0.0;
        if (!coupled) continue;
        if (runs.empty() || runs.back().first + runs.back().rows != r) runs.push_back({r, 0, {}});
        ++runs.back().rows;
    }
    for (Run& run : runs)
        for (int c = 0; c < NPRES; ++c)
            for (int r = run.first; r < run.first + run.rows; ++r)
                run.stiffness.push_back(L.PRESCRIBED_RHS[ix(r + static_cast<long>(NCROWS) * c)]);
    // The loads of frequency i in f.LOADS: zero but on the coupled rows,
    // where f.LOADS is zero elsewhere already (kept), else all of it.
    auto form_loads = [&](int i, const FrequencyWork& f, bool kept) {
        const double w = OMEGA[ix(i - 1)];
        if (!kept) std::fill(f.LOADS.begin(), f.LOADS.end(), 0.0);
        for (int m = 0; kept && m < NWDIR; ++m)
            for (const Run& run : runs) {
                const auto at = f.LOADS.begin() + 2 * (static_cast<long>(NEQ) * m + run.first);
                std::fill(at, at + 2 * run.rows, 0.0);
            }
        const std::span<const double> PM(W.PRESCRIBED_MOTIONS.data() + pm_freq * ix(i - 1), pm_freq);
        for (const Run& run : runs) {
            FORM_DYNAMIC_MATRIX(f.DYNAMIC, f.COUPLING, L.SYSTEM_STIFFNESS, run.stiffness, L.SYSTEM_MASS, W.DAMPING,
                                L.FE_REAL_PARAMS, w, 0, 2 * run.rows, run.rows, NPRES);
            PRESCRIBED_MOTION_LOAD(f.LOADS, f.COUPLING, PM, run.first + 1, 2 * NEQ, 2 * run.rows, 2 * NWDIR, NPRES,
                                   f.PRES_WORK);
        }
    };
    auto finish = [&](int i, std::span<const double> solution, std::span<double> pres_work) {
        const std::span<const double> PM(W.PRESCRIBED_MOTIONS.data() + pm_freq * ix(i - 1), pm_freq);
        const std::span<double> DISP(W.DISPLACEMENTS.data() + slot * ix(i - 1), slot);
        EXPAND_DISPLACEMENTS(print_level, DISP, solution, PM, W.DIRECTION_WEIGHTS, L.DOF_EQUATION, NPRES, 2 * NDOF,
                             2 * NEQ, 2 * NWDIR, pres_work, unit);
        const double f1 = ANALYSIS_REALS[ix(i - 1)], f2 = ANALYSIS_REALS[nf + ix(i - 1)];
        auto at = [&](std::span<double> a) { return a.subspan(nn * ix(i - 1), nn); };
        int s = 0;
        PRISPC(p2(8), p2(9), 2 * NDOF, NNOD, NNOD, p2(13), p2(12), L.NODE_DOF_START, f2, f1, DISP,
               W.DIRECTION_WEIGHTS, at(AX), at(AY), at(AZ), at(B10), at(B11), at(B12), unit, s);
        return s;
    };
    // The solver says its failure on solver_unit (-1: not at all).
    auto one_frequency = [&](int i, const FrequencyWork& f, int solver_unit) {
        FORM_DYNAMIC_MATRIX(f.DYNAMIC, f.COUPLING, L.SYSTEM_STIFFNESS, {}, L.SYSTEM_MASS, W.DAMPING,
                            L.FE_REAL_PARAMS, OMEGA[ix(i - 1)], NSKY, 0, 0, 0);
        form_loads(i, f, false);
        int s = 0;
        svc.COMSOL(f.DYNAMIC, f.LOADS, L.MSKY, 1.0e-6, 2 * NEQ, NWDIR, solver_unit, 3, s);
        return s != 0 ? s : finish(i, f.LOADS, f.PRES_WORK);
    };
    // count (1 .. lanes) frequencies from i0 in the solver's lanes (the
    // spare lanes repeat the last frequency): the first that failed, with
    // its status, or (0, 0).
    auto one_block = [&](int i0, int count, ThreadWork& t) -> std::pair<int, int> {
        constexpr int K = COMSOL_LANE_COUNT;
        std::array<double, K> w{};
        // The lanes' loads are zero but on the coupled rows: the lanes are
        // cleared at once, and the coupled rows taken into them.
        std::fill(t.B.begin(), t.B.end(), 0.0);
        for (int l = 0; l < K; ++l) {
            const int i = i0 + std::min(l, count - 1);
            const FrequencyWork f = t.lane(l);
            form_loads(i, f, true);
            for (int m = 0; m < NWDIR; ++m)
                for (const Run& run : runs) {
                    const auto at = ix(static_cast<long>(NEQ) * m + run.first);
                    into_lane(f.LOADS.subspan(2 * at, 2 * ix(run.rows)), std::span(t.B).subspan(2 * K * at), l);
                }
            w[ix(l)] = OMEGA[ix(i - 1)];
        }
        FORM_DYNAMIC_LANES(t.A, L.SYSTEM_STIFFNESS, L.SYSTEM_MASS, W.DAMPING, L.FE_REAL_PARAMS, w, NSKY);
        std::array<int, K> ierr{};
        COMSOL_LANES(t.A, t.B, L.MSKY, 1.0e-6, 2 * NEQ, NWDIR, ierr);
        for (int l = 0; l < count; ++l) {
            if (ierr[ix(l)] != 0) return {i0 + l, ierr[ix(l)]};
            out_of_lane(t.B, t.SOLUTION, l);
            if (const int s = finish(i0 + l, t.SOLUTION, t.PRES_WORK[ix(l)]); s != 0) return {i0 + l, s};
        }
        return {0, 0};
    };
    const FrequencyWork own{W.DYNAMIC, W.COUPLING, W.LOADS, W.PRES_WORK};
    // The threads' work, made once for all iterations.  A solver double of
    // a test runs alone, frequency by frequency.
    const bool lanes = REAL_COMSOL();
    // (Kept on the calling thread between sea states, as the driver's own
    // work storage is: no allocation for every line and sea state.)
    thread_local std::vector<ThreadWork> kept;
    const std::size_t count = lanes ? ix(std::clamp(LINEDYN_THREADS(), 1, std::max(NFREQ / 8, 1))) : 0;
    if (kept.size() < count) kept.resize(count);
    const std::span<ThreadWork> threads(kept.data(), count);
    for (ThreadWork& t : threads) t.size_as(W);

    for (ITER = 1;; ++ITER) {
        HYDAMP(print_level, NIP, L.ASSEMBLY_PARAMS, L.ELEM_NODES, L.ELEM_NODE_START, L.NODE_DOF_START, L.DOF_EQUATION,
               L.MPMCEQ, L.CEQ_DOFS, L.CEQ_COEFFS, L.MSKY, L.ELEMENT_AXES, L.DRAG_FACTORS, WEIGHTS, C, Z, W.ELEN,
               W.EWORK, W.DAMPING, unit, st);
        if (st != 0) return end_iterations(st < 0 ? st : -1);

        const LoopEnd end = frequency_loop(lanes, one_frequency, one_block, own, NFREQ, threads, unit);
        if (end.frequency != 0) {
            // A failure found by a silent thread: the frequency again on
            // this thread, for its solver's message (the same arithmetic
            // fails the same way).
            if (end.unsaid) one_frequency(end.frequency, own, unit);
            status = end.status;
            FD_ERROR_REPORT("FD1SEA", 7300, unit, status);
            iteration_line(unit, ITER);
            fio::write_fmt(unit, "(7X,'Frequency no  ',I4)", {end.frequency});
            return;
        }

        RESVA2(1, NEL, NIPT, NNOD, NNOD, NFREQ, NIP, L.ELEM_NODES, L.ELEM_NODE_START, WK1, WK2, WK3, B10, B11, B12,
               OMEGA, AX, AY, AZ, VN1, VN2, VN3, COVRU, VARR, unit, st);
        if (st != 0) return end_iterations(st < 0 ? st : -1);

        std::copy(C.begin(), C.end(), CPREV.begin());
        STADEV(print_level, NIPT, W.IELPT, W.UCUR, VARR, COVRU, Z, L.ELEMENT_AXES, unit, C, st);
        // Under-relaxation.
        for (std::size_t k = 0; k < 3 * pts; ++k) C[k] = (C[k] + CPREV[k]) / 2.0;
        int converged = 0;
        CONTES(print_level, NIPT, TOL, C, CPREV, converged, unit);
        if (converged == 1) return;
        if (ITER >= MAXIT) return end_iterations(ITER);
    }
}

}  // namespace talvex
