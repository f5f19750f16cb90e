#pragma once

#include "Layer.h"
#include "LayerManager.h"
#include "UpdateRect.h"

namespace group {

struct BasicGroupModelData {
    int32_t first;
    int32_t second;
};
struct BasicGroupViewData {
    int32_t value;
};
struct BasicGroupMaskData {
    int32_t value;
};

// A group holds child layers and no picture of its own.
class BasicGroupLayer : public ql::TLayer {
public:
    ql::ILayer* NewInstance() override;
    void CopyContentFrom(ql::ILayer* source) override;
    bool FollowsPageSize() override { return true; }
    void CropToSelection() override {}
    void DeleteSelection() override {}
    void Reserved32(ql::IObject*) override {}
    void Reserved33(ql::IObject*, ql::IObject*) override {}
    void Reserved34(ql::IObject*) override {}
    void Reserved35() override {}
    void Reserved36() override {}
    bool HasChildren() override { return true; }
};

class BasicGroupModel : public ql::IModel {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IModel* other) override { return dynamic_cast<BasicGroupModel*>(other) != nullptr; }
    ql::IModel* NewInstance() override;
    void CopyFrom(ql::IModel*) override {}
    ql::IModelProperty* CreateProperty() override;
    void GetProperty(ql::IModelProperty*) override {}
    void SetProperty(ql::IModelProperty*) override {}
    bool Write(ql::IWriter*, int* version) override;
    bool Read(ql::IReader*, int) override { return true; }
    ql::ICell* CreateCell() override { return nullptr; }
    ql::IAddress* CreateAddress() override { return nullptr; }
    void GetCell(ql::IAddress*, ql::ICell*) override {}
    void SetCell(ql::IAddress*, ql::ICell*, int, int) override {}
    void GetExtent(ql::Extent*) override {}
    void SetExtent(const ql::Extent*) override {}
    void Render(ql::Image32*) override {}
};

class BasicGroupView : public ql::IView {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IView* other) override { return dynamic_cast<BasicGroupView*>(other) != nullptr; }
    ql::IView* NewInstance() override;
    void CopyFrom(ql::IView*) override {}
    ql::IViewProperty* CreateProperty() override;
    void GetProperty(ql::IViewProperty*) override {}
    void SetProperty(ql::IViewProperty*) override {}
    void GetDrawExtent(ql::IModel*, ql::Extent*) override {}
    void GetChildrenExtent(ql::IList* children, ql::Extent* out) override;
    void Reserved11(ql::IObject*) override {}
    void AdjustDrawRect(ql::Rect*) override {}
    void Draw(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel*, const ql::Rect*, int) override;
    void DrawSelection(ql::DrawSurface*, const ql::Rect*, ql::IModel*, ql::IMask*, const ql::Rect*,
                       uint32_t) override
    {
    }
    void FillSelection(ql::DrawSurface*, const ql::Rect*, ql::IModel*, ql::IMask*, const ql::Rect*,
                       uint32_t) override
    {
    }
    void DrawChildren(ql::DrawSurface* surface, const ql::Rect* destination, ql::IList* children,
                      const ql::Rect* source, int opacity) override;
    void ClearUpdateRect() override { update.Clear(); }
    void AddUpdateRect(const ql::Rect* area) override { update.Add(*area); }
    ql::Rect* GetUpdateRect(ql::Rect* out) override
    {
        *out = update.Get();
        return out;
    }

private:
    ql::TUpdateRect update;
};

class BasicGroupMask : public ql::IMask {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IMask* other) override { return dynamic_cast<BasicGroupMask*>(other) != nullptr; }
    ql::IMask* NewInstance() override;
    void CopyFrom(ql::IMask*) override {}
    ql::IMaskProperty* CreateProperty() override;
    void GetProperty(ql::IMaskProperty*) override {}
    void SetProperty(ql::IMaskProperty*) override {}
    bool Write(ql::IWriter*, int* version) override;
    bool Read(ql::IReader*, int) override { return true; }
    void FitToModel(ql::IModel*) override {}
    bool HasSelection() override { return false; }
    bool GetSelectionBounds(ql::Rect*) override { return false; }
    void SelectAll(ql::IModel*, bool) override {}
    void SelectMatching(ql::IModel*, ql::ICell*, int) override {}
    void InvertSelection(ql::IModel*) override {}
    void MergeSelection(ql::IMask*) override {}
    void SubtractSelection(ql::IMask*) override {}
};

class BasicGroupLayerManager
    : public ql::TLayerManager<BasicGroupLayer, BasicGroupModel, BasicGroupView, BasicGroupMask> {
public:
    const char* GetProductClassName() override;
    const char* GetDisplayName() override;
    int GetVersion() override { return kVersion; }
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{0, 0, 0, 0}; }
    void SetPanelRect(const ql::Rect*) override {}
    void DrawIcon(ql::IObject*, ql::DrawSurface* surface, const ql::Rect* destination) override;
    const char* GetLayerClassName() override;
    bool IsEditable(ql::ILayer*) override { return false; }
    bool HostQuery2(ql::ILayer*) override { return false; }
    bool HostQuery3(ql::ILayer*) override { return false; }
    // A group is made and edited without a dialog.
    bool QueryModelProperty(ql::IModel*, ql::IModelProperty*, ql::LayerInfo*) override { return true; }
    bool QueryViewProperty(ql::IView*, ql::IViewProperty*, ql::LayerInfo*) override { return true; }
    bool QueryMaskProperty(ql::IMask*, ql::IMaskProperty*, ql::LayerInfo*) override { return true; }
    const char* GetDefaultToolClassName() override { return ""; }
};

}  // namespace group
