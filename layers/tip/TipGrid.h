#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "TipRecord.h"

namespace tip {

// The records of a tip grid, row by row. The grid also counts its
// references by the model they name, so that a model can tell at once
// whether a palette that goes away concerns it.
class TipGrid {
public:
    int Columns() const { return columns; }
    int Rows() const { return rows; }
    bool Contains(int64_t column, int64_t row) const
    {
        return column >= 0 && row >= 0 && column < columns && row < rows;
    }

    // Positions must lie inside the grid.
    const TipRecord& At(int column, int row) const { return records[Index(column, row)]; }

    // Changes the record at a position through change(TipRecord&), keeping
    // the reference count.
    template <class Change>
    void Update(int column, int row, Change change)
    {
        TipRecord& record = records[Index(column, row)];
        Forget(record);
        change(record);
        Count(record);
    }

    // Makes the grid columns x rows (both at least 0): records inside both
    // sizes stay, all others are empty. False, unchanged, when memory runs
    // out.
    bool Resize(int newColumns, int newRows);

    // Deep copy of another grid; false, unchanged, when memory runs out.
    bool CopyFrom(const TipGrid& other);

    bool RefersTo(const TipMatrixModel* model) const { return references.count(model) != 0; }

    // Calls change(TipRecord&) on every reference to model; nothing is
    // scanned when the grid has none.
    template <class Change>
    void UpdateReferencesTo(const TipMatrixModel* model, Change change)
    {
        if (!RefersTo(model))
            return;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const TipRecord& record = At(column, row);
                if (record.kind == kReferenceTip && record.owner == model)
                    Update(column, row, change);
            }
    }

private:
    size_t Index(int column, int row) const { return static_cast<size_t>(row) * columns + column; }
    void Count(const TipRecord& record);
    void Forget(const TipRecord& record);
    void Recount();

    std::vector<TipRecord> records;
    int32_t columns = 0;
    int32_t rows = 0;
    std::unordered_map<const TipMatrixModel*, int64_t> references;
};

}  // namespace tip
