#include "LayerManagerShell.h"
#include "LayerModule.h"

namespace {

class WYNRouteMapLayerManager : public ql::LayerManagerShell {
public:
    WYNRouteMapLayerManager() : LayerManagerShell("WYNRouteMapLayer", "WYNルートマップ") {}
};

}  // namespace

QL_LAYER_MODULE(WYNRouteMapLayerManager)
