/*
 * The two tip models: a palette keeps each tip as its own copy, tagged with itself and its
 * position, and a canvas keeps references that name a palette tip by owner, column and row plus an
 * orientation. Both write and read the shared grid record, differing in a flag. SetCell is how
 * painting reaches either grid, and each kind applies its own rule for clearing at zero opacity.
 * Only the palette can slice a picture into its tips.
 */
#include "TipModels.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tip {

namespace {

// nullptr for a cell of another kind, which makes SetCell ignore it.
const TipRecord* RecordOf(ql::ICell* cell)
{
    auto* tip = dynamic_cast<TipMatrixCell*>(cell);
    return tip ? &tip->record : nullptr;
}

// Copies the part of the image from (left, top) that falls inside both the
// image and the picture into the picture's top-left corner.
void CopyFromImage(const ql::Image32& image, int64_t left, int64_t top, TipPicture& picture)
{
    // For a 100-pixel-wide image, 32-pixel tips and column 3, left is 96 and only 4 columns are
    // copied; past the image the width is negative and nothing is copied.
    const int64_t imageRows = std::min<int64_t>(image.height, static_cast<int64_t>(image.rows.size()));
    const int64_t width = std::min<int64_t>(picture.Width(), image.width - left);
    const int64_t height = std::min<int64_t>(picture.Height(), imageRows - top);
    for (int64_t y = 0; y < height; ++y)
        std::memcpy(picture.Row(static_cast<int>(y)), image.rows[static_cast<size_t>(top + y)] + left * 4,
                    static_cast<size_t>(std::max<int64_t>(width, 0)) * 4);
}

}  // namespace

// ---- TipPaletteModel ----

ql::IModel* TipPaletteModel::NewInstance() { return new (std::nothrow) TipPaletteModel(); }

// true selects the palette form of the record, false the canvas form.
bool TipPaletteModel::Write(ql::IWriter* writer, int* version) { return WriteGrid(writer, version, true); }

bool TipPaletteModel::Read(ql::IReader* reader, int) { return ReadGrid(reader, true); }

void TipPaletteModel::SetCell(ql::IAddress* at, ql::ICell* value, int coverage, int opacity)
{
    ql::Point position{0, 0};
    const TipRecord* given = RecordOf(value);
    if (!given || !PositionOf(at, &position))
        return;
    // At zero opacity only zero coverage clears a cell; any other coverage leaves it.
    if (opacity == 0) {
        if (coverage == 0)
            grid.Update(position.x, position.y, [](TipRecord& record) { record.Clear(); });
        return;
    }
    const std::optional<ResolvedTip> shown = Resolve(*given);
    if (!shown || shown->record->IsEmpty())
        return;
    // Copied before the position changes: the tip shown may be this very
    // position's.
    TipRecord copy = *shown->record;
    // The copy is rebound to this palette and position, so it names itself as its own tip.
    copy.owner = this;
    copy.column = static_cast<uint32_t>(position.x);
    copy.row = static_cast<uint32_t>(position.y);
    grid.Update(position.x, position.y, [&copy](TipRecord& record) { record = std::move(copy); });
}

void TipPaletteModel::ImportImage(ql::Image32* image)
{
    // Rows must hold at least width pixels of four bytes.
    if (!image || !image->pixels || int64_t{image->stride} < int64_t{image->width} * 4)
        return;
    for (int row = 0; row < grid.Rows(); ++row)
        for (int column = 0; column < grid.Columns(); ++column)
            grid.Update(column, row, [&](TipRecord& record) {
                // A picture already in the cell is reused and resized; any other kind is cleared
                // first.
                if (record.kind != kPictureTip) {
                    record.Clear();
                    record.SetKind(kPictureTip);
                }
                record.picture->Resize(tipWidth, tipHeight);
                record.owner = this;
                record.column = static_cast<uint32_t>(column);
                record.row = static_cast<uint32_t>(row);
                // Cell (column, row) takes the image part starting at (column * tipWidth, row *
                // tipHeight), computed in 64 bits.
                CopyFromImage(*image, int64_t{column} * tipWidth, int64_t{row} * tipHeight, *record.picture);
            });
}

void TipPaletteModel::RenderImage(ql::Image32* image) { Render(image); }

// ---- TipCanvasModel ----

ql::IModel* TipCanvasModel::NewInstance() { return new (std::nothrow) TipCanvasModel(); }

bool TipCanvasModel::Write(ql::IWriter* writer, int* version) { return WriteGrid(writer, version, false); }

bool TipCanvasModel::Read(ql::IReader* reader, int) { return ReadGrid(reader, false); }

void TipCanvasModel::SetCell(ql::IAddress* at, ql::ICell* value, int coverage, int opacity)
{
    ql::Point position{0, 0};
    const TipRecord* given = RecordOf(value);
    // Zero opacity at full coverage leaves the cell, and at any other coverage clears it.
    if (!given || !PositionOf(at, &position) || (coverage == 255 && opacity == 0))
        return;
    if (opacity == 0) {
        grid.Update(position.x, position.y, [](TipRecord& record) { record.Clear(); });
        return;
    }
    if (given->kind != kReferenceTip && given->kind != kPictureTip)
        return;
    TipRecord reference;
    reference.SetKind(kReferenceTip);
    reference.owner = given->owner;
    reference.column = given->column;
    reference.row = given->row;
    // Only a reference passes on its orientation; a picture is referenced in its default
    // orientation.
    if (given->kind == kReferenceTip) {
        reference.mirror = given->mirror;
        reference.flip = given->flip;
        reference.rotation = given->rotation;
    }
    grid.Update(position.x, position.y, [&reference](TipRecord& record) { record = std::move(reference); });
}

void TipCanvasModel::ImportImage(ql::Image32*) {}

void TipCanvasModel::RenderImage(ql::Image32* image) { Render(image); }

}  // namespace tip
