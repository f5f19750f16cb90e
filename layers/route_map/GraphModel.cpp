/*
 * Carries out the graph model's longer operations: adding and removing nodes and links, copying
 * another model, writing and reading its record, and drawing it into a 4-byte-per-pixel image.
 * Every node enters through Adopt, which keeps the identifier index, the node list and the node's
 * list position in step. Every link enters through Link and leaves through Unlink, which thread it
 * into and out of its left node's outgoing chain and its right node's incoming chain and keep
 * their counts. Removing a node unlinks its links first, so no link is left pointing at a
 * destroyed node.
 */
#include "GraphModel.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "GraphDrawing.h"
#include "ql/Limits.h"

namespace route_map {

namespace {

// Zero bytes written after the head's sizes; reading skips them without looking at them.
constexpr int kReservedBytes = 128;
// Next identifier, extent, node size and the reserved bytes.
constexpr int64_t kHeadBytes = 4 + 8 + 8 + kReservedBytes;
// A node's identifier and position.
constexpr int64_t kNodeBytes = 4 + 8;
// A link's two identifiers.
constexpr int64_t kLinkBytes = 8;

// Each value goes out low byte first, so the record's layout does not depend on the machine's byte
// order; ReadPair takes the bytes back the same way.
void WritePair(ql::IWriter* writer, int32_t first, int32_t second)
{
    uint8_t bytes[8];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(first) >> (8 * i));
        bytes[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(second) >> (8 * i));
    }
    writer->WriteBytes(bytes, sizeof bytes);
}

void ReadPair(ql::IReader* reader, int32_t* first, int32_t* second)
{
    // Bytes that ReadBytes does not fill stay 0, so both values are always defined.
    uint8_t bytes[8] = {};
    reader->ReadBytes(bytes, sizeof bytes);
    const auto load = [&](int at) {
        return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                                    static_cast<uint32_t>(bytes[at + 2]) << 16 |
                                    static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    *first = load(0);
    *second = load(4);
}

// Link only ever joins GraphCell nodes, so these static casts hold for this model's links.
GraphCell* LeftOf(GraphLink* link) { return static_cast<GraphCell*>(link->GetLeft()); }
GraphCell* RightOf(GraphLink* link) { return static_cast<GraphCell*>(link->GetRight()); }
SurfacePoint CentreOf(const GraphCell& node) { return SurfacePoint{node.x, node.y}; }

// Snapshots a list as a vector of the element type; WriteGraph walks one snapshot twice, so the
// node data follows the same order as the identifiers written before it.
template <class Element>
std::vector<Element*> ElementsOf(ql::IList* list)
{
    std::vector<Element*> all;
    all.reserve(static_cast<size_t>(list->GetCount()));
    ql::ForEach(list, [&](ql::IObject* element) { all.push_back(static_cast<Element*>(element)); });
    return all;
}

// ---- Rendering ----

constexpr int kPixelBytes = 4;
constexpr uint8_t kLinkColour[kPixelBytes] = {255, 255, 0, 255};
constexpr uint8_t kNodeColour[kPixelBytes] = {255, 255, 255, 255};

// Overwrites all four bytes of a pixel with the colour, with no blending.
struct Colouring {
    const uint8_t* colour;

    void operator()(uint8_t* pixel) const { std::memcpy(pixel, colour, kPixelBytes); }
};

}  // namespace

// The index is tried first, so a duplicate identifier leaves the list untouched; the stored
// position lets RemoveGraphNode erase the node without a search.
bool GraphModel::Adopt(GraphCell* node)
{
    if (!byId.emplace(node->id, node).second)
        return false;
    node->place = nodes.Append(node);
    return true;
}

// The new link goes at the head of both chains, which costs the same however many links the node
// has; a failed allocation adds nothing.
void GraphModel::Link(GraphCell* from, GraphCell* to)
{
    if (from == to || FindLink(from, to))
        return;
    GraphLink* link = NewLink();
    if (!link)
        return;
    link->SetLeft(from);
    link->SetRight(to);
    link->place = links.Append(link);
    link->nextOut = from->firstOut;
    if (from->firstOut)
        from->firstOut->previousOut = link;
    from->firstOut = link;
    ++from->outCount;
    link->nextIn = to->firstIn;
    if (to->firstIn)
        to->firstIn->previousIn = link;
    to->firstIn = link;
    ++to->inCount;
}

