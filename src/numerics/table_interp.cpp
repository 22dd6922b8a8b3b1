/*
 * Linear interpolation in tables of one or two arguments, for real and complex values, one
 * function or many at once. Each public entry reshapes its arguments into strided views and calls
 * interp_1d or interp_2d. These check the sizes, find each query point's interval with
 * BISECT_LAST_INDEX, turn intervals into weights with TABLE_INTERP_CORE, and sum weighted table
 * values. The two steps report failure through one shared TableInterpState; each procedure blanks
 * its error text first and copies it into the caller's ERRMSG after every step. The state also
 * remembers the last interval found, across all tables and calls.
 */
#include "numerics/table_interp.hpp"

#include <algorithm>
#include <vector>

#include "numerics/unit_output.hpp"

namespace talvex {

// ------------------------------------------------------------------ state ----

void TableInterpState::reset() {
    // Index -1 fails the range test in BISECT_LAST_INDEX, so the next search cannot reuse an
    // interval.
    blank_error_text();
    interp_last_index = -1;
}

void TableInterpState::blank_error_text() { interp_error_text.fill(' '); }

// A longer message is cut at the text's length; a shorter one is followed by blanks.
void TableInterpState::set_error_text(std::string_view message) {
    blank_error_text();
    const std::size_t n = std::min(message.size(), interp_error_text.size());
    std::copy_n(message.begin(), n, interp_error_text.begin());
}

// One state for the whole program, made on first use. Every routine of the family reads and writes
// this instance.
TableInterpState& table_interp_state() {
    static TableInterpState state;
    return state;
}

void reset_table_interp_state() { table_interp_state().reset(); }

// ----------------------------------------------------------------- engine ----

void BISECT_LAST_INDEX(StridedView<const float> X, StridedView<const float> XT,
                       StridedView<int> IX) {
    // Writes into IX(k) the interval of X(k): 0 below XT(1), nt above XT(nt), otherwise j with
    // XT(j) <= X(k). Only the first point is searched. Fewer than two table points set the error
    // text and leave IX untouched; no query points do nothing.
    TableInterpState& st = table_interp_state();
    const auto nt = static_cast<int>(XT.size());
    const std::ptrdiff_t m = X.size();
    if (nt < 2) {
        st.set_error_text(INTERP_MSG_TOO_FEW);
        return;
    }
    if (m == 0) return;

    // An exact hit on the remembered table point skips the search. With XT = (1, 2, 3, 4), a
    // remembered index of 3 and X(1) = 3, the answer is 3 at once.
    const int r = st.interp_last_index;
    const float x1 = X(1);
    int first = 0;
    if (r >= 1 && r <= nt && x1 == XT(r)) {
        first = r;
    } else if (x1 < XT(1)) {
        first = 0;
    } else if (x1 > XT(nt)) {
        first = nt;
    } else {
        // The search keeps XT(lo) <= x1 <= XT(hi) until the two are neighbours. XT = (1, 2, 3, 4)
        // and x1 = 2.5 go mid 2 (lo = 2), then mid 3 (hi = 3), giving 2. Since hi starts at nt and
        // lo never reaches it, x1 = XT(nt) ends in interval nt - 1.
        int lo = 1;
        int hi = nt;
        while (lo < hi - 1) {
            const int mid = (lo + hi) / 2;
            if (XT(mid) > x1) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
        first = lo;
    }
    IX(1) = first;
    // Stored for the next call, whatever table that call uses.
    st.interp_last_index = first;

    // The following points walk forward from their predecessor's interval.
    int j = first;
    for (std::ptrdiff_t k = 2; k <= m; ++k) {
        // The walk only moves forward, so a later point's index is never below its predecessor's.
        // The strict comparison keeps a point equal to XT(j + 1) in interval j. A point above the
        // table carries j to nt. With j = 0, a point stays at 0 until it passes XT(1).
        const float xk = X(k);
        while (j < nt && XT(j + 1) < xk) ++j;
        IX(k) = j;
    }
}

// Adds 32 to each ASCII capital, lowering the whole text and not only its first letter. Other
// characters are kept as they are.
std::string LOWER_OPTION_LETTER(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
}

// Turns the intervals into weights so that F = W1 * F(IX) + W2 * F(IX + 1), moving IX into 1..nt -
// 1. It relies on BISECT_LAST_INDEX having checked nt >= 2, since the end cases read XT(2) and
// XT(nt - 1). EXTRAP(1) rules points below the table and EXTRAP(2) points above: 'c' end value,
// 'z' zero, 'l' line through the end interval. A bad letter sets the error text and returns with
// the remaining weights unset.
void TABLE_INTERP_CORE(StridedView<int> IX, StridedView<const float> X,
                       StridedView<const float> XT, char METHOD, std::array<char, 2> EXTRAP,
                       StridedView<float> W1, StridedView<float> W2) {
    TableInterpState& st = table_interp_state();
    const auto nt = static_cast<int>(XT.size());
    const std::ptrdiff_t m = X.size();

    // Leading run below the table (points 1..L) and trailing run above it
    // (points H..M).
    std::ptrdiff_t low = 0;
    // Index 0 marks a point below the table and becomes 1, so that IX + 1 stays a table row.
    // Because the indices from BISECT_LAST_INDEX never fall, these points form a leading run.
    while (low < m && IX(low + 1) < 1) {
        IX(low + 1) = 1;
        ++low;
    }
    std::ptrdiff_t high = m + 1;
    // Index nt marks a point above the table and becomes nt - 1, the last interval. A point equal
    // to XT(nt) already has nt - 1 and counts as inside.
    while (high > 1 && IX(high - 1) >= nt) {
        IX(high - 1) = nt - 1;
        --high;
    }

    if (low >= 1) {
        const float x1 = XT(1), dx = XT(2) - XT(1);
        switch (EXTRAP[0]) {
            case 'c':
                // W1 = 1 on interval 1 takes the first table value.
                for (std::ptrdiff_t i = 1; i <= low; ++i) W1(i) = 1.0f, W2(i) = 0.0f;
                break;
            case 'z':
                for (std::ptrdiff_t i = 1; i <= low; ++i) W1(i) = 0.0f, W2(i) = 0.0f;
                break;
            // XT(1) = 0, XT(2) = 2 and X = -1 give W2 = -0.5 and W1 = 1.5, so F = 1.5 F(1) - 0.5
            // F(2).
            case 'l':
                for (std::ptrdiff_t i = 1; i <= low; ++i) {
                    W2(i) = (X(i) - x1) / dx;
                    W1(i) = 1.0f - W2(i);
                }
                break;
            // Any other letter, a blank included, fails only when some point lies below the table.
            default:
                st.set_error_text(INTERP_MSG_EXTRAP);
                return;
        }
    }
    if (high <= m) {
        const float xa = XT(nt - 1), dx = XT(nt) - XT(nt - 1);
        switch (EXTRAP[1]) {
            case 'c':
                // With the index at nt - 1, W2 = 1 takes the last table value.
                for (std::ptrdiff_t i = high; i <= m; ++i) W1(i) = 0.0f, W2(i) = 1.0f;
                break;
            case 'z':
                for (std::ptrdiff_t i = high; i <= m; ++i) W1(i) = 0.0f, W2(i) = 0.0f;
                break;
            case 'l':
                // XT(nt - 1) = 4, XT(nt) = 6 and X = 7 give W2 = 1.5 and W1 = -0.5.
                for (std::ptrdiff_t i = high; i <= m; ++i) {
                    W2(i) = (X(i) - xa) / dx;
                    W1(i) = 1.0f - W2(i);
                }
                break;
            // Reached only when some point lies above the table.
            default:
                st.set_error_text(INTERP_MSG_EXTRAP);
                return;
        }
    }
    // No point inside the table. METHOD is never examined, so any method letter passes when every
    // point lies outside.
    if (low + 1 > high - 1) return;
    if (METHOD != 'l') {
        st.set_error_text(INTERP_MSG_METHOD);
        return;
    }
    for (std::ptrdiff_t i = low + 1; i <= high - 1; ++i) {
        const int j = IX(i);
        // A point in [XT(j), XT(j + 1)] gets W2 between 0 and 1: XT(j) = 0, XT(j + 1) = 2 and X =
        // 0.5 give W2 = 0.25 and W1 = 0.75. Equal neighbouring abscissas make the divisor zero.
        W2(i) = (X(i) - XT(j)) / (XT(j + 1) - XT(j));
        W1(i) = 1.0f - W2(i);
    }
}

// --------------------------------------------------------- member procedure ----

namespace {

// Writes the whole of errmsg: the message cut to its length, then blanks.
void copy_message(std::span<char> errmsg, std::string_view message) {
    for (std::size_t i = 0; i < errmsg.size(); ++i) errmsg[i] = i < message.size() ? message[i] : ' ';
}

// Copies the family's error text into the caller's text when it holds a
// failure; true when it did.
bool report_failure(std::span<char> errmsg) {
    const TableInterpState& st = table_interp_state();
    if (!st.failed()) return false;
    copy_message(errmsg, std::string_view(st.interp_error_text.data(), st.interp_error_text.size()));
    return true;
}

// No option means constant values beyond both ends. Otherwise the first character of each of below
// and above is lowered, so "Linear" gives 'l'. An empty text gives a blank, which
// TABLE_INTERP_CORE rejects once a point falls on that side.
std::array<char, 2> extrap_letters(const OptExtrap& e) {
    if (!e) return {'c', 'c'};
    const std::string below = LOWER_OPTION_LETTER(e->below.substr(0, 1));
    const std::string above = LOWER_OPTION_LETTER(e->above.substr(0, 1));
    return {below.empty() ? ' ' : below[0], above.empty() ? ' ' : above[0]};
}

// No option means linear. Otherwise the first character of the lowered text is used, a blank for
// an empty text.
char method_letter(const OptMethod& m) {
    if (!m) return 'l';
    const std::string lowered = LOWER_OPTION_LETTER(*m);
    return lowered.empty() ? ' ' : lowered[0];
}

// Indices and weights of one direction's query points, sized once per call.
struct Direction {
    std::vector<int> ix;
    std::vector<float> w1, w2;
    // All entries start at zero. The 1-based views handed to BISECT_LAST_INDEX and
    // TABLE_INTERP_CORE write into these vectors, and the combination then reads them at 0-based
    // positions.
    explicit Direction(std::ptrdiff_t m)
        : ix(static_cast<std::size_t>(m), 0), w1(static_cast<std::size_t>(m), 0.0f), w2(static_cast<std::size_t>(m), 0.0f) {}
    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(ix.size()); }
    StridedView<int> ix_view() { return StridedView<int>(ix.data(), size()); }
    StridedView<float> w1_view() { return StridedView<float>(w1.data(), size()); }
    StridedView<float> w2_view() { return StridedView<float>(w2.data(), size()); }
};

// Interpolates the nf = F.extent2 functions, the columns of FT, at the m points of X into the
// columns of F. On success ERRMSG is not written and keeps what it held. On failure it holds the
// blank-padded message and F is left untouched, since F is written only after every step has
// passed.
template <class T>
void interp_1d(StridedView<const float> XT, StridedView2<const T> FT, StridedView<const float> X,
               StridedView2<T> F, std::span<char> ERRMSG, const OptExtrap& EXTRAP,
               const OptMethod& METHOD) {
    TableInterpState& st = table_interp_state();
    // Blanks the shared text before this call's steps may write to it.
    st.blank_error_text();
    const std::ptrdiff_t nt = XT.size();
    const std::ptrdiff_t m = X.size();
    const std::ptrdiff_t nf = F.extent2;
    // The function values must match the tabulated arguments; the result
    // must have room for every query point and the table for every function
    // the result asks for.
    if (FT.extent1 != nt || F.extent1 < m || FT.extent2 < nf) {
        // The size message goes straight to ERRMSG, not through the shared text.
        copy_message(ERRMSG, INTERP_MSG_SIZES);
        return;
    }
    const std::array<char, 2> extrap = extrap_letters(EXTRAP);
    const char method = method_letter(METHOD);

    Direction d(m);
    BISECT_LAST_INDEX(X, XT, d.ix_view());
    // Each step's failure is copied out and ends the call before the next step. So
    // TABLE_INTERP_CORE runs only after nt >= 2 has been checked.
    if (report_failure(ERRMSG)) return;
    TABLE_INTERP_CORE(d.ix_view(), X, XT, method, extrap, d.w1_view(), d.w2_view());
    if (report_failure(ERRMSG)) return;

    // Indices lie in 1..nt - 1, so a + 1 is a table row. XT = (0, 1, 2), one function (10, 20, 40)
    // and X = (0.5, 1.5) give indices (1, 2), W2 = (0.5, 0.5) and F = (15, 30).
    for (std::ptrdiff_t k = 1; k <= nf; ++k) {
        for (std::ptrdiff_t i = 1; i <= m; ++i) {
            const auto u = static_cast<std::size_t>(i - 1);
            const int a = d.ix[u];
            F(i, k) = d.w1[u] * FT(a, k) + d.w2[u] * FT(a + 1, k);
        }
    }
}

// One list-directed record on unit 6: the label, then each value in order. The float overload
// below does the same for weights.
void write_trace_line(std::string_view label, const std::vector<int>& values) {
    std::vector<ListValue> items{label};
    for (int v : values) items.emplace_back(v);
    write_unit_record(6, list_record(std::span<const ListValue>(items)));
}

void write_trace_line(std::string_view label, const std::vector<float>& values) {
    std::vector<ListValue> items{label};
    for (float v : values) items.emplace_back(v);
    write_unit_record(6, list_record(std::span<const ListValue>(items)));
}

// Indices and weights of both directions, list-directed on unit 6.  The
// labels stand first in their records, after the record's leading blank.
void write_trace(const Direction& dx, const Direction& dy) {
    // Blank records frame the x group and the y group.
    write_unit_record(6, " ");
    write_trace_line("IX = ", dx.ix);
    write_trace_line("WX1= ", dx.w1);
    write_trace_line("WX2= ", dx.w2);
    write_unit_record(6, " ");
    write_trace_line("IY = ", dy.ix);
    write_trace_line("WY1= ", dy.w1);
    write_trace_line("WY2= ", dy.w2);
    write_unit_record(6, " ");
}

// The two-dimensional member procedure.  real_one_function selects the
// combination that interpolates along x first and the trace.
template <class T>
void interp_2d(StridedView<const float> XT, StridedView<const float> YT, StridedView3<const T> FT,
               StridedView<const float> X, StridedView<const float> Y, StridedView3<T> F,
               std::span<char> ERRMSG, const OptExtrap& XEXTRAP, const OptExtrap& YEXTRAP,
               const OptMethod& XMETHOD, const OptMethod& YMETHOD, bool real_one_function) {
    // Same contract as interp_1d for an nx x ny table of nf functions, FT(a, b, k) being the value
    // at XT(a), YT(b). F is written only after all four steps pass.
    TableInterpState& st = table_interp_state();
    st.blank_error_text();
    const std::ptrdiff_t nx = XT.size(), ny = YT.size();
    const std::ptrdiff_t mx = X.size(), my = Y.size();
    const std::ptrdiff_t nf = F.extent3;
    // The table must match both argument lists exactly. The result needs room for mx x my points,
    // and the table must hold the result's nf functions.
    if (FT.extent1 != nx || FT.extent2 != ny || F.extent1 < mx || F.extent2 < my ||
        FT.extent3 < nf) {
        copy_message(ERRMSG, INTERP_MSG_SIZES);
        return;
    }
    const std::array<char, 2> xextrap = extrap_letters(XEXTRAP);
    const std::array<char, 2> yextrap = extrap_letters(YEXTRAP);
    const char xmethod = method_letter(XMETHOD);
    const char ymethod = method_letter(YMETHOD);

    Direction dx(mx), dy(my);
    // Both searches run before either weight step, X first. The remembered index is therefore left
    // at Y's first interval.
    BISECT_LAST_INDEX(X, XT, dx.ix_view());
    if (report_failure(ERRMSG)) return;
    BISECT_LAST_INDEX(Y, YT, dy.ix_view());
    if (report_failure(ERRMSG)) return;
    TABLE_INTERP_CORE(dx.ix_view(), X, XT, xmethod, xextrap, dx.w1_view(), dx.w2_view());
    if (report_failure(ERRMSG)) return;
    TABLE_INTERP_CORE(dy.ix_view(), Y, YT, ymethod, yextrap, dy.w1_view(), dy.w2_view());
    if (report_failure(ERRMSG)) return;

    for (std::ptrdiff_t j = 1; j <= my; ++j) {
        const auto v = static_cast<std::size_t>(j - 1);
        // The y index and weights are read once per output column j.
        const int b = dy.ix[v];
        const float wy1 = dy.w1[v], wy2 = dy.w2[v];
        for (std::ptrdiff_t i = 1; i <= mx; ++i) {
            const auto u = static_cast<std::size_t>(i - 1);
            const int a = dx.ix[u];
            const float wx1 = dx.w1[u], wx2 = dx.w2[u];
            // Interpolates along x on rows b and b + 1, then between them along y. The other
            // branch sums the four corners with product weights. Both give the same bilinear value
            // up to rounding.
            if (real_one_function) {
                for (std::ptrdiff_t k = 1; k <= nf; ++k) {
                    F(i, j, k) = wy1 * (wx1 * FT(a, b, k) + wx2 * FT(a + 1, b, k)) +
                                 wy2 * (wx1 * FT(a, b + 1, k) + wx2 * FT(a + 1, b + 1, k));
                }
            } else {
                // wx2 = 0.25 and wy2 = 0.5 give p11 = 0.375, p12 = 0.375, p21 = 0.125 and p22 =
                // 0.125, which add up to 1.
                const float p11 = wx1 * wy1, p12 = wx1 * wy2, p21 = wx2 * wy1, p22 = wx2 * wy2;
                for (std::ptrdiff_t k = 1; k <= nf; ++k) {
                    F(i, j, k) = p11 * FT(a, b, k) + p12 * FT(a, b + 1, k) +
                                 p21 * FT(a + 1, b, k) + p22 * FT(a + 1, b + 1, k);
                }
            }
        }
    }
    // Written after every successful real one-function call; a failed call returns before it.
    if (real_one_function) write_trace(dx, dy);
}

// Shapes: a one-dimensional view seen as a one-function table or result,
// single values seen as one-point arrays.
template <class T>
StridedView2<T> as_column(StridedView<T> v) {
    // extent x 1; the second stride is 0 as there is only one column.
    return StridedView2<T>(v.data, v.extent, 1, v.stride, 0);
}
template <class T>
StridedView2<T> as_row(StridedView<T> v) {
    // 1 x extent; the view's stride becomes the column stride.
    return StridedView2<T>(v.data, 1, v.extent, 0, v.stride);
}
template <class T>
StridedView3<T> as_table(StridedView2<T> v) {
    // Adds a third dimension of extent 1 with stride 0.
    return StridedView3<T>(v.data, v.extent1, v.extent2, 1, v.stride1, v.stride2, 0);
}
template <class T>
StridedView3<T> one_value(T& v) {
    // All strides zero, so index (1, 1, 1) reaches v.
    return StridedView3<T>(&v, 1, 1, 1, 0, 0, 0);
}
StridedView<const float> one_point(const float& x) { return StridedView<const float>(&x, 1, 1); }

}  // namespace

// ------------------------------------------------------ one-dimensional ----

void TABLE_INTERP_1D_REAL(StridedView<const float> XT, StridedView<const float> FT,
                          StridedView<const float> X, StridedView<float> F, std::span<char> ERRMSG,
                          OptExtrap EXTRAP, OptMethod METHOD) {
    // FT and F become one-column tables, so nf = 1.
    interp_1d<float>(XT, as_column(FT), X, as_column(F), ERRMSG, EXTRAP, METHOD);
}

void TABLE_INTERP_1D_COMPLEX(StridedView<const float> XT, StridedView<const cfloat> FT,
                             StridedView<const float> X, StridedView<cfloat> F,
                             std::span<char> ERRMSG, OptExtrap EXTRAP, OptMethod METHOD) {
    interp_1d<cfloat>(XT, as_column(FT), X, as_column(F), ERRMSG, EXTRAP, METHOD);
}

void TABLE_INTERP_1D_REAL_COLUMNS(StridedView<const float> XT, StridedView2<const float> FT,
                                  StridedView<const float> X, StridedView2<float> F,
                                  std::span<char> ERRMSG, OptExtrap EXTRAP, OptMethod METHOD) {
    interp_1d<float>(XT, FT, X, F, ERRMSG, EXTRAP, METHOD);
}

void TABLE_INTERP_1D_COMPLEX_COLUMNS(StridedView<const float> XT, StridedView2<const cfloat> FT,
                                     StridedView<const float> X, StridedView2<cfloat> F,
                                     std::span<char> ERRMSG, OptExtrap EXTRAP, OptMethod METHOD) {
    interp_1d<cfloat>(XT, FT, X, F, ERRMSG, EXTRAP, METHOD);
}

void TABLE_INTERP_1D_REAL_POINT(StridedView<const float> XT, StridedView<const float> FT, float X,
                                float& F, std::span<char> ERRMSG, OptExtrap EXTRAP,
                                OptMethod METHOD) {
    // The result is a 1 x 1 view of F.
    interp_1d<float>(XT, as_column(FT), one_point(X), StridedView2<float>(&F, 1, 1, 0, 0), ERRMSG,
                     EXTRAP, METHOD);
}

void TABLE_INTERP_1D_COMPLEX_POINT(StridedView<const float> XT, StridedView<const cfloat> FT,
                                   float X, cfloat& F, std::span<char> ERRMSG, OptExtrap EXTRAP,
                                   OptMethod METHOD) {
    interp_1d<cfloat>(XT, as_column(FT), one_point(X), StridedView2<cfloat>(&F, 1, 1, 0, 0),
                      ERRMSG, EXTRAP, METHOD);
}

void TABLE_INTERP_1D_REAL_COLUMNS_POINT(StridedView<const float> XT, StridedView2<const float> FT,
                                        float X, StridedView<float> F, std::span<char> ERRMSG,
                                        OptExtrap EXTRAP, OptMethod METHOD) {
    // One point and F.extent functions: FT needs at least that many columns, and F(k) receives
    // function k.
    interp_1d<float>(XT, FT, one_point(X), as_row(F), ERRMSG, EXTRAP, METHOD);
}

void TABLE_INTERP_1D_COMPLEX_COLUMNS_POINT(StridedView<const float> XT,
                                           StridedView2<const cfloat> FT, float X,
                                           StridedView<cfloat> F, std::span<char> ERRMSG,
                                           OptExtrap EXTRAP, OptMethod METHOD) {
    interp_1d<cfloat>(XT, FT, one_point(X), as_row(F), ERRMSG, EXTRAP, METHOD);
}

// ------------------------------------------------------ two-dimensional ----

void TABLE_INTERP_2D_REAL(StridedView<const float> XT, StridedView<const float> YT,
                          StridedView2<const float> FT, StridedView<const float> X,
                          StridedView<const float> Y, StridedView2<float> F,
                          std::span<char> ERRMSG, OptExtrap XEXTRAP, OptExtrap YEXTRAP,
                          OptMethod XMETHOD, OptMethod YMETHOD) {
    // true selects the x-first combination and the trace on unit 6.
    interp_2d<float>(XT, YT, as_table(FT), X, Y, as_table(F), ERRMSG, XEXTRAP, YEXTRAP, XMETHOD,
                     YMETHOD, true);
}

void TABLE_INTERP_2D_REAL_POINT(StridedView<const float> XT, StridedView<const float> YT,
                                StridedView2<const float> FT, float X, float Y, float& F,
                                std::span<char> ERRMSG, OptExtrap XEXTRAP, OptExtrap YEXTRAP,
                                OptMethod XMETHOD, OptMethod YMETHOD) {
    interp_2d<float>(XT, YT, as_table(FT), one_point(X), one_point(Y), one_value(F), ERRMSG,
                     XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, true);
}

void TABLE_INTERP_2D_REAL_XPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                 StridedView2<const float> FT, float X, StridedView<const float> Y,
                                 StridedView<float> F, std::span<char> ERRMSG, OptExtrap XEXTRAP,
                                 OptExtrap YEXTRAP, OptMethod XMETHOD, OptMethod YMETHOD) {
    // F(j) receives the value at X and Y(j).
    interp_2d<float>(XT, YT, as_table(FT), one_point(X), Y, as_table(as_row(F)), ERRMSG, XEXTRAP,
                     YEXTRAP, XMETHOD, YMETHOD, true);
}

