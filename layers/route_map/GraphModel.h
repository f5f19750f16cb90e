#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ql/Layer.h"
#include "ql/Limits.h"
#include "ql/List.h"
#include "ql/Property.h"
#include "ql/Stream.h"

// The generic graph of a route map: nodes with identifiers and positions,
// and directed links between them. These declarations are shared by every
// module that works on route maps: each virtual operation is defined here,
// in the class, so that a module that only calls them (the S-expression
// format) compiles the classes, tells them apart at run time and reads
// their fields without linking the route map module; the longer bodies are
// functions of the route map module that only its own copies of the classes
// reach. No virtual operation may be declared here and defined elsewhere:
// that would tie the classes' type information to the route map module.
namespace route_map {

class GraphModel;
class GraphLink;

// One node. Its identifier and position are plain fields: the modules that
// work on route maps read and write them directly.
class GraphCell : public ql::ICell {
public:
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;

    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    ql::ICell* NewInstance() override { return new (std::nothrow) GraphCell(); }
    void CopyFrom(ql::ICell* other) override
    {
        if (auto* node = dynamic_cast<GraphCell*>(other); node && node != this) {
            id = node->id;
            x = node->x;
            y = node->y;
        }
    }
    // The difference of the identifiers, held to the 32-bit range; 0 means
    // the same node.
    int Compare(ql::ICell* other) override
    {
        auto* node = dynamic_cast<GraphCell*>(other);
        if (!node)
            return INT32_MAX;
        const int64_t difference = int64_t{id} - node->id;
        return static_cast<int>(difference > INT32_MAX ? INT32_MAX : difference < INT32_MIN ? INT32_MIN : difference);
    }

    // The node's own data after the common record; a plain node has one
    // 32-bit 0.
    virtual bool WriteData(ql::IWriter* writer)
    {
        writer->WriteLong(0);
        return true;
    }
    virtual bool ReadData(ql::IReader* reader)
    {
        if (!ql::CanRead(reader, 4))
            return false;
        int32_t ignored = 0;
        reader->ReadLong(&ignored);
        return true;
    }

private:
    friend class GraphModel;

    // Where the node stands in the model's list, and the model's links that
    // leave and that enter it, threaded through the links themselves: a
    // node reaches its links, and leaves the model, without a search.
    ql::TList::Position place{};
    GraphLink* firstOut = nullptr;
    GraphLink* firstIn = nullptr;
    int32_t outCount = 0;
    int32_t inCount = 0;
};

// Nodes are addressed by cells; the address exists because every model
// makes one.
class GraphAddress : public ql::IAddress {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    ql::IAddress* NewInstance() override { return new (std::nothrow) GraphAddress(); }
    void CopyFrom(ql::IAddress*) override {}
};

// A link from its left node to its right node; it owns neither.
class GraphLink : public ql::TPair {
private:
    friend class GraphModel;

    // Where the link stands in the model's list, and its neighbours among
    // the links of its left node and of its right node.
    ql::TList::Position place{};
    GraphLink* nextOut = nullptr;
    GraphLink* previousOut = nullptr;
    GraphLink* nextIn = nullptr;
    GraphLink* previousIn = nullptr;
};

struct GraphModelData {
    int32_t nodeWidth;
    int32_t nodeHeight;
};

using GraphModelProperty = ql::TProperty<ql::IModelProperty, GraphModelData>;

// The graph model. Besides the lists in the order nodes and links were
// added, it keeps an index of the nodes by identifier, and each node keeps
// its own links, so that finding a node, checking a link for a duplicate
// and removing a node with its links cost the same however large the map
// is.
class GraphModel : public ql::IModel {
public:
    GraphModel() = default;
    GraphModel(const GraphModel&) = delete;
    GraphModel& operator=(const GraphModel&) = delete;
    ~GraphModel() override { ClearGraph(); }

    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IModel* other) override { return dynamic_cast<GraphModel*>(other) != nullptr; }
    ql::IModel* NewInstance() override { return new (std::nothrow) GraphModel(); }
    void CopyFrom(ql::IModel* source) override
    {
        if (auto* other = dynamic_cast<GraphModel*>(source); other && other != this)
            AssignGraph(*other);
    }
    ql::IModelProperty* CreateProperty() override { return new (std::nothrow) GraphModelProperty(); }
    void GetProperty(ql::IModelProperty* property) override
    {
        if (auto* settings = dynamic_cast<GraphModelProperty*>(property))
            settings->data = GraphModelData{nodeWidth, nodeHeight};
    }
    void SetProperty(ql::IModelProperty* property) override
    {
        if (auto* settings = dynamic_cast<GraphModelProperty*>(property))
            SetNodeSize(settings->data);
    }
    bool Write(ql::IWriter* writer, int* version) override { return WriteGraph(writer, version); }
    bool Read(ql::IReader* reader, int) override { return ReadGraph(reader); }
    ql::ICell* CreateCell() override { return new (std::nothrow) GraphCell(); }
    ql::IAddress* CreateAddress() override { return new (std::nothrow) GraphAddress(); }
    void GetCell(ql::IAddress*, ql::ICell*) override {}
    void SetCell(ql::IAddress*, ql::ICell*, int, int) override {}
    void GetExtent(ql::Extent* out) override { *out = ql::Extent{width, height}; }
    void SetExtent(const ql::Extent* size) override
    {
        width = size->width;
        height = size->height;
    }
    void Render(ql::Image32* out) override { RenderGraph(out); }

