// Fortran-style editing: I, F, E, G, A, X, "/" and repeat counts, and a
// small interpreter for format strings such as "(1X,5G13.5)".  The output
// is byte for byte what gfortran writes for the same format and value.
#pragma once

#include "platform/fio/fio.hpp"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fio {

// A value handed to a formatted or list-directed write.  float and double
// are kept apart because list-directed output differs by kind.
using Value = std::variant<int, long long, float, double, std::string_view, bool>;

// Single edit descriptors (w = field width).  A value that does not fit
// gives w asterisks.
std::string edit_I(long long value, int w, int m = -1);     // Iw, Iw.m
std::string edit_F(double value, int w, int d);             // Fw.d
std::string edit_E(double value, int w, int d, int e = 2);  // Ew.d[Ee]
std::string edit_G(double value, int w, int d, int e = 2);  // Gw.d[Ee]
// G chooses between the F and E forms in the value's own precision, so a
// single-precision value has its own overload.
std::string edit_G(float value, int w, int d, int e = 2);
std::string edit_A(std::string_view text, int w = -1);  // A, Aw

// Writes values through a format string; returns the records (a "/" or the
// reversion of the format after its last descriptor starts a new record).
// status receives 0, or IOS_FORMAT_SYNTAX / IOS_FORMAT_MISMATCH (the
// records written so far are still returned).
std::vector<std::string> format_records(std::string_view format,
                                        std::span<const Value> values, int* status = nullptr);
std::vector<std::string> format_records(std::string_view format,
                                        std::initializer_list<Value> values, int* status = nullptr);
// The first (usually the only) record.
std::string format(std::string_view format, std::initializer_list<Value> values);

// Writes the records on a unit.
int write_fmt(int unit, std::string_view format, std::initializer_list<Value> values);
int write_fmt(int unit, std::string_view format, std::span<const Value> values);

// List-directed output: one record beginning with one blank, each value in
// gfortran's default list-directed form.
// No values give an empty record, as an empty list-directed write does.
std::string list_directed(std::initializer_list<Value> values);
std::string list_directed(std::span<const Value> values);
int write_list(int unit, std::initializer_list<Value> values);
int write_list(int unit, std::span<const Value> values);

// Strict decimal readers for free-format numbers: optional sign, digits,
// optional point and fraction, optional exponent with E or D (also e, d).
// Leading and trailing blanks are allowed, nothing else.
bool parse_real(std::string_view text, double& value);
bool parse_real(std::string_view text, float& value);
bool parse_int(std::string_view text, int& value);

// Formatted input of one record through a format (I, F, E, G, D, A, X, T).
// Blank fields read as zero; a bad field gives IOS_INPUT_CONVERSION.
struct FmtTarget {
    enum class Kind { Int,
                      Float,
                      Double,
                      Text };
    Kind kind;
    void* target;
    std::size_t length = 0;  // Text: fixed-length blank-padded field
    static FmtTarget of(int& v) { return {Kind::Int, &v}; }
    static FmtTarget of(float& v) { return {Kind::Float, &v}; }
    static FmtTarget of(double& v) { return {Kind::Double, &v}; }
    static FmtTarget text(char* v, std::size_t len) { return {Kind::Text, v, len}; }
};
int read_fmt(std::string_view record, std::string_view format, std::span<const FmtTarget> targets);

}  // namespace fio
