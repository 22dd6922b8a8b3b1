// Table interpolation family: functions tabulated against one or two
// arguments, evaluated at sorted query points by linear interpolation, with
// an extrapolation rule chosen for each end of each direction.
//
// Every member follows one procedure: blank the family's error text; check
// the sizes; take the option letters; locate the query points
// (BISECT_LAST_INDEX); turn them into weights (TABLE_INTERP_CORE); combine.
// The first failure is copied into the caller's message text ERRMSG (padded
// with blanks or cut to its length) and nothing is written into F; on
// success ERRMSG is not touched.  There is no status: a caller blanks ERRMSG
// before the call and tests it afterwards.
//
// Options (each optional): an extrapolation pair of texts whose first
// characters, in either case, choose the rule below and above the table
// ("c" constant, "z" zero, "l" linear; default "c", "c"), and a method text
// whose first character chooses the interpolation ("l" linear, the only one
// available; default "l").  A letter is looked at only when a query point
// needs it.
//
// Arrays are 1-based strided views (a matrix row is a valid argument);
// tables are stored column by column: FT(i, j, k) is function k at
// (XT(i), YT(j)).  Tabulated arguments must be strictly increasing and query
// points non-decreasing (not checked).
//
// The family's error text and its remembered table index are one shared
// state object: calls must not overlap.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "numerics/strided.hpp"

namespace talvex {

inline constexpr std::size_t INTERP_ERROR_TEXT_LENGTH = 80;

inline constexpr std::string_view INTERP_MSG_SIZES =
    "Sizes of tabulated arguments and function values do not match.";
inline constexpr std::string_view INTERP_MSG_TOO_FEW =
    "Less than 2 points in table to be interpolated";
inline constexpr std::string_view INTERP_MSG_EXTRAP = "Unavailable method of extrapolation";
inline constexpr std::string_view INTERP_MSG_METHOD = "Only linear interpolation available";

// The family's shared data.
struct TableInterpState {
    // Error text, blank-padded; a failure when its first character is not blank.
    std::array<char, INTERP_ERROR_TEXT_LENGTH> interp_error_text{};
    // Index found for the first query point of the last search (0..NT), -1
    // initially.  Reused when the next first query point equals exactly the
    // tabulated argument at that index.
    int interp_last_index = -1;

