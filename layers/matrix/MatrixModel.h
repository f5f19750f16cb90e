#pragma once

#include <cstdint>

#include "MatrixAddress.h"
#include "ql/Layer.h"

namespace matrix {

// A model whose content is a grid of cells. Sizes are (columns, rows); a
// grid takes the absolute value of each, and setting the current size
// changes nothing.
class IMatrixModel : public ql::IModel {
public:
    virtual void GetGridSize(ql::Point* out) = 0;
    virtual void SetGridSize(const ql::Point& size) = 0;
};

// Offered beside IMatrixModel by a model that can compare a whole run of its
// cells with a reference at once, instead of three calls a cell. Not a slot
// of the model's interface: selection asks for it with dynamic_cast and
// compares cell by cell when a model does not offer it.
class ICellRunComparison {
public:
    // out[i] := 255 when |reference.Compare(cell (column + i, row))| is below
    // tolerance, else 0, for the count cells of the run, which lie inside the
    // grid. False, with out untouched, when the reference is not a cell the
    // model compares in runs.
    virtual bool CompareRun(ql::ICell* reference, int tolerance, int column, int row, int count,
                            uint8_t* out) = 0;

protected:
    ~ICellRunComparison() = default;
};

// The model's grid size as non-negative columns and rows, whatever sign the
// model reports.
inline ql::Point GridSizeOf(IMatrixModel* model)
{
    ql::Point size{0, 0};
    model->GetGridSize(&size);
    const auto magnitude = [](int value) { return value < 0 ? (value == INT32_MIN ? 0 : -value) : value; };
    return ql::Point{magnitude(size.x), magnitude(size.y)};
}

// One address and one cell of a model, for walking its grid: every generic
// grid algorithm reads and writes cells through such a pair and ends both
// when it is done, on every path. Positions must lie inside the grid; the
// model does not check them.
class CellCursor {
public:
    explicit CellCursor(IMatrixModel* grid)
        : model(grid), address(AsMatrixAddress(grid->CreateAddress())), cell(grid->CreateCell())
    {
    }

    // False when the model could not make its address or cell; then nothing
    // else may be called.
    bool IsValid() const { return address && cell; }

    ql::ICell* Cell() const { return cell.get(); }

    // The content at (column, row), copied into Cell().
    ql::ICell* Load(int column, int row)
    {
        MoveTo(column, row);
        model->GetCell(address.get(), cell.get());
        return cell.get();
    }

    // Stores value at (column, row) with the model's weighting rule.
    void Store(int column, int row, ql::ICell* value, int weight, int weight2)
    {
        MoveTo(column, row);
        model->SetCell(address.get(), value, weight, weight2);
    }

private:
    static IMatrixAddress* AsMatrixAddress(ql::IAddress* made)
    {
        auto* matrixAddress = dynamic_cast<IMatrixAddress*>(made);
        if (!matrixAddress && made)
            made->Destroy();
        return matrixAddress;
    }

    void MoveTo(int column, int row) { address->SetLocation(ql::Point{column, row}); }

    IMatrixModel* model;
    ql::Owned<IMatrixAddress> address;
    ql::Owned<ql::ICell> cell;
};

}  // namespace matrix
