/*
 * Hands a drawing to the route map model, along with the mapping from source to destination and
 * the pictures this view keeps between drawings.
 */
#include "RouteMapView.h"

#include "GraphDrawing.h"

namespace route_map {

void WYNRouteMapView::DrawRouteMap(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model,
                                   const ql::Rect* source)
{
    auto* map = dynamic_cast<WYNRouteMapModel*>(model);
    if (!drawing::CanDrawOn(surface) || !destination || !source || !map)
        return;
    // A source with no width or no height gives no mapping, so nothing is drawn.
    if (const std::optional<SurfaceMapping> mapping = SurfaceMapping::Between(*destination, *source))
        map->DrawMap(*surface, *mapping, prepared);
}

}  // namespace route_map
