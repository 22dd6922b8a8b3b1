/*
 * Reads the slender-element model with list-directed reads in a fixed order: the counts, then
 * zref, then the pontoon, column and cylinder tables. It stops at the first failure and leaves
 * that status.
 */
#include "hydro/import/slender_model.hpp"

#include <vector>

#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

// One list-directed read of the values of one record.
template <std::size_t N>
int read_record(int unit, std::array<float, N>& values) {
    std::vector<fio::ListItem> items;
    items.reserve(N);
    // Each item refers to one value of the record, so the single read fills the record in place.
    for (float& v : values) items.push_back(fio::ListItem::of(v));
    return fio::read_list(unit, items);
}

template <class Table>
int read_table(int unit, int count, Table& table) {
    for (int i = 0; i < count; ++i) {
        // Rows read before a failure keep their values; a count of 0 or less runs no read at all.
        if (read_record(unit, table[static_cast<std::size_t>(i)]) != 0) return SLENDER_READ_ERROR;
    }
    return 0;
}

}  // namespace

void READ_SLENDER_MODEL(int unit, int& npon, int& ncol, int& ncyl, float& zref, PontoonTable& pontoons,
                        ColumnTable& columns, CylinderTable& cylinders, int& status) {
    status = 0;
    const fio::ListItem counts[] = {fio::ListItem::of(npon), fio::ListItem::of(ncol), fio::ListItem::of(ncyl)};
    if (fio::read_list(unit, counts) != 0) {
        status = SLENDER_READ_ERROR;
        return;
    }
    // The counts are checked before zref is read, so a refused model leaves zref unread.
    if (npon > SLENDER_MAX_PONTOONS || ncol > SLENDER_MAX_COLUMNS || ncyl > SLENDER_MAX_CYLINDERS) {
        status = SLENDER_TOO_MANY;
        return;
    }
    const fio::ListItem height[] = {fio::ListItem::of(zref)};
    if (fio::read_list(unit, height) != 0) {
        status = SLENDER_READ_ERROR;
        return;
    }
    status = read_table(unit, npon, pontoons);
    if (status == 0) status = read_table(unit, ncol, columns);
    if (status == 0) status = read_table(unit, ncyl, cylinders);
}

}  // namespace talvex
