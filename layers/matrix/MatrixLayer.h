#pragma once

#include <algorithm>
#include <cstdint>
#include <new>

#include "GridGeometry.h"
#include "Layer.h"
#include "MatrixMask.h"
#include "MatrixModel.h"
#include "MatrixView.h"

namespace matrix {

// Cells and mask bytes moved by the layer operations below.
namespace transfer {

// Copies the width x height cells at from in source to at in destination,
// storing each with the destination's weighting rule.
inline void CopyCells(IMatrixModel* source, const ql::Point& from, IMatrixModel* destination, const ql::Point& at,
                      const ql::Point& size, int weight, int weight2)
{
    CellCursor reader(source);
    CellCursor writer(destination);
    if (!reader.IsValid() || !writer.IsValid())
        return;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            writer.Store(at.x + x, at.y + y, reader.Load(from.x + x, from.y + y), weight, weight2);
}

// Copies the bytes of area (non-negative, normalised) from one bitmap to at
// in another, clipped to both bitmaps, row by row.
inline void CopyMaskBytes(const MaskBitmap& from, const ql::Rect& area, MaskBitmap& to, const ql::Point& at)
{
    const int width = std::min({area.right - area.left, from.Width() - area.left, to.Width() - at.x});
    const int height = std::min({area.bottom - area.top, from.Height() - area.top, to.Height() - at.y});
    for (int y = 0; y < height; ++y)
        std::copy_n(from.Row(area.top + y) + area.left, std::max(width, 0), to.Row(at.y + y) + at.x);
}

// The mask byte of a cell, 0 for cells the mask does not cover.
inline uint8_t MaskByte(const MaskBitmap& mask, int x, int y) { return mask.Contains(x, y) ? mask.Row(y)[x] : 0; }

}  // namespace transfer

// The layer of every grid kind; adds nothing to the layer's interface.
class IMatrixLayer : public ql::TLayer {};

// The layer operations that move cells between grid layers or act on the
// selected cells, once for every grid kind. Model is the kind's concrete
// model class: only layers whose model is one can be merged into this one.
// Every operation checks its parts' kinds first and does nothing when one
// does not fit.
template <class Model>
class TMatrixLayer : public IMatrixLayer {
public:
    ql::ILayer* NewInstance() override { return new (std::nothrow) TMatrixLayer(); }

    void CopyContentFrom(ql::ILayer* source) override
    {
        if (!source)
            return;
        if (GetModel() && GetModel()->IsSameKind(source->GetModel()))
            GetModel()->CopyFrom(source->GetModel());
        if (GetView() && GetView()->IsSameKind(source->GetView()))
            GetView()->CopyFrom(source->GetView());
        if (GetMask() && GetMask()->IsSameKind(source->GetMask()))
            GetMask()->CopyFrom(source->GetMask());
    }

    bool CanMerge(ql::ILayer* other) override { return other && dynamic_cast<Model*>(other->GetModel()); }

    // Lays the other layer's cells over the cells of this one that they
    // cover on the page, with the other layer's opacity.
    void Merge(ql::ILayer* other) override
    {
        auto* view = dynamic_cast<IMatrixView*>(GetView());
        auto* own = dynamic_cast<Model*>(GetModel());
        auto* theirs = other ? dynamic_cast<Model*>(other->GetModel()) : nullptr;
        if (!view || !own || !theirs)
            return;
        const ql::Rect mine = CellsOnPage(view, own, this);
        const ql::Rect others = CellsOnPage(view, theirs, other);
        const int64_t left = std::max<int64_t>(mine.left, others.left);
        const int64_t top = std::max<int64_t>(mine.top, others.top);
        const int64_t right = std::min<int64_t>(mine.right, others.right);
        const int64_t bottom = std::min<int64_t>(mine.bottom, others.bottom);
        if (left >= right || top >= bottom)
            return;
        const ql::Point size{static_cast<int>(right - left), static_cast<int>(bottom - top)};
        transfer::CopyCells(theirs, Offset(left, top, others), own, Offset(left, top, mine), size, 255,
                            other->GetOpacity());
    }

