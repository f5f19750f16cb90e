#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GraphModel.h"
#include "RouteMapModel.h"
#include "qlpim/PlugInManager.h"
#include "support/ByteStream.h"
#include "support/StandardRecord.h"

// Models, stations, records and checks for the route map's tests.
namespace route_map_test {

using route_map::GraphCell;
using route_map::GraphLink;
using route_map::GraphModel;
using route_map::WYNRouteMapArea;
using route_map::WYNRouteMapCell;
using route_map::WYNRouteMapModel;
using test_support::Bytes;
using test_support::Hex;
using test_support::HexText;
using test_support::LoadResult;

using Ids = std::vector<int32_t>;
using LinkIds = std::vector<std::pair<int32_t, int32_t>>;

// ---- Lists ----

template <class Element>
std::vector<Element*> ElementsOf(ql::IList* list)
{
    std::vector<Element*> all;
    ql::ForEach(list, [&](ql::IObject* element) { all.push_back(dynamic_cast<Element*>(element)); });
    return all;
}

inline std::vector<GraphCell*> NodesOf(GraphModel& model) { return ElementsOf<GraphCell>(model.GetNodes()); }
inline std::vector<GraphLink*> LinksOf(GraphModel& model) { return ElementsOf<GraphLink>(model.GetLinks()); }
inline std::vector<WYNRouteMapArea*> AreasOf(WYNRouteMapModel& model)
{
    return ElementsOf<WYNRouteMapArea>(model.GetAreas());
}

// The identifiers of the nodes in list order.
inline Ids IdsOf(GraphModel& model)
{
    Ids ids;
    for (GraphCell* node : NodesOf(model))
        ids.push_back(node->id);
    return ids;
}

inline Ids IdsOf(WYNRouteMapArea& area)
{
    Ids ids;
    for (GraphCell* node : ElementsOf<GraphCell>(&area.nodes))
        ids.push_back(node->id);
    return ids;
}

inline GraphCell* LeftOf(GraphLink* link) { return dynamic_cast<GraphCell*>(link->GetLeft()); }
inline GraphCell* RightOf(GraphLink* link) { return dynamic_cast<GraphCell*>(link->GetRight()); }

// The links in list order as (from, to) identifiers.
inline LinkIds LinkIdsOf(GraphModel& model)
{
    LinkIds ids;
    for (GraphLink* link : LinksOf(model))
        ids.emplace_back(LeftOf(link)->id, RightOf(link)->id);
    return ids;
}

// ---- Nodes ----

// Adds a node at a position through a prototype of the model's own cell
// kind, as the host's tools do, and returns the model's node.
template <class Model>
GraphCell* AddNodeAt(Model& model, int32_t x, int32_t y)
{
    ql::Owned<ql::ICell> cell(model.CreateCell());
    auto* prototype = dynamic_cast<GraphCell*>(cell.get());
    prototype->x = x;
    prototype->y = y;
    model.AddNode(prototype);
    return model.FindNode(prototype->id);
}

inline WYNRouteMapCell* AddStationAt(WYNRouteMapModel& model, int32_t x, int32_t y)
{
    return dynamic_cast<WYNRouteMapCell*>(AddNodeAt(model, x, y));
}

// A cell that is not a node of any model, carrying an identifier.
inline GraphCell Carrying(int32_t id)
{
    GraphCell cell;
    cell.id = id;
    return cell;
}

inline void Link(GraphModel& model, int32_t from, int32_t to)
{
    GraphCell start = Carrying(from);
    GraphCell end = Carrying(to);
    model.AddLink(&start, &end);
}

// ---- Settings ----

inline void SetNodeSize(GraphModel& model, int32_t width, int32_t height)
{
    ql::Owned<ql::IModelProperty> property(model.CreateProperty());
    model.GetProperty(property.get());
    dynamic_cast<route_map::GraphModelProperty&>(*property).data = route_map::GraphModelData{width, height};
    model.SetProperty(property.get());
}

inline std::vector<int32_t> NodeSizeOf(GraphModel& model)
{
    ql::Owned<ql::IModelProperty> property(model.CreateProperty());
    auto& settings = dynamic_cast<route_map::GraphModelProperty&>(*property);
    settings.data = route_map::GraphModelData{-1, -1};
    model.GetProperty(property.get());
    return {settings.data.nodeWidth, settings.data.nodeHeight};
}

inline std::vector<int32_t> ExtentOf(ql::IModel& model)
{
    ql::Extent extent{-1, -1};
    model.GetExtent(&extent);
    return {extent.width, extent.height};
}

// ---- Pictures ----

// A picture's width, height and bytes, to compare in one go.
struct PictureValue {
    int32_t width;
    int32_t height;
    Bytes bytes;

