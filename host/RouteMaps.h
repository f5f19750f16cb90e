#pragma once

#include <string>

#include "Host.h"
#include "RouteMapModel.h"

namespace quorlin {

// The route map layer of the first board page: the first layer in document
// order, children after their group, that the route map's manager made.
// Throws Failure naming the file when the document has no board page or the
// page has no such layer.
ql::ILayer* RouteMapLayer(qlpim::IPlugInManager* manager, ql::IDocument* document, const std::string& file);

// The route map the layer holds; throws Failure naming the file when the
// layer holds another model.
route_map::WYNRouteMapModel* RouteMapOf(ql::ILayer* layer, const std::string& file);

}  // namespace quorlin
