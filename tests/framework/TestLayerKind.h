#pragma once

#include <new>

#include "Layer.h"
#include "LayerManager.h"
#include "UpdateRect.h"

namespace framework_test {

// The smallest layer kind the templates allow: parts with no content, a view
// that keeps its update rectangle with the shared helper.
class TestModel : public ql::IModel {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IModel* other) override { return dynamic_cast<TestModel*>(other) != nullptr; }
    ql::IModel* NewInstance() override { return new (std::nothrow) TestModel(); }
    void CopyFrom(ql::IModel*) override {}
    ql::IModelProperty* CreateProperty() override { return nullptr; }
    void GetProperty(ql::IModelProperty*) override {}
    void SetProperty(ql::IModelProperty*) override {}
    bool Write(ql::IWriter*, int* version) override
    {
        *version = 100;
        return true;
    }
    bool Read(ql::IReader*, int) override { return true; }
    ql::ICell* CreateCell() override { return nullptr; }
    ql::IAddress* CreateAddress() override { return nullptr; }
    void GetCell(ql::IAddress*, ql::ICell*) override {}
    void SetCell(ql::IAddress*, ql::ICell*, int, int) override {}
    void GetExtent(ql::Extent*) override {}
    void SetExtent(const ql::Extent*) override {}
    void Render(ql::Image32*) override {}
};

class TestView : public ql::IView {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IView* other) override { return dynamic_cast<TestView*>(other) != nullptr; }
    ql::IView* NewInstance() override { return new (std::nothrow) TestView(); }
    void CopyFrom(ql::IView*) override {}
    ql::IViewProperty* CreateProperty() override { return nullptr; }
    void GetProperty(ql::IViewProperty*) override {}
    void SetProperty(ql::IViewProperty*) override {}
    void GetDrawExtent(ql::IModel*, ql::Extent*) override {}
    void GetChildrenExtent(ql::IList*, ql::Extent*) override {}
    void Reserved11(ql::IObject*) override {}
    void AdjustDrawRect(ql::Rect*) override {}
    void Draw(ql::DrawSurface*, const ql::Rect*, ql::IModel*, const ql::Rect*, int) override {}
    void DrawSelection(ql::DrawSurface*, const ql::Rect*, ql::IModel*, ql::IMask*, const ql::Rect*,
                       uint32_t) override
    {
    }
    void FillSelection(ql::DrawSurface*, const ql::Rect*, ql::IModel*, ql::IMask*, const ql::Rect*,
                       uint32_t) override
    {
    }
    void DrawChildren(ql::DrawSurface*, const ql::Rect*, ql::IList*, const ql::Rect*, int) override {}
    void ClearUpdateRect() override { updateRect.Clear(); }
    void AddUpdateRect(const ql::Rect* area) override { updateRect.Add(*area); }
    ql::Rect* GetUpdateRect(ql::Rect* out) override
    {
        *out = updateRect.Get();
        return out;
    }

private:
    ql::TUpdateRect updateRect;
};

class TestMask : public ql::IMask {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IMask* other) override { return dynamic_cast<TestMask*>(other) != nullptr; }
    ql::IMask* NewInstance() override { return new (std::nothrow) TestMask(); }
    void CopyFrom(ql::IMask*) override {}
    ql::IMaskProperty* CreateProperty() override { return nullptr; }
    void GetProperty(ql::IMaskProperty*) override {}
    void SetProperty(ql::IMaskProperty*) override {}
    bool Write(ql::IWriter*, int* version) override
    {
        *version = 100;
        return true;
    }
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

class TestLayer : public ql::TLayer {
public:
    ql::ILayer* NewInstance() override { return new (std::nothrow) TestLayer(); }
    void CopyContentFrom(ql::ILayer*) override {}
    void CropToSelection() override {}
    void DeleteSelection() override {}
    void Reserved32(ql::IObject*) override {}
    void Reserved33(ql::IObject*, ql::IObject*) override {}
    void Reserved34(ql::IObject*) override {}
    void Reserved35() override {}
    void Reserved36() override {}
};

class TestLayerManager : public ql::TLayerManager<TestLayer, TestModel, TestView, TestMask> {
public:
    const char* GetProductClassName() override { return "TestLayer"; }
    const char* GetDisplayName() override { return "test"; }
    int GetVersion() override { return kVersion; }
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{0, 0, 0, 0}; }
    void SetPanelRect(const ql::Rect*) override {}
    const char* GetLayerClassName() override { return "TestLayer"; }
    bool IsEditable(ql::ILayer*) override { return true; }
    bool HostQuery2(ql::ILayer*) override { return false; }
    bool HostQuery3(ql::ILayer*) override { return false; }
    bool QueryModelProperty(ql::IModel*, ql::IModelProperty*, ql::LayerInfo*) override { return true; }
    bool QueryViewProperty(ql::IView*, ql::IViewProperty*, ql::LayerInfo*) override { return true; }
    bool QueryMaskProperty(ql::IMask*, ql::IMaskProperty*, ql::LayerInfo*) override { return true; }
    const char* GetDefaultToolClassName() override { return ""; }
};

}  // namespace framework_test
