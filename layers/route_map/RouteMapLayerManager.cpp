/*
 * Runs the route map layer kind's node panel and builds new models. ShowPanel opens the panel
 * through the module window's dialog service. The service, the panel handle and the NodePanel
 * procedure are then kept together until ClosePanel clears all three. panelRect holds the last
 * known placement, so a hidden panel reopens at the same corner. CreateModel gives each new model
 * the module's bitmap resources as its node, link and connection pictures.
 */
#include "RouteMapLayerManager.h"

#include <new>

#include "LayerIcon.h"
#include "MapDialog.h"
#include "RouteMapDialogs.h"
#include "platform/Bitmap.h"
#include "platform/Window.h"

namespace route_map {

namespace {

// The module's default pictures, by bitmap resource.
constexpr int kLinkPicture = 106;
constexpr int kConnectionPicture = 107;
constexpr int kNodePicture = 108;

// A bitmap resource as a 32-bit picture, alpha 255; the empty picture when
// the resource cannot be had.
void LoadPicture(int resource, ql::TImage32Buffer& picture)
{
    platform::Bitmap24 bitmap;
    // Each 24-bit source pixel's three bytes are copied in order and a fourth byte of 255 is
    // added. A failed load or allocation leaves a 0 by 0 picture.
    if (!platform::LoadBitmapResource(resource, &bitmap) || !picture.Allocate(bitmap.width, bitmap.height)) {
        picture.Allocate(0, 0);
        return;
    }
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const uint8_t* from = bitmap.Row(y);
        uint8_t* to = picture.Get()->rows[static_cast<size_t>(y)];
        for (int32_t x = 0; x < bitmap.width; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    }
}

ql::Point TopLeft(const ql::Rect& rect) { return ql::Point{rect.left, rect.top}; }

}  // namespace

void WYNRouteMapLayerManager::GetPanelRect(ql::Rect* out)
{
    // While the panel is open its current rectangle is read back and remembered, so the value is
    // still right after the panel closes.
    if (HasPanel())
        panelRect = panelService->PanelRect(panelWindow);
    *out = panelRect;
}

void WYNRouteMapLayerManager::SetPanelRect(const ql::Rect* rect)
{
    panelRect = *rect;
    // Only the top-left corner reaches an open panel; the size held in panelRect is not applied to
    // the window.
    if (HasPanel())
        panelService->MovePanel(panelWindow, TopLeft(panelRect));
}

// A panel that is open already keeps the layer it was opened for.
void WYNRouteMapLayerManager::ShowPanel(ql::IObject* parameter, bool flag)
{
    if (flag)
        return;
    if (!HasPanel()) {
        auto* layer = dynamic_cast<WYNRouteMapLayer*>(parameter);
        // A parameter that is not a route map layer, or a failed allocation, leaves no panel.
        std::unique_ptr<NodePanel> procedure(layer ? new (std::nothrow) NodePanel(*layer) : nullptr);
        if (!procedure)
            return;
        platform::DialogService& service = platform::ServiceFor(platform::ModuleWindow());
        panelWindow = service.OpenPanel(NodePropertyDialog(), *procedure);
        // If the service gives no panel, the procedure is freed on return and neither the service
        // nor the procedure is recorded, so HasPanel stays false.
        if (!HasPanel())
            return;
        panelService = &service;
        panel = std::move(procedure);
    }
    panelService->ShowPanel(panelWindow, TopLeft(panelRect));
    const ql::Rect shown = panelService->PanelRect(panelWindow);
    // The panel keeps the remembered corner but panelRect takes the size it was shown at;
    // remembered left 10 and a shown width of 200 give right 210.
    panelRect.right = panelRect.left + (shown.right - shown.left);
    panelRect.bottom = panelRect.top + (shown.bottom - shown.top);
}

void WYNRouteMapLayerManager::HidePanel(ql::IObject*, bool flag)
{
    if (flag || !HasPanel())
        return;
    panelRect = panelService->PanelRect(panelWindow);
    ClosePanel();
}

void WYNRouteMapLayerManager::UpdatePanel(ql::IObject*)
{
    if (HasPanel())
        panelService->UpdatePanel(panelWindow);
}

void WYNRouteMapLayerManager::ClosePanel()
{
    // The window is closed before the procedure is released, so the service never holds a freed
    // procedure. The fields are cleared even when nothing was open.
    if (HasPanel())
        panelService->ClosePanel(panelWindow);
    panelWindow = platform::kNoPanel;
    panelService = nullptr;
    panel.reset();
}

void WYNRouteMapLayerManager::DrawIcon(ql::IObject*, ql::DrawSurface* surface, const ql::Rect* destination)
{
    ql::DrawLayerIcon(kIcon, surface, destination);
}

bool WYNRouteMapLayerManager::QueryModelProperty(ql::IModel*, ql::IModelProperty* property, ql::LayerInfo*)
{
    auto* pictures = dynamic_cast<WYNRouteMapModelProperty*>(property);
    return pictures && QueryMapPictures(*pictures);
}

ql::IModel* WYNRouteMapLayerManager::CreateModel()
{
    auto* model = new (std::nothrow) WYNRouteMapModel();
    const ql::Owned<ql::IModelProperty> property(model ? model->CreateProperty() : nullptr);
    auto* pictures = dynamic_cast<WYNRouteMapModelProperty*>(property.get());
    if (!pictures)
        return model;
    // Filling the property from the model first keeps the new model's node size when SetProperty
    // writes it back.
    model->GetProperty(pictures);
    LoadPicture(kNodePicture, pictures->nodePicture);
    LoadPicture(kLinkPicture, pictures->linkPicture);
    LoadPicture(kConnectionPicture, pictures->connectionPicture);
    model->SetProperty(pictures);
    return model;
}

}  // namespace route_map
