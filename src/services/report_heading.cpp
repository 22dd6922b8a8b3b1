// The run heading block of the report file and the date text.
#include "services/report_heading.hpp"

#include <ctime>

#include "services/io_units.hpp"
#include "utility/text_words.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "platform/winsys/winsys.hpp"

namespace talvex {
namespace {

// Month m starts at offset 3*(m-1): month 12 gives offset 33 and "DEC".
constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

std::string two_digits(int v) { return fio::edit_I(v, 2, 2); }

}  // namespace

RunHeading& run_heading() {
    static RunHeading block;
    return block;
}

void reset_run_heading() { run_heading() = RunHeading{}; }

// Example: with 10 lines counted, n = 3 gives new_count 13 and writes the heading; n = 1 only
// counts.
void PAGE_LINES(std::span<const int> units, int /*page_size*/, int n, int& new_count) {
    RunHeading& h = run_heading();
    h.report_lines += n;
    new_count = h.report_lines;
    // A unit vector shorter than 4 elements has no report unit, so the lines are counted but no
    // heading is written.
    if (n == 1 || units.size() < static_cast<std::size_t>(UV_REPORT)) return;
    const int report = units[UV_REPORT - 1];
    fio::write_line(report, std::string(5, ' ') + pad(h.heading, RUN_HEADING_LENGTH));
    fio::write_line(report, std::string(15, ' ') + pad(h.run_line1, RUN_LINE_LENGTH));
    fio::write_line(report, std::string(15, ' ') + pad(h.run_line2, RUN_LINE_LENGTH));
    fio::write_line(report, "");
}

void DATE_TEXT(std::string& text, std::array<int, 6>& parts) {
    // std::tm counts years from 1900 and months from 0, hence the two corrections below.
    const std::tm t = winsys::queries().local_time();
    const int year = t.tm_year + 1900;
    const int month = t.tm_mon + 1;
    parts = {year, month, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    const std::string_view mon =
        month >= 1 && month <= 12 ? kMonths.substr(static_cast<std::size_t>(3 * (month - 1)), 3) : "???";
    text = two_digits(t.tm_mday) + "-" + std::string(mon) + "-" + fio::edit_I(year, 4) + " " +
           two_digits(t.tm_hour) + ":" + two_digits(t.tm_min);
    // Padding keeps the text 17 characters wide even if a field comes out shorter.
    text = pad(text, DATE_TEXT_LENGTH);
}

}  // namespace talvex
