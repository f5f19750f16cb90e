#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "GraphModel.h"
#include "PixelBuffer.h"
#include "SurfaceMapping.h"

// The board game's route map: stations with names and events, coloured
// areas and the three pictures a map is drawn with. Shared with the modules
// that work on route maps, under the same rule as the graph: every virtual
// operation is defined in its class. Other modules get route map objects
// from a model (CreateCell, AddArea) and never make them themselves.
namespace route_map {

// A colour as a pixel holds it: blue, green, red, then 0.
struct Colour {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t zero;
};

class WYNRouteMapArea;
class WYNRouteMapModel;

// A station. The texts are Shift-JIS; the flags and the text list are plain
// fields that the modules read and write directly.
class WYNRouteMapCell : public GraphCell {
public:
    std::string name;
    std::string extraText;
    std::string stopEvent;
    std::string passEvent;
    bool stopOver = false;
    bool forcedStop = false;
    std::vector<std::string> textList;

    ql::ICell* NewInstance() override { return new (std::nothrow) WYNRouteMapCell(); }
    // Every field of a station; only the common ones of a plain node.
    void CopyFrom(ql::ICell* other) override
    {
        GraphCell::CopyFrom(other);
        if (auto* station = dynamic_cast<WYNRouteMapCell*>(other); station && station != this) {
            name = station->name;
            extraText = station->extraText;
            stopEvent = station->stopEvent;
            passEvent = station->passEvent;
            stopOver = station->stopOver;
            forcedStop = station->forcedStop;
            textList = station->textList;
        }
    }
    bool WriteData(ql::IWriter* writer) override { return WriteStation(writer); }
    bool ReadData(ql::IReader* reader) override { return ReadStation(reader); }

    virtual void SetName(const char* text) { name = text ? text : ""; }
    virtual const char* GetName() { return name.c_str(); }
    virtual void SetExtraText(const char* text) { extraText = text ? text : ""; }
    virtual const char* GetExtraText() { return extraText.c_str(); }
    virtual void SetStopEvent(const char* text) { stopEvent = text ? text : ""; }
    virtual const char* GetStopEvent() { return stopEvent.c_str(); }
    virtual void SetPassEvent(const char* text) { passEvent = text ? text : ""; }
    virtual const char* GetPassEvent() { return passEvent.c_str(); }

private:
    friend class WYNRouteMapModel;

    bool WriteStation(ql::IWriter* writer);
    // The texts and flags read replace the station's, all or none.
    bool ReadStation(ql::IReader* reader);

    // The areas of its model that hold the station, and where it stands in
    // each, so that it leaves them without a search.
    struct AreaPlace {
        WYNRouteMapArea* area;
        ql::TList::Position place;
    };
    std::vector<AreaPlace> areaPlaces;
};

class WYNRouteMapAddress : public GraphAddress {
public:
    ql::IAddress* NewInstance() override { return new (std::nothrow) WYNRouteMapAddress(); }
};

class WYNRouteMapLink : public GraphLink {};

// A region of the board: a name, a colour and the stations in it, in the
// order they were added. It does not own its stations.
class WYNRouteMapArea : public ql::IObject {
public:
    std::string name;
    Colour colour{0, 0, 0, 0};
    ql::TList nodes;

    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    virtual void SetName(const char* text) { name = text ? text : ""; }
    virtual const char* GetName() { return name.c_str(); }
    virtual void SetColor(Colour value) { colour = value; }
    virtual Colour* GetColor(Colour* out)
    {
        *out = colour;
        return out;
    }
};

// The settings the map dialog edits: the node size and copies of the three
// pictures, never sharing the model's storage.
class WYNRouteMapModelProperty : public GraphModelProperty {
public:
    ql::TImage32Buffer nodePicture;
    ql::TImage32Buffer linkPicture;
    ql::TImage32Buffer connectionPicture;
};

// The pictures of one drawing, made ready by PreparePictures: working
// copies of the three; the strip that links are cut from, the link picture
// repeated with the connection picture at its right end; and the
// connection turned half a turn at the link picture's size, which starts a
// link drawn for a two-way pair. A drawing that keeps them reuses the
// strip's memory while its size stays.
struct PreparedPictures {
    ql::TImage32Buffer node;
    ql::TImage32Buffer link;
    ql::TImage32Buffer connection;
    ql::TDrawSurfaceBuffer strip;
    ql::TDrawSurfaceBuffer turnedConnection;
};

class WYNRouteMapModel : public GraphModel {
public:
    static constexpr const char* kNewStationName = "新規マス";
    // Default areas are named from this format and their number.
    static constexpr const char* kNewAreaFormat = "新規地域%d";

    WYNRouteMapModel() = default;
    ~WYNRouteMapModel() override { DestroyAreas(); }

