#pragma once

#include <cstdint>
#include <new>

#include "GraphModel.h"
#include "UpdateRect.h"
#include "ql/Layer.h"
#include "ql/Property.h"

// The views of a route map. Shared under the graph's rule: every virtual
// operation is defined in its class, the drawing itself is a function of
// the route map module.
namespace route_map {

// The view property's record, which the view neither fills nor reads.
struct GraphViewData {
    int32_t unused;
};

using GraphViewProperty = ql::TProperty<ql::IViewProperty, GraphViewData>;

// Draws a graph model plainly: lines with their direction marks and white
// node squares, tinted over the surface by the opacity; and the frames of
// the selected nodes. It keeps nothing but its update rectangle.
class GraphView : public ql::IView {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IView* other) override { return dynamic_cast<GraphView*>(other) != nullptr; }
    ql::IView* NewInstance() override { return new (std::nothrow) GraphView(); }
    void CopyFrom(ql::IView*) override {}
    ql::IViewProperty* CreateProperty() override { return new (std::nothrow) GraphViewProperty(); }
    void GetProperty(ql::IViewProperty*) override {}
    void SetProperty(ql::IViewProperty*) override {}
    void GetDrawExtent(ql::IModel* model, ql::Extent* out) override
    {
        if (model)
            model->GetExtent(out);
    }
    void GetChildrenExtent(ql::IList*, ql::Extent*) override {}
    void Reserved11(ql::IObject*) override {}
    void AdjustDrawRect(ql::Rect*) override {}
    void Draw(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, const ql::Rect* source,
              int opacity) override
    {
        DrawGraph(surface, destination, model, source, opacity);
    }
    // A frame two pixels beyond each selected node's square, its outline
    // tinted by the colour (0xAARRGGBB, the top byte its strength).
    void DrawSelection(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, ql::IMask* mask,
                       const ql::Rect* source, uint32_t colour) override
    {
        DrawFrames(surface, destination, model, mask, source, colour);
    }
    void FillSelection(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, ql::IMask* mask,
                       const ql::Rect* source, uint32_t colour) override
    {
        DrawSelection(surface, destination, model, mask, source, colour);
    }
    void DrawChildren(ql::DrawSurface*, const ql::Rect*, ql::IList*, const ql::Rect*, int) override {}
    void ClearUpdateRect() override { update.Clear(); }
    void AddUpdateRect(const ql::Rect* area) override { update.Add(*area); }
    ql::Rect* GetUpdateRect(ql::Rect* out) override
    {
        *out = update.Get();
        return out;
    }

private:
    void DrawGraph(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, const ql::Rect* source,
                   int opacity);
    void DrawFrames(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, ql::IMask* mask,
                    const ql::Rect* source, uint32_t colour);

    ql::TUpdateRect update;
};

}  // namespace route_map
