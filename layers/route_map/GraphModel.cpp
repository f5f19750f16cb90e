#include "GraphModel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ql/Limits.h"

namespace route_map {

namespace {

constexpr int kReservedBytes = 128;
// Next identifier, extent, node size and the reserved bytes.
constexpr int64_t kHeadBytes = 4 + 8 + 8 + kReservedBytes;
// A node's identifier and position.
constexpr int64_t kNodeBytes = 4 + 8;
// A link's two identifiers.
constexpr int64_t kLinkBytes = 8;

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

GraphCell* LeftOf(GraphLink* link) { return static_cast<GraphCell*>(link->GetLeft()); }
GraphCell* RightOf(GraphLink* link) { return static_cast<GraphCell*>(link->GetRight()); }

template <class Element>
std::vector<Element*> ElementsOf(ql::IList* list)
{
    std::vector<Element*> all;
    all.reserve(static_cast<size_t>(list->GetCount()));
    ql::ForEach(list, [&](ql::IObject* element) { all.push_back(static_cast<Element*>(element)); });
    return all;
}

// ---- Rendering ----

constexpr uint8_t kLinkColour[4] = {255, 255, 0, 255};
constexpr uint8_t kNodeColour[4] = {255, 255, 255, 255};

void Put(ql::Image32& image, int64_t x, int64_t y, const uint8_t* colour)
{
    const int64_t rows = std::min<int64_t>(image.height, static_cast<int64_t>(image.rows.size()));
    if (x >= 0 && y >= 0 && x < image.width && y < rows)
        std::memcpy(image.rows[static_cast<size_t>(y)] + x * 4, colour, 4);
}

// The positions of a walk from a to b (b excluded) along one axis that lie
// in low .. high: the first, and how many.
struct Run {
    int64_t first;
    int64_t count;
};

Run StepsWithin(int64_t a, int64_t b, int64_t low, int64_t high)
{
    if (a == b)
        return Run{a, 0};
    if (b > a) {
        const int64_t first = std::max(a, low);
        return Run{first, std::max<int64_t>(0, std::min(b - 1, high) - first + 1)};
    }
    const int64_t first = std::min(a, high);
    return Run{first, std::max<int64_t>(0, first - std::max(b + 1, low) + 1)};
}

// A one-pixel line stepped along its longer axis with 8 fractional bits,
// starting at one half; the end point is not drawn. Only the steps over the
// picture are walked, however far the ends lie outside it.
void Line(ql::Image32& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    const int64_t dx = x2 - x1;
    const int64_t dy = y2 - y1;
    if (dx == 0 && dy == 0)
        return;
    const int64_t rows = std::min<int64_t>(image.height, static_cast<int64_t>(image.rows.size()));
    const bool flat = std::llabs(dx) > std::llabs(dy);
    const int64_t major = flat ? dx : dy;
    const int64_t step = (flat ? dy : dx) * 256 / std::llabs(major);
    const int64_t from = flat ? x1 : y1;
    const Run run = StepsWithin(from, flat ? x2 : y2, 0, (flat ? image.width : rows) - 1);
    const int64_t direction = major > 0 ? 1 : -1;
    int64_t minor = (flat ? y1 : x1) * 256 + 128 + std::llabs(run.first - from) * step;
    for (int64_t i = 0, at = run.first; i < run.count; ++i, at += direction, minor += step) {
        if (flat)
            Put(image, at, minor >> 8, kLinkColour);
        else
            Put(image, minor >> 8, at, kLinkColour);
    }
}

struct Square {
    int64_t left;
    int64_t top;
    int64_t right;  // inclusive
    int64_t bottom;  // inclusive