    virtual void Clear() { ClearGraph(); }
    // Adds a copy of the prototype under the next identifier and writes that
    // identifier into the prototype; 0 there when no identifier is left. A
    // node of the model given as the prototype keeps its own identifier.
    virtual void AddNode(GraphCell* prototype) { AddGraphNode(prototype); }
    virtual void RemoveNode(GraphCell* node) { RemoveGraphNode(node); }
    // The ends are found by identifier; a link to itself or one that exists
    // already in the same direction is not added.
    virtual void AddLink(GraphCell* from, GraphCell* to) { AddGraphLink(from, to); }
    virtual void RemoveLink(GraphCell* from, GraphCell* to) { RemoveGraphLink(from, to); }
    // The lists are for reading: nodes and links come and go through the
    // model's operations, which keep its indexes.
    virtual ql::IList* GetNodes() { return &nodes; }
    virtual ql::IList* GetLinks() { return &links; }
    virtual GraphLink* NewLink() { return new (std::nothrow) GraphLink(); }

    // The node with this identifier, or null.
    GraphCell* FindNode(int32_t identifier) const
    {
        const auto found = byId.find(identifier);
        return found == byId.end() ? nullptr : found->second;
    }
    // The link from one node to another, or null: looked for among the
    // fewer of the links leaving one and entering the other.
    GraphLink* FindLink(GraphCell* from, GraphCell* to) const
    {
        if (!from || !to)
            return nullptr;
        if (from->outCount <= to->inCount) {
            for (GraphLink* link = from->firstOut; link; link = link->nextOut)
                if (link->GetRight() == to)
                    return link;
        } else {
            for (GraphLink* link = to->firstIn; link; link = link->nextIn)
                if (link->GetLeft() == from)
                    return link;
        }
        return nullptr;
    }
    int32_t NextId() const { return nextId; }

protected:
    // Node sides are held between 0 and a picture's largest side.
    void SetNodeSize(const GraphModelData& size)
    {
        nodeWidth = std::clamp<int32_t>(size.nodeWidth, 0, ql::kMaxPictureSide);
        nodeHeight = std::clamp<int32_t>(size.nodeHeight, 0, ql::kMaxPictureSide);
    }

    // The graph's parts of the operations, for the route map model to build on.
    void ClearGraph();
    void AddGraphNode(GraphCell* prototype);
    void RemoveGraphNode(GraphCell* node);
    void AddGraphLink(GraphCell* from, GraphCell* to);
    void RemoveGraphLink(GraphCell* from, GraphCell* to);
    void AssignGraph(GraphModel& other);
    bool WriteGraph(ql::IWriter* writer, int* version);
    bool ReadGraph(ql::IReader* reader);
    void RenderGraph(ql::Image32* out);

    int32_t nodeWidth = 16;
    int32_t nodeHeight = 16;
    int32_t nextId = 1;
    int32_t width = 0;
    int32_t height = 0;
    ql::TList nodes;
    ql::TList links;

private:
    // Appends a node that carries its identifier already; false, with the
    // node not taken, when the identifier is in use.
    bool Adopt(GraphCell* node);
    void Link(GraphCell* from, GraphCell* to);
    void Unlink(GraphLink* link);

    std::unordered_map<int32_t, GraphCell*> byId;
};

}  // namespace route_map
