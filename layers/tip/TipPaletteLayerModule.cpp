#include "LayerManagerShell.h"
#include "LayerModule.h"

namespace {

class TipPaletteLayerManager : public ql::LayerManagerShell {
public:
    TipPaletteLayerManager() : LayerManagerShell("TipPaletteLayer", "チップバッファ") {}
};

}  // namespace

QL_LAYER_MODULE(TipPaletteLayerManager)