    TableInterpState() { reset(); }
    void reset();
    void blank_error_text();
    void set_error_text(std::string_view message);
    bool failed() const { return interp_error_text[0] != ' '; }
};

// The program's one instance.
TableInterpState& table_interp_state();
// Back to the start-up state (tests).
void reset_table_interp_state();

using cfloat = std::complex<float>;

// Extrapolation option: the texts below and above the table.
struct ExtrapOption {
    std::string_view below;
    std::string_view above;
};
using OptExtrap = std::optional<ExtrapOption>;
using OptMethod = std::optional<std::string_view>;

// ---- engine ----

// Locates the M query points X in the NT tabulated arguments XT: IX(i) = 0
// below the table, NT above it, else the interval j with XT(j) <= X(i) <=
// XT(j + 1).  The first point is bisected (or reuses the remembered index);
// the others walk forward from their predecessor.  NT < 2 writes the
// "Less than 2 points" message.
void BISECT_LAST_INDEX(StridedView<const float> X, StridedView<const float> XT,
                       StridedView<int> IX);

// The text with ASCII capitals lowered.
std::string LOWER_OPTION_LETTER(std::string_view text);

// Weights of the located points: clamps IX into 1..NT-1 and sets W1, W2 so
// that the value is W1(i) FT(IX(i)) + W2(i) FT(IX(i) + 1).  METHOD is the
// method letter, EXTRAP the letters below and above the table (lower case).
void TABLE_INTERP_CORE(StridedView<int> IX, StridedView<const float> X,
                       StridedView<const float> XT, char METHOD, std::array<char, 2> EXTRAP,
                       StridedView<float> W1, StridedView<float> W2);

// ---- one-dimensional members ----
// FT has NT values (or NT rows by at least NF columns); F one value per
// query point (or M rows by NF columns, NF its second extent).

void TABLE_INTERP_1D_REAL(StridedView<const float> XT, StridedView<const float> FT,
                          StridedView<const float> X, StridedView<float> F, std::span<char> ERRMSG,
                          OptExtrap EXTRAP = {}, OptMethod METHOD = {});
void TABLE_INTERP_1D_COMPLEX(StridedView<const float> XT, StridedView<const cfloat> FT,
                             StridedView<const float> X, StridedView<cfloat> F,
                             std::span<char> ERRMSG, OptExtrap EXTRAP = {}, OptMethod METHOD = {});
void TABLE_INTERP_1D_REAL_COLUMNS(StridedView<const float> XT, StridedView2<const float> FT,
                                  StridedView<const float> X, StridedView2<float> F,
                                  std::span<char> ERRMSG, OptExtrap EXTRAP = {},
                                  OptMethod METHOD = {});
void TABLE_INTERP_1D_COMPLEX_COLUMNS(StridedView<const float> XT, StridedView2<const cfloat> FT,
                                     StridedView<const float> X, StridedView2<cfloat> F,
                                     std::span<char> ERRMSG, OptExtrap EXTRAP = {},
                                     OptMethod METHOD = {});
void TABLE_INTERP_1D_REAL_POINT(StridedView<const float> XT, StridedView<const float> FT, float X,
                                float& F, std::span<char> ERRMSG, OptExtrap EXTRAP = {},
                                OptMethod METHOD = {});
void TABLE_INTERP_1D_COMPLEX_POINT(StridedView<const float> XT, StridedView<const cfloat> FT,
                                   float X, cfloat& F, std::span<char> ERRMSG,
                                   OptExtrap EXTRAP = {}, OptMethod METHOD = {});
void TABLE_INTERP_1D_REAL_COLUMNS_POINT(StridedView<const float> XT, StridedView2<const float> FT,
                                        float X, StridedView<float> F, std::span<char> ERRMSG,
                                        OptExtrap EXTRAP = {}, OptMethod METHOD = {});
void TABLE_INTERP_1D_COMPLEX_COLUMNS_POINT(StridedView<const float> XT,
                                           StridedView2<const cfloat> FT, float X,
                                           StridedView<cfloat> F, std::span<char> ERRMSG,
                                           OptExtrap EXTRAP = {}, OptMethod METHOD = {});

// ---- two-dimensional members ----
// FT is NX by NY (by at least NF); every x query point is combined with
// every y query point.  XPOINT: one x value and an array of y points;
// YPOINT: an array of x points and one y value; POINT: one value in both.
// The four real one-function members write a trace of the indices and
// weights on unit 6 after a success.

void TABLE_INTERP_2D_REAL(StridedView<const float> XT, StridedView<const float> YT,
                          StridedView2<const float> FT, StridedView<const float> X,
                          StridedView<const float> Y, StridedView2<float> F,
                          std::span<char> ERRMSG, OptExtrap XEXTRAP = {}, OptExtrap YEXTRAP = {},
                          OptMethod XMETHOD = {}, OptMethod YMETHOD = {});
void TABLE_INTERP_2D_REAL_POINT(StridedView<const float> XT, StridedView<const float> YT,
                                StridedView2<const float> FT, float X, float Y, float& F,
                                std::span<char> ERRMSG, OptExtrap XEXTRAP = {},
                                OptExtrap YEXTRAP = {}, OptMethod XMETHOD = {},
                                OptMethod YMETHOD = {});
void TABLE_INTERP_2D_REAL_XPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                 StridedView2<const float> FT, float X, StridedView<const float> Y,
                                 StridedView<float> F, std::span<char> ERRMSG,
                                 OptExtrap XEXTRAP = {}, OptExtrap YEXTRAP = {},
                                 OptMethod XMETHOD = {}, OptMethod YMETHOD = {});
void TABLE_INTERP_2D_REAL_YPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                 StridedView2<const float> FT, StridedView<const float> X, float Y,
                                 StridedView<float> F, std::span<char> ERRMSG,
                                 OptExtrap XEXTRAP = {}, OptExtrap YEXTRAP = {},
                                 OptMethod XMETHOD = {}, OptMethod YMETHOD = {});

void TABLE_INTERP_2D_COMPLEX(StridedView<const float> XT, StridedView<const float> YT,
                             StridedView2<const cfloat> FT, StridedView<const float> X,
                             StridedView<const float> Y, StridedView2<cfloat> F,
                             std::span<char> ERRMSG, OptExtrap XEXTRAP = {},
                             OptExtrap YEXTRAP = {}, OptMethod XMETHOD = {},
                             OptMethod YMETHOD = {});
void TABLE_INTERP_2D_COMPLEX_POINT(StridedView<const float> XT, StridedView<const float> YT,
                                   StridedView2<const cfloat> FT, float X, float Y, cfloat& F,
                                   std::span<char> ERRMSG, OptExtrap XEXTRAP = {},
                                   OptExtrap YEXTRAP = {}, OptMethod XMETHOD = {},
                                   OptMethod YMETHOD = {});
