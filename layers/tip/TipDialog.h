#pragma once

#include <cstdint>

#include "TipMatrixModelData.h"
#include "ql/Info.h"

namespace tip {

enum class TipLayerKind { Palette, Canvas };

// What a module's tip dialogs remember from one run to the next, for as long
// as the module is loaded. Sizes start at 0 and the size starts fixed.
struct TipDialogMemory {
    int32_t tipWidth = 0;
    int32_t tipHeight = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t bufferWidth = 0;
    int32_t bufferHeight = 0;
    bool fixedSize = true;
};

// The model dialog of a tip layer kind (QueryModelProperty): fills the
// dialog from the property (or, for a fresh model, from memory and the
// page size in info), runs it through the module window's dialog service,
// and copies the dialog's values into the property, also when it is
// cancelled. True exactly when the dialog ended with OK.
bool QueryTipProperty(TipLayerKind kind, TipDialogMemory& memory, TipMatrixModelData* property,
                      const ql::LayerInfo* info);

}  // namespace tip
