// The route map layer module.
#include "LayerModule.h"
#include "RouteMapLayerManager.h"

QL_LAYER_MODULE(route_map::WYNRouteMapLayerManager)
