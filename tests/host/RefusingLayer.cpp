// A layer kind under the tip palette's class name whose model refuses to
// write its record: a buffer page made with it beside the real modules gives
// a document that cannot be saved.
#include "LayerModule.h"
#include "PlaceholderKind.h"
#include "support/NullParts.h"

namespace {

struct RefusingKind {
    static constexpr const char* kClassName = "TipPaletteLayer";
    static constexpr const char* kDisplayName = "refusing";
    static constexpr bool kFollowsPageSize = false;
};

class RefusingModel : public ql::TPlaceholderModel<RefusingKind> {
public:
    bool Write(ql::IWriter*, int*) override { return false; }
};

class RefusingLayerManager
    : public test_support::NullLayerManager<ql::TPlaceholderLayer<RefusingKind>, RefusingModel,
                                            ql::TPlaceholderView<RefusingKind>, ql::TPlaceholderMask<RefusingKind>> {
public:
    RefusingLayerManager() : NullLayerManager(RefusingKind::kClassName, RefusingKind::kDisplayName) {}
};

}  // namespace

QL_LAYER_MODULE(RefusingLayerManager)
