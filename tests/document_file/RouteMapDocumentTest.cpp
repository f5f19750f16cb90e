// Route maps in whole documents, through the real modules and the plug-in
// manager as a host uses them: every station with its texts, flags and text
// list, every link, every area with its stations and the three pictures come
// back from a saved document in the order they were saved, wherever the
// route map layers stand; a loaded map goes on numbering and editing as the
// saved one would have; and a document whose route map record is damaged is
// refused whole.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ByteText.h"
#include "DocumentFixture.h"
#include "Documents.h"
#include "RouteMapModel.h"

namespace document_file_test {
namespace {

using route_map::WYNRouteMapModel;

// ---- What a route map holds ----

struct Station {
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::string name;
    std::string extraText;
    std::string stopEvent;
    std::string passEvent;
    bool stopOver = false;
    bool forcedStop = false;
    std::vector<std::string> textList;

    bool operator==(const Station& other) const
    {
        return id == other.id && x == other.x && y == other.y && name == other.name &&
               extraText == other.extraText && stopEvent == other.stopEvent && passEvent == other.passEvent &&
               stopOver == other.stopOver && forcedStop == other.forcedStop && textList == other.textList;
    }
};

void PrintTo(const Station& station, std::ostream* out)
{
    *out << "#" << station.id << " '" << station.name << "' at (" << station.x << ", " << station.y << "), extra '"
         << station.extraText << "', stop '" << station.stopEvent << "', pass '" << station.passEvent << "'"
         << (station.stopOver ? ", stop-over" : "") << (station.forcedStop ? ", forced stop" : "") << ", "
         << station.textList.size() << " listed texts";
}

struct Area {
    std::string name;
    uint8_t colour[4] = {};
    std::vector<int32_t> stations;

    bool operator==(const Area& other) const
    {
        return name == other.name && std::memcmp(colour, other.colour, sizeof colour) == 0 &&
               stations == other.stations;
    }
};

void PrintTo(const Area& area, std::ostream* out)
{
    *out << "'" << area.name << "' colour " << int{area.colour[0]} << "," << int{area.colour[1]} << ","
         << int{area.colour[2]} << "," << int{area.colour[3]} << ", stations";
    for (int32_t id : area.stations)
        *out << " #" << id;
}

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // rows without padding