    bool Holds(int64_t x, int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Square SquareAround(int64_t x, int64_t y, int64_t halfWidth, int64_t halfHeight)
{
    return Square{x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

// part × rise / run, truncated toward zero. The three are differences of
// 32-bit positions, whose product needs more than 64 bits when the ends lie
// far apart.
int64_t Proportion(int64_t part, int64_t rise, int64_t run)
{
    return static_cast<int64_t>(static_cast<__int128>(part) * rise / run);
}

// The first position of the line from (x1, y1) to (x2, y2), both ends
// included, that lies in the square. Only the steps over the square's
// columns (or rows) are walked.
bool FirstInside(const Square& square, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t* outX, int64_t* outY)
{
    const auto take = [&](int64_t x, int64_t y) {
        if (!square.Holds(x, y))
            return false;
        *outX = x;
        *outY = y;
        return true;
    };
    if (take(x1, y1))
        return true;
    const int64_t dx = x2 - x1;
    const int64_t dy = y2 - y1;
    const bool flat = std::llabs(dx) > std::llabs(dy);
    if (flat || dy != 0) {
        const int64_t from = flat ? x1 : y1;
        const int64_t major = flat ? dx : dy;
        const Run run = flat ? StepsWithin(x1, x2, square.left, square.right)
                             : StepsWithin(y1, y2, square.top, square.bottom);
        const int64_t direction = major > 0 ? 1 : -1;
        for (int64_t i = 0, at = run.first; i < run.count; ++i, at += direction) {
            const int64_t minor = flat ? y1 + Proportion(at - from, dy, dx) : x1 + Proportion(at - from, dx, dy);
            if (flat ? take(at, minor) : take(minor, at))
                return true;
        }
    }
    return take(x2, y2);
}

// The ellipse inscribed in the square, its edges included.
void FillEllipse(ql::Image32& image, const Square& box, const uint8_t* colour)
{
    const double a = (box.right - box.left + 1) / 2.0;
    const double b = (box.bottom - box.top + 1) / 2.0;
    const double cx = box.left + a;
    const double cy = box.top + b;
    const int64_t rows = std::min<int64_t>(image.height, static_cast<int64_t>(image.rows.size()));
    for (int64_t y = std::max<int64_t>(box.top, 0); y <= std::min<int64_t>(box.bottom, rows - 1); ++y)
        for (int64_t x = std::max<int64_t>(box.left, 0); x <= std::min<int64_t>(box.right, image.width - 1); ++x) {
            const double u = (x + 0.5 - cx) / a;
            const double v = (y + 0.5 - cy) / b;
            if (u * u + v * v <= 1.0)
                Put(image, x, y, colour);
        }
}

void FillSquare(ql::Image32& image, const Square& square, const uint8_t* colour)
{
    const int64_t rows = std::min<int64_t>(image.height, static_cast<int64_t>(image.rows.size()));
    for (int64_t y = std::max<int64_t>(square.top, 0); y <= std::min<int64_t>(square.bottom, rows - 1); ++y)
        for (int64_t x = std::max<int64_t>(square.left, 0); x <= std::min<int64_t>(square.right, image.width - 1); ++x)
            Put(image, x, y, colour);
}

}  // namespace

bool GraphModel::Adopt(GraphCell* node)
{
    if (!byId.emplace(node->id, node).second)
        return false;
    node->place = nodes.Append(node);
    return true;
}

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

void GraphModel::ClearGraph()
{
    ql::ForEach(&nodes, [](ql::IObject* node) { node->Destroy(); });
    ql::ForEach(&links, [](ql::IObject* link) { link->Destroy(); });
    nodes.Clear();
    links.Clear();
    byId.clear();
    nextId = 1;
}

void GraphModel::AddGraphNode(GraphCell* prototype)
{
    if (!prototype)
        return;
    // A node of the model may be the prototype of another; it keeps its
    // identifier, which the index and the areas go by.
    const bool own = FindNode(prototype->id) == prototype;
    const auto answer = [&](int32_t identifier) {
        if (!own)
            prototype->id = identifier;
    };
    // Identifiers only grow; at the largest one the model is full.
    auto* node = nextId == std::numeric_limits<int32_t>::max() ? nullptr : dynamic_cast<GraphCell*>(CreateCell());
    if (!node) {
        answer(0);
        return;
    }
    node->CopyFrom(prototype);
    node->id = nextId;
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
    writer->WriteLong(nextId);
    WritePair(writer, width, height);
    WritePair(writer, nodeWidth, nodeHeight);
    const uint8_t reserved[kReservedBytes] = {};
    writer->WriteBytes(reserved, sizeof reserved);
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
    if (nodeCount < 0 || !ql::CanRead(reader, int64_t{nodeCount} * kNodeBytes + 4))
        return false;
    std::vector<GraphCell*> read;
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
    if (linkCount < 0 || !ql::CanRead(reader, int64_t{linkCount} * kLinkBytes))
        return discard();
    std::vector<std::pair<int32_t, int32_t>> ends(static_cast<size_t>(linkCount));
    for (auto& [from, to] : ends) {
        reader->ReadLong(&from);
        reader->ReadLong(&to);
    }
    for (GraphCell* node : read)
        if (!node->ReadData(reader))
            return discard();

    // The record's identifiers and the nodes they name in the model. A
    // node whose identifier came earlier in the record, or is in use in the
    // model, is dropped, and the record's links to it are skipped.
    std::unordered_map<int32_t, GraphCell*> named(read.size());
    byId.reserve(byId.size() + read.size());
    int64_t highest = 0;
    const bool wasEmpty = nodes.GetCount() == 0;
    for (GraphCell* node : read) {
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
    const int64_t above = std::max<int64_t>({int64_t{readNext}, highest + 1, wasEmpty ? 1 : int64_t{nextId}});
    nextId = static_cast<int32_t>(std::min<int64_t>(above, std::numeric_limits<int32_t>::max()));
    width = extent.width;
    height = extent.height;
    nodeWidth = size.nodeWidth;
    nodeHeight = size.nodeHeight;
    return true;
}

void GraphModel::RenderGraph(ql::Image32* out)
{
    if (!out || !out->pixels || int64_t{out->stride} < int64_t{out->width} * 4)
        return;
    const int64_t halfWidth = nodeWidth / 2;
    const int64_t halfHeight = nodeHeight / 2;
    const int64_t quarterWidth = nodeWidth / 4;
    const int64_t quarterHeight = nodeHeight / 4;
    ql::ForEach(&links, [&](ql::IObject* object) {
        auto* link = static_cast<GraphLink*>(object);
        const GraphCell& from = *LeftOf(link);
        const GraphCell& to = *RightOf(link);
        Line(*out, from.x, from.y, to.x, to.y);
        int64_t x = 0;
        int64_t y = 0;
        if (FirstInside(SquareAround(to.x, to.y, halfWidth, halfHeight), from.x, from.y, to.x, to.y, &x, &y))
            FillEllipse(*out, SquareAround(x, y, quarterWidth, quarterHeight), kLinkColour);
    });
    ql::ForEach(&nodes, [&](ql::IObject* object) {
        const auto& node = *static_cast<GraphCell*>(object);
        FillSquare(*out, SquareAround(node.x, node.y, halfWidth, halfHeight), kNodeColour);
    });
}

}  // namespace route_map
