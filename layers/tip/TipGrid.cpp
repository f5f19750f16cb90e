/*
 * Keeps TipGrid's per-model reference count in step with its records, and resizes and copies the
 * grid. Resize and CopyFrom build the new vector first and swap it in only once allocation
 * succeeded, so a failure leaves the grid as it was.
 */
#include "TipGrid.h"

#include <algorithm>
#include <new>
#include <utility>

namespace tip {

void TipGrid::Count(const TipRecord& record)
{
    // Only references that name a model are counted; picture tips and null owners are not.
    if (record.kind == kReferenceTip && record.owner)
        ++references[record.owner];
}

void TipGrid::Forget(const TipRecord& record)
{
    if (record.kind != kReferenceTip || !record.owner)
        return;
    auto counted = references.find(record.owner);
    // A count that drops to zero is erased, so that RefersTo, which tests presence, turns false.
    if (counted != references.end() && --counted->second == 0)
        references.erase(counted);
}

void TipGrid::Recount()
{
    references.clear();
    for (const TipRecord& record : records)
        Count(record);
}

bool TipGrid::Resize(int newColumns, int newRows)
{
    if (newColumns == columns && newRows == rows)
        return true;
    std::vector<TipRecord> resized;
    try {
        resized.resize(static_cast<size_t>(newColumns) * static_cast<size_t>(newRows));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int keptColumns = std::min(columns, newColumns);
    const int keptRows = std::min(rows, newRows);
    for (int row = 0; row < keptRows; ++row)
        for (int column = 0; column < keptColumns; ++column)
            resized[static_cast<size_t>(row) * newColumns + column] = std::move(records[Index(column, row)]);
    records.swap(resized);
    columns = newColumns;
    rows = newRows;
    // Records outside the new size are gone, so the count is rebuilt from what remains.
    Recount();
    return true;
}

bool TipGrid::CopyFrom(const TipGrid& other)
{
    if (this == &other)
        return true;
    try {
        std::vector<TipRecord> copied(other.records);
        records.swap(copied);
    } catch (const std::bad_alloc&) {
        return false;
    }
    columns = other.columns;
    rows = other.rows;
    references = other.references;
    return true;
}

}  // namespace tip
