// The node panel, opened by the route map manager through the headless
// dialog service and used as a user would: what it shows for a selection,
// and what each change does to the selected stations.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "RouteMapDialogs.h"
#include "RouteMapLayerSupport.h"

namespace route_map_test {
namespace {

using platform::CheckState;
using platform::DialogAction;

// A station of a case: name, stop and pass events, the two flags, and the
// areas (numbered from 1) it is in.
struct StationSetup {
    const char* name;
    const char* stop;
    const char* pass;
    bool forcedStop;
    bool stopOver;
    std::vector<int> areas;
};

// Two areas, "A" and "B", then the stations.
void Build(LoadedRouteMap& map, const std::vector<StationSetup>& stations)
{
    // The areas are always A then B.
    for (const char* name : {"A", "B"})
        map.model->AddArea()->SetName(name);
    const std::vector<WYNRouteMapArea*> areas = map.model->Areas();
    for (const StationSetup& setup : stations) {
        WYNRouteMapCell* station = map.Add(setup.name);
        station->SetStopEvent(setup.stop);
        station->SetPassEvent(setup.pass);
        station->forcedStop = setup.forcedStop;
        station->stopOver = setup.stopOver;
        for (int area : setup.areas)
            map.model->AddNodeToArea(station, areas[static_cast<size_t>(area - 1)]);
    }
}

// The panel as it was when it closed.
const platform::DialogRecord& ClosedPanel(LoadedRouteMap& map)
{
    // Hiding the panel makes the headless service record its controls, so the last record is this
    // panel as it closed.
    map.kind->HidePanel(nullptr, false);
    return map.service.Records().back();
}

// kWithStopA and kAlsoStopA share the stop event A but differ in pass event, forced stop and
// areas; kInB shares only the pass event x and the forced stop with kWithStopA.
const StationSetup kPlain{"P", "", "", false, false, {}};
const StationSetup kWithStopA{"Q", "A", "x", true, false, {1}};
const StationSetup kAlsoStopA{"R", "A", "y", false, false, {1, 2}};
const StationSetup kInB{"S", "", "x", true, true, {2}};

struct FillCase {
    const char* name;
    std::vector<StationSetup> stations;
    Ids selected;
    bool nameEnabled;
    std::string nameText;
    bool areaEnabled;
    // An index into the area list, 0 for A and 1 for B, or -1 when no area is chosen.
    int area;
    bool eventsEnabled;
    std::string stop;
    std::string pass;
    CheckState forcedStop;
    CheckState stopOver;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class PanelFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(PanelFill, ShowsWhatTheSelectedStationsShare)
{
    const FillCase& c = GetParam();
    LoadedRouteMap map;
    Build(map, c.stations);
    // Stations are numbered from 1 in the order they were built, so {2} selects the second.
    map.Select(c.selected);
    map.kind->ShowPanel(map.layer, false);
    const platform::DialogRecord& panel = ClosedPanel(map);
    EXPECT_EQ(panel.kind, platform::DialogKind::Panel);
    EXPECT_EQ(panel.Control(route_map::kNameEdit)->enabled, c.nameEnabled);
    EXPECT_EQ(panel.Control(route_map::kNameEdit)->text, c.nameText);
    EXPECT_EQ(panel.Control(route_map::kAreaList)->enabled, c.areaEnabled);
    EXPECT_EQ(panel.Control(route_map::kAreaList)->items, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(panel.Control(route_map::kAreaList)->selection, c.area);
    EXPECT_EQ(panel.Control(route_map::kStopEventEdit)->enabled, c.eventsEnabled);
    EXPECT_EQ(panel.Control(route_map::kPassEventEdit)->enabled, c.eventsEnabled);
    EXPECT_EQ(panel.Control(route_map::kStopEventEdit)->text, c.stop);
    EXPECT_EQ(panel.Control(route_map::kPassEventEdit)->text, c.pass);
    EXPECT_EQ(panel.Control(route_map::kForcedStopCheck)->check, c.forcedStop);
    EXPECT_EQ(panel.Control(route_map::kStopOverCheck)->check, c.stopOver);
}

constexpr CheckState kOff = CheckState::Unchecked;
constexpr CheckState kOn = CheckState::Checked;
constexpr CheckState kMixed = CheckState::Indeterminate;

// The panel shows a value only when the selected stations share it. Q and R share stop event A but
// have pass events x and y, so the pass edit is empty, and forced stop on for one and off for the
// other shows Indeterminate. Q is in A and R is in both, so A is shown, the first area in list
// order; Q in A with S in B shows no area. Selection order does not matter, and a station selected
// twice counts as one, so the name edit stays enabled.
INSTANTIATE_TEST_SUITE_P(
    Selections, PanelFill,
    ::testing::Values(
        FillCase{"nothing_selected", {kWithStopA}, {}, false, "", false, -1, false, "", "", kOff, kOff},
        FillCase{"one_station", {kPlain, kWithStopA}, {2}, true, "Q", true, 0, true, "A", "x", kOn, kOff},
        FillCase{"two_stations_name_disabled", {kWithStopA, kAlsoStopA}, {1, 2}, false, "", true, 0, true, "A", "",
                 kMixed, kOff},
        FillCase{"stop_events_empty_and_a", {kPlain, kWithStopA}, {1, 2}, false, "", true, -1, true, "", "", kMixed,
                 kOff},
        FillCase{"stop_events_a_and_empty", {kPlain, kWithStopA}, {2, 1}, false, "", true, -1, true, "", "", kMixed,
                 kOff},
        FillCase{"differing_areas", {kWithStopA, kInB}, {1, 2}, false, "", true, -1, true, "", "x", kOn, kMixed},
        FillCase{"same_station_twice", {kInB}, {1, 1}, true, "S", true, 1, true, "", "x", kOn, kOn}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelFill, AreaListIsDisabledOnAMapWithoutAreas)
{
    // With one station on a map that has no areas, the area list is disabled and empty even though
    // something is selected.
    LoadedRouteMap map;
    map.Add("P");
    map.Select({1});
    map.kind->ShowPanel(map.layer, false);
    const platform::ControlState* area = ClosedPanel(map).Control(route_map::kAreaList);
    EXPECT_FALSE(area->enabled);
    EXPECT_TRUE(area->items.empty());
}

// What the stations hold after the user's actions on the panel: names,
// stop events, pass events, forced stop and stop-over flags, and the areas
// of each (numbered from 1).
struct Held {
    std::vector<std::string> names;
    std::vector<std::string> stops;
    std::vector<std::string> passes;
    std::vector<bool> forcedStops;
    std::vector<bool> stopOvers;
    std::vector<std::vector<int>> areas;

    // Compares every field at once, so a failing case prints the whole state through the PrintTo
    // below.
    bool operator==(const Held& other) const
    {
        return names == other.names && stops == other.stops && passes == other.passes &&
               forcedStops == other.forcedStops && stopOvers == other.stopOvers && areas == other.areas;
    }
};

void PrintTo(const Held& held, std::ostream* out)
{
    for (size_t i = 0; i < held.names.size(); ++i) {
        *out << "\n  " << held.names[i] << " stop " << held.stops[i].size() << " bytes pass " << held.passes[i]
             << " forced " << held.forcedStops[i] << " over " << held.stopOvers[i] << " areas";
        for (int area : held.areas[i])
            *out << " " << area;
    }
}

Held HeldBy(LoadedRouteMap& map)
{
    Held held;
    const std::vector<WYNRouteMapArea*> areas = map.model->Areas();
    for (GraphCell* node : NodesOf(*map.model)) {
        // Every node here is a station built through the map, cast back so its fields can be read.
        auto* station = dynamic_cast<WYNRouteMapCell*>(node);
        held.names.push_back(station->name);
        held.stops.push_back(station->stopEvent);
        held.passes.push_back(station->passEvent);
        held.forcedStops.push_back(station->forcedStop);
        held.stopOvers.push_back(station->stopOver);
        std::vector<int> in;
        // A station's area numbers are positions in Areas() plus 1, matching the numbering in
        // StationSetup.
        for (size_t i = 0; i < areas.size(); ++i) {
            const Ids members = IdsOf(*areas[i]);
            if (std::find(members.begin(), members.end(), station->id) != members.end())
                in.push_back(static_cast<int>(i + 1));
        }
        held.areas.push_back(in);
    }
    return held;
}

// A 3000-byte event text, used to check that long text survives edits made through the panel.
const std::string kLongText(3000, 'e');

struct EditCase {
    const char* name;
    std::vector<StationSetup> stations;
    Ids selected;
    platform::DialogScript actions;
    Held held;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class PanelEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(PanelEdit, ChangesEverySelectedStationAtOnce)
{
    const EditCase& c = GetParam();
    LoadedRouteMap map;
    Build(map, c.stations);
    map.Select(c.selected);
    map.kind->ShowPanel(map.layer, false);
    // lastOpened stays kNoPanel unless ShowPanel opened a panel; the actions go to that panel.
    ASSERT_NE(map.service.lastOpened, platform::kNoPanel);
    EXPECT_TRUE(map.service.Deliver(map.service.lastOpened, c.actions));
    EXPECT_EQ(HeldBy(map), c.held);
    // Any change made through the panel must mark the layer modified.
    EXPECT_TRUE(map.layer->IsModified());
}

StationSetup WithStop(StationSetup setup, const std::string& stop)
{
    // StationSetup holds only a pointer, so the text is copied into this static vector and
    // setup.stop points at the copy.
    static std::vector<std::string> kept;
    kept.push_back(stop);
    setup.stop = kept.back().c_str();
    return setup;
}

// Each change reaches every selected station and no other. Typing Z for stations 1 and 3 sets
// their stop events and leaves Q's A. Checking the mixed forced stop sets it on both stations.
// Choosing B for a station in A adds B and keeps A, and choosing A again leaves the station in A
// once. The long case edits the name and the pass event and finds the 3000-byte stop event intact.
INSTANTIATE_TEST_SUITE_P(
    Changes, PanelEdit,
    ::testing::Values(
        EditCase{"stop_event_typed_for_two",
                 {kPlain, kWithStopA, kInB},
                 {1, 3},
                 {DialogAction::SetText(route_map::kStopEventEdit, "Z")},
                 {{"P", "Q", "S"}, {"Z", "A", "Z"}, {"", "x", "x"}, {false, true, true}, {false, false, true},
                  {{}, {1}, {2}}}},
        EditCase{"mixed_forced_stop_checked_sets_both",
                 {kPlain, kWithStopA},
                 {1, 2},
                 {DialogAction::SetCheck(route_map::kForcedStopCheck, CheckState::Checked)},
                 {{"P", "Q"}, {"", "A"}, {"", "x"}, {true, true}, {false, false}, {{}, {1}}}},
        EditCase{"stop_over_unchecked_clears",
                 {kInB},
                 {1},
                 {DialogAction::SetCheck(route_map::kStopOverCheck, CheckState::Unchecked)},
                 {{"S"}, {""}, {"x"}, {true}, {false}, {{2}}}},
        EditCase{"area_b_chosen_keeps_area_a",
                 {kWithStopA},
                 {1},
                 {DialogAction::Choose(route_map::kAreaList, 1)},
                 {{"Q"}, {"A"}, {"x"}, {true}, {false}, {{1, 2}}}},
        EditCase{"area_chosen_again_keeps_one_place",
                 {kWithStopA},
                 {1},
                 {DialogAction::Choose(route_map::kAreaList, 0)},
                 {{"Q"}, {"A"}, {"x"}, {true}, {false}, {{1}}}},
        EditCase{"name_typed_for_one",
                 {kPlain, kWithStopA},
                 {2},
                 {DialogAction::SetText(route_map::kNameEdit, "新しい駅")},
                 {{"P", "新しい駅"}, {"", "A"}, {"", "x"}, {false, true}, {false, false}, {{}, {1}}}},
        EditCase{"long_stop_event_survives_a_name_edit",
                 {WithStop(kPlain, kLongText)},
                 {1},
                 {DialogAction::SetText(route_map::kNameEdit, "N"),
                  DialogAction::SetText(route_map::kPassEventEdit, kLongText + "p")},
                 {{"N"}, {kLongText}, {kLongText + "p"}, {false}, {false}, {{}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Choosing B for a station of A leaves it in both, and the next fill shows
// A, the first of its areas in list order.
TEST(PanelEdit, NextFillShowsTheFirstAreaInListOrder)
{
    LoadedRouteMap map;
    Build(map, {kWithStopA});
    map.Select({1});
    map.kind->ShowPanel(map.layer, false);
    // Choosing index 1 puts the station in B as well as A.
    ASSERT_TRUE(map.service.Deliver(map.service.lastOpened, {DialogAction::Choose(route_map::kAreaList, 1)}));
    // UpdatePanel refills the open panel from the station, which is now in both areas.
    map.kind->UpdatePanel(nullptr);
    EXPECT_EQ(ClosedPanel(map).Control(route_map::kAreaList)->selection, 0);
}

// Filling the panel changes its edits; those changes are not the user's.
TEST(PanelEdit, FillingChangesNoStation)
{
    LoadedRouteMap map;
    Build(map, {kPlain, kWithStopA});
    map.Select({1, 2});
    map.kind->ShowPanel(map.layer, false);
    // P and Q differ in stop event and forced stop, so the refill writes values that match neither
    // station; each station must keep its own.
    map.kind->UpdatePanel(nullptr);
    EXPECT_EQ(HeldBy(map), (Held{{"P", "Q"}, {"", "A"}, {"", "x"}, {false, true}, {false, false}, {{}, {1}}}));
    EXPECT_FALSE(map.layer->IsModified());
}

// The panel opens where it was last, keeps its own size, and is hidden by
// Enter while the manager keeps it until HidePanel.
TEST(PanelPlace, RememberedBetweenShowings)
{
    LoadedRouteMap map;
    ql::Rect rect{-1, -1, -1, -1};
    // Before any panel is shown, the remembered rectangle is all zeros.
    map.kind->GetPanelRect(&rect);
    EXPECT_EQ(rect, (ql::Rect{0, 0, 0, 0}));
    // With true as its second argument, ShowPanel opens no panel.
    map.kind->ShowPanel(map.layer, true);
    EXPECT_EQ(map.service.lastOpened, platform::kNoPanel);

    // Only the corner is given; the panel keeps its own size, so right and bottom come out beyond
    // the corner.
    const ql::Rect wanted{120, 40, 0, 0};
    map.kind->SetPanelRect(&wanted);
    map.kind->ShowPanel(map.layer, false);
    const platform::PanelHandle first = map.service.lastOpened;
    ASSERT_NE(first, platform::kNoPanel);
    EXPECT_TRUE(map.service.IsPanelShown(first));
    map.kind->GetPanelRect(&rect);
    EXPECT_EQ(rect.left, 120);
    EXPECT_EQ(rect.top, 40);
    EXPECT_GT(rect.right, 120);
    EXPECT_GT(rect.bottom, 40);
    const ql::Rect shown = rect;

    const ql::Rect moved{300, 200, 0, 0};
    // Moving the panel while it is shown keeps its size: the rectangle is the new corner plus the
    // shown width and height.
    map.kind->SetPanelRect(&moved);
    map.kind->GetPanelRect(&rect);
    EXPECT_EQ(rect, (ql::Rect{300, 200, 300 + shown.right - shown.left, 200 + shown.bottom - shown.top}));

    // Pressing OK hides the panel, but the manager still reports the panel's place.
    ASSERT_TRUE(map.service.Deliver(first, {DialogAction::Press(platform::kIdOk)}));
    EXPECT_FALSE(map.service.IsPanelShown(first));
    map.kind->GetPanelRect(&rect);
    EXPECT_EQ(rect.left, 300);

    // After HidePanel, the next ShowPanel opens a new panel at the remembered corner and size.
    map.kind->HidePanel(nullptr, false);
    map.kind->ShowPanel(map.layer, false);
    EXPECT_NE(map.service.lastOpened, first);
    map.kind->GetPanelRect(&rect);
    EXPECT_EQ(rect, (ql::Rect{300, 200, 300 + shown.right - shown.left, 200 + shown.bottom - shown.top}));
}

TEST(PanelPlace, UpdateAndHideWithoutAPanelDoNothing)
{
    LoadedRouteMap map;
    // Neither call records anything when no panel is open.
    map.kind->UpdatePanel(nullptr);
    map.kind->HidePanel(nullptr, false);
    EXPECT_TRUE(map.service.Records().empty());
    // ShowPanel given the model rather than the layer opens no panel.
    map.kind->ShowPanel(map.model, false);
    EXPECT_EQ(map.service.lastOpened, platform::kNoPanel);
}

}  // namespace
}  // namespace route_map_test
