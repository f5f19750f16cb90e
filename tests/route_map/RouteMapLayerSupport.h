#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "GraphMask.h"
#include "RouteMapTestSupport.h"
#include "platform/Dialog.h"
#include "qlpim/PlugIns.h"

// The route map layer kind as the host loads it, with a headless dialog
// service of the test's own as the module's window.
namespace route_map_test {

using route_map::GraphMask;

// The headless service, keeping the handle of the panel it opened last so
// that the test can act on it as a user would.
class PanelService final : public platform::HeadlessDialogService {
public:
    platform::PanelHandle OpenPanel(const platform::DialogTemplate& dialog,
                                    platform::DialogProcedure& procedure) override
    {
        lastOpened = HeadlessDialogService::OpenPanel(dialog, procedure);
        return lastOpened;
    }

    platform::PanelHandle lastOpened = platform::kNoPanel;
};

// A route map layer with its model, view and mask, all made by the module;
// ended as the plug-in manager ends them.
class LoadedRouteMap {
public:
    LoadedRouteMap()
        : kind(plugIns->FindLayerManagerByProductClassName("WYNRouteMapLayer")),
          layer(kind ? kind->CreateLayer() : nullptr),
          model(kind ? dynamic_cast<WYNRouteMapModel*>(kind->CreateModel()) : nullptr),
          mask(kind ? dynamic_cast<GraphMask*>(kind->CreateMask()) : nullptr)
    {
        if (!layer || !model || !mask)
            throw std::runtime_error("the route map module made no layer");
        layer->SetModel(model);
        layer->SetView(kind->CreateView());
        layer->SetMask(mask);
    }
    ~LoadedRouteMap()
    {
        kind->HidePanel(nullptr, false);
        model->Destroy();
        if (layer->GetView())
            layer->GetView()->Destroy();
        mask->Destroy();
        layer->Destroy();
    }
    LoadedRouteMap(const LoadedRouteMap&) = delete;
    LoadedRouteMap& operator=(const LoadedRouteMap&) = delete;

    // Stations added in order get identifiers 1, 2, ...
    WYNRouteMapCell* Add(const std::string& name, int32_t x = 0, int32_t y = 0)
    {
        WYNRouteMapCell* station = AddStationAt(*model, x, y);
        station->SetName(name.c_str());
        return station;
    }
    WYNRouteMapCell* Station(int32_t id) { return dynamic_cast<WYNRouteMapCell*>(model->FindNode(id)); }
    void Select(const Ids& ids)
    {
        mask->SelectAll(model, false);
        for (int32_t id : ids) {
            GraphCell cell = Carrying(id);
            mask->SelectNode(model, &cell);
        }
    }

    PanelService service;
    qlpim::PlugIns plugIns{PLUGIN_DIR, &service};
    ql::ILayerManager* kind;
    ql::ILayer* layer;
    WYNRouteMapModel* model;
    GraphMask* mask;
};

}  // namespace route_map_test