    bool operator==(const PictureValue& other) const
    {
        return width == other.width && height == other.height && bytes == other.bytes;
    }
};

inline void PrintTo(const PictureValue& picture, std::ostream* out)
{
    *out << picture.width << " x " << picture.height << " [" << picture.bytes.size() << " bytes]";
}

inline PictureValue ValueOf(const ql::TImage32Buffer& picture)
{
    const ql::Image32& record = *picture.Get();
    const auto* begin = record.pixels;
    return PictureValue{record.width, record.height,
                        begin ? Bytes(begin, begin + record.size) : Bytes{}};
}

// A picture of the given size whose bytes count up from first.
inline void Fill(ql::TImage32Buffer& picture, int32_t width, int32_t height, uint8_t first)
{
    ASSERT_TRUE(picture.Allocate(width, height));
    for (int32_t i = 0; i < picture.Get()->size; ++i)
        picture.Get()->pixels[i] = static_cast<uint8_t>(first + i);
}

// ---- Records ----

// n zero bytes as hexadecimal pairs, for the reserved runs of a record.
inline std::string Zeros(int count) { return std::string(static_cast<size_t>(count) * 2, '0'); }

// A model's record as the standard writer of the manager library stores it,
// and read back through its standard reader.
inline Bytes Save(ql::IModel& model) { return test_support::SaveRecord(model); }
inline LoadResult Load(ql::IModel& model, const Bytes& bytes) { return test_support::LoadRecord(model, bytes); }

// A reader of a byte vector that notes every read asking for more than the
// data still holds: a record that checks its lengths against the stream
// never does that.
class CheckedReader : public test_support::ByteReader {
public:
    explicit CheckedReader(Bytes data) : ByteReader(std::move(data)) {}

    bool overran = false;

    void ReadBytes(void* data, int size) override
    {
        Check(size);
        ByteReader::ReadBytes(data, size);
    }
    void ReadBool(bool* out) override
    {
        Check(1);
        ByteReader::ReadBool(out);
    }
    void ReadLong(int32_t* out) override
    {
        Check(4);
        ByteReader::ReadLong(out);
    }
    void ReadULong(uint32_t* out) override
    {
        Check(4);
        ByteReader::ReadULong(out);
    }
    void ReadInt(int32_t* out) override
    {
        Check(4);
        ByteReader::ReadInt(out);
    }
    void ReadUInt(uint32_t* out) override
    {
        Check(4);
        ByteReader::ReadUInt(out);
    }

private:
    void Check(int size)
    {
        if (size > RemainingBytes())
            overran = true;
    }
};

// ---- Invariants ----

// What every model must hold, whatever it was given: distinct identifiers,
// an index that finds each node, links between nodes of the model (no self
// link, no repeated direction), a next identifier above every node's (or
// stuck at the largest, where adding is refused), and areas holding nodes
// of the model only.
inline void ExpectWellFormed(GraphModel& model)
{
    std::set<int32_t> ids;
    std::set<GraphCell*> present;
    int64_t highest = 0;
    for (GraphCell* node : NodesOf(model)) {
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(ids.insert(node->id).second) << "identifier " << node->id << " is held twice";
        EXPECT_EQ(model.FindNode(node->id), node) << "identifier " << node->id;
        present.insert(node);
        highest = std::max<int64_t>(highest, node->id);
    }
    EXPECT_TRUE(model.NextId() > highest || model.NextId() == INT32_MAX)
        << "next identifier " << model.NextId() << ", highest " << highest;
    EXPECT_GE(model.NextId(), 1);
    std::set<std::pair<GraphCell*, GraphCell*>> directions;
    for (GraphLink* link : LinksOf(model)) {
        GraphCell* from = LeftOf(link);
        GraphCell* to = RightOf(link);
        EXPECT_TRUE(present.count(from) && present.count(to)) << "a link to a node outside the model";
        EXPECT_NE(from, to) << "a self link";
        EXPECT_TRUE(directions.emplace(from, to).second) << "a link held twice";
        EXPECT_EQ(model.FindLink(from, to), link);
    }
    auto* map = dynamic_cast<WYNRouteMapModel*>(&model);
    if (!map)
        return;
    for (WYNRouteMapArea* area : AreasOf(*map))
        for (GraphCell* node : ElementsOf<GraphCell>(&area->nodes))
            EXPECT_TRUE(present.count(node)) << "area " << area->name << " holds a node outside the model";
}

}  // namespace route_map_test
