#pragma once

#include "GraphModel.h"
#include "RouteMapModel.h"
#include "ql/Surface.h"

namespace route_map {

// The node size a map takes from its pictures: the larger width and the
// larger height of the node and link pictures, each at least 16.
GraphModelData NodeSizeFor(const ql::Image32& node, const ql::Image32& link);

// The map settings dialog, run modally with the module's window as owner:
// the three pictures of the property are changed through their buttons and
// given back with the node size they make when the dialog is confirmed. A
// cancelled dialog leaves the property as it was.
bool QueryMapPictures(WYNRouteMapModelProperty& property);

}  // namespace route_map