void TABLE_INTERP_2D_COMPLEX_XPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                    StridedView2<const cfloat> FT, float X,
                                    StridedView<const float> Y, StridedView<cfloat> F,
                                    std::span<char> ERRMSG, OptExtrap XEXTRAP = {},
                                    OptExtrap YEXTRAP = {}, OptMethod XMETHOD = {},
                                    OptMethod YMETHOD = {});
void TABLE_INTERP_2D_COMPLEX_YPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                    StridedView2<const cfloat> FT, StridedView<const float> X,
                                    float Y, StridedView<cfloat> F, std::span<char> ERRMSG,
                                    OptExtrap XEXTRAP = {}, OptExtrap YEXTRAP = {},
                                    OptMethod XMETHOD = {}, OptMethod YMETHOD = {});

void TABLE_INTERP_2D_REAL_COLUMNS(StridedView<const float> XT, StridedView<const float> YT,
                                  StridedView3<const float> FT, StridedView<const float> X,
                                  StridedView<const float> Y, StridedView3<float> F,
                                  std::span<char> ERRMSG, OptExtrap XEXTRAP = {},
                                  OptExtrap YEXTRAP = {}, OptMethod XMETHOD = {},
                                  OptMethod YMETHOD = {});
void TABLE_INTERP_2D_REAL_COLUMNS_POINT(StridedView<const float> XT, StridedView<const float> YT,
                                        StridedView3<const float> FT, float X, float Y,
                                        StridedView<float> F, std::span<char> ERRMSG,
                                        OptExtrap XEXTRAP = {}, OptExtrap YEXTRAP = {},
                                        OptMethod XMETHOD = {}, OptMethod YMETHOD = {});
void TABLE_INTERP_2D_REAL_COLUMNS_XPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                         StridedView3<const float> FT, float X,
                                         StridedView<const float> Y, StridedView2<float> F,
                                         std::span<char> ERRMSG, OptExtrap XEXTRAP = {},
                                         OptExtrap YEXTRAP = {}, OptMethod XMETHOD = {},
                                         OptMethod YMETHOD = {});
void TABLE_INTERP_2D_REAL_COLUMNS_YPOINT(StridedView<const float> XT, StridedView<const float> YT,
                                         StridedView3<const float> FT, StridedView<const float> X,
                                         float Y, StridedView2<float> F, std::span<char> ERRMSG,
                                         OptExtrap XEXTRAP = {}, OptExtrap YEXTRAP = {},
                                         OptMethod XMETHOD = {}, OptMethod YMETHOD = {});

// The member the specific-force computation uses: complex values, NF
// functions, arrays of query points in both directions.
void TABLE_INTERP_2D(StridedView<const float> XT, StridedView<const float> YT,
                     StridedView3<const cfloat> FT, StridedView<const float> X,
                     StridedView<const float> Y, StridedView3<cfloat> F, std::span<char> ERRMSG,
                     OptExtrap XEXTRAP = {}, OptExtrap YEXTRAP = {}, OptMethod XMETHOD = {},
                     OptMethod YMETHOD = {});
void TABLE_INTERP_2D_COMPLEX_COLUMNS_POINT(StridedView<const float> XT,
                                           StridedView<const float> YT,
                                           StridedView3<const cfloat> FT, float X, float Y,
                                           StridedView<cfloat> F, std::span<char> ERRMSG,
                                           OptExtrap XEXTRAP = {}, OptExtrap YEXTRAP = {},
                                           OptMethod XMETHOD = {}, OptMethod YMETHOD = {});
void TABLE_INTERP_2D_COMPLEX_COLUMNS_XPOINT(StridedView<const float> XT,
                                            StridedView<const float> YT,
                                            StridedView3<const cfloat> FT, float X,
                                            StridedView<const float> Y, StridedView2<cfloat> F,
                                            std::span<char> ERRMSG, OptExtrap XEXTRAP = {},
                                            OptExtrap YEXTRAP = {}, OptMethod XMETHOD = {},
                                            OptMethod YMETHOD = {});
void TABLE_INTERP_2D_COMPLEX_COLUMNS_YPOINT(StridedView<const float> XT,
                                            StridedView<const float> YT,
                                            StridedView3<const cfloat> FT,
                                            StridedView<const float> X, float Y,
                                            StridedView2<cfloat> F, std::span<char> ERRMSG,
                                            OptExtrap XEXTRAP = {}, OptExtrap YEXTRAP = {},
                                            OptMethod XMETHOD = {}, OptMethod YMETHOD = {});

}  // namespace talvex
