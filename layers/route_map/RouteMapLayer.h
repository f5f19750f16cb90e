#pragma once

#include <new>
#include <vector>

#include "GraphMask.h"
#include "Layer.h"
#include "RouteMapModel.h"

namespace route_map {

// The route map layer: stations are edited by the host's tools and by the
// node panel; the layer answers hints and removes or keeps the selection.
class WYNRouteMapLayer : public ql::TLayer {
public:
    ql::ILayer* NewInstance() override { return new (std::nothrow) WYNRouteMapLayer(); }
    bool FollowsPageSize() override { return true; }
    // The name, stop event and pass event of the first station whose node
    // box, centred on the station, holds the point; "" away from stations.
    void GetHintText(const ql::Point* at, char* buffer, int bufferSize) override;
    void CropToSelection() override;
    void DeleteSelection() override;

    // The route map and the selection when the parts are of this kind.
    WYNRouteMapModel* RouteMap() { return dynamic_cast<WYNRouteMapModel*>(GetModel()); }
    GraphMask* Selection() { return dynamic_cast<GraphMask*>(GetMask()); }
    // The selected stations of the model, each once, in the order selected;
    // the selection is resolved against the model first.
    std::vector<WYNRouteMapCell*> SelectedStations();

    // Set while the panel is being filled, so that the changes the filling
    // makes are not taken for the user's.
    bool updating = true;
};

}  // namespace route_map
