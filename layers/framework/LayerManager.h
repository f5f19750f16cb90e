#pragma once

#include <new>

#include "ql/Layer.h"

namespace ql {

// The layer manager behaviour that every kind shares: it makes layers and
// parts of the kind's classes and holds the list of layers the plug-in
// manager registered with it. A kind supplies the operations left pure here
// and overrides only what is its own.
template <class Layer, class Model, class View, class Mask>
class TLayerManager : public ILayerManager {
public:
    static constexpr int kVersion = 16;

    TLayerManager() = default;
    TLayerManager(const TLayerManager&) = delete;
    TLayerManager& operator=(const TLayerManager&) = delete;

    // The list's nodes go with the manager; the layers belong to their pages.
    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}

    int GetVersion() override { return kVersion; }
    // A kind with a modeless panel keeps where it was; the others have none.
    void GetPanelRect(Rect* out) override { *out = Rect{0, 0, 0, 0}; }
    void SetPanelRect(const Rect*) override {}
    void ShowPanel(IObject*, bool) override {}
    void HidePanel(IObject*, bool) override {}
    void UpdatePanel(IObject*) override {}
    void DrawLayerInfo(ILayer*, DrawSurface*) override {}
    void DrawIcon(IObject*, DrawSurface*, const Rect*) override {}
    // Files record a layer under its kind's product class name.
    const char* GetLayerClassName() override { return GetProductClassName(); }
    bool HostQuery2(ILayer*) override { return false; }
    bool HostQuery3(ILayer*) override { return false; }

    ILayer* CreateLayer() override { return new (std::nothrow) Layer(); }
    IModel* CreateModel() override { return new (std::nothrow) Model(); }
    IView* CreateView() override { return new (std::nothrow) View(); }
    IMask* CreateMask() override { return new (std::nothrow) Mask(); }
    IList* GetLayers() override { return &layers; }

private:
    TList layers;
};

}  // namespace ql