void TABLE_INTERP_2D_REAL_YPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                 StridedView2<const float> FT, StridedView<const float> X, float Y,
                                 StridedView<float> F, std::span<char> ERRMSG, OptExtrap XEXTRAP,
                                 OptExtrap YEXTRAP, OptMethod XMETHOD, OptMethod YMETHOD) {
    // F(i) receives the value at X(i) and Y.
    interp_2d<float>(XT, YT, as_table(FT), X, one_point(Y), as_table(as_column(F)), ERRMSG,
                     XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, true);
}

void TABLE_INTERP_2D_COMPLEX(StridedView<const float> XT, StridedView<const float> YT,
                             StridedView2<const cfloat> FT, StridedView<const float> X,
                             StridedView<const float> Y, StridedView2<cfloat> F,
                             std::span<char> ERRMSG, OptExtrap XEXTRAP, OptExtrap YEXTRAP,
                             OptMethod XMETHOD, OptMethod YMETHOD) {
    // Complex values use the four-corner form and write no trace.
    interp_2d<cfloat>(XT, YT, as_table(FT), X, Y, as_table(F), ERRMSG, XEXTRAP, YEXTRAP, XMETHOD,
                      YMETHOD, false);
}

void TABLE_INTERP_2D_COMPLEX_POINT(StridedView<const float> XT, StridedView<const float> YT,
                                   StridedView2<const cfloat> FT, float X, float Y, cfloat& F,
                                   std::span<char> ERRMSG, OptExtrap XEXTRAP, OptExtrap YEXTRAP,
                                   OptMethod XMETHOD, OptMethod YMETHOD) {
    interp_2d<cfloat>(XT, YT, as_table(FT), one_point(X), one_point(Y), one_value(F), ERRMSG,
                      XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, false);
}

