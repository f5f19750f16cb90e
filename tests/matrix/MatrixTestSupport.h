/*
 * Test doubles and helpers for the matrix layer: a byte-grid model that stores cells by coverage
 * and opacity, a view that converts between pixels and cells using the model's cellSize, and
 * helpers that fit, draw and bound a MatrixMask. A test fills a model with Load, runs mask or view
 * code through the IMatrixModel interface, then reads the results back with Rows, Picture and
 * BoundsOf. A cell access outside the grid records a gtest failure instead of crashing, so a bad
 * address shows up as a failed test. Fit sizes a mask by handing it a TipLikeModel, so the mask
 * takes its grid from that model's SetGridSize.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "MatrixMask.h"
#include "MatrixModel.h"
#include "MatrixView.h"
#include "support/ByteCell.h"
#include "support/NullParts.h"

namespace matrix_test {

using test_support::ByteCell;

// A grid of byte cells that stores with the tip palette's rule: opacity 0
// empties a cell when the coverage is 0 and leaves it otherwise; any other
// opacity stores non-empty values. Kind only tells two model classes apart.
template <int Kind>
class ByteGridModel : public test_support::NullModel<matrix::IMatrixModel> {
public:
    std::vector<uint8_t> cells;
    ql::Point size{0, 0};
    ql::Extent cellSize{1, 1};
    // Counts only real size changes, because SetGridSize returns early when the magnitude is
    // unchanged; tests can use it to see whether fitting the same size reallocated the grid.
    int resizes = 0;

    // Only cellSize is carried over, so the new model's grid stays 0 by 0 until CopyFrom or
    // SetGridSize fills it.
    ql::IModel* NewInstance() override
    {
        auto* made = new ByteGridModel();
        made->cellSize = cellSize;
        return made;
    }
    void CopyFrom(ql::IModel* source) override
    {
        // The cast assumes the source is the same ByteGridModel instantiation; cellSize and
        // resizes are not copied.
        auto* other = static_cast<ByteGridModel*>(source);
        cells = other->cells;
        size = other->size;
    }
    ql::ICell* CreateCell() override { return new ByteCell(); }
    ql::IAddress* CreateAddress() override { return new matrix::TMatrixAddress(); }
    void GetCell(ql::IAddress* at, ql::ICell* out) override { static_cast<ByteCell*>(out)->value = Cell(Where(at)); }
    // For example, with a stored value of 5: opacity 0 and coverage 3 leave the cell unchanged,
    // and opacity 0 and coverage 0 empty it. With opacity 1 and a stored value of 0, the cell also
    // stays as it was.
    void SetCell(ql::IAddress* at, ql::ICell* value, int coverage, int opacity) override
    {
        const uint8_t stored = static_cast<ByteCell*>(value)->value;
        uint8_t& cell = Cell(Where(at));
        if (opacity == 0) {
            if (coverage == 0)
                cell = 0;
        } else if (stored != 0) {
            cell = stored;
        }
    }
    void GetExtent(ql::Extent* out) override { *out = ql::Extent{size.x, size.y}; }
    void SetExtent(const ql::Extent* extent) override { SetGridSize(ql::Point{extent->width, extent->height}); }
    void GetGridSize(ql::Point* out) override { *out = size; }
    void SetGridSize(const ql::Point& newSize) override
    {
        // Negative sides count by their magnitude, so {-3, 2} gives a 3 by 2 grid; any real resize
        // sets every cell to 0.
        const ql::Point magnitude{std::abs(newSize.x), std::abs(newSize.y)};
        if (magnitude == size)
            return;
        ++resizes;
        size = magnitude;
        cells.assign(static_cast<size_t>(size.x) * size.y, 0);
    }

    uint8_t& Cell(const ql::Point& at)
    {
        // Out of range, the failure is recorded and cell 0 is handed back so the caller can go on;
        // on a 0 by 0 grid, cells.at(0) throws std::out_of_range.
        if (at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y) {
            ADD_FAILURE() << "cell (" << at.x << ", " << at.y << ") outside the grid";
            return cells.at(0);
        }
        return cells[static_cast<size_t>(at.y) * size.x + at.x];
    }

    // Rows of digits and letters, one character per cell: '.' is 0, '1' to
    // '9' and 'a' to 'z' their values.
    void Load(const std::vector<std::string>& rows)
    {
        // The width comes from the first row, so every row is expected to be that long; an empty
        // vector makes rows.at(0) throw.
        SetGridSize(ql::Point{static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size())});
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                Cell(ql::Point{x, y}) = Decode(rows[y][x]);
    }

    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int y = 0; y < size.y; ++y) {
            std::string row;
            for (int x = 0; x < size.x; ++x)
                row += Encode(Cell(ql::Point{x, y}));
            rows.push_back(row);
        }
        return rows;
    }

private:
    static ql::Point Where(ql::IAddress* at)
    {
        ql::Point where{0, 0};
        static_cast<matrix::IMatrixAddress*>(at)->GetLocation(&where);
        return where;
    }
    static uint8_t Decode(char c)
    {
        if (c == '.')
            return 0;
        // Digits map to 1 to 9 and lowercase letters continue from 10, so 'a' gives 10 and 'z'
        // gives 35.
        return static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    static char Encode(uint8_t v)
    {
        if (v == 0)
            return '.';
        // Inverts Decode for 1 to 35; for example, 10 gives 'a'.
        return static_cast<char>(v < 10 ? '0' + v : 'a' + v - 10);
    }
};

using TipLikeModel = ByteGridModel<0>;
using OtherKindModel = ByteGridModel<1>;

// A view whose cells are as many pixels as the model's cellSize says.
class CellSizeView : public test_support::NullView<matrix::IMatrixView> {
public:
    ql::IView* NewInstance() override { return new CellSizeView(); }
    void PointToCell(matrix::IMatrixModel* model, ql::Point* outCell, const ql::Point& pixel) override
    {
        *outCell = matrix::PixelToCell(pixel, SizeOf(model));
    }
    void CellToPoint(matrix::IMatrixModel* model, ql::Point* outPixel, const ql::Point& cell) override
    {
        *outPixel = matrix::CellToPixel(cell, SizeOf(model));
    }

private:
    static ql::Extent SizeOf(matrix::IMatrixModel* model)
    {
        // Only TipLikeModel passes its cellSize to the view; any other model, OtherKindModel
        // included, is converted as if its cells were one pixel.
        if (auto* tips = dynamic_cast<TipLikeModel*>(model))
            return tips->cellSize;
        return ql::Extent{1, 1};
    }
};

// The mask as rows of '#' (non-zero) and '.' (zero).
inline std::vector<std::string> Picture(matrix::MatrixMask& mask)
{
    // Covers the bitmap's whole width and height, so every unselected cell appears as '.'.
    const matrix::MaskBitmap& bitmap = *mask.GetBitmap();
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x)
            row += bitmap.Row(y)[x] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// A mask of the given size, fitted through a model as the layer does it.
inline void Fit(matrix::MatrixMask& mask, int columns, int rows)
{
    TipLikeModel model;
    model.SetGridSize(ql::Point{columns, rows});
    mask.FitToModel(&model);
}

inline ql::Rect BoundsOf(matrix::MatrixMask& mask)
{
    // The result is read through the pointer GetBounds returns; the -1 values show only if
    // GetBounds leaves the rectangle untouched.
    ql::Rect bounds{-1, -1, -1, -1};
    return *mask.GetBounds(&bounds);
}

}  // namespace matrix_test
