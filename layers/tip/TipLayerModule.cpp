// The module of one tip layer kind, chosen by the build through
// QL_TIP_KIND (PaletteKind or CanvasKind).
#include "LayerModule.h"
#include "TipLayerManager.h"

namespace {

// What the kind's dialogs remember while the module is loaded.
tip::TipDialogMemory dialogMemory;

class ModuleManager final : public tip::TipLayerManager<tip::QL_TIP_KIND> {
public:
    ModuleManager() : TipLayerManager(dialogMemory) {}
};

}  // namespace

QL_LAYER_MODULE(ModuleManager)