void TABLE_INTERP_2D_COMPLEX_XPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                    StridedView2<const cfloat> FT, float X,
                                    StridedView<const float> Y, StridedView<cfloat> F,
                                    std::span<char> ERRMSG, OptExtrap XEXTRAP, OptExtrap YEXTRAP,
                                    OptMethod XMETHOD, OptMethod YMETHOD) {
    interp_2d<cfloat>(XT, YT, as_table(FT), one_point(X), Y, as_table(as_row(F)), ERRMSG, XEXTRAP,
                      YEXTRAP, XMETHOD, YMETHOD, false);
}

void TABLE_INTERP_2D_COMPLEX_YPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                    StridedView2<const cfloat> FT, StridedView<const float> X,
                                    float Y, StridedView<cfloat> F, std::span<char> ERRMSG,
                                    OptExtrap XEXTRAP, OptExtrap YEXTRAP, OptMethod XMETHOD,
                                    OptMethod YMETHOD) {
    interp_2d<cfloat>(XT, YT, as_table(FT), X, one_point(Y), as_table(as_column(F)), ERRMSG,
                      XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, false);
}

void TABLE_INTERP_2D_REAL_COLUMNS(StridedView<const float> XT, StridedView<const float> YT,
                                  StridedView3<const float> FT, StridedView<const float> X,
                                  StridedView<const float> Y, StridedView3<float> F,
                                  std::span<char> ERRMSG, OptExtrap XEXTRAP, OptExtrap YEXTRAP,
                                  OptMethod XMETHOD, OptMethod YMETHOD) {
    // Several real functions use the four-corner form and write no trace.
    interp_2d<float>(XT, YT, FT, X, Y, F, ERRMSG, XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, false);
}

