#include "LayerManagerShell.h"
#include "LayerModule.h"

namespace {

class RGBImageLayerManager : public ql::LayerManagerShell {
public:
    RGBImageLayerManager() : LayerManagerShell("RGBImageLayer", "RGBイメージ") {}
};

}  // namespace

QL_LAYER_MODULE(RGBImageLayerManager)