// The predecessor's next pointer, or the node's first pointer when the link heads the chain, is
// set past the link, then the successor's back pointer; the same is done on the right node's
// incoming chain before the link leaves the list and is destroyed.
void GraphModel::Unlink(GraphLink* link)
{
    GraphCell* from = LeftOf(link);
    GraphCell* to = RightOf(link);
    (link->previousOut ? link->previousOut->nextOut : from->firstOut) = link->nextOut;
    if (link->nextOut)
        link->nextOut->previousOut = link->previousOut;
    --from->outCount;
    (link->previousIn ? link->previousIn->nextIn : to->firstIn) = link->nextIn;
    if (link->nextIn)
        link->nextIn->previousIn = link->previousIn;
    --to->inCount;
    links.EraseAt(link->place);
    link->Destroy();
}

// Elements are destroyed while the lists still reach them, then the lists and the index are
// emptied and identifiers start again from 1.
void GraphModel::ClearGraph()
{
    ql::ForEach(&nodes, [](ql::IObject* node) { node->Destroy(); });
    ql::ForEach(&links, [](ql::IObject* link) { link->Destroy(); });
    nodes.Clear();
    links.Clear();
    byId.clear();
    nextId = 1;
}

// With nextId 5 the copy gets 5, nextId becomes 6 and an outside prototype reads 5; a prototype
// that is the model's node 3 stays 3.
void GraphModel::AddGraphNode(GraphCell* prototype)
{
    if (!prototype)
        return;
    // A node of the model may be the prototype of another; it keeps its
    // identifier, which the index and the areas go by.
    const bool own = FindNode(prototype->id) == prototype;
    // Writing into one of the model's own nodes would change its identifier behind the index, so
    // only outside prototypes hear back.
    const auto answer = [&](int32_t identifier) {
        if (!own)
            prototype->id = identifier;
    };
    // Identifiers only grow; at the largest one the model is full.
    auto* node = nextId == std::numeric_limits<int32_t>::max() ? nullptr : dynamic_cast<GraphCell*>(CreateCell());
    // Either nextId has reached the 32-bit maximum or CreateCell gave nothing; the prototype reads
    // 0.
    if (!node) {
        answer(0);
        return;
    }
    node->CopyFrom(prototype);
    node->id = nextId;
    // Should nextId already be in the index, the copy is dropped, 0 is reported and nextId stays
    // as it was.
    if (!Adopt(node)) {
        node->Destroy();
        answer(0);
        return;
    }
    ++nextId;
    answer(node->id);
}

void GraphModel::RemoveGraphNode(GraphCell* node)
{
    // Only the model's own node with that identifier is removed; another cell carrying the same
    // identifier is ignored. Each Unlink takes a chain's head off, so both loops end when the
    // chains are empty.
    if (!node || FindNode(node->id) != node)
        return;
    while (node->firstOut)
        Unlink(node->firstOut);
    while (node->firstIn)
        Unlink(node->firstIn);
    byId.erase(node->id);
    nodes.EraseAt(node->place);
    node->Destroy();
}

void GraphModel::AddGraphLink(GraphCell* from, GraphCell* to)
{
    // The ends may be any cells; looking them up by identifier makes the link join the model's own
    // nodes.
    GraphCell* start = from ? FindNode(from->id) : nullptr;
    GraphCell* end = to ? FindNode(to->id) : nullptr;
    if (start && end)
        Link(start, end);
}

void GraphModel::RemoveGraphLink(GraphCell* from, GraphCell* to)
{
    GraphCell* start = from ? FindNode(from->id) : nullptr;
    GraphCell* end = to ? FindNode(to->id) : nullptr;
    if (!start || !end || start == end)
        return;
    if (GraphLink* link = FindLink(start, end))
        Unlink(link);
}