void TABLE_INTERP_2D_REAL_COLUMNS_POINT(StridedView<const float> XT, StridedView<const float> YT,
                                        StridedView3<const float> FT, float X, float Y,
                                        StridedView<float> F, std::span<char> ERRMSG,
                                        OptExtrap XEXTRAP, OptExtrap YEXTRAP, OptMethod XMETHOD,
                                        OptMethod YMETHOD) {
    // F becomes 1 x 1 x F.extent, one value per function.
    interp_2d<float>(XT, YT, FT, one_point(X), one_point(Y),
                     StridedView3<float>(F.data, 1, 1, F.extent, 0, 0, F.stride), ERRMSG, XEXTRAP,
                     YEXTRAP, XMETHOD, YMETHOD, false);
}

void TABLE_INTERP_2D_REAL_COLUMNS_XPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                         StridedView3<const float> FT, float X,
                                         StridedView<const float> Y, StridedView2<float> F,
                                         std::span<char> ERRMSG, OptExtrap XEXTRAP,
                                         OptExtrap YEXTRAP, OptMethod XMETHOD, OptMethod YMETHOD) {
    // F(j, k) receives function k at X and Y(j).
    interp_2d<float>(XT, YT, FT, one_point(X), Y,
                     StridedView3<float>(F.data, 1, F.extent1, F.extent2, 0, F.stride1, F.stride2),
                     ERRMSG, XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, false);
}

