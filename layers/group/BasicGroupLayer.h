/*
 * Declares the group kind as four parts that BasicGroupLayerManager ties together through
 * TLayerManager: a layer that reports children, an empty model and mask, and a view that measures
 * and draws the children. For each visible child with children, DrawChildren calls that child's
 * view's DrawChildren before its Draw, so nested groups draw their contents first and their frame
 * over them. The data structs are the payloads that each part's CreateProperty wraps in a
 * TProperty.
 */
#pragma once

#include "EmptyParts.h"
#include "Layer.h"
#include "LayerManager.h"
#include "UpdateRect.h"

namespace group {

// The payload of the model's property object; CreateProperty allocates it inside a TProperty.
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
    bool FollowsPageSize() override { return true; }
    void CropToSelection() override {}
    void DeleteSelection() override {}
    // ChildExtent and DrawChildren check this: a child that has children is measured through
    // GetChildrenExtent, and its children are drawn before the child itself.
    bool HasChildren() override { return true; }
};

// The group's content is its children, which the model does not hold.
class BasicGroupModel : public ql::TEmptyModel<> {
public:
    // Matches BasicGroupModel and any class derived from it; dynamic_cast gives null for other
    // kinds and for a null other.
    bool IsSameKind(ql::IModel* other) override { return dynamic_cast<BasicGroupModel*>(other) != nullptr; }
    ql::IModel* NewInstance() override;
    ql::IModelProperty* CreateProperty() override;
};

class BasicGroupView : public ql::IView {
public:
    // Instances come from NewInstance through new, so Destroy frees the view itself, and it must
    // not be used afterwards.
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IView* other) override { return dynamic_cast<BasicGroupView*>(other) != nullptr; }
    ql::IView* NewInstance() override;
    void CopyFrom(ql::IView*) override {}
    ql::IViewProperty* CreateProperty() override;
    void GetProperty(ql::IViewProperty*) override {}
    void SetProperty(ql::IViewProperty*) override {}
    // Leaves out as the caller set it. ChildExtent does not reach this for a group, because it
    // measures the group through GetChildrenExtent.
    void GetDrawExtent(ql::IModel*, ql::Extent*) override {}
    void GetChildrenExtent(ql::IList* children, ql::Extent* out) override;
    void Reserved11(ql::IObject*) override {}
    // DrawChildren calls this on each child's scaled target before offsetting it, and a group
    // leaves that rectangle unchanged.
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
    // Fills out and returns it, so a caller can use the result in the same expression.
    ql::Rect* GetUpdateRect(ql::Rect* out) override
    {
        *out = update.Get();
        return out;
    }

private:
    // Empty until AddUpdateRect is called; ClearUpdateRect returns it to the empty rectangle.
    ql::TUpdateRect update;
};

class BasicGroupMask : public ql::TEmptyMask {
public:
    bool IsSameKind(ql::IMask* other) override { return dynamic_cast<BasicGroupMask*>(other) != nullptr; }
    ql::IMask* NewInstance() override;
    ql::IMaskProperty* CreateProperty() override;
};

class BasicGroupLayerManager
    : public ql::TLayerManager<BasicGroupLayer, BasicGroupModel, BasicGroupView, BasicGroupMask> {
public:
    const char* GetProductClassName() override;
    const char* GetDisplayName() override;
    void DrawIcon(ql::IObject*, ql::DrawSurface* surface, const ql::Rect* destination) override;
    // A group has no content of its own to edit.
    bool IsEditable(ql::ILayer*) override { return false; }
    // A group is made and edited without a dialog.
    bool QueryModelProperty(ql::IModel*, ql::IModelProperty*, ql::LayerInfo*) override { return true; }
    bool QueryViewProperty(ql::IView*, ql::IViewProperty*, ql::LayerInfo*) override { return true; }
    bool QueryMaskProperty(ql::IMask*, ql::IMaskProperty*, ql::LayerInfo*) override { return true; }
    const char* GetDefaultToolClassName() override { return ""; }
};

}  // namespace group