void GraphModel::AssignGraph(GraphModel& other)
{
    // Nodes are made through each node's NewInstance and CopyFrom, keeping their identifiers, and
    // links are rebuilt by mapping the other model's node pointers to their copies; a link whose
    // end was not copied is dropped. nextId, reset by ClearGraph, is taken from the other model at
    // the end.
    ClearGraph();
    std::unordered_map<GraphCell*, GraphCell*> copies(other.byId.size());
    byId.reserve(other.byId.size());
    for (GraphCell* node : ElementsOf<GraphCell>(&other.nodes)) {
        auto* copy = dynamic_cast<GraphCell*>(node->NewInstance());
        if (!copy)
            continue;
        copy->CopyFrom(node);
        if (Adopt(copy))
            copies.emplace(node, copy);
        else
            copy->Destroy();
    }
    for (GraphLink* link : ElementsOf<GraphLink>(&other.links)) {
        const auto from = copies.find(LeftOf(link));
        const auto to = copies.find(RightOf(link));
        if (from != copies.end() && to != copies.end())
            Link(from->second, to->second);
    }
    nextId = other.nextId;
    nodeWidth = other.nodeWidth;
    nodeHeight = other.nodeHeight;
    width = other.width;
    height = other.height;
}

// An extent or a node size no picture may have is not written, so that
// every record written can be read back.
bool GraphModel::WriteGraph(ql::IWriter* writer, int* version)
{
    if (!ql::IsExtentWithin(ql::Extent{width, height}, ql::kMaxPictureSide) ||
        !ql::IsExtentWithin(ql::Extent{nodeWidth, nodeHeight}, ql::kMaxPictureSide))
        return false;
    // The head: next identifier, extent, node size and the reserved zeros, kHeadBytes in all.
    writer->WriteLong(nextId);
    WritePair(writer, width, height);
    WritePair(writer, nodeWidth, nodeHeight);
    const uint8_t reserved[kReservedBytes] = {};
    writer->WriteBytes(reserved, sizeof reserved);
    // Node data comes after all links, so a reader can check the fixed-size parts against the
    // stream's length before reading any node's own data.
    const std::vector<GraphCell*> all = ElementsOf<GraphCell>(&nodes);
    writer->WriteLong(static_cast<int32_t>(all.size()));
    for (GraphCell* node : all) {
        writer->WriteLong(node->id);
        WritePair(writer, node->x, node->y);
    }
    writer->WriteLong(links.GetCount());
    ql::ForEach(&links, [&](ql::IObject* object) {
        auto* link = static_cast<GraphLink*>(object);
        writer->WriteLong(LeftOf(link)->id);
        writer->WriteLong(RightOf(link)->id);
    });
    for (GraphCell* node : all)
        if (!node->WriteData(writer))
            return false;
    *version = 100;
    return true;
}

