/*
 * Fills the node panel from the layer's selected stations and writes each edit back to all of
 * them. OnStart shows what the selection shares: the name only for a single station, event texts
 * and the area only when every station agrees, and check boxes as indeterminate when flags differ.
 * It sets layer.updating while filling, so that notifications arriving meanwhile are ignored by
 * OnCommand. OnCommand reads the selection afresh on each notification, applies the change and
 * marks the layer modified only for a control and notification it handles.
 */
#include "NodePanel.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "RouteMapDialogs.h"

namespace route_map {

namespace {

using platform::CheckState;
using platform::Dialog;
using Stations = std::vector<WYNRouteMapCell*>;

// The first station's text when every station has it, "" as soon as one
// differs.
std::string SharedText(const Stations& stations, std::string WYNRouteMapCell::*text)
{
    // An empty selection shows empty text.
    if (stations.empty())
        return std::string();
    for (WYNRouteMapCell* station : stations)
        if (station->*text != stations.front()->*text)
            return std::string();
    return stations.front()->*text;
}

CheckState SharedFlag(const Stations& stations, bool WYNRouteMapCell::*flag)
{
    // An empty selection shows unchecked; stations true and false give indeterminate.
    if (stations.empty())
        return CheckState::Unchecked;
    for (WYNRouteMapCell* station : stations)
        if (station->*flag != stations.front()->*flag)
            return CheckState::Indeterminate;
    return stations.front()->*flag ? CheckState::Checked : CheckState::Unchecked;
}

// The position in the area list of the area every station is in first, or
// -1 when they differ or have none.
int SharedArea(WYNRouteMapModel& model, const Stations& stations, const std::vector<WYNRouteMapArea*>& areas)
{
    if (stations.empty())
        return -1;
    // Stations without an area share a null area, which is not in the list and so gives -1.
    WYNRouteMapArea* shared = model.GetNodeArea(stations.front());
    for (WYNRouteMapCell* station : stations)
        if (model.GetNodeArea(station) != shared)
            return -1;
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i] == shared)
            return static_cast<int>(i);
    return -1;
}

void FillArea(Dialog& dialog, WYNRouteMapModel& model, const Stations& stations)
{
    const std::vector<WYNRouteMapArea*> areas = model.Areas();
    // The list is usable only with at least one station and at least one area.
    dialog.Enable(kAreaList, !stations.empty() && !areas.empty());
    dialog.ClearList(kAreaList);
    for (WYNRouteMapArea* area : areas)
        dialog.AddString(kAreaList, area->GetName());
    dialog.SetSelection(kAreaList, SharedArea(model, stations, areas));
}

// The area at the chosen position takes every station not in it yet; they
// stay in the areas they were in.
void JoinChosenArea(Dialog& dialog, WYNRouteMapModel& model, const Stations& stations)
{
    // Positions are read against the model's current area list, the same order FillArea added
    // names in.
    const std::vector<WYNRouteMapArea*> areas = model.Areas();
    const int chosen = dialog.Selection(kAreaList);
    // No selection (-1) or a position past the list changes nothing.
    if (chosen < 0 || static_cast<size_t>(chosen) >= areas.size())
        return;
    WYNRouteMapArea* area = areas[static_cast<size_t>(chosen)];
    // Seeded with the area's present nodes, the set lets insert report a station not in the area
    // yet, and also skips a station met twice.
    std::unordered_set<ql::IObject*> members;
    ql::ForEach(&area->nodes, [&](ql::IObject* node) { members.insert(node); });
    for (WYNRouteMapCell* station : stations)
        if (members.insert(station).second)
            model.AddNodeToArea(station, area);
}

// Edits are read whole, so that no text is cut however long it is.
void SetText(const Stations& stations, void (WYNRouteMapCell::*set)(const char*), const std::string& text)
{
    for (WYNRouteMapCell* station : stations)
        (station->*set)(text.c_str());
}

// Checked and indeterminate both set the flag.
void SetFlag(const Stations& stations, bool WYNRouteMapCell::*flag, CheckState state)
{
    for (WYNRouteMapCell* station : stations)
        station->*flag = state != CheckState::Unchecked;
}

}  // namespace

void NodePanel::OnStart(Dialog& dialog)
{
    layer.updating = true;
    WYNRouteMapModel* model = layer.RouteMap();
    const Stations stations = layer.SelectedStations();
    // The name is editable only for exactly one station; with none or several it shows empty.
    const bool one = stations.size() == 1;
    dialog.Enable(kNameEdit, one);
    dialog.SetText(kNameEdit, one ? stations.front()->name : std::string());
    // Without a model the area list is left as it was.
    if (model)
        FillArea(dialog, *model, stations);
    dialog.Enable(kStopEventEdit, !stations.empty());
    dialog.SetText(kStopEventEdit, SharedText(stations, &WYNRouteMapCell::stopEvent));
    dialog.Enable(kPassEventEdit, !stations.empty());
    dialog.SetText(kPassEventEdit, SharedText(stations, &WYNRouteMapCell::passEvent));
    dialog.SetCheck(kForcedStopCheck, SharedFlag(stations, &WYNRouteMapCell::forcedStop));
    dialog.SetCheck(kStopOverCheck, SharedFlag(stations, &WYNRouteMapCell::stopOver));
    layer.updating = false;
}

void NodePanel::OnCommand(Dialog& dialog, int control, platform::Notification what)
{
    using platform::Notification;
    WYNRouteMapModel* model = layer.RouteMap();
    // Edits during filling, or with no route map, are dropped.
    if (layer.updating || !model)
        return;
    const Stations stations = layer.SelectedStations();
    if (what == Notification::EditChanged && control == kNameEdit)
        SetText(stations, &WYNRouteMapCell::SetName, dialog.Text(kNameEdit));
    else if (what == Notification::EditChanged && control == kStopEventEdit)
        SetText(stations, &WYNRouteMapCell::SetStopEvent, dialog.Text(kStopEventEdit));
    else if (what == Notification::EditChanged && control == kPassEventEdit)
        SetText(stations, &WYNRouteMapCell::SetPassEvent, dialog.Text(kPassEventEdit));
    else if (what == Notification::SelectionChanged && control == kAreaList)
        JoinChosenArea(dialog, *model, stations);
    else if (what == Notification::CheckToggled && control == kForcedStopCheck)
        SetFlag(stations, &WYNRouteMapCell::forcedStop, dialog.Check(kForcedStopCheck));
    else if (what == Notification::CheckToggled && control == kStopOverCheck)
        SetFlag(stations, &WYNRouteMapCell::stopOver, dialog.Check(kStopOverCheck));
    else
        return;
    // Reached only through a handled branch; every other notification returned just above.
    layer.SetModified();
}

}  // namespace route_map
