/*
 * A layer manager that answers with the class and display names given when it is made, and gives
 * the class name as its layer class name as well. Every other query answers false, empty or null:
 * it creates no layers or parts, has no panel, draws nothing, edits nothing and names an empty
 * default tool. GetLayers hands out its own list.
 */
#pragma once

#include "ql/Layer.h"

namespace ql {

// A layer manager that answers its names and makes nothing yet; the layer
// kinds start from it until their models exist.
class LayerManagerShell : public ILayerManager {
public:
    // Only the pointers are kept, so both texts must stay alive for as long as the manager does.
    LayerManagerShell(const char* className, const char* displayName)
        : className(className), displayName(displayName)
    {
    }

    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}
    const char* GetProductClassName() override { return className; }
    const char* GetDisplayName() override { return displayName; }
    int GetVersion() override { return 16; }
    void GetPanelRect(Rect* out) override { *out = Rect{0, 0, 0, 0}; }
    void SetPanelRect(const Rect*) override {}
    void ShowPanel(IObject*, bool) override {}
    void HidePanel(IObject*, bool) override {}
    void UpdatePanel(IObject*) override {}
    void DrawLayerInfo(ILayer*, DrawSurface*) override {}
    void DrawIcon(IObject*, DrawSurface*, const Rect*) override {}
    const char* GetLayerClassName() override { return className; }
    bool IsEditable(ILayer*) override { return false; }
    bool HostQuery2(ILayer*) override { return false; }
    bool HostQuery3(ILayer*) override { return false; }
    bool QueryModelProperty(IModel*, IModelProperty*, LayerInfo*) override { return false; }
    bool QueryViewProperty(IView*, IViewProperty*, LayerInfo*) override { return false; }
    bool QueryMaskProperty(IMask*, IMaskProperty*, LayerInfo*) override { return false; }
    // Each Create call returns nullptr, so a caller must handle a null layer or part.
    ILayer* CreateLayer() override { return nullptr; }
    IModel* CreateModel() override { return nullptr; }
    IView* CreateView() override { return nullptr; }
    IMask* CreateMask() override { return nullptr; }
    IList* GetLayers() override { return &layers; }
    const char* GetDefaultToolClassName() override { return ""; }

private:
    const char* className;
    const char* displayName;
    TList layers;
};

}  // namespace ql