void TABLE_INTERP_2D_REAL_COLUMNS_YPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                         StridedView3<const float> FT, StridedView<const float> X,
                                         float Y, StridedView2<float> F, std::span<char> ERRMSG,
                                         OptExtrap XEXTRAP, OptExtrap YEXTRAP, OptMethod XMETHOD,
                                         OptMethod YMETHOD) {
    // F(i, k) receives function k at X(i) and Y.
    interp_2d<float>(XT, YT, FT, X, one_point(Y),
                     StridedView3<float>(F.data, F.extent1, 1, F.extent2, F.stride1, 0, F.stride2),
                     ERRMSG, XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, false);
}

void TABLE_INTERP_2D(StridedView<const float> XT, StridedView<const float> YT,
                     StridedView3<const cfloat> FT, StridedView<const float> X,
                     StridedView<const float> Y, StridedView3<cfloat> F, std::span<char> ERRMSG,
                     OptExtrap XEXTRAP, OptExtrap YEXTRAP, OptMethod XMETHOD, OptMethod YMETHOD) {
    // The complex many-function form, with no suffix in its name.
    interp_2d<cfloat>(XT, YT, FT, X, Y, F, ERRMSG, XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, false);
}

void TABLE_INTERP_2D_COMPLEX_COLUMNS_POINT(StridedView<const float> XT,
                                           StridedView<const float> YT,
                                           StridedView3<const cfloat> FT, float X, float Y,
                                           StridedView<cfloat> F, std::span<char> ERRMSG,
                                           OptExtrap XEXTRAP, OptExtrap YEXTRAP, OptMethod XMETHOD,
                                           OptMethod YMETHOD) {
    // F(k) receives function k at the point (X, Y).
    interp_2d<cfloat>(XT, YT, FT, one_point(X), one_point(Y),
                      StridedView3<cfloat>(F.data, 1, 1, F.extent, 0, 0, F.stride), ERRMSG,
                      XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, false);
}

