// The sequential branches of the record routines: formatted and
// unformatted results files.
#include "records/results/results_layer.hpp"
#include "records/results/results_local.hpp"

namespace brakor::results_local {

namespace {

void not_yet(std::string_view routine, std::string_view kind, int& IERR) {
    IERR = -7308;
    result_line(FIVE + "Impossible file type for operation." + std::string(kind));
    result_error_line(routine, IERR);
}

std::string output_kind() {
    auto& t = T();
    return t.output_slot >= 1 ? t.kind[static_cast<std::size_t>(t.output_slot)] : std::string();
}

}  // namespace

void read_sequential_record(SequentialReader who, std::string&, int& NW, std::span<float>, int&, int& IERR) {
    NW = 0;
    not_yet(who == SequentialReader::GREC73 ? "GREC73" : "GREC73_R", input_kind(), IERR);
}

void write_sequential_record(std::string_view, int, std::span<const float>, int&, int& IERR) {
    not_yet("PRES73", output_kind(), IERR);
}

void read_sequential_part(std::string_view, int& NW, int, std::span<float>, int&, int& IERR) {
    NW = 0;
    not_yet("GREM73_R", input_kind(), IERR);
}

void write_sequential_part(std::string_view, int, int, std::span<const float>, int&, int& IERR) {
    not_yet("PREM73", output_kind(), IERR);
}

}  // namespace brakor::results_local