    // Makes the grid the selection's bounding rectangle: the cells keep their
    // content in proportion to their mask bytes, the mask keeps its bytes.
    void CropToSelection() override
    {
        auto* grid = dynamic_cast<IMatrixModel*>(GetModel());
        auto* mask = dynamic_cast<IMatrixMask*>(GetMask());
        if (!grid || !mask)
            return;
        // Bounds without a selected cell in them (a cell set to 0 marks its
        // bounds too) would crop the layer to nothing.
        const ql::Rect area = SelectedCells(grid, mask);
        if (area == ql::kEmptyRect || !AnySelected(*mask->GetBitmap(), area))
            return;
        const ql::Point size{area.right - area.left, area.bottom - area.top};
        const ql::Owned<ql::IModel> keptModel(grid->NewInstance());
        const ql::Owned<ql::IMask> keptMask(mask->NewInstance());
        auto* cells = dynamic_cast<IMatrixModel*>(keptModel.get());
        auto* bytes = dynamic_cast<IMatrixMask*>(keptMask.get());
        if (!cells || !bytes)
            return;
        cells->SetGridSize(size);
        bytes->FitToModel(cells);
        if (!(GridSizeOf(cells) == size))
            return;
        transfer::CopyCells(grid, ql::Point{area.left, area.top}, cells, ql::Point{0, 0}, size, 0, 255);
        transfer::CopyMaskBytes(*mask->GetBitmap(), area, *bytes->GetBitmap(), ql::Point{0, 0});
        // Through the empty grid, so that no cell keeps what the old grid held
        // at its position: a selected empty cell copied back writes nothing.
        grid->SetGridSize(ql::Point{0, 0});
        grid->SetGridSize(size);
        mask->FitToModel(grid);
        const ql::Point now = GridSizeOf(grid);
        const ql::Point copied{std::min(now.x, size.x), std::min(now.y, size.y)};
        transfer::CopyCells(cells, ql::Point{0, 0}, grid, ql::Point{0, 0}, copied, 0, 255);
        transfer::CopyMaskBytes(*bytes->GetBitmap(), ql::Rect{0, 0, size.x, size.y}, *mask->GetBitmap(),
                                ql::Point{0, 0});
        ApplyMask(grid, *mask->GetBitmap(), ql::Rect{0, 0, now.x, now.y}, false);
        mask->RecalcBounds(ql::Rect{0, 0, now.x, now.y});
    }

    // Fades the selected cells out in proportion to their mask bytes; the
    // mask stays as it is.
    void DeleteSelection() override
    {
        auto* grid = dynamic_cast<IMatrixModel*>(GetModel());
        auto* mask = dynamic_cast<IMatrixMask*>(GetMask());
        if (!grid || !mask)
            return;
        const ql::Rect area = SelectedCells(grid, mask);
        if (!(area == ql::kEmptyRect))
            ApplyMask(grid, *mask->GetBitmap(), area, true);
    }

private:
    // The cells a layer covers on the page, in the cells of its own model,
    // placed through this layer's view.
    static ql::Rect CellsOnPage(IMatrixView* view, IMatrixModel* model, ql::ILayer* layer)
    {
        ql::Point position{0, 0};
        ql::Point origin{0, 0};
        view->PointToCell(model, &origin, *layer->GetPosition(&position));
        const ql::Point size = GridSizeOf(model);
        return CellRect(origin.x, origin.y, int64_t{origin.x} + size.x, int64_t{origin.y} + size.y);
    }

    static ql::Point Offset(int64_t x, int64_t y, const ql::Rect& cells)
    {
        return ql::Point{static_cast<int>(x - cells.left), static_cast<int>(y - cells.top)};
    }

    // The mask's bounds, clipped to the grid and to the mask's bytes.
    static ql::Rect SelectedCells(IMatrixModel* grid, IMatrixMask* mask)
    {
        ql::Rect bounds{0, 0, 0, 0};
        mask->GetBounds(&bounds);
        const ql::Point size = GridSizeOf(grid);
        const MaskBitmap& bits = *mask->GetBitmap();
        return ClipToGrid(bounds, std::min(size.x, bits.Width()), std::min(size.y, bits.Height()));
    }

    static bool AnySelected(const MaskBitmap& mask, const ql::Rect& area)
    {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (transfer::MaskByte(mask, x, y) != 0)
                    return true;
        return false;
    }

    // Stores every cell of area back with coverage = its mask byte (or 255
    // minus it when inverse) and opacity 0.
    static void ApplyMask(IMatrixModel* grid, const MaskBitmap& mask, const ql::Rect& area, bool inverse)
    {
        CellCursor cursor(grid);
        if (!cursor.IsValid())
            return;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const int coverage = transfer::MaskByte(mask, x, y);
                cursor.Store(x, y, cursor.Load(x, y), inverse ? 255 - coverage : coverage, 0);
            }
    }
};

}  // namespace matrix
