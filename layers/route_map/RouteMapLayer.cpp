#include "RouteMapLayer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>

namespace route_map {

namespace {

// The selected nodes of the model, each once: a node selected twice must
// not be removed twice.
std::vector<GraphCell*> SelectedNodes(GraphMask& mask, WYNRouteMapModel& model)
{
    mask.Resolve(&model);
    std::vector<GraphCell*> nodes;
    std::unordered_set<ql::IObject*> seen(static_cast<size_t>(mask.GetSelection()->GetCount()));
    ql::ForEach(mask.GetSelection(), [&](ql::IObject* entry) {
        if (seen.insert(entry).second)
            nodes.push_back(static_cast<GraphCell*>(entry));
    });
    return nodes;
}

std::string HintOf(WYNRouteMapCell& station)
{
    std::string hint = station.name + " ";
    hint += station.stopEvent.empty() ? std::string("なし ") : station.stopEvent + " ";
    hint += station.passEvent.empty() ? std::string("なし") : station.passEvent;
    return hint;
}

// Whether the station stands in the box from at - half (included) to
// at + half (excluded); 64 bits hold every sum of 32-bit positions.
bool Holds(const ql::Point& at, const GraphModelData& half, const GraphCell& node)
{
    const int64_t dx = int64_t{node.x} - at.x;
    const int64_t dy = int64_t{node.y} - at.y;
    return dx >= -half.nodeWidth && dx < half.nodeWidth && dy >= -half.nodeHeight && dy < half.nodeHeight;
}

}  // namespace

void WYNRouteMapLayer::GetHintText(const ql::Point* at, char* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return;
    buffer[0] = 0;
    WYNRouteMapModel* model = RouteMap();
    if (!model || !at)
        return;
    const ql::Owned<ql::IModelProperty> property(model->CreateProperty());
    auto* size = dynamic_cast<GraphModelProperty*>(property.get());
    if (!size)
        return;
    model->GetProperty(size);
    const GraphModelData half{size->data.nodeWidth / 2, size->data.nodeHeight / 2};
    auto* found = static_cast<GraphCell*>(ql::FindIf(model->GetNodes(), [&](ql::IObject* node) {
        return Holds(*at, half, *static_cast<GraphCell*>(node));
    }));
    auto* station = dynamic_cast<WYNRouteMapCell*>(found);
    if (!station)
        return;
    const std::string hint = HintOf(*station);
    const size_t length = std::min(hint.size(), static_cast<size_t>(bufferSize) - 1);
    std::memcpy(buffer, hint.data(), length);
    buffer[length] = 0;
}

std::vector<WYNRouteMapCell*> WYNRouteMapLayer::SelectedStations()
{
    std::vector<WYNRouteMapCell*> stations;
    WYNRouteMapModel* model = RouteMap();
    GraphMask* mask = Selection();
    if (!model || !mask)
        return stations;
    for (GraphCell* node : SelectedNodes(*mask, *model))
        if (auto* station = dynamic_cast<WYNRouteMapCell*>(node))
            stations.push_back(station);
    return stations;
}

void WYNRouteMapLayer::DeleteSelection()
{
    WYNRouteMapModel* model = RouteMap();
    GraphMask* mask = Selection();
    if (!model || !mask)
        return;
    for (GraphCell* node : SelectedNodes(*mask, *model))
        model->RemoveNode(node);
    // The entries left behind name stations that are gone; they go now,
    // before a new station can take the memory of one of them.
    mask->Resolve(model);
    SetModified();
}

// The stations to go are gathered before any goes, so that the walk of the
// model's list never meets a node that has left it.
void WYNRouteMapLayer::CropToSelection()
{
    WYNRouteMapModel* model = RouteMap();
    GraphMask* mask = Selection();
    if (!model || !mask)
        return;
    const std::vector<GraphCell*> kept = SelectedNodes(*mask, *model);
    const std::unordered_set<ql::IObject*> keep(kept.begin(), kept.end());
    std::vector<GraphCell*> leaving;
    ql::ForEach(model->GetNodes(), [&](ql::IObject* node) {
        if (!keep.count(node))
            leaving.push_back(static_cast<GraphCell*>(node));
    });
    for (GraphCell* node : leaving)
        model->RemoveNode(node);
    SetModified();
}

}  // namespace route_map
