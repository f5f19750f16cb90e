/*
 * Implements the tip model used by both tip layers: a TipGrid of records, the grid and tip sizes,
 * and a cell type that carries one record. Sizes from properties, extents and streams are bounded
 * by GridSide and TipSide before they reach the grid. The stream form is a 16-byte little-endian
 * head of columns, rows and tip sizes, then one entry per cell, row by row; ReadGrid fills a
 * separate grid and moves it in only once every entry was read. Notify keeps references in step
 * when another model is destroyed or replaced, and Render draws each resolved picture tip onto an
 * image.
 */
#include "TipMatrixModel.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include "MatrixAddress.h"
#include "TipBlit.h"
#include "ql/Stream.h"

namespace tip {

namespace {

// A grid side as a grid holds it: its magnitude, at most the largest side.
int32_t GridSide(int64_t side)
{
    // Stored or given sides may be negative, so the magnitude is taken: -5 becomes 5, and anything
    // beyond kMaxTipGridSide is capped.
    return static_cast<int32_t>(std::min<int64_t>(std::llabs(side), kMaxTipGridSide));
}

int32_t TipSide(int32_t side)
{
    // Clamped rather than refused, so a property of 0 or one too large still gives a side within
    // the limits.
    return std::clamp(side, kMinTipSide, kMaxTipSide);
}

void StoreLittle32(uint8_t* at, int64_t value)
{
    // Only the low 32 bits are kept; the cast through uint32_t keeps a negative value's
    // two's-complement bytes, so -1 is stored as four FF bytes.
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t LoadLittle32(const uint8_t* at)
{
    // Least significant byte first, the reverse of StoreLittle32: the bytes 01 00 00 00 give 1.
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

void WritePair(ql::IWriter* writer, int64_t first, int64_t second)
{
    uint8_t bytes[8];
    StoreLittle32(bytes, first);
    StoreLittle32(bytes + 4, second);
    writer->WriteBytes(bytes, sizeof bytes);
}

void ReadPair(ql::IReader* reader, int32_t* first, int32_t* second)
{
    uint8_t bytes[8] = {};
    reader->ReadBytes(bytes, sizeof bytes);
    *first = LoadLittle32(bytes);
    *second = LoadLittle32(bytes + 4);
}

// Only the first orientation byte carries bits; the other four are written as zero and not looked
// at when read.
constexpr int kOrientationBytes = 5;
// Palette entries for empty and reference tips carry this many zero bytes, which reading skips.
constexpr int kFillerBytes = 8;
// Kind, owner reference, position and orientation: what every cell entry
// holds at least.
constexpr int64_t kSmallestEntry = 4 + 4 + 8 + kOrientationBytes;

// Whether a stored owner is drawn through: references and palette pictures.
bool KeepsOwner(int32_t kind, bool palette)
{
    // A picture tip of a canvas keeps no owner in the file; one of a palette has its owner written
    // and read back.
    return kind == kReferenceTip || (palette && kind == kPictureTip);
}

TipMatrixModel* AsTipModel(ql::IObject* object)
{
    return dynamic_cast<TipMatrixModel*>(object);
}

void WriteEntry(ql::IWriter* writer, const TipRecord& record, bool palette)
{
    writer->WriteLong(record.kind);
    // An owner that is not kept is written as null, so it reads back as nothing.
    writer->WriteObject(KeepsOwner(record.kind, palette) ? record.owner : nullptr);
    WritePair(writer, record.column, record.row);
    const uint8_t orientation[kOrientationBytes] = {
        static_cast<uint8_t>((record.mirror ? 1 : 0) | (record.flip ? 2 : 0) | (record.rotation & 3) << 2)};
    writer->WriteBytes(orientation, sizeof orientation);
    if (palette && (record.kind == kEmptyTip || record.kind == kReferenceTip)) {
        const uint8_t filler[kFillerBytes] = {};
        writer->WriteBytes(filler, sizeof filler);
    }
    if (record.kind == kPictureTip) {
        // The size goes before the raw bytes, so ReadEntry can check that the stream holds them
        // before it resizes the picture.
        WritePair(writer, record.picture->Width(), record.picture->Height());
        writer->WriteBytes(record.picture->Data(), static_cast<int>(record.picture->ByteSize()));
    }
}

// Reads one cell entry into a fresh record. False for a kind no record has,
// an entry cut short or a picture that the stream cannot hold.
bool ReadEntry(ql::IReader* reader, TipRecord* record, bool palette)
{
    // The count of cells was checked against the smallest entries only;
    // pictures before this one may have taken what it needs.
    if (!ql::CanRead(reader, kSmallestEntry))
        return false;
    int32_t kind = 0;
    reader->ReadLong(&kind);
    // Any kind outside the range from kEmptyTip to kIndexedTip is refused before SetKind sees it.
    if (kind < kEmptyTip || kind > kIndexedTip)
        return false;
    record->SetKind(kind);
    ql::IObject* owner = nullptr;
    reader->ReadObject(&owner);
    // Only a tip model can be drawn through; anything else a damaged file
    // names resolves to nothing.
    record->owner = KeepsOwner(kind, palette) ? AsTipModel(owner) : nullptr;
    int32_t column = 0;
    int32_t row = 0;
    ReadPair(reader, &column, &row);
    record->column = static_cast<uint32_t>(column);
    record->row = static_cast<uint32_t>(row);
    uint8_t orientation[kOrientationBytes] = {};
    reader->ReadBytes(orientation, sizeof orientation);
    record->mirror = (orientation[0] & 1) != 0;
    record->flip = (orientation[0] & 2) != 0;
    record->rotation = static_cast<uint8_t>((orientation[0] >> 2) & 3);
    if (palette && (kind == kEmptyTip || kind == kReferenceTip)) {
        if (!ql::CanRead(reader, kFillerBytes))
            return false;
        uint8_t filler[kFillerBytes];
        reader->ReadBytes(filler, sizeof filler);
    }
    if (kind != kPictureTip)
        return true;
    int32_t width = 0;
    int32_t height = 0;
    if (!ql::CanRead(reader, 8))
        return false;
    ReadPair(reader, &width, &height);
    const int64_t bytes = TipPicture::BytesFor(width, height);
    // A negative byte count refuses the entry, and the stream must hold the bytes before the
    // picture is resized, so a damaged size allocates nothing beyond what the file holds.
    if (bytes < 0 || !ql::CanRead(reader, bytes) || !record->picture->Resize(width, height))
        return false;
    reader->ReadBytes(record->picture->Data(), static_cast<int>(bytes));
    return true;
}

}  // namespace

// ---- TipMatrixModel ----

void TipMatrixModel::Destroy() { delete this; }

void TipMatrixModel::Notify(ql::NotifyType type, ql::IObject* key, ql::IObject* key2)
{
    if (type == ql::ntDestroyed) {
        // References to a destroyed tip model are cleared rather than left naming it.
        if (const TipMatrixModel* gone = AsTipModel(key))
            grid.UpdateReferencesTo(gone, [](TipRecord& record) { record.Clear(); });
    } else if (type == ql::ntReplaced) {
        // key2 is the model being replaced and key the one taking its place.
        const TipMatrixModel* replaced = AsTipModel(key2);
        TipMatrixModel* replacement = AsTipModel(key);
        // Nothing to do when the old object is not a tip model or replaces itself.
        if (!replaced || replaced == replacement)
            return;
        // A palette replaced by a layer of another kind is gone for the
        // references: they become empty rather than name what is not a tip
        // model.
        grid.UpdateReferencesTo(replaced, [replacement](TipRecord& record) {
            if (replacement)
                record.owner = replacement;
            else
                record.Clear();
        });
    }
}

bool TipMatrixModel::IsSameKind(ql::IModel* other) { return AsTipModel(other) != nullptr; }

void TipMatrixModel::CopyFrom(ql::IModel* source)
{
    TipMatrixModel* other = AsTipModel(source);
    if (!other || other == this)
        return;
    TipGrid copied;
    // The copy is built aside, so an allocation failure leaves this model's grid and sizes
    // unchanged.
    if (!copied.CopyFrom(other->grid))
        return;
    grid = std::move(copied);
    // Pictures belong to the model that holds them: a copied palette's tips
    // are placed from the copy, not from the original.
    for (int row = 0; row < grid.Rows(); ++row)
        for (int column = 0; column < grid.Columns(); ++column)
            if (grid.At(column, row).kind == kPictureTip && grid.At(column, row).owner == other)
                grid.Update(column, row, [this](TipRecord& record) { record.owner = this; });
    // The sizes are taken only after the grid copy succeeded.
    columns = other->columns;
    rows = other->rows;
    tipWidth = other->tipWidth;
    tipHeight = other->tipHeight;
}

// nothrow: a failed allocation returns null rather than throwing through the interface; CreateCell
// and CreateAddress do the same.
ql::IModelProperty* TipMatrixModel::CreateProperty() { return new (std::nothrow) TipMatrixModelProperty(); }

void TipMatrixModel::GetProperty(ql::IModelProperty* property)
{
    if (auto* settings = dynamic_cast<TipMatrixModelProperty*>(property))
        settings->data = Settings();
}

void TipMatrixModel::SetProperty(ql::IModelProperty* property)
{
    auto* settings = dynamic_cast<TipMatrixModelProperty*>(property);
    if (!settings)
        return;
    // The property's sizes are bounded as a grid holds them, then the grid is resized to them;
    // records inside both the old and the new size keep their places.
    columns = GridSide(settings->data.columns);
    rows = GridSide(settings->data.rows);
    tipWidth = TipSide(settings->data.tipWidth);
    tipHeight = TipSide(settings->data.tipHeight);
    SetGridSize(ql::Point{columns, rows});
}

ql::ICell* TipMatrixModel::CreateCell() { return new (std::nothrow) TipMatrixCell(); }

ql::IAddress* TipMatrixModel::CreateAddress() { return new (std::nothrow) matrix::TMatrixAddress(); }

void TipMatrixModel::GetCell(ql::IAddress* at, ql::ICell* out)
{
    auto* cell = dynamic_cast<TipMatrixCell*>(out);
    ql::Point position{0, 0};
    // An address of another type, or a position outside the grid, leaves the cell as it was.
    if (cell && PositionOf(at, &position))
        cell->record = grid.At(position.x, position.y);
}

void TipMatrixModel::GetExtent(ql::Extent* out)
{
    *out = ql::Extent{columns * tipWidth, rows * tipHeight};
}

void TipMatrixModel::SetExtent(const ql::Extent* size)
{
    // The extent is in pixels: 100 across with 16-pixel tips gives 6 columns. Only the stored
    // sizes change, not the grid, and the next Settings call reads them back from the grid.
    columns = GridSide(size->width / tipWidth);
    rows = GridSide(size->height / tipHeight);
}

void TipMatrixModel::Render(ql::Image32* out)
{
    // A missing image, or a stride too short for its width in 4-byte pixels, draws nothing.
    if (!out || !out->pixels || int64_t{out->stride} < int64_t{out->width} * 4)
        return;
    for (int row = 0; row < grid.Rows(); ++row)
        for (int column = 0; column < grid.Columns(); ++column) {
            const std::optional<ResolvedTip> tip = Resolve(grid.At(column, row));
            // Cells that Resolve gives nothing for, or whose resolved record is not a picture, are
            // skipped.
            if (!tip || tip->record->kind != kPictureTip)
                continue;
            // Cell position times tip size, in 64 bits: column 2 with 16-pixel tips covers pixels
            // 32 up to 48.
            const TipRect area{int64_t{column} * tipWidth, int64_t{row} * tipHeight,
                               int64_t{column + 1} * tipWidth, int64_t{row} * tipHeight + tipHeight};
            // Mirror and flip swap the rectangle's edges, which BlitTip reads as reversed axes;
            // BlitTip applies the rotation itself.
            BlitTip<4>(*out, *tip->record->picture, Oriented(area, tip->mirror, tip->flip), tip->rotation,
                       CopyPixel);
        }
}

void TipMatrixModel::GetGridSize(ql::Point* out) { *out = ql::Point{grid.Columns(), grid.Rows()}; }

void TipMatrixModel::SetGridSize(const ql::Point& size)
{
    grid.Resize(GridSide(size.x), GridSide(size.y));
}

TipGrid* TipMatrixModel::GetMatrix() { return &grid; }

bool TipMatrixModel::WriteGrid(ql::IWriter* writer, int* version, bool palette)
{
    // Settings first refreshes columns and rows from the grid, so the head matches the number of
    // entries that follow.
    const TipMatrixModelData settings = Settings();
    uint8_t head[16];
    StoreLittle32(head, settings.columns);
    StoreLittle32(head + 4, settings.rows);
    StoreLittle32(head + 8, settings.tipWidth);
    StoreLittle32(head + 12, settings.tipHeight);
    writer->WriteBytes(head, sizeof head);
    for (int row = 0; row < grid.Rows(); ++row)
        for (int column = 0; column < grid.Columns(); ++column)
            WriteEntry(writer, grid.At(column, row), palette);
    *version = 100;
    return true;
}

// The record is taken whole or not at all: sizes beyond what a grid may be,
// or more cells than the stream holds, refuse it before anything is
// allocated; a damaged entry refuses it with the model as it was.
bool TipMatrixModel::ReadGrid(ql::IReader* reader, bool palette)
{
    if (!ql::CanRead(reader, 16))
        return false;
    uint8_t head[16] = {};
    reader->ReadBytes(head, sizeof head);
    const TipMatrixModelData settings{LoadLittle32(head), LoadLittle32(head + 4), LoadLittle32(head + 8),
                                      LoadLittle32(head + 12)};
    // Negative sizes in the head are taken by magnitude, as GridSide does.
    const int64_t readColumns = std::llabs(int64_t{settings.columns});
    const int64_t readRows = std::llabs(int64_t{settings.rows});
    if (readColumns > kMaxTipGridSide || readRows > kMaxTipGridSide || settings.tipWidth < kMinTipSide ||
        settings.tipWidth > kMaxTipSide || settings.tipHeight < kMinTipSide || settings.tipHeight > kMaxTipSide)
        return false;
    // Even a palette's entries may lack the filler (indexed pictures), so
    // every cell takes at least the smallest entry.
    if (!ql::CanRead(reader, readColumns * readRows * kSmallestEntry))
        return false;
    TipGrid read;
    try {
        // Resize and Update work on the separate grid, so a refusal anywhere below leaves this
        // model untouched; Update keeps that grid's reference count in step with each entry read.
        if (!read.Resize(static_cast<int>(readColumns), static_cast<int>(readRows)))
            return false;
        for (int row = 0; row < read.Rows(); ++row)
            for (int column = 0; column < read.Columns(); ++column) {
                bool entryRead = false;
                read.Update(column, row,
                            [&](TipRecord& record) { entryRead = ReadEntry(reader, &record, palette); });
                if (!entryRead)
                    return false;
            }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The sizes are taken only after the whole grid was read.
    grid = std::move(read);
    columns = static_cast<int32_t>(readColumns);
    rows = static_cast<int32_t>(readRows);
    tipWidth = settings.tipWidth;
    tipHeight = settings.tipHeight;
    return true;
}

bool TipMatrixModel::PositionOf(ql::IAddress* at, ql::Point* out) const
{
    auto* address = dynamic_cast<matrix::IMatrixAddress*>(at);
    if (!address)
        return false;
    address->GetLocation(out);
    // The location is written out even when it lies outside the grid; the result says whether it
    // may be used.
    return grid.Contains(out->x, out->y);
}

TipMatrixModelData TipMatrixModel::Settings()
{
    // Refreshed from the grid, since SetExtent changes columns and rows without resizing it.
    columns = grid.Columns();
    rows = grid.Rows();
    return TipMatrixModelData{columns, rows, tipWidth, tipHeight};
}

bool ReadTipSettings(ql::IModel* model, TipMatrixModelData* out)
{
    if (!dynamic_cast<TipMatrixModel*>(model))
        return false;
    TipMatrixModelProperty property;
    // Setting the property just read bounds the sizes and resizes the grid to them, so out holds
    // what the model now keeps.
    model->GetProperty(&property);
    model->SetProperty(&property);
    *out = property.data;
    return true;
}

// ---- TipMatrixCell ----

void TipMatrixCell::Destroy() { delete this; }

ql::ICell* TipMatrixCell::NewInstance() { return new (std::nothrow) TipMatrixCell(); }

void TipMatrixCell::CopyFrom(ql::ICell* other)
{
    if (auto* same = dynamic_cast<TipMatrixCell*>(other); same && same != this)
        record = same->record;
}

int TipMatrixCell::Compare(ql::ICell* other)
{
    // Any two cells that do not match compare as the largest int32_t, not as an order.
    constexpr int kUnlike = std::numeric_limits<int32_t>::max();
    auto* same = dynamic_cast<TipMatrixCell*>(other);
    if (!same)
        return kUnlike;
    const TipRecord& theirs = same->record;
    // Two empty cells match; otherwise only owner and source column and row decide, not kind or
    // orientation.
    if (record.IsEmpty() && theirs.IsEmpty())
        return 0;
    const bool sameTip = record.owner == theirs.owner && record.column == theirs.column && record.row == theirs.row;
    return sameTip ? 0 : kUnlike;
}

void TipMatrixCell::SetMirror(bool mirror)
{
    if (record.kind == kReferenceTip) {
        // A reference only records its orientation, which is applied when it is drawn; a picture
        // tip has its own pixels turned to stay in step with its flags.
        record.mirror = mirror;
    } else if (record.kind == kPictureTip && record.mirror != mirror) {
        // Mirroring twice restores the pixels, so they change only when the flag does.
        record.picture->Mirror();
        record.mirror = mirror;
    }
}

void TipMatrixCell::SetFlip(bool flip)
{
    if (record.kind == kReferenceTip) {
        record.flip = flip;
    } else if (record.kind == kPictureTip && record.flip != flip) {
        record.picture->Flip();
        record.flip = flip;
    }
}

void TipMatrixCell::SetRotation(int quarterTurns)
{
    // Brought into 0 to 3 for either sign: -1 gives 3 and 5 gives 1.
    const auto rotation = static_cast<uint8_t>(((quarterTurns % 4) + 4) % 4);
    if (record.kind == kReferenceTip) {
        record.rotation = rotation;
    } else if (record.kind == kPictureTip && record.rotation != rotation) {
        // Raising the rotation by one turns the pixels a quarter turn
        // clockwise.
        record.picture->TurnCounterClockwise(record.rotation - rotation);
        record.rotation = rotation;
    }
}

bool TipMatrixCell::IsMirrored() { return record.mirror; }

bool TipMatrixCell::IsFlipped() { return record.flip; }

int TipMatrixCell::GetRotation() { return record.rotation; }

}  // namespace tip