    bool IsSameKind(ql::IModel* other) override { return dynamic_cast<WYNRouteMapModel*>(other) != nullptr; }
    ql::IModel* NewInstance() override { return new (std::nothrow) WYNRouteMapModel(); }
    void CopyFrom(ql::IModel* source) override
    {
        if (auto* other = dynamic_cast<WYNRouteMapModel*>(source); other && other != this)
            Assign(*other);
    }
    ql::IModelProperty* CreateProperty() override { return new (std::nothrow) WYNRouteMapModelProperty(); }
    void GetProperty(ql::IModelProperty* property) override
    {
        if (auto* settings = dynamic_cast<WYNRouteMapModelProperty*>(property))
            GetPictures(*settings);
    }
    void SetProperty(ql::IModelProperty* property) override
    {
        if (auto* settings = dynamic_cast<WYNRouteMapModelProperty*>(property))
            SetPictures(*settings);
    }
    bool Write(ql::IWriter* writer, int* version) override { return WriteRouteMap(writer, version); }
    bool Read(ql::IReader* reader, int) override { return ReadRouteMap(reader); }
    ql::ICell* CreateCell() override
    {
        auto* station = new (std::nothrow) WYNRouteMapCell();
        if (station)
            station->name = kNewStationName;
        return station;
    }
    ql::IAddress* CreateAddress() override { return new (std::nothrow) WYNRouteMapAddress(); }
    // The map with its pictures, as a view draws it pixel for pixel, over
    // black, every pixel opaque.
    void Render(ql::Image32* out) override { RenderMap(out); }
    GraphLink* NewLink() override { return new (std::nothrow) WYNRouteMapLink(); }
    // No area keeps a station that has left the model.
    void Clear() override
    {
        for (auto* area : Areas())
            area->nodes.Clear();
        ClearGraph();
    }
    void RemoveNode(GraphCell* node) override
    {
        if (WYNRouteMapCell* station = StationOf(node))
            LeaveAreas(station, nullptr);
        RemoveGraphNode(node);
    }

    virtual WYNRouteMapArea* AddArea() { return AddDefaultArea(); }
    virtual void RemoveArea(WYNRouteMapArea* area)
    {
        if (area && areas.Find(nullptr, area))
            DestroyArea(area);
    }
    // Only the model's own stations go into the model's own areas: an area
    // must never keep a station that can leave without the model seeing it.
    virtual void AddNodeToArea(GraphCell* node, WYNRouteMapArea* area)
    {
        WYNRouteMapCell* station = StationOf(node);
        if (station && area && areas.Find(nullptr, area))
            Join(station, area);
    }
    virtual void RemoveNodeFromArea(GraphCell* node, WYNRouteMapArea* area)
    {
        WYNRouteMapCell* station = StationOf(node);
        if (station && area)
            LeaveAreas(station, area);
    }
    virtual WYNRouteMapArea* GetNodeArea(GraphCell* node) { return FirstAreaOf(StationOf(node)); }
    virtual ql::IList* GetAreas() { return &areas; }
    virtual void PreparePictures(PreparedPictures* prepared)
    {
        if (prepared)
            Prepare(*prepared);
    }
    // The strip laid from one surface point towards the other and ended a
    // third of a node picture before it, with a connection picture at its
    // end, and at its start too for a two-way pair; scale is the thickness
    // across the link.
    virtual void DrawLink(ql::DrawSurface* surface, const SurfacePoint& from, const SurfacePoint& to,
                          PreparedPictures* prepared, bool twoWay, double scale)
    {
        if (surface && prepared)
            DrawLinkPicture(*surface, from, to, *prepared, twoWay, scale);
    }
    // The picture scaled into the area, blended 70 : 30 with the colour of
    // the station's area when it has one.
    virtual void DrawNode(ql::DrawSurface* surface, const SurfaceRect& area, const ql::Image32& picture,
                          bool hasArea, Colour colour)
    {
        if (surface)
            DrawNodePicture(*surface, area, picture, hasArea, colour);
    }

    // The links, each two-way pair once from its first link, then the
    // stations, through the operations above with the pictures prepared
    // once.
    void DrawMap(ql::DrawSurface& surface, const SurfaceMapping& mapping, PreparedPictures& prepared);

    // The areas in list order.
    std::vector<WYNRouteMapArea*> Areas()
    {
        std::vector<WYNRouteMapArea*> all;
        ql::ForEach(&areas, [&](ql::IObject* area) { all.push_back(static_cast<WYNRouteMapArea*>(area)); });
        return all;
    }

    int32_t areaCounter = 0;
    ql::TList areas;
    ql::TImage32Buffer nodePicture;
    ql::TImage32Buffer linkPicture;
    ql::TImage32Buffer connectionPicture;

private:
    // The model's own station with this node's identifier, when it is the
    // node itself; null otherwise.
    WYNRouteMapCell* StationOf(GraphCell* node)
    {
        return node && FindNode(node->id) == node ? dynamic_cast<WYNRouteMapCell*>(node) : nullptr;
    }
    void Join(WYNRouteMapCell* station, WYNRouteMapArea* area);
    // Takes the station out of the area, every time it is there; out of
    // every area when the area is null.
    void LeaveAreas(WYNRouteMapCell* station, WYNRouteMapArea* area);
    // The first area in list order that holds the station, or null.
    WYNRouteMapArea* FirstAreaOf(WYNRouteMapCell* station);
    void DestroyArea(WYNRouteMapArea* area);
    // The next default area: the name "新規地域N" and colour N - 1 (of 20,
    // round) of the area counter, which it advances.
    WYNRouteMapArea* MakeDefaultArea();
    WYNRouteMapArea* AddDefaultArea();
    void DestroyAreas();
    void Assign(WYNRouteMapModel& other);
    void GetPictures(WYNRouteMapModelProperty& property);
    void SetPictures(WYNRouteMapModelProperty& property);
    bool WriteRouteMap(ql::IWriter* writer, int* version);
    bool ReadRouteMap(ql::IReader* reader);

    // A picture's size and bytes into another picture; a picture that does
    // not hold what its size says gives the empty picture.
    static void CopyPicture(const ql::Image32& from, ql::TImage32Buffer& to);
    void Prepare(PreparedPictures& prepared);
    static void DrawLinkPicture(ql::DrawSurface& surface, SurfacePoint from, SurfacePoint to,
                                const PreparedPictures& prepared, bool twoWay, double scale);
    static void DrawNodePicture(ql::DrawSurface& surface, const SurfaceRect& area, const ql::Image32& picture,
                                bool hasArea, Colour colour);
    void RenderMap(ql::Image32* out);
};

}  // namespace route_map
