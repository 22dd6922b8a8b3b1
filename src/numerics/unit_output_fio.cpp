// The numerical routines' records on the record I/O layer.
#include <vector>

#include "numerics/unit_output.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

void write_unit_record_default(int unit, std::string_view record) {
    // A unit that cannot take the record (not connected, write error) does
    // not stop the computation: these records are messages and traces.
    (void)fio::write_line(unit, record);
}

std::string list_record(std::initializer_list<ListValue> values) {
    return list_record(std::span<const ListValue>(values.begin(), values.size()));
}

std::string list_record(std::span<const ListValue> values) {
    std::vector<fio::Value> items;
    items.reserve(values.size());
    for (const ListValue& v : values) {
        std::visit([&items](const auto& x) { items.emplace_back(x); }, v);
    }
    return fio::list_directed(std::span<const fio::Value>(items));
}

}  // namespace talvex
