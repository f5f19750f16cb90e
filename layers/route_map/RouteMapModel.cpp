/*
 * Stores route map stations, areas and pictures, and keeps each station in step with the areas
 * that list it. For each area a station joins, it records its position in that area's node list,
 * so Join, LeaveAreas, DestroyArea, RemoveNode and Clear can update both sides. Areas are matched
 * only to the model's own station with a given identifier. After the graph, the stream carries the
 * areas by station identifier, the three pictures and a reserved block. Every read checks that the
 * stream still holds what a count or length asks for before allocating.
 */
#include "RouteMapModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ql/Limits.h"

namespace route_map {

namespace {

// Default area colours, blue, green, red, by the area counter modulo 20.
constexpr Colour kAreaColours[20] = {
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0}, {255, 0, 0, 0},
    {255, 0, 255, 0},   {255, 255, 0, 0}, {0, 0, 192, 0},   {0, 192, 0, 0},   {0, 192, 192, 0},
    {192, 0, 0, 0},     {192, 0, 192, 0}, {192, 192, 0, 0}, {0, 0, 128, 0},   {0, 128, 0, 0},
    {0, 128, 128, 0},   {128, 0, 0, 0},   {128, 0, 128, 0}, {128, 128, 0, 0}, {0, 0, 0, 0},
};

// A block of this many zero bytes ends every written map; a read requires it and discards it.
constexpr int kReservedBytes = 1024;

void WriteText(ql::IWriter* writer, const std::string& text)
{
    // A text is its byte count as an unsigned 32-bit value, then its bytes with no terminator.
    writer->WriteULong(static_cast<uint32_t>(text.size()));
    writer->WriteBytes(text.data(), static_cast<int>(text.size()));
}

// A text of the length the stream gives, which must be there.
bool ReadText(ql::IReader* reader, std::string* out)
{
    if (!ql::CanRead(reader, 4))
        return false;
    uint32_t length = 0;
    reader->ReadULong(&length);
    // A length above INT32_MAX is refused because it is cast to int for ReadBytes, and the length
    // is checked against what is left before the string is allocated.
    if (length > static_cast<uint32_t>(INT32_MAX) || !ql::CanRead(reader, length))
        return false;
    std::string text(length, '\0');
    reader->ReadBytes(text.data(), static_cast<int>(length));
    *out = std::move(text);
    return true;
}

void StoreLittle32(uint8_t* at, int32_t value)
{
    // Bytes go lowest first whatever the host's byte order, so a width of 300 is stored as 2C 01
    // 00 00.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

int32_t LoadLittle32(const uint8_t* at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

void WritePicture(ql::IWriter* writer, const ql::Image32& picture)
{
    uint8_t size[8];
    StoreLittle32(size, picture.width);
    StoreLittle32(size + 4, picture.height);
    writer->WriteBytes(size, sizeof size);
    writer->WriteBytes(picture.pixels, picture.size);
}

// The stored size is taken as its absolute values; a size no picture may
// have, or pixels the stream does not hold, refuse it.
bool ReadPicture(ql::IReader* reader, ql::TImage32Buffer& picture)
{
    if (!ql::CanRead(reader, 8))
        return false;
    uint8_t size[8] = {};
    reader->ReadBytes(size, sizeof size);
    // Widening to 64 bits before llabs lets even INT32_MIN turn positive; a stored -5 is read as
    // 5.
    const int64_t width = std::llabs(int64_t{LoadLittle32(size)});
    const int64_t height = std::llabs(int64_t{LoadLittle32(size + 4)});
    if (!ql::IsSideWithin(width, ql::kMaxPictureSide) || !ql::IsSideWithin(height, ql::kMaxPictureSide) ||
        !ql::CanRead(reader, width * height * 4) ||
        !picture.Allocate(static_cast<int>(width), static_cast<int>(height)))
        return false;
    reader->ReadBytes(picture.Get()->pixels, picture.Get()->size);
    return true;
}

}  // namespace

// ---- Pictures ----

void WYNRouteMapModel::CopyPicture(const ql::Image32& from, ql::TImage32Buffer& to)
{
    // The source is used only when it has a row for every line and each row is at least width * 4
    // bytes; otherwise the target becomes empty.
    const bool whole = from.pixels && from.width >= 0 && from.height >= 0 &&
                       ql::IsExtentWithin(ql::Extent{from.width, from.height}, ql::kMaxPictureSide) &&
                       int64_t{from.stride} >= int64_t{from.width} * 4 &&
                       static_cast<int64_t>(from.rows.size()) >= from.height;
    if (!whole || !to.Allocate(from.width, from.height)) {
        to.Allocate(0, 0);
        return;
    }
    // Rows are copied one by one, width * 4 bytes each, because the source stride may hold bytes
    // beyond the pixels.
    for (int32_t y = 0; y < from.height; ++y)
        std::memcpy(to.Get()->rows[static_cast<size_t>(y)], from.rows[static_cast<size_t>(y)],
                    static_cast<size_t>(from.width) * 4);
}

// ---- WYNRouteMapCell ----

bool WYNRouteMapCell::WriteStation(ql::IWriter* writer)
{
    // A leading 32-bit zero comes before the texts; ReadStation reads it and discards it.
    writer->WriteLong(0);
    // The texts go as name, extra text, stop event, pass event, the order ReadStation's texts[0]
    // to texts[3] follow.
    for (const std::string* text : {&name, &extraText, &stopEvent, &passEvent})
        WriteText(writer, *text);
    writer->WriteBool(stopOver);
    writer->WriteBool(forcedStop);
    writer->WriteULong(static_cast<uint32_t>(textList.size()));
    for (const std::string& text : textList)
        WriteText(writer, text);
    return true;
}

bool WYNRouteMapCell::ReadStation(ql::IReader* reader)
{
    if (!ql::CanRead(reader, 4))
        return false;
    int32_t ignored = 0;
    reader->ReadLong(&ignored);
    std::string texts[4];
    for (std::string& text : texts)
        if (!ReadText(reader, &text))
            return false;
    // Two bytes are counted for the flags and four for the list count.
    if (!ql::CanRead(reader, 2 + 4))
        return false;
    bool readStopOver = false;
    bool readForcedStop = false;
    reader->ReadBool(&readStopOver);
    reader->ReadBool(&readForcedStop);
    uint32_t count = 0;
    reader->ReadULong(&count);
    // Every text of the list takes its 4-byte length at least.
    if (!ql::CanRead(reader, int64_t{count} * 4))
        return false;
    std::vector<std::string> list(count);
    for (std::string& text : list)
        if (!ReadText(reader, &text))
            return false;
    // Only now do the station's fields change, so a stream that ends early leaves the station as
    // it was.
    name = std::move(texts[0]);
    extraText = std::move(texts[1]);
    stopEvent = std::move(texts[2]);
    passEvent = std::move(texts[3]);
    stopOver = readStopOver;
    forcedStop = readForcedStop;
    textList = std::move(list);
    return true;
}

// ---- WYNRouteMapModel ----

WYNRouteMapArea* WYNRouteMapModel::MakeDefaultArea()
{
    auto* area = new (std::nothrow) WYNRouteMapArea();
    if (!area)
        return nullptr;
    // The colour index is taken before the counter advances, and the name uses the advanced
    // counter; a counter of 21 picks colour index 1.
    const int index = areaCounter % 20;
    areaCounter = ql::NextCount(areaCounter);
    char text[32];
    std::snprintf(text, sizeof text, kNewAreaFormat, areaCounter);
    area->name = text;
    area->colour = kAreaColours[index];
    return area;
}

WYNRouteMapArea* WYNRouteMapModel::AddDefaultArea()
{
    WYNRouteMapArea* area = MakeDefaultArea();
    if (area)
        areas.Add(area);
    return area;
}

void WYNRouteMapModel::Join(WYNRouteMapCell* station, WYNRouteMapArea* area)
{
    // The position returned by Append is stored so that LeaveAreas can erase without a search;
    // joining the same area twice records two places.
    station->areaPlaces.push_back({area, area->nodes.Append(station)});
}

void WYNRouteMapModel::LeaveAreas(WYNRouteMapCell* station, WYNRouteMapArea* area)
{
    auto& places = station->areaPlaces;
    const auto leaving = [area](const WYNRouteMapCell::AreaPlace& at) { return !area || at.area == area; };
    // Every matching entry is erased from its area's list while its position is still held, and
    // only then are the places dropped. A null area matches them all.
    for (const auto& at : places)
        if (leaving(at))
            at.area->nodes.EraseAt(at.place);
    places.erase(std::remove_if(places.begin(), places.end(), leaving), places.end());
}

WYNRouteMapArea* WYNRouteMapModel::FirstAreaOf(WYNRouteMapCell* station)
{
    if (!station || station->areaPlaces.empty())
        return nullptr;
    // A single area needs no search. With several, the first in the model's area list wins, not
    // the first joined.
    if (station->areaPlaces.size() == 1)
        return station->areaPlaces.front().area;
    return static_cast<WYNRouteMapArea*>(ql::FindIf(&areas, [&](ql::IObject* area) {
        return std::any_of(station->areaPlaces.begin(), station->areaPlaces.end(),
                           [&](const WYNRouteMapCell::AreaPlace& at) { return at.area == area; });
    }));
}

// The area's stations forget it before it goes.
void WYNRouteMapModel::DestroyArea(WYNRouteMapArea* area)
{
    // The stations drop their places for this area first, since those positions point into the
    // list destroyed next.
    ql::ForEach(&area->nodes, [area](ql::IObject* node) {
        auto& places = static_cast<WYNRouteMapCell*>(node)->areaPlaces;
        places.erase(std::remove_if(places.begin(), places.end(),
                                    [area](const WYNRouteMapCell::AreaPlace& at) { return at.area == area; }),
                     places.end());
    });
    areas.Remove(area);
    area->Destroy();
}

void WYNRouteMapModel::DestroyAreas()
{
    // Areas() is a snapshot, so removing each area from the list does not disturb the loop.
    for (WYNRouteMapArea* area : Areas())
        DestroyArea(area);
}

// Each copied area takes the other's name, colour and stations, found by
// identifier among the copied nodes as a read finds them.
void WYNRouteMapModel::Assign(WYNRouteMapModel& other)
{
    // The old areas go before AssignGraph replaces the nodes they list.
    DestroyAreas();
    AssignGraph(other);
    for (WYNRouteMapArea* theirs : other.Areas()) {
        // Each copied area comes from MakeDefaultArea, so it advances this model's area counter
        // before its name and colour are overwritten.
        WYNRouteMapArea* area = MakeDefaultArea();
        if (!area)
            continue;
        area->name = theirs->name;
        area->colour = theirs->colour;
        ql::ForEach(&theirs->nodes, [&](ql::IObject* node) {
            // A station whose identifier has no station in this model is left out of the copied
            // area.
            if (WYNRouteMapCell* copy = StationOf(FindNode(static_cast<GraphCell*>(node)->id)))
                Join(copy, area);
        });
        areas.Add(area);
    }
    CopyPicture(*other.nodePicture.Get(), nodePicture);
    CopyPicture(*other.linkPicture.Get(), linkPicture);
    CopyPicture(*other.connectionPicture.Get(), connectionPicture);
}

void WYNRouteMapModel::GetPictures(WYNRouteMapModelProperty& property)
{
    // The property gets the node size and copies of the pictures, never this model's own pixel
    // storage.
    property.data = GraphModelData{nodeWidth, nodeHeight};
    CopyPicture(*nodePicture.Get(), property.nodePicture);
    CopyPicture(*linkPicture.Get(), property.linkPicture);
    CopyPicture(*connectionPicture.Get(), property.connectionPicture);
}

void WYNRouteMapModel::SetPictures(WYNRouteMapModelProperty& property)
{
    SetNodeSize(property.data);
    CopyPicture(*property.nodePicture.Get(), nodePicture);
    CopyPicture(*property.linkPicture.Get(), linkPicture);
    CopyPicture(*property.connectionPicture.Get(), connectionPicture);
}

bool WYNRouteMapModel::WriteRouteMap(ql::IWriter* writer, int* version)
{
    if (!WriteGraph(writer, version))
        return false;
    const std::vector<WYNRouteMapArea*> all = Areas();
    // For each area the stream gets the name length and bytes, four colour bytes in blue, green,
    // red, zero order, the station count, then each station's identifier.
    writer->WriteLong(static_cast<int32_t>(all.size()));
    for (WYNRouteMapArea* area : all) {
        writer->WriteLong(static_cast<int32_t>(area->name.size()));
        writer->WriteBytes(area->name.data(), static_cast<int>(area->name.size()));
        const uint8_t colour[4] = {area->colour.blue, area->colour.green, area->colour.red, area->colour.zero};
        writer->WriteBytes(colour, sizeof colour);
        writer->WriteLong(area->nodes.GetCount());
        ql::ForEach(&area->nodes, [&](ql::IObject* node) { writer->WriteLong(static_cast<GraphCell*>(node)->id); });
    }
    for (const ql::TImage32Buffer* picture : {&nodePicture, &linkPicture, &connectionPicture})
        WritePicture(writer, *picture->Get());
    const uint8_t reserved[kReservedBytes] = {};
    writer->WriteBytes(reserved, sizeof reserved);
    return true;
}

// After the graph, the areas are added to those the model holds, each
// keeping the stations it names that the model has; an area's identifiers
// naming no station are skipped. Counts and lengths are held to what the
// stream still holds.
bool WYNRouteMapModel::ReadRouteMap(ql::IReader* reader)
{
    if (!ReadGraph(reader) || !ql::CanRead(reader, 4))
        return false;
    int32_t count = 0;
    reader->ReadLong(&count);
    // Each area takes its name length, colour and node count at least.
    if (count < 0 || !ql::CanRead(reader, int64_t{count} * 12))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        if (!ql::CanRead(reader, 4))
            return false;
        reader->ReadLong(&length);
        // The name bytes, colour and member count must all be there before the name is allocated.
        if (length < 0 || !ql::CanRead(reader, int64_t{length} + 4 + 4))
            return false;
        std::string name(static_cast<size_t>(length), '\0');
        reader->ReadBytes(name.data(), length);
        uint8_t colour[4] = {};
        reader->ReadBytes(colour, sizeof colour);
        int32_t members = 0;
        reader->ReadLong(&members);
        // Each member identifier takes four bytes and is checked before the area is made, so a
        // short stream adds no half-read area; areas added before a failure stay in the model.
        if (members < 0 || !ql::CanRead(reader, int64_t{members} * 4))
            return false;
        WYNRouteMapArea* area = MakeDefaultArea();
        if (!area)
            return false;
        area->name = std::move(name);
        // The colour bytes are taken in the order they were written.
        area->colour = Colour{colour[0], colour[1], colour[2], colour[3]};
        for (int32_t m = 0; m < members; ++m) {
            int32_t identifier = 0;
            reader->ReadLong(&identifier);
            if (WYNRouteMapCell* station = StationOf(FindNode(identifier)))
                Join(station, area);
        }
        areas.Add(area);
    }
    for (ql::TImage32Buffer* picture : {&nodePicture, &linkPicture, &connectionPicture})
        if (!ReadPicture(reader, *picture))
            return false;
    if (!ql::CanRead(reader, kReservedBytes))
        return false;
    uint8_t reserved[kReservedBytes];
    reader->ReadBytes(reserved, sizeof reserved);
    return true;
}

}  // namespace route_map
