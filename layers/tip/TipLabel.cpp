#include "TipLabel.h"

namespace tip {

void DrawTipSizeLabel(ql::DrawSurface*, int32_t, int32_t) {}

}  // namespace tip