// Adds the record's nodes and links to the model, or nothing at all: every
// count is held to what the stream still holds before memory is taken for
// it, and a node's data that cannot be read refuses the record. Within the
// record a repeated identifier names its first node, and a link naming a
// node the record does not hold is skipped. The next identifier ends above
// every node's.
bool GraphModel::ReadGraph(ql::IReader* reader)
{
    // 152 bytes: the 148-byte head plus the 4-byte node count.
    if (!ql::CanRead(reader, kHeadBytes + 4))
        return false;
    int32_t readNext = 0;
    ql::Extent extent{0, 0};
    GraphModelData size{0, 0};
    reader->ReadLong(&readNext);
    ReadPair(reader, &extent.width, &extent.height);
    ReadPair(reader, &size.nodeWidth, &size.nodeHeight);
    uint8_t reserved[kReservedBytes];
    reader->ReadBytes(reserved, sizeof reserved);
    if (!ql::IsExtentWithin(extent, ql::kMaxPictureSide) ||
        !ql::IsExtentWithin(ql::Extent{size.nodeWidth, size.nodeHeight}, ql::kMaxPictureSide))
        return false;

    int32_t nodeCount = 0;
    reader->ReadLong(&nodeCount);
    // Each node takes 12 bytes and the link count 4 more, so 1000 nodes need 12004 bytes left; the
    // product is taken in 64 bits so a large count cannot overflow.
    if (nodeCount < 0 || !ql::CanRead(reader, int64_t{nodeCount} * kNodeBytes + 4))
        return false;
    std::vector<GraphCell*> read;
    // Until they are adopted the read nodes belong to this vector; discard destroys them all and
    // refuses the record.
    const auto discard = [&read] {
        for (GraphCell* node : read)
            node->Destroy();
        return false;
    };
    read.reserve(static_cast<size_t>(nodeCount));
    for (int32_t i = 0; i < nodeCount; ++i) {
        auto* node = dynamic_cast<GraphCell*>(CreateCell());
        if (!node)
            return discard();
        read.push_back(node);
        reader->ReadLong(&node->id);
        ReadPair(reader, &node->x, &node->y);
    }
    int32_t linkCount = 0;
    reader->ReadLong(&linkCount);
    // Links take 8 bytes each, checked before the vector of ends is sized.
    if (linkCount < 0 || !ql::CanRead(reader, int64_t{linkCount} * kLinkBytes))
        return discard();
    std::vector<std::pair<int32_t, int32_t>> ends(static_cast<size_t>(linkCount));
    for (auto& [from, to] : ends) {
        reader->ReadLong(&from);
        reader->ReadLong(&to);
    }
    // The node data is read last; a node that refuses its data undoes the whole record, since
    // nothing has been adopted yet.
    for (GraphCell* node : read)
        if (!node->ReadData(reader))
            return discard();

    // The record's identifiers and the nodes they name in the model. A
    // node whose identifier came earlier in the record, or is in use in the
    // model, is dropped, and the record's links to it are skipped.
    std::unordered_map<int32_t, GraphCell*> named(read.size());
    byId.reserve(byId.size() + read.size());
    int64_t highest = 0;
    // On an empty model its own nextId does not count, so the next identifier then depends only on
    // the record.
    const bool wasEmpty = nodes.GetCount() == 0;
    for (GraphCell* node : read) {
        // From here each adopted node belongs to the model and the rest are destroyed, so nothing
        // is left for discard.
        if (!named.count(node->id) && Adopt(node)) {
            named.emplace(node->id, node);
            highest = std::max<int64_t>(highest, node->id);
        } else {
            node->Destroy();
        }
    }
    for (const auto& [from, to] : ends) {
        const auto start = named.find(from);
        const auto end = named.find(to);
        if (start != named.end() && end != named.end())
            Link(start->second, end->second);
    }
    // With readNext 7 and record nodes 3 and 9 on a non-empty model whose nextId is 12: max(7, 10,
    // 12) gives 12.
    const int64_t above = std::max<int64_t>({int64_t{readNext}, highest + 1, wasEmpty ? 1 : int64_t{nextId}});
    // Held to the 32-bit maximum, at which AddGraphNode refuses new nodes.
    nextId = static_cast<int32_t>(std::min<int64_t>(above, std::numeric_limits<int32_t>::max()));
    width = extent.width;
    height = extent.height;
    nodeWidth = size.nodeWidth;
    nodeHeight = size.nodeHeight;
    return true;
}

void GraphModel::RenderGraph(ql::Image32* out)
{
    // The stride must hold a full row of 4-byte pixels; the product is taken in 64 bits.
    if (!drawing::CanDrawOn(out) || int64_t{out->stride} < int64_t{out->width} * kPixelBytes)
        return;
    const drawing::NodeBoxes sizes = drawing::NodeBoxes::Of(nodeWidth, nodeHeight);
    ql::ForEach(&links, [&](ql::IObject* object) {
        auto* link = static_cast<GraphLink*>(object);
        drawing::DrawPlainLink<kPixelBytes>(*out, CentreOf(*LeftOf(link)), CentreOf(*RightOf(link)), sizes,
                                            Colouring{kLinkColour}, Colouring{kLinkColour});
    });
    // Nodes are filled after the links, so their boxes are drawn over the links' ends.
    ql::ForEach(&nodes, [&](ql::IObject* object) {
        drawing::FillBox<kPixelBytes>(
            *out, drawing::BoxAround(CentreOf(*static_cast<GraphCell*>(object)), sizes.halfWidth, sizes.halfHeight),
            Colouring{kNodeColour});
    });
}

}  // namespace route_map
