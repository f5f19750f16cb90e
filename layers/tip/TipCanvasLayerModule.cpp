#include "LayerManagerShell.h"
#include "LayerModule.h"

namespace {

class TipCanvasLayerManager : public ql::LayerManagerShell {
public:
    TipCanvasLayerManager() : LayerManagerShell("TipCanvasLayer", "チップキャンバス") {}
};

}  // namespace

QL_LAYER_MODULE(TipCanvasLayerManager)