    bool operator==(const Picture& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

void PrintTo(const Picture& picture, std::ostream* out)
{
    *out << picture.width << " x " << picture.height << ", " << picture.pixels.size() << " bytes";
}

// A route map as its model holds it; links by their ends' identifiers.
struct RouteMapState {
    int32_t nextId = 0;
    ql::Extent extent{0, 0};
    ql::Extent nodeSize{0, 0};
    std::vector<Station> stations;
    std::vector<std::pair<int32_t, int32_t>> links;
    std::vector<Area> areas;
    Picture nodePicture;
    Picture linkPicture;
    Picture connectionPicture;
};

void ExpectSame(const RouteMapState& actual, const RouteMapState& expected)
{
    EXPECT_EQ(actual.nextId, expected.nextId);
    EXPECT_EQ(actual.extent.width, expected.extent.width);
    EXPECT_EQ(actual.extent.height, expected.extent.height);
    EXPECT_EQ(actual.nodeSize.width, expected.nodeSize.width);
    EXPECT_EQ(actual.nodeSize.height, expected.nodeSize.height);
    EXPECT_EQ(actual.stations, expected.stations);
    EXPECT_EQ(actual.links, expected.links);
    EXPECT_EQ(actual.areas, expected.areas);
    EXPECT_EQ(actual.nodePicture, expected.nodePicture);
    EXPECT_EQ(actual.linkPicture, expected.linkPicture);
    EXPECT_EQ(actual.connectionPicture, expected.connectionPicture);
}

Picture PictureOf(const ql::Image32& image)
{
    Picture picture{image.width, image.height, {}};
    for (int32_t y = 0; y < image.height; ++y)
        picture.pixels.insert(picture.pixels.end(), image.rows[static_cast<std::size_t>(y)],
                              image.rows[static_cast<std::size_t>(y)] + image.width * 4);
    return picture;
}

int32_t IdOf(ql::IObject* node)
{
    auto* cell = dynamic_cast<route_map::GraphCell*>(node);
    if (!cell) {
        ADD_FAILURE() << "not a node";
        return -1;
    }
    return cell->id;
}

// The node size and pictures are read through the model property, as the
// map dialog reads them.
RouteMapState StateOf(WYNRouteMapModel* model)
{
    RouteMapState state;
    state.nextId = model->NextId();
    model->GetExtent(&state.extent);
    ql::Owned<ql::IModelProperty> property(model->CreateProperty());
    auto* settings = dynamic_cast<route_map::WYNRouteMapModelProperty*>(property.get());
    if (!settings) {
        ADD_FAILURE() << "the model property has no pictures";
        return state;
    }
    model->GetProperty(settings);
    state.nodeSize = ql::Extent{settings->data.nodeWidth, settings->data.nodeHeight};
    state.nodePicture = PictureOf(*settings->nodePicture.Get());
    state.linkPicture = PictureOf(*settings->linkPicture.Get());
    state.connectionPicture = PictureOf(*settings->connectionPicture.Get());
    ql::ForEach(model->GetNodes(), [&](ql::IObject* object) {
        auto* cell = dynamic_cast<route_map::WYNRouteMapCell*>(object);
        if (!cell) {
            ADD_FAILURE() << "a node that is no station";
            return;
        }
        state.stations.push_back(Station{cell->id, cell->x, cell->y, cell->GetName(), cell->GetExtraText(),
                                         cell->GetStopEvent(), cell->GetPassEvent(), cell->stopOver,
                                         cell->forcedStop, cell->textList});
    });
    ql::ForEach(model->GetLinks(), [&](ql::IObject* object) {
        auto* link = static_cast<ql::IPair*>(object);
        state.links.emplace_back(IdOf(link->GetLeft()), IdOf(link->GetRight()));
    });
    ql::ForEach(model->GetAreas(), [&](ql::IObject* object) {
        auto* area = static_cast<route_map::WYNRouteMapArea*>(object);
        route_map::Colour colour{};
        area->GetColor(&colour);
        Area read{area->GetName(), {colour.blue, colour.green, colour.red, colour.zero}, {}};
        ql::ForEach(&area->nodes, [&](ql::IObject* node) { read.stations.push_back(IdOf(node)); });
        state.areas.push_back(std::move(read));
    });
    return state;
}

// ---- The maps ----

// The first colours a new map gives its areas, blue, green, red.
const uint8_t kFirstAreaColours[][3] = {{128, 128, 128}, {0, 0, 255}, {0, 255, 0}, {0, 255, 255}, {255, 0, 0}};

std::string DefaultAreaName(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, WYNRouteMapModel::kNewAreaFormat, number);
    return name;
}

Picture SketchedPicture(const PictureSketch& sketch)
{
    return Picture{sketch.width, sketch.height, SketchedPixels(sketch)};
}

bool Removed(const RouteMapSketch& sketch, int station)
{
    for (int gone : sketch.removed)
        if (gone == station)
            return true;
    return false;
}

// What a new map of the given extent holds once filled with the sketch: the
// stations numbered from 1 in the order added, less those removed, and no
// link or area place of theirs. The sketches add no link twice and none to
// its own station.
RouteMapState Expected(const RouteMapSketch& sketch, ql::Extent extent)
{
    RouteMapState state;
    state.nextId = static_cast<int32_t>(sketch.stations.size()) + 1;
    state.extent = extent;
    state.nodeSize = sketch.nodeSize;
    for (std::size_t i = 0; i < sketch.stations.size(); ++i) {
        const StationSketch& station = sketch.stations[i];
        if (!Removed(sketch, static_cast<int>(i)))
            state.stations.push_back(Station{static_cast<int32_t>(i) + 1, station.at.x, station.at.y, station.name,
                                             station.extraText, station.stopEvent, station.passEvent,
                                             station.stopOver, station.forcedStop, station.textList});
    }
    for (const auto& [from, to] : sketch.links)
        if (!Removed(sketch, from) && !Removed(sketch, to))
            state.links.emplace_back(from + 1, to + 1);
    for (std::size_t i = 0; i < sketch.areas.size(); ++i) {
        const AreaSketch& sketched = sketch.areas[i];
        Area area;
        area.name = sketched.named ? sketched.name : DefaultAreaName(static_cast<int>(i) + 1);
        std::memcpy(area.colour, sketched.named ? sketched.colour : kFirstAreaColours[i], 3);
        for (int station : sketched.stations)
            if (!Removed(sketch, station))
                area.stations.push_back(station + 1);
        state.areas.push_back(std::move(area));
    }
    state.nodePicture = SketchedPicture(sketch.nodePicture);
    state.linkPicture = SketchedPicture(sketch.linkPicture);
    state.connectionPicture = SketchedPicture(sketch.connectionPicture);
    return state;
}

// Eight stations: Shift-JIS, empty and long texts, every pair of flags,
// text lists empty, of one empty text and of several, a position left of
// and above the page and one at its far corner, a station with no link and
// no area. Links run both ways between the first station and Harbour.
// Harbour and Dock stand in two areas; one area is left empty, another
// loses its only station when that station is removed, which also takes
// two links.
const RouteMapSketch kMainMap{
    {24, 20},
    {
        {"\x89\x77", {32, 48}, "", "\x92\xe2\x8e\x7e", "", true, false, {}},
        {"Harbour", {100, 48}, "extra text", "", "pass event", false, true, {"first", "", "third"}},
        {"", {100, 120}, "", "", "", true, true, {""}},
        {"North", {-16, -8}, "n", "stop", "pass", false, false, {"\x96\x6b"}},
        {"Removed", {300, 300}, "", "", "", false, false, {"gone"}},
        {"Dock", {639, 479}, std::string(300, 'x'), "", "", true, false, {std::string(260, 'y')}},
        {"East", {400, 200}, "", "", "", false, false, {}},
        {"Alone", {500, 20}, "", "", "", false, false, {}},
    },
    {{0, 1}, {1, 0}, {1, 2}, {2, 5}, {5, 6}, {6, 3}, {4, 0}, {3, 4}, {6, 1}},
    {
        {true, "Coast", {10, 20, 30}, {1, 0, 4, 5}},
        {false, "", {}, {5, 6, 1}},
        {true, "Empty", {0, 0, 255}, {}},
        {true, "Island", {1, 2, 3}, {4}},
        {false, "", {}, {2}},
    },
    {4},
    {5, 3, 0x10},
    {4, 4, 0x20},
    {3, 2, 0x30},
};

// A smaller map, told apart from the main one by every name.
const RouteMapSketch kSecondMap{
    {16, 16},
    {
        {"West", {10, 10}, "", "", "", false, true, {}},
        {"Mill", {40, 10}, "", "on stop", "", true, false, {"a", "b"}},
        {"Ford", {40, 40}, "ford", "", "", false, false, {}},
    },
    {{0, 1}, {1, 2}, {2, 1}},
    {{true, "Fields", {1, 1, 1}, {0, 2}}, {false, "", {}, {}}},
    {},
    {2, 2, 0x40},
    {1, 3, 0x50},
    {6, 1, 0x60},
};

// ---- Where the maps stand ----

// A filled map: the board's own route map, or a new route map layer on a
// page or in the page's first layer (the board's background group).
struct Placed {
    int page;
    bool own;
    bool inGroup;
    const char* name;
    const RouteMapSketch* sketch;
};

struct Layout {
    const char* name;
    std::vector<Placed> maps;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const Layout kLayouts[] = {
    {"the_board_route_map", {{0, true, false, "map A", &kMainMap}}},
    {"a_route_map_in_the_background_group", {{0, false, true, "map A", &kMainMap}}},
    {"two_route_maps_on_the_board",
     {{0, true, false, "map A", &kMainMap}, {0, false, false, "map B", &kSecondMap}}},
    {"a_route_map_on_each_page", {{0, true, false, "map A", &kMainMap}, {1, false, false, "map B", &kSecondMap}}},
};

ql::Extent PageSize(ql::IDocument* document, int page)
{
    ql::Extent size{0, 0};
    PageAt(document, page)->GetSize(&size);
    return size;
}

class RouteMapDocument : public DocumentFixture {
protected:
    WYNRouteMapModel* MapNamed(ql::IDocument* document, const char* name)
    {
        WYNRouteMapModel* model = RouteMapOf(plugIns, Named(document, name));
        EXPECT_NE(model, nullptr) << "no route map named " << name;
        return model;
    }

