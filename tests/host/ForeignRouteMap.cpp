// A layer kind under the route map's class name whose model is no route map:
// a board page made with it in place of the route map module has a route map
// layer that the route commands cannot edit.
#include "support/TestKindModule.h"

namespace {

struct ForeignRouteMapKind {
    static constexpr const char* kClassName = "WYNRouteMapLayer";
    static constexpr const char* kDisplayName = "foreign route map";
    static constexpr bool kFollowsPageSize = true;
};

using ForeignRouteMapManager =
    test_support::TestKindManager<ForeignRouteMapKind, ql::TPlaceholderModel<ForeignRouteMapKind>>;

}  // namespace

QL_LAYER_MODULE(ForeignRouteMapManager)