void TABLE_INTERP_2D_COMPLEX_COLUMNS_XPOINT(StridedView<const float> XT,
                                            StridedView<const float> YT,
                                            StridedView3<const cfloat> FT, float X,
                                            StridedView<const float> Y, StridedView2<cfloat> F,
                                            std::span<char> ERRMSG, OptExtrap XEXTRAP,
                                            OptExtrap YEXTRAP, OptMethod XMETHOD,
                                            OptMethod YMETHOD) {
    // F(j, k) receives complex function k at X and Y(j).
    interp_2d<cfloat>(XT, YT, FT, one_point(X), Y,
                      StridedView3<cfloat>(F.data, 1, F.extent1, F.extent2, 0, F.stride1,
                                           F.stride2),
                      ERRMSG, XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, false);
}

void TABLE_INTERP_2D_COMPLEX_COLUMNS_YPOINT(StridedView<const float> XT,
                                            StridedView<const float> YT,
                                            StridedView3<const cfloat> FT,
                                            StridedView<const float> X, float Y,
                                            StridedView2<cfloat> F, std::span<char> ERRMSG,
                                            OptExtrap XEXTRAP, OptExtrap YEXTRAP,
                                            OptMethod XMETHOD, OptMethod YMETHOD) {
    // F(i, k) receives complex function k at X(i) and Y.
    interp_2d<cfloat>(XT, YT, FT, X, one_point(Y),
                      StridedView3<cfloat>(F.data, F.extent1, 1, F.extent2, F.stride1, 0,
                                           F.stride2),
                      ERRMSG, XEXTRAP, YEXTRAP, XMETHOD, YMETHOD, false);
}

}  // namespace talvex
