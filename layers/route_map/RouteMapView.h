#pragma once

#include <new>

#include "GraphView.h"
#include "RouteMapModel.h"

namespace route_map {

// Draws a route map with its pictures: links laid along the lines between
// stations, each two-way pair once, then the stations tinted by their area.
// The selection is drawn as the graph view draws it. The pictures it
// prepares are kept, so that a drawing reuses the strip of the one before.
class WYNRouteMapView : public GraphView {
public:
    bool IsSameKind(ql::IView* other) override { return dynamic_cast<WYNRouteMapView*>(other) != nullptr; }
    ql::IView* NewInstance() override { return new (std::nothrow) WYNRouteMapView(); }
    // The pictures are opaque where they are drawn: the opacity is not used.
    void Draw(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, const ql::Rect* source,
              int) override
    {
        DrawRouteMap(surface, destination, model, source);
    }

private:
    void DrawRouteMap(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model,
                      const ql::Rect* source);

    PreparedPictures prepared;
};

}  // namespace route_map
