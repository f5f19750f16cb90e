#include "TipDialog.h"

namespace tip {

bool QueryTipProperty(TipLayerKind, TipDialogMemory&, TipMatrixModelData*, const ql::LayerInfo*) { return true; }

}  // namespace tip
