/*
 * Registers the route map layer kind, described by RouteMapKind's constants, through a placeholder
 * layer manager instantiated for that kind.
 */
#include "LayerModule.h"
#include "PlaceholderKind.h"

namespace {

struct RouteMapKind {
    static constexpr const char* kClassName = "WYNRouteMapLayer";
    static constexpr const char* kDisplayName = "WYNルートマップ";
    static constexpr const char* kDefaultTool = "GraphNodeSelector";
    static constexpr bool kFollowsPageSize = true;
    static constexpr int kIcon = 109;
};

}  // namespace

QL_LAYER_MODULE(ql::TPlaceholderLayerManager<RouteMapKind>)