    // Every route map of the document, in the order of its pages and layers.
    std::vector<RouteMapState> AllMaps(ql::IDocument* document)
    {
        std::vector<RouteMapState> maps;
        for (ql::ILayer* layer : AllLayers(document))
            if (WYNRouteMapModel* model = RouteMapOf(plugIns, layer))
                maps.push_back(StateOf(model));
        return maps;
    }

    // The board-game document with the maps of the layout; null when
    // anything could not be made.
    ql::IDocument* MakeMaps(const Layout& layout)
    {
        ql::IDocument* document = MakeBoardDocument(plugIns);
        if (!document)
            return nullptr;
        bool filled = true;
        for (const Placed& placed : layout.maps) {
            ql::IPage* page = PageAt(document, placed.page);
            ql::ILayer* layer = nullptr;
            if (placed.own)
                layer = LayerAt(page->GetLayers(), 1);
            else
                layer = AddLayer(plugIns, "WYNRouteMapLayer", page,
                                 placed.inGroup ? LayerAt(page->GetLayers(), 0)->GetChildren() : page->GetLayers());
            if (layer)
                layer->SetName(placed.name);
            filled = filled && layer && FillRouteMap(RouteMapOf(plugIns, layer), *placed.sketch);
        }
        if (!filled) {
            plugIns->SweepDocument(document);
            return nullptr;
        }
        return document;
    }

};

// ---- Saving and loading ----

class RouteMapLayout : public RouteMapDocument, public ::testing::WithParamInterface<Layout> {};

// The route maps left as the board made them (with the module's pictures)
// come back too, each in its own layer.
TEST_P(RouteMapLayout, EveryStationLinkAreaAndPictureComesBackInOrder)
{
    const Layout& layout = GetParam();
    ql::IDocument* document = MakeMaps(layout);
    ASSERT_NE(document, nullptr);
    for (const Placed& placed : layout.maps) {
        SCOPED_TRACE(placed.name);
        WYNRouteMapModel* model = MapNamed(document, placed.name);
        ASSERT_NE(model, nullptr);
        ExpectSame(StateOf(model), Expected(*placed.sketch, PageSize(document, placed.page)));
    }
    const std::vector<RouteMapState> before = AllMaps(document);

    ql::IDocument* loaded = Reload(document);
    ASSERT_NE(loaded, nullptr);
    for (const Placed& placed : layout.maps) {
        SCOPED_TRACE(placed.name);
        WYNRouteMapModel* model = MapNamed(loaded, placed.name);
        ASSERT_NE(model, nullptr);
        ExpectSame(StateOf(model), Expected(*placed.sketch, PageSize(loaded, placed.page)));
    }
    const std::vector<RouteMapState> after = AllMaps(loaded);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("route map " + std::to_string(i));
        ExpectSame(after[i], before[i]);
    }
    plugIns->SweepDocument(loaded);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RouteMapLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// A loaded map numbers new stations after every identifier it was saved
// with, removed ones included, finds its stations by identifier and takes
// a removed station's links and area places with it.
TEST_F(RouteMapDocument, LoadedMapGoesOnNumberingAndEditing)
{
    ql::IDocument* document = MakeMaps(kLayouts[0]);
    ASSERT_NE(document, nullptr);
    ql::IDocument* loaded = Reload(document);
    ASSERT_NE(loaded, nullptr);
    WYNRouteMapModel* model = MapNamed(loaded, "map A");
    ASSERT_NE(model, nullptr);
    ql::Owned<ql::ICell> cell(model->CreateCell());
    auto* prototype = dynamic_cast<route_map::WYNRouteMapCell*>(cell.get());
    ASSERT_NE(prototype, nullptr);
    prototype->x = 7;
    prototype->y = 9;
    model->AddNode(prototype);
    const int32_t added = prototype->id;
    EXPECT_EQ(added, static_cast<int32_t>(kMainMap.stations.size()) + 1);

    // Harbour (2) is in two areas and has four links.
    constexpr int32_t kHarbour = 2;
    route_map::GraphCell* harbour = model->FindNode(kHarbour);
    ASSERT_NE(harbour, nullptr);
    model->AddLink(harbour, model->FindNode(added));
    model->AddLink(model->FindNode(added), model->FindNode(1));
    model->AddNodeToArea(model->FindNode(added), model->Areas().at(2));
    model->RemoveNode(harbour);
    const RouteMapState edited = StateOf(model);
    for (const Station& station : edited.stations)
        EXPECT_NE(station.id, kHarbour);
    EXPECT_EQ(edited.links, (std::vector<std::pair<int32_t, int32_t>>{{3, 6}, {6, 7}, {7, 4}, {added, 1}}));
    ASSERT_EQ(edited.areas.size(), 5u);
    EXPECT_EQ(edited.areas[0].stations, (std::vector<int32_t>{1, 6}));
    EXPECT_EQ(edited.areas[1].stations, (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(edited.areas[2].stations, (std::vector<int32_t>{added}));

    ql::IDocument* again = Reload(loaded);
    ASSERT_NE(again, nullptr);
    WYNRouteMapModel* reloaded = MapNamed(again, "map A");
    ASSERT_NE(reloaded, nullptr);
    ExpectSame(StateOf(reloaded), edited);
    plugIns->SweepDocument(again);
}

// The fuzz corpus's route map document holds what its maker put in.
TEST_F(RouteMapDocument, CorpusDocumentHoldsStationsLinksAreasAndSmallPictures)
{
    ql::IDocument* document = MakeRouteMapDocument(plugIns);
    ASSERT_NE(document, nullptr);
    WYNRouteMapModel* model = RouteMapOf(plugIns, LayerAt(PageAt(document, 0)->GetLayers(), 1));
    ASSERT_NE(model, nullptr);
    const RouteMapState made = StateOf(model);
    EXPECT_EQ(made.stations.size(), 4u);
    EXPECT_EQ(made.links.size(), 4u);
    EXPECT_EQ(made.areas.size(), 3u);
    for (const Picture* picture : {&made.nodePicture, &made.linkPicture, &made.connectionPicture})
        EXPECT_LE(picture->width * picture->height, 6);

    ql::IDocument* loaded = Reload(document);
    ASSERT_NE(loaded, nullptr);
    WYNRouteMapModel* reloaded = RouteMapOf(plugIns, LayerAt(PageAt(loaded, 0)->GetLayers(), 1));
    ASSERT_NE(reloaded, nullptr);
    ExpectSame(StateOf(reloaded), made);
    plugIns->SweepDocument(loaded);
}

// ---- A damaged route map record ----

int32_t Int32At(const Bytes& bytes, std::size_t offset)
{
    const Bytes four = Slice(bytes, offset, 4);
    int32_t value = 0;
    if (four.size() == 4)
        std::memcpy(&value, four.data(), 4);
    return value;
}

// Where the parts of the first route map layer's record stand in a saved
// stream. The layer's block is the first whose 84-byte layer header names
// the route map class (after five 32-bit fields); the header is followed by
// the layer record (three texts of a 32-bit length and their bytes, a flag
// byte, the position's 8 bytes, the 32-bit opacity, the visibility byte),
// then the model record: the next identifier, extent, node size and 128
// reserved bytes; the station count and each station's identifier and
// position; the link count and each link's two identifiers; each station's
// data (a 32-bit 0, four texts, two flag bytes, the text list's count and
// texts, every text a 32-bit length and its bytes); the area count and each
// area's name length, name, colour, station count and identifiers; the
// three pictures (width, height, pixels); 1024 reserved bytes.
struct RouteMapRecord {
    std::size_t block = 0;
    std::size_t blockEnd = 0;
    std::size_t stationCount = 0;
    std::size_t linkCount = 0;
    std::vector<std::size_t> stationData;
    std::vector<std::size_t> textLists;  // each station's text count
    std::size_t areaCount = 0;
    std::vector<std::size_t> areas;
    std::vector<std::size_t> areaStations;  // each area's station count
    std::size_t pictures = 0;
    std::size_t reserved = 0;
    std::size_t end = 0;
};

RouteMapRecord FindRouteMapRecord(const Bytes& stream)
{
    constexpr std::size_t kLayerHeader = 84;
    constexpr const char* kClass = "WYNRouteMapLayer";
    RouteMapRecord record;
    for (std::size_t block : BlockOffsets(stream)) {
        if (Int32At(stream, block + 4) != static_cast<int32_t>(kLayerHeader) ||
            Slice(stream, block + 8 + 20, std::strlen(kClass) + 1) != Terminated(kClass))
            continue;
        record.block = block;
        record.blockEnd = block + 4 + static_cast<std::size_t>(static_cast<uint32_t>(Int32At(stream, block)));
        std::size_t at = block + 8 + kLayerHeader;
        const auto text = [&] { at += 4 + static_cast<std::size_t>(static_cast<uint32_t>(Int32At(stream, at))); };
        for (int i = 0; i < 3; ++i)
            text();
        at += 1 + 8 + 4 + 1;
        at += 4 + 8 + 8 + 128;
        record.stationCount = at;
        const std::size_t stations = static_cast<std::size_t>(Int32At(stream, at));
        at += 4 + stations * 12;
        record.linkCount = at;
        at += 4 + static_cast<std::size_t>(Int32At(stream, at)) * 8;
        for (std::size_t i = 0; i < stations && at < stream.size(); ++i) {
            record.stationData.push_back(at);
            at += 4;
            for (int j = 0; j < 4; ++j)
                text();
            at += 2;
            record.textLists.push_back(at);
            const std::size_t listed = static_cast<std::size_t>(Int32At(stream, at));
            at += 4;
            for (std::size_t j = 0; j < listed && at < stream.size(); ++j)
                text();
        }
        record.areaCount = at;
        const std::size_t areas = static_cast<std::size_t>(Int32At(stream, at));
        at += 4;
        for (std::size_t i = 0; i < areas && at < stream.size(); ++i) {
            record.areas.push_back(at);
            text();
            at += 4;
            record.areaStations.push_back(at);
            at += 4 + static_cast<std::size_t>(Int32At(stream, at)) * 4;
        }
        record.pictures = at;
        for (int i = 0; i < 3; ++i)
            at += 8 + static_cast<std::size_t>(Int32At(stream, at)) * static_cast<std::size_t>(Int32At(stream, at + 4)) * 4;
        record.reserved = at;
        record.end = at + 1024;
        return record;
    }
    ADD_FAILURE() << "no route map block";
    return record;
}

// The block ends at offset: the rest of the record and the layer's block
// are gone, the stream stays framed.
void CutAt(Bytes& stream, const RouteMapRecord& record, std::size_t offset)
{
    stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(offset),
                 stream.begin() + static_cast<std::ptrdiff_t>(record.blockEnd));
    PutInt32(stream, record.block, static_cast<int32_t>(offset - record.block - 4));
}

struct Damage {
    const char* name;
    void (*apply)(Bytes& stream, const RouteMapRecord& record);
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// The main map's areas: Coast (3 stations after the removal), the second
// default area (3), Empty, Island (emptied), the fourth default area (1).
const Damage kDamages[] = {
    {"cut_inside_the_first_area_name", [](Bytes& s, const RouteMapRecord& r) { CutAt(s, r, r.areas.at(0) + 4 + 2); }},
    {"cut_inside_an_area_station_list",
     [](Bytes& s, const RouteMapRecord& r) { CutAt(s, r, r.areaStations.at(1) + 4 + 6); }},
    {"cut_between_two_areas", [](Bytes& s, const RouteMapRecord& r) { CutAt(s, r, r.areas.at(3)); }},
    {"cut_after_the_area_count", [](Bytes& s, const RouteMapRecord& r) { CutAt(s, r, r.areas.at(0)); }},
    {"cut_inside_a_station_text_list",
     [](Bytes& s, const RouteMapRecord& r) { CutAt(s, r, r.textLists.at(1) + 4 + 4 + 2); }},
    {"cut_inside_the_pictures", [](Bytes& s, const RouteMapRecord& r) { CutAt(s, r, r.pictures + 8 + 5); }},
    {"cut_inside_the_reserved_bytes", [](Bytes& s, const RouteMapRecord& r) { CutAt(s, r, r.reserved + 1000); }},
    {"station_count_beyond_the_data", [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.stationCount, 100000); }},
    {"station_count_of_the_largest_value",
     [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.stationCount, INT32_MAX); }},
    {"negative_station_count", [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.stationCount, -1); }},
    {"link_count_beyond_the_data", [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.linkCount, 1 << 24); }},
    {"station_name_longer_than_the_data",
     [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.stationData.at(0) + 4, 1 << 20); }},
    {"station_name_length_of_all_ones",
     [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.stationData.at(0) + 4, -1); }},
    {"area_count_beyond_the_data", [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.areaCount, 1 << 20); }},
    {"negative_area_count", [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.areaCount, INT32_MIN); }},
    {"area_name_longer_than_the_data",
     [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.areas.at(0), 1 << 20); }},
    {"negative_area_name_length", [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.areas.at(0), -4); }},
    {"area_station_count_beyond_the_data",
     [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.areaStations.at(1), 1 << 20); }},
    {"picture_larger_than_the_data",
     [](Bytes& s, const RouteMapRecord& r) {
         PutInt32(s, r.pictures, 4096);
         PutInt32(s, r.pictures + 4, 4096);
     }},
    {"picture_wider_than_any_picture", [](Bytes& s, const RouteMapRecord& r) { PutInt32(s, r.pictures, INT32_MIN); }},
};

