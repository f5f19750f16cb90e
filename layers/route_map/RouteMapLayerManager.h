#pragma once

#include <memory>

#include "GraphMask.h"
#include "LayerManager.h"
#include "NodePanel.h"
#include "RouteMapLayer.h"
#include "RouteMapModel.h"
#include "RouteMapView.h"
#include "platform/Dialog.h"

namespace route_map {

// The route map layer kind. It has no tool of its own: the host's node
// selector edits the map, the node panel the selected stations.
class WYNRouteMapLayerManager final
    : public ql::TLayerManager<WYNRouteMapLayer, WYNRouteMapModel, WYNRouteMapView, GraphMask> {
public:
    static constexpr int kIcon = 109;

    WYNRouteMapLayerManager() = default;
    // The service must not keep a procedure that goes with the manager.
    ~WYNRouteMapLayerManager() override { ClosePanel(); }

    const char* GetProductClassName() override { return "WYNRouteMapLayer"; }
    const char* GetDisplayName() override { return "WYNルートマップ"; }
    void GetPanelRect(ql::Rect* out) override;
    void SetPanelRect(const ql::Rect* rect) override;
    void ShowPanel(ql::IObject* parameter, bool flag) override;
    void HidePanel(ql::IObject*, bool flag) override;
    void UpdatePanel(ql::IObject*) override;
    void DrawIcon(ql::IObject*, ql::DrawSurface* surface, const ql::Rect* destination) override;
    bool IsEditable(ql::ILayer*) override { return true; }
    bool QueryModelProperty(ql::IModel*, ql::IModelProperty* property, ql::LayerInfo*) override;
    bool QueryViewProperty(ql::IView*, ql::IViewProperty*, ql::LayerInfo*) override { return true; }
    bool QueryMaskProperty(ql::IMask*, ql::IMaskProperty*, ql::LayerInfo*) override { return true; }
    // A new map draws with the module's pictures and keeps the node size of
    // a new model.
    ql::IModel* CreateModel() override;
    const char* GetDefaultToolClassName() override { return "GraphNodeSelector"; }

private:
    bool HasPanel() const { return panelWindow != platform::kNoPanel; }
    void ClosePanel();

    // The service the panel was opened through, for as long as it is open.
    platform::DialogService* panelService = nullptr;
    platform::PanelHandle panelWindow = platform::kNoPanel;
    std::unique_ptr<NodePanel> panel;
    ql::Rect panelRect{0, 0, 0, 0};
};

}  // namespace route_map
