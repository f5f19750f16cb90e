// A layer kind whose new layers are always cancelled in their dialog: a
// command that makes one must leave the document file as it was.
#include "support/TestKindModule.h"

namespace {

struct CancellingKind {
    static constexpr const char* kClassName = "CancellingLayer";
    static constexpr const char* kDisplayName = "cancelling";
    static constexpr bool kFollowsPageSize = false;
};

class CancellingLayerManager
    : public test_support::TestKindManager<CancellingKind, ql::TPlaceholderModel<CancellingKind>> {
public:
    bool QueryModelProperty(ql::IModel*, ql::IModelProperty*, ql::LayerInfo*) override { return false; }
};

}  // namespace

QL_LAYER_MODULE(CancellingLayerManager)