class DamagedRouteMap : public RouteMapDocument, public ::testing::WithParamInterface<Damage> {
protected:
    void SetUp() override
    {
        RouteMapDocument::SetUp();
        ql::IDocument* document = MakeMaps(kLayouts[0]);
        ASSERT_NE(document, nullptr);
        saved = Save(plugIns.get(), document);
        plugIns->SweepDocument(document);
        record = FindRouteMapRecord(saved);
    }
    void TearDown() override
    {
        Errors().clear();
        RouteMapDocument::TearDown();
    }

    Bytes saved;
    RouteMapRecord record;
};

// The walk found the main map's record where the layer's block holds it.
TEST_F(DamagedRouteMap, RecordIsFoundWhereTheLayerBlockHoldsIt)
{
    EXPECT_EQ(Int32At(saved, record.stationCount), 7);
    EXPECT_EQ(Int32At(saved, record.stationCount + 4), 1) << "the first station's identifier";
    EXPECT_EQ(Int32At(saved, record.linkCount), 7);
    EXPECT_EQ(Int32At(saved, record.areaCount), 5);
    const Bytes coast{'C', 'o', 'a', 's', 't'};
    EXPECT_EQ(Slice(saved, record.areas.at(0), 4 + 5), Int32s({5}) + coast);
    EXPECT_EQ(Slice(saved, record.pictures, 8), Int32s({5, 3}));
    EXPECT_EQ(Slice(saved, record.reserved, 1024), Bytes(1024, 0));
    EXPECT_LE(record.end, record.blockEnd);
    ql::IDocument* loaded = Load(plugIns.get(), saved);
    ASSERT_NE(loaded, nullptr) << "the undamaged stream";
    plugIns->SweepDocument(loaded);
}

TEST_P(DamagedRouteMap, DocumentIsRefusedWholeWithNothingLeftRegistered)
{
    Bytes damaged = saved;
    GetParam().apply(damaged, record);
    ASSERT_NE(damaged, saved);
    ql::IDocument* loaded = Load(plugIns.get(), damaged);
    EXPECT_EQ(loaded, nullptr);
    if (loaded)
        plugIns->SweepDocument(loaded);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedRouteMap, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace document_file_test
