#include "SExpImport.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "nemb/nemb.h"

namespace sexp {

namespace {

using route_map::GraphCell;
using route_map::WYNRouteMapArea;
using route_map::WYNRouteMapCell;
using route_map::WYNRouteMapModel;

struct ContextEnd {
    void operator()(NBContextData* context) const { NBDestroyContext(context); }
};
using Context = std::unique_ptr<NBContextData, ContextEnd>;

// A fresh interpreter that has loaded the file; null when it could not.
Context Loaded(const char* path)
{
    Context context(NBCreateContext());
    if (!context || !path)
        return nullptr;
    NBLoad(context.get(), path);
    return NBError(context.get()) == 0 ? std::move(context) : nullptr;
}

// The walk over the values of one loaded file.
class FileValues {
public:
    explicit FileValues(NBContext context) : context(context) {}

    NBValue Global(const char* name) { return NBEval(context, NBReadFromString(context, name)); }
    bool IsPair(NBValue value) { return NBIsPair(context, value); }
    NBValue Car(NBValue value) { return NBGetCar(context, value); }
    NBValue Cdr(NBValue value) { return NBGetCdr(context, value); }
    // Element k of a list: the car after k cdrs, stopping early at the end.
    NBValue Element(NBValue list, int k)
    {
        for (int i = 0; i < k && IsPair(list); ++i)
            list = Cdr(list);
        return Car(list);
    }
    std::string String(NBValue value) { return NBGetString(context, value); }
    int Integer(NBValue value) { return NBGetInteger(context, value); }
    // A flag is on only where the file says #t: an element missing from a
    // short entry reads as the empty list, which is no answer.
    bool IsTrue(NBValue value) { return NBEq(context, value, NBMakeBoolean(context, true)); }
    bool IsFalse(NBValue value) { return NBEq(context, value, NBMakeBoolean(context, false)); }
    // What a part of a value that is not there reads as, so that it never
    // names an area or a station.
    bool IsNothing(NBValue value) { return NBEq(context, value, empty); }
    uint8_t Byte(NBValue vector, int index) { return static_cast<uint8_t>(NBGetInteger(context, NBGetElement(context, vector, index))); }

    // Calls take(car, cdr) of each entry of the list that is a pair: an
    // area's or a station's symbol and data, a link's two station symbols.
    template <class Take>
    void ForEachEntry(NBValue list, Take take)
    {
        for (; IsPair(list); list = Cdr(list))
            if (const NBValue entry = Car(list); IsPair(entry))
                take(Car(entry), Cdr(entry));
    }

private:
    NBContext context;
    NBValue empty = NBReadFromString(context, "()");
};

// Symbols are told apart by their handles: the interpreter gives one symbol
// one handle.
using AreaSymbols = std::unordered_map<NBValue, WYNRouteMapArea*>;
using NodeSymbols = std::unordered_map<NBValue, GraphCell*>;

AreaSymbols ImportAreas(WYNRouteMapModel& model, FileValues& file)
{
    AreaSymbols areas;
    file.ForEachEntry(file.Global("*areas*"), [&](NBValue symbol, NBValue data) {
        WYNRouteMapArea* area = model.AddArea();
        if (!area)
            return;
        area->SetName(file.String(file.Element(data, 0)).c_str());
        const NBValue colour = file.Element(data, 1);
        area->SetColor(route_map::Colour{file.Byte(colour, 0), file.Byte(colour, 1), file.Byte(colour, 2), 0});
        if (!file.IsNothing(symbol))
            areas[symbol] = area;
    });
    return areas;
}

// A new station of the model under its next identifier; null when the
// model takes no more.
WYNRouteMapCell* AddStation(WYNRouteMapModel& model)
{
    ql::ICell* prototype = model.CreateCell();
    auto* cell = dynamic_cast<GraphCell*>(prototype);
    if (cell)
        model.AddNode(cell);
    GraphCell* added = cell && cell->id != 0 ? model.FindNode(cell->id) : nullptr;
    if (prototype)
        prototype->Destroy();
    return dynamic_cast<WYNRouteMapCell*>(added);
}

// An area symbol that names no area of the file leaves the station without
// one.
NodeSymbols ImportNodes(WYNRouteMapModel& model, FileValues& file, const AreaSymbols& areas)
{
    NodeSymbols nodes;
    file.ForEachEntry(file.Global("*nodes*"), [&](NBValue symbol, NBValue data) {
        WYNRouteMapCell* station = AddStation(model);
        if (!station)
            return;
        station->SetName(file.String(file.Element(data, 0)).c_str());
        station->x = file.Integer(file.Element(data, 1));
        station->y = file.Integer(file.Element(data, 2));
        station->SetExtraText(file.String(file.Element(data, 3)).c_str());
        station->SetStopEvent(file.String(file.Element(data, 5)).c_str());
        station->SetPassEvent(file.String(file.Element(data, 6)).c_str());
        station->stopOver = file.IsTrue(file.Element(data, 7));
        station->forcedStop = file.IsTrue(file.Element(data, 8));
        const NBValue area = file.Element(data, 10);
        if (!file.IsFalse(area))
            if (const auto found = areas.find(area); found != areas.end())
                model.AddNodeToArea(station, found->second);
        if (!file.IsNothing(symbol))
            nodes[symbol] = station;
    });
    return nodes;
}

// A link naming a station the file does not define is left out.
void ImportLinks(WYNRouteMapModel& model, FileValues& file, const NodeSymbols& nodes)
{
    file.ForEachEntry(file.Global("*links*"), [&](NBValue fromSymbol, NBValue toSymbol) {
        const auto from = nodes.find(fromSymbol);
        const auto to = nodes.find(toSymbol);
        if (from != nodes.end() && to != nodes.end())
            model.AddLink(from->second, to->second);
    });
}

}  // namespace

bool ImportFile(WYNRouteMapModel& model, const char* path)
{
    const Context context = Loaded(path);
    if (!context)
        return false;
    FileValues file(context.get());
    const AreaSymbols areas = ImportAreas(model, file);
    const NodeSymbols nodes = ImportNodes(model, file, areas);
    ImportLinks(model, file, nodes);
    return true;
}

bool CanLoad(const char* path) { return Loaded(path) != nullptr; }

}  // namespace sexp
