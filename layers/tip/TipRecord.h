#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "MaskBitmap.h"
#include "TipPicture.h"

namespace tip {

class TipMatrixModel;

enum TipKind : int32_t {
    kEmptyTip = 0,
    kReferenceTip = 1,
    kPictureTip = 2,
    kIndexedTip = 3,
};

// An 8-bit picture with its colour table. Carried along by copies and
// records, drawn by nothing.
struct IndexedPicture {
    matrix::MaskBitmap picture;
    std::vector<uint32_t> colours;
};

// The content of one grid position. A reference names a tip of another
// model by its position there; a picture owns its pixels; the orientation
// of a reference is applied when it is drawn, that of a picture has been
// applied to its pixels already.
struct TipRecord {
    int32_t kind = kEmptyTip;
    TipMatrixModel* owner = nullptr;
    uint32_t column = 0;
    uint32_t row = 0;
    std::unique_ptr<TipPicture> picture;
    std::unique_ptr<IndexedPicture> indexed;
    bool mirror = false;
    bool flip = false;
    uint8_t rotation = 0;

    TipRecord() = default;
    // Copies deep-copy the pictures.
    TipRecord(const TipRecord& other);
    TipRecord& operator=(const TipRecord& other);
    TipRecord(TipRecord&&) noexcept = default;
    TipRecord& operator=(TipRecord&&) noexcept = default;

    bool IsEmpty() const { return kind == kEmptyTip; }

    // Another kind drops the old kind's content and starts the new kind's
    // empty (a 0 x 0 picture, or a 0 x 0 indexed picture with no colours).
    void SetKind(int32_t newKind);

    // Back to the all-zero record.
    void Clear() { *this = TipRecord(); }
};

// What a record finally draws: a record that is not a reference, with the
// mirror, flip and rotation gathered along the way to it.
struct ResolvedTip {
    const TipRecord* record;
    bool mirror;
    bool flip;
    int rotation;
};

// References longer than this can only come from a damaged file (a canvas
// stores the palette's reference it is given, so chains have one step);
// they resolve to nothing rather than loop.
inline constexpr int kMaxReferenceSteps = 64;

// Follows references to the record they end at. Nothing when a reference
// names no tip model, a position outside its owner's grid, or goes on too
// long.
std::optional<ResolvedTip> Resolve(const TipRecord& start);

}  // namespace tip
