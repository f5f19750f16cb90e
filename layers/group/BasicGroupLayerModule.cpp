/*
 * Registers a manager built from LayerManagerShell with only the group's class and display names.
 */
#include "LayerManagerShell.h"
#include "LayerModule.h"

namespace {

class BasicGroupLayerManager : public ql::LayerManagerShell {
public:
    BasicGroupLayerManager() : LayerManagerShell("BasicGroupLayer", "標準グループ") {}
};

}  // namespace

QL_LAYER_MODULE(BasicGroupLayerManager)
