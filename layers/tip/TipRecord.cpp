/*
 * Gives records deep copies of their owned pictures and resolves references by walking owner grids
 * until a non-reference record is reached, gathering orientation on the way.
 */
#include "TipRecord.h"

#include "TipGrid.h"
#include "TipMatrixModel.h"

namespace tip {

namespace {

std::unique_ptr<TipPicture> CopyOf(const std::unique_ptr<TipPicture>& picture)
{
    return picture ? std::make_unique<TipPicture>(*picture) : nullptr;
}

std::unique_ptr<IndexedPicture> CopyOf(const std::unique_ptr<IndexedPicture>& indexed)
{
    if (!indexed)
        return nullptr;
    auto copy = std::make_unique<IndexedPicture>();
    // A failed bitmap copy is thrown as bad_alloc, so no record is copied with a partial indexed
    // picture.
    if (!copy->picture.CopyFrom(indexed->picture))
        throw std::bad_alloc();
    copy->colours = indexed->colours;
    return copy;
}

}  // namespace

TipRecord::TipRecord(const TipRecord& other)
    : kind(other.kind),
      owner(other.owner),
      column(other.column),
      row(other.row),
      picture(CopyOf(other.picture)),
      indexed(CopyOf(other.indexed)),
      mirror(other.mirror),
      flip(other.flip),
      rotation(other.rotation)
{
}

TipRecord& TipRecord::operator=(const TipRecord& other)
{
    // The copy is built before the move, so a throwing copy leaves this record as it was.
    if (this != &other)
        *this = TipRecord(other);
    return *this;
}

void TipRecord::SetKind(int32_t newKind)
{
    // Setting the current kind again keeps the content.
    if (newKind == kind)
        return;
    kind = newKind;
    picture.reset();
    indexed.reset();
    if (kind == kPictureTip)
        picture = std::make_unique<TipPicture>();
    else if (kind == kIndexedTip)
        indexed = std::make_unique<IndexedPicture>();
}

std::optional<ResolvedTip> Resolve(const TipRecord& start)
{
    ResolvedTip result{&start, false, false, 0};
    for (int steps = 0; result.record->kind == kReferenceTip; ++steps) {
        const TipRecord& reference = *result.record;
        const TipGrid* grid = reference.owner ? reference.owner->GetMatrix() : nullptr;
        // The check runs before each step, so at most 64 references are followed.
        if (steps == kMaxReferenceSteps || !grid || !grid->Contains(reference.column, reference.row))
            return std::nullopt;
        // Mirror and flip toggle, so two mirroring references cancel.
        result.mirror ^= reference.mirror;
        result.flip ^= reference.flip;
        result.rotation += reference.rotation;
        result.record = &grid->At(static_cast<int>(reference.column), static_cast<int>(reference.row));
    }
    // Rotations add before reduction: references turning 3 and 2 give 5, which becomes 1.
    result.rotation %= 4;
    return result;
}

}  // namespace tip
