#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "GraphModel.h"
#include "ql/Layer.h"
#include "ql/List.h"
#include "ql/Property.h"

// The selection of a route map: the selected nodes of the layer's model.
// Shared under the graph's rule: every virtual operation is defined in the
// class, the longer bodies are functions of the route map module.
namespace route_map {

// The mask's property record, which nothing reads.
struct GraphMaskData {
    int32_t unused;
};

using GraphMaskProperty = ql::TProperty<ql::IMaskProperty, GraphMaskData>;

// The selected nodes in the order selected; a node may be held twice. Nodes
// that left the model stay in the list until the mask is resolved against
// it, and are only ever compared, never reached, until then. Identifiers
// taken from another mask wait to be resolved against this mask's model.
// The record is empty: a selection is not saved.
class GraphMask : public ql::IMask {
public:
    GraphMask() = default;
    GraphMask(const GraphMask&) = delete;
    GraphMask& operator=(const GraphMask&) = delete;

    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IMask* other) override { return dynamic_cast<GraphMask*>(other) != nullptr; }
    ql::IMask* NewInstance() override { return new (std::nothrow) GraphMask(); }
    // The other mask's selection, as identifiers to resolve later.
    void CopyFrom(ql::IMask* source) override
    {
        if (auto* other = dynamic_cast<GraphMask*>(source))
            TakeIdentifiers(*other);
    }
    ql::IMaskProperty* CreateProperty() override { return new (std::nothrow) GraphMaskProperty(); }
    void GetProperty(ql::IMaskProperty*) override {}
    void SetProperty(ql::IMaskProperty*) override {}
    bool Write(ql::IWriter*, int* version) override
    {
        *version = 100;
        return true;
    }
    bool Read(ql::IReader*, int) override { return true; }
    void FitToModel(ql::IModel*) override { selection.Clear(); }
    bool HasSelection() override { return selection.GetCount() > 0; }
    bool GetSelectionBounds(ql::Rect*) override { return false; }
    void SelectAll(ql::IModel* model, bool select) override
    {
        selection.Clear();
        if (auto* graph = dynamic_cast<GraphModel*>(model); graph && select)
            AppendAll(*graph);
    }
    // The node with the sample's identifier; the tolerance is not used.
    void SelectMatching(ql::IModel* model, ql::ICell* sample, int) override
    {
        SelectNode(dynamic_cast<GraphModel*>(model), dynamic_cast<GraphCell*>(sample));
    }
    void InvertSelection(ql::IModel* model) override
    {
        if (auto* graph = dynamic_cast<GraphModel*>(model))
            Invert(*graph);
    }
    void MergeSelection(ql::IMask* other) override
    {
        if (auto* mask = dynamic_cast<GraphMask*>(other))
            Merge(*mask);
    }
    // Each of the other's entries takes out the first of the same node here.
    void SubtractSelection(ql::IMask* other) override
    {
        if (auto* mask = dynamic_cast<GraphMask*>(other))
            Subtract(*mask);
    }

    // Selects the nodes of the waiting identifiers, then drops every entry
    // that is not a node of the model.
    virtual void Resolve(GraphModel* model)
    {
        if (model)
            ResolveAgainst(*model);
    }
    // Appends the model's node with the cell's identifier, even when it is
    // selected already.
    virtual void SelectNode(GraphModel* model, GraphCell* cell)
    {
        if (GraphCell* node = model && cell ? model->FindNode(cell->id) : nullptr)
            selection.Append(node);
    }
    // Takes out every entry of the model's node with the cell's identifier.
    virtual void DeselectNode(GraphModel* model, GraphCell* cell)
    {
        if (GraphCell* node = model && cell ? model->FindNode(cell->id) : nullptr)
            selection.Remove(node);
    }
    // The list is for reading: entries come and go through the operations.
    virtual ql::IList* GetSelection() { return &selection; }

private:
    void TakeIdentifiers(GraphMask& other);
    void AppendAll(GraphModel& model);
    void Invert(GraphModel& model);
    void Merge(GraphMask& other);
    void Subtract(GraphMask& other);
    void ResolveAgainst(GraphModel& model);

    ql::TList selection;
    std::vector<int32_t> pendingIds;
};

}  // namespace route_map
