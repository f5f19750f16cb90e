// A layer kind under the tip palette's class name whose model refuses to
// write its record: a buffer page made with it beside the real modules gives
// a document that cannot be saved.
#include "support/TestKindModule.h"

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

using RefusingLayerManager = test_support::TestKindManager<RefusingKind, RefusingModel>;

}  // namespace

QL_LAYER_MODULE(RefusingLayerManager)
