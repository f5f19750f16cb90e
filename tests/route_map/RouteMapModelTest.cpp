/*
 * Exercises the route map model directly. Areas get a default name and one of twenty colours from
 * a counter of areas ever made; stations belong to areas, and a station reports the first area in
 * list order that holds it. Station texts, the model property with its three pictures and node
 * size, node size limits, whole-model copies and the kinds of object the model creates are also
 * covered. Helpers from the support header add stations and links, save and load records, list
 * identifiers and check that a model is well formed. A seeded random run checks area membership
 * against plain lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "RouteMapTestSupport.h"

namespace route_map_test {
namespace {

// Raw bytes of a name, so Shift-JIS names can be compared and printed as hex.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes ColourBytes(WYNRouteMapArea& area)
{
    // The colour starts from non-zero values, so any field that GetColor leaves unwritten shows in
    // the comparison.
    route_map::Colour colour{1, 2, 3, 4};
    area.GetColor(&colour);
    return Bytes{colour.blue, colour.green, colour.red, colour.zero};
}

// ---- Default areas ----

// The n-th area a model makes is named "新規地域n" and takes colour n - 1 of
// the twenty, round again from the 21st. Names are the Shift-JIS bytes,
// colours blue, green, red, 0.
struct DefaultAreaCase {
    // The number of areas the model makes; only the last one made is checked.
    int number;
    const char* name;
    const char* colour;
};

void PrintTo(const DefaultAreaCase& c, std::ostream* out) { *out << "area " << c.number; }

class DefaultAreas : public ::testing::TestWithParam<DefaultAreaCase> {};

TEST_P(DefaultAreas, NameAndColourFollowTheCounter)
{
    const DefaultAreaCase& c = GetParam();
    WYNRouteMapModel model;
    WYNRouteMapArea* area = nullptr;
    for (int i = 0; i < c.number; ++i)
        area = model.AddArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(AreasOf(model).back(), area);
    // Both sides go through HexText, so a mismatch prints readable hex instead of raw bytes.
    EXPECT_EQ(HexText(BytesOf(area->GetName())), HexText(Hex(c.name)));
    EXPECT_EQ(HexText(ColourBytes(*area)), HexText(Hex(c.colour)));
    // After n fresh areas the counter equals n.
    EXPECT_EQ(model.areaCounter, c.number);
    EXPECT_EQ(area->nodes.GetCount(), 0);
}

// The name prefix shared by every default area. The area's number follows it, so area 10 has one
// byte more than area 9.
#define QL_AREA_NAME "90 56 8B 4B 92 6E 88 E6"  // 新規地域

// Area 20 takes the last colour, all zero. From area 21 on the colours start over while the
// numbers keep rising.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultAreas,
    ::testing::Values(DefaultAreaCase{1, QL_AREA_NAME " 31", "80 80 80 00"},
                      DefaultAreaCase{2, QL_AREA_NAME " 32", "00 00 FF 00"},
                      DefaultAreaCase{3, QL_AREA_NAME " 33", "00 FF 00 00"},
                      DefaultAreaCase{4, QL_AREA_NAME " 34", "00 FF FF 00"},
                      DefaultAreaCase{5, QL_AREA_NAME " 35", "FF 00 00 00"},
                      DefaultAreaCase{6, QL_AREA_NAME " 36", "FF 00 FF 00"},
                      DefaultAreaCase{7, QL_AREA_NAME " 37", "FF FF 00 00"},
                      DefaultAreaCase{8, QL_AREA_NAME " 38", "00 00 C0 00"},
                      DefaultAreaCase{9, QL_AREA_NAME " 39", "00 C0 00 00"},
                      DefaultAreaCase{10, QL_AREA_NAME " 31 30", "00 C0 C0 00"},
                      DefaultAreaCase{11, QL_AREA_NAME " 31 31", "C0 00 00 00"},
                      DefaultAreaCase{12, QL_AREA_NAME " 31 32", "C0 00 C0 00"},
                      DefaultAreaCase{13, QL_AREA_NAME " 31 33", "C0 C0 00 00"},
                      DefaultAreaCase{14, QL_AREA_NAME " 31 34", "00 00 80 00"},
                      DefaultAreaCase{15, QL_AREA_NAME " 31 35", "00 80 00 00"},
                      DefaultAreaCase{16, QL_AREA_NAME " 31 36", "00 80 80 00"},
                      DefaultAreaCase{17, QL_AREA_NAME " 31 37", "80 00 00 00"},
                      DefaultAreaCase{18, QL_AREA_NAME " 31 38", "80 00 80 00"},
                      DefaultAreaCase{19, QL_AREA_NAME " 31 39", "80 80 00 00"},
                      DefaultAreaCase{20, QL_AREA_NAME " 32 30", "00 00 00 00"},
                      DefaultAreaCase{21, QL_AREA_NAME " 32 31", "80 80 80 00"},
                      DefaultAreaCase{22, QL_AREA_NAME " 32 32", "00 00 FF 00"},
                      DefaultAreaCase{23, QL_AREA_NAME " 32 33", "00 FF 00 00"},
                      DefaultAreaCase{24, QL_AREA_NAME " 32 34", "00 FF FF 00"},
                      DefaultAreaCase{25, QL_AREA_NAME " 32 35", "FF 00 00 00"}),
    [](const ::testing::TestParamInfo<DefaultAreaCase>& info) { return "Area" + std::to_string(info.param.number); });

// The counter counts areas made, not areas held: removing one does not
// give its number again, and the areas a record or a copy brings count too.
TEST(AreaCounter, RemovingTheFirstAreaDoesNotTurnItBack)
{
    WYNRouteMapModel model;
    WYNRouteMapArea* first = model.AddArea();
    model.AddArea();
    // Removing the first area leaves the counter at 2, so the next area is named third even though
    // only two are held.
    model.RemoveArea(first);
    EXPECT_EQ(model.areaCounter, 2);
    ASSERT_EQ(AreasOf(model).size(), 1u);
    EXPECT_EQ(HexText(BytesOf(model.AddArea()->GetName())), HexText(Hex(QL_AREA_NAME " 33")));
    EXPECT_EQ(AreasOf(model).size(), 2u);
}

// A record of three areas named "A", "B", "C" with no stations.
TEST(AreaCounter, AModelThatReadThreeAreasNamesItsNextAreaFour)
{
    // Zeros(n) pads the fields this test does not set. Each area entry gives a count, one name
    // byte, the four colour bytes that ColourBytes reads back, and four zero bytes.
    const std::string record = "01000000 00000000 00000000 10000000 10000000" + Zeros(128) +
                               "00000000 00000000"
                               "03000000"
                               "01000000 41 01020300 00000000"
                               "01000000 42 04050600 00000000"
                               "01000000 43 07080900 00000000" +
                               Zeros(24) + Zeros(1024);
    WYNRouteMapModel model;
    ASSERT_TRUE(Load(model, Hex(record)).read);
    ASSERT_EQ(AreasOf(model).size(), 3u);
    EXPECT_EQ(AreasOf(model)[1]->name, "B");
    EXPECT_EQ(HexText(ColourBytes(*AreasOf(model)[1])), HexText(Hex("04 05 06 00")));
    // Reading three areas raised the counter to 3, so the next area made is the fourth by name and
    // takes the fourth colour.
    WYNRouteMapArea* fourth = model.AddArea();
    EXPECT_EQ(HexText(BytesOf(fourth->GetName())), HexText(Hex(QL_AREA_NAME " 34")));
    EXPECT_EQ(HexText(ColourBytes(*fourth)), HexText(Hex("00 FF FF 00")));
}

TEST(AreaCounter, ClearKeepsTheAreasAndTheirNumbering)
{
    WYNRouteMapModel model;
    WYNRouteMapArea* area = model.AddArea();
    model.AddNodeToArea(AddStationAt(model, 0, 0), area);
    // Clear removes the stations but keeps the areas, empties their station lists and leaves the
    // counter alone, so the next area is the second.
    model.Clear();
    ASSERT_EQ(AreasOf(model), std::vector<WYNRouteMapArea*>{area});
    EXPECT_EQ(area->nodes.GetCount(), 0);
    EXPECT_EQ(HexText(BytesOf(area->GetName())), HexText(Hex(QL_AREA_NAME " 31")));
    EXPECT_EQ(HexText(BytesOf(model.AddArea()->GetName())), HexText(Hex(QL_AREA_NAME " 32")));
}

// ---- Stations in areas ----

// Stations 1 to 4 and areas A, B, C in that order.
class StationAreas : public ::testing::Test {
protected:
    // Stations get identifiers 1 to 4 at (i, i); the areas are created in the order a, b, c, which
    // is also their list order.
    StationAreas()
    {
        for (int i = 0; i < 4; ++i)
            stations.push_back(AddStationAt(model, i, i));
        a = model.AddArea();
        b = model.AddArea();
        c = model.AddArea();
    }

    WYNRouteMapModel model;
    std::vector<WYNRouteMapCell*> stations;
    WYNRouteMapArea* a = nullptr;
    WYNRouteMapArea* b = nullptr;
    WYNRouteMapArea* c = nullptr;
};

TEST_F(StationAreas, AStationsAreaIsTheFirstInListOrderThatHoldsIt)
{
    EXPECT_EQ(model.GetNodeArea(stations[0]), nullptr);
    model.AddNodeToArea(stations[0], c);
    EXPECT_EQ(model.GetNodeArea(stations[0]), c);
    // b now wins because it comes before c in the area list, not because the station joined it
    // last.
    model.AddNodeToArea(stations[0], b);
    EXPECT_EQ(model.GetNodeArea(stations[0]), b);
    EXPECT_EQ(IdsOf(*b), (Ids{1}));
    EXPECT_EQ(IdsOf(*c), (Ids{1}));
    // Another cell carrying the identifier is not the station.
    GraphCell stranger = Carrying(1);
    EXPECT_EQ(model.GetNodeArea(&stranger), nullptr);
}

TEST_F(StationAreas, AreasKeepTheirStationsInTheOrderAdded)
{
    model.AddNodeToArea(stations[2], a);
    model.AddNodeToArea(stations[0], a);
    model.AddNodeToArea(stations[3], a);
    EXPECT_EQ(IdsOf(*a), (Ids{3, 1, 4}));
}

TEST_F(StationAreas, RemoveNodeFromAreaRemovesEveryOccurrenceFromThatAreaOnly)
{
    model.AddNodeToArea(stations[1], a);
    model.AddNodeToArea(stations[0], a);
    model.AddNodeToArea(stations[1], a);
    model.AddNodeToArea(stations[1], b);
    // Station 2 was in a twice, and both entries go. Its entry in b stays, so b becomes its area.
    model.RemoveNodeFromArea(stations[1], a);
    EXPECT_EQ(IdsOf(*a), (Ids{1}));
    EXPECT_EQ(IdsOf(*b), (Ids{2}));
    EXPECT_EQ(model.GetNodeArea(stations[1]), b);
}

TEST_F(StationAreas, RemoveNodeTakesTheStationOutOfEveryArea)
{
    model.AddNodeToArea(stations[1], a);
    model.AddNodeToArea(stations[2], a);
    model.AddNodeToArea(stations[1], a);
    model.AddNodeToArea(stations[1], c);
    model.AddNodeToArea(stations[3], c);
    // RemoveNode removes every entry of the station in each area. b, which never held it, is left
    // empty as before.
    model.RemoveNode(stations[1]);
    EXPECT_EQ(IdsOf(*a), (Ids{3}));
    EXPECT_EQ(IdsOf(*b), (Ids{}));
    EXPECT_EQ(IdsOf(*c), (Ids{4}));
    ExpectWellFormed(model);
}

TEST_F(StationAreas, RemoveAreaTakesOnlyThatArea)
{
    model.AddNodeToArea(stations[0], a);
    model.AddNodeToArea(stations[0], b);
    model.RemoveArea(a);
    EXPECT_EQ(AreasOf(model), (std::vector<WYNRouteMapArea*>{b, c}));
    EXPECT_EQ(model.GetNodeArea(stations[0]), b);
    // An area that is not the model's, or none, changes nothing.
    WYNRouteMapModel other;
    // An area of another model is not taken from that model either; it still holds its one area.
    model.RemoveArea(other.AddArea());
    model.RemoveArea(nullptr);
    EXPECT_EQ(AreasOf(model), (std::vector<WYNRouteMapArea*>{b, c}));
    EXPECT_EQ(AreasOf(other).size(), 1u);
}

TEST_F(StationAreas, AStationOfARemovedAreaLeavesTheOthersCleanly)
{
    model.AddNodeToArea(stations[0], a);
    model.AddNodeToArea(stations[0], b);
    model.AddNodeToArea(stations[0], a);
    model.RemoveArea(a);
    // After a is removed, calls that name it or the station must leave b empty and the model well
    // formed.
    model.RemoveNodeFromArea(stations[0], a);
    model.RemoveNode(stations[0]);
    EXPECT_EQ(IdsOf(*b), (Ids{}));
    ExpectWellFormed(model);
}

// Stations join and leave areas, areas and stations come and go, at
// random. Every area must hold what a plain list of its stations holds,
// and every station's area must be the first area in list order that holds
// it, whatever happened before.
TEST(StationAreasAtRandom, AnswerAsPlainListsWould)
{
    WYNRouteMapModel model;
    std::vector<WYNRouteMapCell*> stations;
    // Each area is paired with a mirror list of its stations in order, duplicates included.
    std::vector<std::pair<WYNRouteMapArea*, std::vector<WYNRouteMapCell*>>> areas;
    // The index passed in is always below the size, so the wrap never changes which area is
    // picked.
    const auto areaAt = [&](size_t i) { return areas[i % areas.size()].first; };
    // A fixed seed makes any failure recur at the same step.
    std::mt19937 random(11);
    for (int step = 0; step < 3000; ++step) {
        // Each step first tops up to at least three stations and two areas, so the random picks
        // below always have something to index.
        if (stations.size() < 3 || random() % 8 == 0)
            stations.push_back(AddStationAt(model, step, step));
        if (areas.size() < 2 || random() % 16 == 0)
            areas.emplace_back(model.AddArea(), std::vector<WYNRouteMapCell*>{});
        const size_t which = random() % stations.size();
        WYNRouteMapCell* station = stations[which];
        const size_t area = random() % areas.size();
        const auto leave = [&](std::vector<WYNRouteMapCell*>& held) {
            held.erase(std::remove(held.begin(), held.end(), station), held.end());
        };
        // Cases 0 and 1 join an area, so joining is twice as likely as any other choice. Case 2
        // leaves one area, case 3 removes the station everywhere, case 4 removes an area one time
        // in four, and case 5 does nothing.
        switch (random() % 6) {
        case 0:
        case 1:
            model.AddNodeToArea(station, areaAt(area));
            // The mirror appends even when the station is already there, because the model keeps
            // duplicates too.
            areas[area].second.push_back(station);
            break;
        case 2:
            model.RemoveNodeFromArea(station, areaAt(area));
            leave(areas[area].second);
            break;
        case 3:
            model.RemoveNode(station);
            for (auto& held : areas)
                leave(held.second);
            stations.erase(stations.begin() + static_cast<std::ptrdiff_t>(which));
            break;
        case 4:
            if (random() % 4 == 0) {
                model.RemoveArea(areaAt(area));
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(area));
            }
            break;
        default:
            break;
        }
        ASSERT_EQ(AreasOf(model).size(), areas.size()) << "step " << step;
        for (const auto& [held, expected] : areas)
            ASSERT_EQ(ElementsOf<WYNRouteMapCell>(&held->nodes), expected) << "step " << step;
        for (WYNRouteMapCell* each : stations) {
            WYNRouteMapArea* first = nullptr;
            for (const auto& [held, expected] : areas)
                if (!first && std::find(expected.begin(), expected.end(), each) != expected.end())
                    first = held;
            ASSERT_EQ(model.GetNodeArea(each), first) << "step " << step;
        }
    }
    ExpectWellFormed(model);
}

// An area holds stations of its own model only, so that no area keeps a
// station that is not in the model: a prototype or another model's station
// is not added, nor is a station added to another model's area.
TEST_F(StationAreas, AreasTakeOnlyTheModelsOwnStations)
{
    // The prototype from CreateCell is not in the model. Giving it identifier 1, the same as
    // stations[0], checks that membership goes by the model's own cells and not by identifier.
    ql::Owned<ql::ICell> prototype(model.CreateCell());
    dynamic_cast<GraphCell&>(*prototype).id = 1;
    model.AddNodeToArea(dynamic_cast<GraphCell*>(prototype.get()), a);
    // The prototype is destroyed here, so a would be left naming a cell that no longer exists if
    // it had been accepted.
    prototype.reset();
    WYNRouteMapModel other;
    WYNRouteMapCell* foreign = AddStationAt(other, 0, 0);
    model.AddNodeToArea(foreign, a);
    model.AddNodeToArea(nullptr, a);
    WYNRouteMapArea* otherArea = other.AddArea();
    model.AddNodeToArea(stations[0], otherArea);
    model.AddNodeToArea(stations[0], nullptr);
    EXPECT_EQ(a->nodes.GetCount(), 0);
    EXPECT_EQ(otherArea->nodes.GetCount(), 0);
    ExpectWellFormed(model);
    ExpectWellFormed(other);
    // With the prototype and the other model's station gone, the model's
    // record still names no station but its own.
    other.RemoveNode(foreign);
    WYNRouteMapModel read;
    ASSERT_TRUE(Load(read, Save(model)).read);
    ASSERT_EQ(AreasOf(read).size(), 3u);
    EXPECT_EQ(IdsOf(*AreasOf(read)[0]), (Ids{}));
}

// ---- Stations ----

TEST(Station, TheModelNamesNewStationsAndABlankCellHasNoName)
{
    WYNRouteMapModel model;
    ql::Owned<ql::ICell> created(model.CreateCell());
    auto* station = dynamic_cast<WYNRouteMapCell*>(created.get());
    ASSERT_NE(station, nullptr);
    // 新規マス
    EXPECT_EQ(HexText(BytesOf(station->GetName())), HexText(Hex("90 56 8B 4B 83 7D 83 58")));
    EXPECT_EQ(station->id, 0);

    // NewInstance gives a blank station: every text empty, both flags off, no texts in the list
    // and identifier 0.
    ql::Owned<ql::ICell> blank(station->NewInstance());
    auto* empty = dynamic_cast<WYNRouteMapCell*>(blank.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->GetName(), "");
    EXPECT_STREQ(empty->GetExtraText(), "");
    EXPECT_STREQ(empty->GetStopEvent(), "");
    EXPECT_STREQ(empty->GetPassEvent(), "");
    EXPECT_FALSE(empty->stopOver);
    EXPECT_FALSE(empty->forcedStop);
    EXPECT_TRUE(empty->textList.empty());
    EXPECT_EQ(empty->id, 0);

    // A station added through the model keeps its prototype's name.
    EXPECT_EQ(HexText(BytesOf(AddStationAt(model, 0, 0)->GetName())), HexText(Hex("90 56 8B 4B 83 7D 83 58")));
}

TEST(Station, TextsSetToNullAreEmpty)
{
    WYNRouteMapCell station;
    station.SetName("n");
    // Setting null after "n" empties the name rather than keeping the old one.
    station.SetName(nullptr);
    station.SetExtraText(nullptr);
    station.SetStopEvent(nullptr);
    station.SetPassEvent(nullptr);
    EXPECT_STREQ(station.GetName(), "");
    EXPECT_STREQ(station.GetExtraText(), "");
    EXPECT_STREQ(station.GetStopEvent(), "");
    EXPECT_STREQ(station.GetPassEvent(), "");
}

// Every field differs from a blank station, and the text list has an empty middle entry, so a copy
// that drops or skips entries would show.
WYNRouteMapCell FullStation()
{
    WYNRouteMapCell station;
    station.id = 12;
    station.x = -40;
    station.y = 77;
    station.SetName("Tokyo");
    station.SetExtraText("extra");
    station.SetStopEvent("stop");
    station.SetPassEvent("pass");
    station.stopOver = true;
    station.forcedStop = true;
    station.textList = {"one", "", "three"};
    return station;
}

TEST(Station, CopyFromCopiesEveryField)
{
    WYNRouteMapCell source = FullStation();
    WYNRouteMapCell copy;
    // The old list is replaced, not appended to.
    copy.textList = {"old"};
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.id, 12);
    EXPECT_EQ(copy.x, -40);
    EXPECT_EQ(copy.y, 77);
    EXPECT_STREQ(copy.GetName(), "Tokyo");
    EXPECT_STREQ(copy.GetExtraText(), "extra");
    EXPECT_STREQ(copy.GetStopEvent(), "stop");
    EXPECT_STREQ(copy.GetPassEvent(), "pass");
    EXPECT_TRUE(copy.stopOver);
    EXPECT_TRUE(copy.forcedStop);
    EXPECT_EQ(copy.textList, (std::vector<std::string>{"one", "", "three"}));
}

// A plain node gives only what it has: identifier and position.
TEST(Station, CopyFromAPlainNodeKeepsTheStationsOwnFields)
{
    WYNRouteMapCell station = FullStation();
    GraphCell plain;
    plain.id = 3;
    plain.x = 1;
    plain.y = 2;
    // A plain GraphCell supplies only identifier and position; the station's texts, flags and list
    // stay as they were.
    station.CopyFrom(&plain);
    EXPECT_EQ(station.id, 3);
    EXPECT_EQ(station.x, 1);
    EXPECT_EQ(station.y, 2);
    EXPECT_STREQ(station.GetName(), "Tokyo");
    EXPECT_EQ(station.textList.size(), 3u);
}

// A station added to the model is a copy of the prototype with every field.
TEST(Station, AddNodeCopiesEveryFieldOfThePrototype)
{
    WYNRouteMapModel model;
    WYNRouteMapCell prototype = FullStation();
    model.AddNode(&prototype);
    // AddNode writes the new identifier back into the prototype; the first station gets 1.
    EXPECT_EQ(prototype.id, 1);
    auto* station = dynamic_cast<WYNRouteMapCell*>(model.FindNode(1));
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->x, -40);
    EXPECT_STREQ(station->GetPassEvent(), "pass");
    EXPECT_TRUE(station->forcedStop);
    EXPECT_EQ(station->textList, (std::vector<std::string>{"one", "", "three"}));
}

// ---- Properties ----

TEST(RouteMapProperty, PicturesAreCopiedBothWays)
{
    WYNRouteMapModel model;
    ql::Owned<ql::IModelProperty> made(model.CreateProperty());
    auto* property = dynamic_cast<route_map::WYNRouteMapModelProperty*>(made.get());
    ASSERT_NE(property, nullptr);
    // A fresh property has empty 0 x 0 pictures with no pixels.
    EXPECT_EQ(ValueOf(property->nodePicture), (PictureValue{0, 0, {}}));

    property->data = route_map::GraphModelData{20, 24};
    // From the expected values, Fill sets width x height x 4 bytes counting up from the start
    // value: 2 x 1 from 0x01 gives 01 to 08.
    Fill(property->nodePicture, 2, 1, 0x01);
    Fill(property->linkPicture, 1, 2, 0x11);
    Fill(property->connectionPicture, 1, 1, 0x21);
    // SetProperty takes its own copies of the pixels, so the changes to the property below leave
    // the model untouched.
    model.SetProperty(property);
    // Changing the property afterwards does not reach the model.
    property->nodePicture.Get()->pixels[0] = 0xEE;
    Fill(property->linkPicture, 3, 3, 0x00);
    EXPECT_EQ(ValueOf(model.nodePicture), (PictureValue{2, 1, Hex("0102030405060708")}));
    EXPECT_EQ(ValueOf(model.linkPicture), (PictureValue{1, 2, Hex("1112131415161718")}));
    EXPECT_EQ(ValueOf(model.connectionPicture), (PictureValue{1, 1, Hex("21222324")}));
    EXPECT_EQ(NodeSizeOf(model), (std::vector<int32_t>{20, 24}));

    route_map::WYNRouteMapModelProperty read;
    model.GetProperty(&read);
    EXPECT_EQ(read.data.nodeWidth, 20);
    EXPECT_EQ(read.data.nodeHeight, 24);
    EXPECT_EQ(ValueOf(read.nodePicture), (PictureValue{2, 1, Hex("0102030405060708")}));
    EXPECT_EQ(ValueOf(read.connectionPicture), (PictureValue{1, 1, Hex("21222324")}));
    // GetProperty also hands out separate pixel storage, which the write on the next line
    // confirms.
    EXPECT_NE(read.nodePicture.Get()->pixels, model.nodePicture.Get()->pixels);
    read.nodePicture.Get()->pixels[1] = 0xEE;
    EXPECT_EQ(model.nodePicture.Get()->pixels[1], 0x02);
}

// A plain graph property carries no pictures: the route map leaves it and
// itself alone.
TEST(RouteMapProperty, APlainGraphPropertyIsIgnored)
{
    WYNRouteMapModel model;
    Fill(model.nodePicture, 1, 1, 0x30);
    route_map::GraphModelProperty plain;
    plain.data = route_map::GraphModelData{5, 6};
    model.SetProperty(&plain);
    // The plain property is ignored, so the node size stays at its default of 16 x 16.
    EXPECT_EQ(NodeSizeOf(model), (std::vector<int32_t>{16, 16}));
    model.GetProperty(&plain);
    EXPECT_EQ(plain.data.nodeWidth, 5);
    EXPECT_EQ(plain.data.nodeHeight, 6);
    // Null is ignored in both directions, and the node picture keeps its pixels.
    model.SetProperty(nullptr);
    model.GetProperty(nullptr);
    EXPECT_EQ(ValueOf(model.nodePicture), (PictureValue{1, 1, Hex("30313233")}));
}

struct NodeSizeCase {
    const char* name;
    int32_t width;
    int32_t height;
    std::vector<int32_t> held;
};

void PrintTo(const NodeSizeCase& c, std::ostream* out) { *out << c.name; }

class NodeSizes : public ::testing::TestWithParam<NodeSizeCase> {};

TEST_P(NodeSizes, AreHeldToWhatAPictureMayHave)
{
    const NodeSizeCase& c = GetParam();
    GraphModel plain;
    WYNRouteMapModel map;
    // A plain graph model and a route map model must limit node sizes the same way.
    for (GraphModel* model : {static_cast<GraphModel*>(&plain), static_cast<GraphModel*>(&map)}) {
        SetNodeSize(*model, c.width, c.height);
        EXPECT_EQ(NodeSizeOf(*model), c.held);
    }
}

// Each dimension is held to 0..16384 on its own: -1 becomes 0, INT32_MAX becomes 16384, and
// INT32_MIN becomes 0 while 3 stays 3.
INSTANTIATE_TEST_SUITE_P(Table, NodeSizes,
                         ::testing::Values(NodeSizeCase{"Ordinary", 7, 9, {7, 9}},
                                           NodeSizeCase{"Zero", 0, 0, {0, 0}},
                                           NodeSizeCase{"Largest", 16384, 16384, {16384, 16384}},
                                           NodeSizeCase{"Negative", -1, -5, {0, 0}},
                                           NodeSizeCase{"TooLarge", 16385, INT32_MAX, {16384, 16384}},
                                           NodeSizeCase{"Smallest", INT32_MIN, 3, {0, 3}}),
                         [](const ::testing::TestParamInfo<NodeSizeCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Copies ----

// The source has stations 1, 3 and 4 (2 was removed), two links, two areas
// and pictures; the copy had stations, areas and pictures of its own.
TEST(RouteMapCopy, GivesExactlyTheOthersAreasWithTheirStations)
{
    WYNRouteMapModel source;
    AddStationAt(source, 1, 1)->SetName("one");
    AddStationAt(source, 2, 2);
    AddStationAt(source, 3, 3)->SetName("three");
    WYNRouteMapCell* four = AddStationAt(source, 4, 4);
    four->textList = {"t"};
    four->stopOver = true;
    // Removing station 2 leaves a gap; the copy must keep identifiers 1, 3 and 4 rather than
    // renumbering.
    source.RemoveNode(source.FindNode(2));
    Link(source, 1, 3);
    Link(source, 4, 1);
    WYNRouteMapArea* west = source.AddArea();
    WYNRouteMapArea* east = source.AddArea();
    west->SetName("west");
    west->SetColor(route_map::Colour{1, 2, 3, 0});
    east->SetName("east");
    east->SetColor(route_map::Colour{4, 5, 6, 0});
    source.AddNodeToArea(source.FindNode(4), west);
    source.AddNodeToArea(source.FindNode(1), west);
    source.AddNodeToArea(source.FindNode(3), east);
    Fill(source.nodePicture, 2, 1, 0x01);
    Fill(source.connectionPicture, 1, 1, 0x21);

    WYNRouteMapModel copy;
    // The copy starts with five stations and three areas of its own, each holding one station; all
    // of them are replaced.
    for (int i = 0; i < 5; ++i)
        AddStationAt(copy, i, 0);
    for (int i = 0; i < 3; ++i)
        copy.AddNodeToArea(copy.FindNode(i + 1), copy.AddArea());
    // The copy's own 3 x 1 link picture is replaced by the source's empty one.
    Fill(copy.linkPicture, 3, 1, 0x40);

    copy.CopyFrom(&source);
    EXPECT_EQ(IdsOf(copy), (Ids{1, 3, 4}));
    EXPECT_EQ(LinkIdsOf(copy), (LinkIds{{1, 3}, {4, 1}}));
    // The next identifier follows the source's highest, 4, rather than the copy's earlier five
    // stations.
    EXPECT_EQ(copy.NextId(), 5);
    auto* copiedFour = dynamic_cast<WYNRouteMapCell*>(copy.FindNode(4));
    ASSERT_NE(copiedFour, nullptr);
    // The copied station is a new object with the same fields, not the source's cell.
    EXPECT_NE(copiedFour, four);
    EXPECT_EQ(copiedFour->textList, (std::vector<std::string>{"t"}));
    EXPECT_TRUE(copiedFour->stopOver);
    EXPECT_STREQ(dynamic_cast<WYNRouteMapCell&>(*copy.FindNode(3)).GetName(), "three");

    const std::vector<WYNRouteMapArea*> areas = AreasOf(copy);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0]->name, "west");
    EXPECT_EQ(HexText(ColourBytes(*areas[0])), HexText(Hex("01 02 03 00")));
    // Stations keep the order in which they joined the area: 4, then 1.
    EXPECT_EQ(IdsOf(*areas[0]), (Ids{4, 1}));
    EXPECT_EQ(areas[1]->name, "east");
    EXPECT_EQ(HexText(ColourBytes(*areas[1])), HexText(Hex("04 05 06 00")));
    EXPECT_EQ(IdsOf(*areas[1]), (Ids{3}));
    EXPECT_NE(areas[0], west);
    // Area lookups in the copy give the copy's own areas, not the source's.
    EXPECT_EQ(copy.GetNodeArea(copy.FindNode(1)), areas[0]);
    // Three areas made before and two by the copy.
    EXPECT_EQ(copy.areaCounter, 5);

    EXPECT_EQ(ValueOf(copy.nodePicture), (PictureValue{2, 1, Hex("0102030405060708")}));
    EXPECT_EQ(ValueOf(copy.linkPicture), (PictureValue{0, 0, {}}));
    EXPECT_EQ(ValueOf(copy.connectionPicture), (PictureValue{1, 1, Hex("21222324")}));
    EXPECT_NE(copy.nodePicture.Get()->pixels, source.nodePicture.Get()->pixels);
    ExpectWellFormed(copy);

    // The copy stands alone: the source's end leaves it whole.
    WYNRouteMapModel written;
    // Copying the copy again and saving both gives identical bytes.
    written.CopyFrom(&copy);
    EXPECT_EQ(HexText(Save(written)), HexText(Save(copy)));
}

TEST(RouteMapCopy, OfAnotherKindOrOfItselfChangesNothing)
{
    WYNRouteMapModel model;
    AddStationAt(model, 1, 1);
    model.AddNodeToArea(model.FindNode(1), model.AddArea());
    const Bytes before = Save(model);
    GraphModel plain;
    AddNodeAt(plain, 5, 5);
    // Copying from a plain graph model, from itself or from null leaves the saved record byte for
    // byte unchanged.
    model.CopyFrom(&plain);
    model.CopyFrom(&model);
    model.CopyFrom(nullptr);
    EXPECT_EQ(HexText(Save(model)), HexText(before));
    // IsSameKind is one-sided: a plain model accepts a route map, but a route map refuses a plain
    // model.
    EXPECT_TRUE(model.IsSameKind(&model));
    EXPECT_FALSE(model.IsSameKind(&plain));
    EXPECT_TRUE(plain.IsSameKind(&model));
}

TEST(RouteMapKinds, TheModelMakesRouteMapPartsNewAndEmpty)
{
    WYNRouteMapModel model;
    AddStationAt(model, 1, 1);
    model.AddArea();
    // NewInstance gives an empty route map with the counter at 0, whatever the source holds.
    ql::Owned<ql::IModel> fresh(model.NewInstance());
    auto* map = dynamic_cast<WYNRouteMapModel*>(fresh.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetNodes()->GetCount(), 0);
    EXPECT_EQ(map->GetAreas()->GetCount(), 0);
    EXPECT_EQ(map->areaCounter, 0);
    // Addresses, fresh addresses and links come back as the route map's own kinds.
    ql::Owned<ql::IAddress> address(model.CreateAddress());
    EXPECT_NE(dynamic_cast<route_map::WYNRouteMapAddress*>(address.get()), nullptr);
    ql::Owned<ql::IAddress> again(address->NewInstance());
    EXPECT_NE(dynamic_cast<route_map::WYNRouteMapAddress*>(again.get()), nullptr);
    ql::Owned<ql::IObject> link(model.NewLink());
    EXPECT_NE(dynamic_cast<route_map::WYNRouteMapLink*>(link.get()), nullptr);
}

}  // namespace
}  // namespace route_map_test
