#pragma once

#include <cstdint>

#include "ql/Property.h"

namespace tip {

// The settings of a tip grid, as its property record carries them.
struct TipMatrixModelData {
    int32_t columns;
    int32_t rows;
    int32_t tipWidth;
    int32_t tipHeight;
};

using TipMatrixModelProperty = ql::TProperty<ql::IModelProperty, TipMatrixModelData>;

// What any tip grid may hold, whatever a file, a dialog or a page size asks
// for: the dialogs offer 0 to 4096 cells a side and tips of 1 to 256 pixels.
inline constexpr int32_t kMaxTipGridSide = 4096;
inline constexpr int32_t kMinTipSide = 1;
inline constexpr int32_t kMaxTipSide = 256;

}  // namespace tip
