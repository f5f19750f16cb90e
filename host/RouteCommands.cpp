// The route map commands: areas, stations and links of the board page's
// route map, edited as a user of an editor would and listed for reading.
//
// The host reaches the route map model through its declarations alone: only
// the model's virtual operations and inline members are called, and every
// route map object comes from the model (CreateCell, AddArea), so nothing of
// the route map module is linked here.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Documents.h"
#include "Host.h"
#include "RouteMapDialogs.h"
#include "RouteMapModel.h"
#include "RouteMaps.h"
#include "platform/Text.h"

namespace quorlin {

namespace {

using route_map::Colour;
using route_map::GraphCell;
using route_map::GraphLink;
using route_map::WYNRouteMapArea;
using route_map::WYNRouteMapCell;
using route_map::WYNRouteMapModel;

// One action of the route command: its name, the arguments it takes and the
// options it allows (those ending in '=' take a value).
struct Action {
    // Compared exactly with the second argument.
    const char* name;
    // fewest and most bound the number of words left once the options are taken out; SIZE_MAX
    // leaves edit without an upper bound.
    size_t fewest;
    size_t most;
    // Appended to "expected route FILE " in usage messages.
    const char* synopsis;
    // Matched with the leading "--"; "--area=" takes the next argument as its value, while
    // "--stop-over" is a flag.
    std::vector<std::string> options;
};

// Searched by ParseRequest; for example, add-area takes zero or one word.
const Action kActions[] = {
    {"list", 0, 0, "list", {}},
    {"add-area", 0, 1, "add-area [NAME] [--color R,G,B]", {"--color="}},
    {"add-station", 3, 3,
     "add-station NAME X Y [--area N] [--stop TEXT] [--pass TEXT] [--forced-stop] [--stop-over]",
     {"--area=", "--stop=", "--pass=", "--forced-stop", "--stop-over"}},
    {"add-link", 2, 2, "add-link FROM TO", {}},
    {"remove-link", 2, 2, "remove-link FROM TO", {}},
    {"remove-station", 1, 1, "remove-station ID", {}},
    {"picture", 2, 2, "picture node|link|connection PICTURE", {}},
    {"edit", 1, SIZE_MAX,
     "edit ID... [--name TEXT] [--area N] [--stop TEXT] [--pass TEXT] [--forced-stop on|off] [--stop-over on|off]",
     {"--name=", "--area=", "--stop=", "--pass=", "--forced-stop=", "--stop-over="}},
    {"hint", 2, 2, "hint X Y", {}},
};

// The arguments of an action: the words in order and the options by name
// (without "--"); a flag holds an empty value.
struct Request {
    const Action* action = nullptr;
    std::string file;
    std::vector<std::string> words;
    std::map<std::string, std::string> options;

    // The name has no leading "--". Returns null when the option was not given, and an empty
    // string for a flag; the pointer stays valid as long as the request.
    const std::string* Option(const std::string& name) const
    {
        const auto found = options.find(name);
        return found == options.end() ? nullptr : &found->second;
    }
};

// Options may come anywhere after the action; "--" ends them, so a name
// that starts with "--" can still be given.
Request ParseRequest(const std::vector<std::string>& arguments)
{
    // Both FILE and the action name must be present before anything else is looked at.
    if (arguments.size() < 2)
        throw UsageError("expected route FILE ROUTE");
    Request request;
    request.file = arguments[0];
    // The loop does not stop at a match; because the names differ, at most one row matches.
    for (const auto& action : kActions) {
        if (arguments[1] == action.name)
            request.action = &action;
    }
    if (!request.action)
        throw UsageError("unknown route action " + arguments[1]);
    const Action& action = *request.action;
    const std::string expected = "expected route FILE " + std::string(action.synopsis);
    bool optionsEnded = false;
    for (size_t i = 2; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // A word not starting with "--" is positional, even "-x"; after a bare "--", every word is
        // positional.
        if (optionsEnded || word.compare(0, 2, "--") != 0) {
            request.words.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // For example, "--area" matches "--area=". In add-station "--forced-stop" is a flag, but
        // in edit only "--forced-stop=" is listed, so there it takes a value.
        const bool takesValue = std::find(action.options.begin(), action.options.end(), word + "=") !=
                                action.options.end();
        const bool isFlag = std::find(action.options.begin(), action.options.end(), word) != action.options.end();
        if (!takesValue && !isFlag)
            throw UsageError("route " + std::string(action.name) + " takes no option " + word + "; " + expected);
        // The key drops the dashes, so a repeat is refused before its value would be consumed.
        if (request.options.count(word.substr(2)))
            throw UsageError(word + " given twice");
        // Consumes the next argument as the value even when it starts with "--": "--name --x" sets
        // the name to "--x".
        if (takesValue && ++i >= arguments.size())
            throw UsageError(word + " needs a value; " + expected);
        request.options[word.substr(2)] = takesValue ? arguments[i] : std::string();
    }
    // Counted only after every option is consumed, so "edit --name A" with no ID fails here.
    if (request.words.size() < action.fewest || request.words.size() > action.most)
        throw UsageError(expected);
    return request;
}

// The whole text must be digits with an optional '-', since a '+', spaces or trailing characters
// fail the end check. A value beyond int32 fails in from_chars, and the bounds are inclusive:
// "300" against 0..255 gives nothing.
std::optional<int32_t> ParseWhole(const std::string& text, int64_t lowest, int64_t highest)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest)
        return std::nullopt;
    return value;
}

// Any int32 value is accepted, negatives included.
int32_t Coordinate(const std::string& what, const std::string& text)
{
    const std::optional<int32_t> value = ParseWhole(text, INT32_MIN, INT32_MAX);
    if (!value)
        throw BadArgument(what + " " + text + ": a whole number from " + std::to_string(INT32_MIN) + " to " +
                          std::to_string(INT32_MAX));
    return *value;
}

// Identifiers start at 1, so 0 is refused here.
int32_t StationId(const std::string& what, const std::string& text)
{
    const std::optional<int32_t> value = ParseWhole(text, 1, INT32_MAX);
    if (!value)
        throw BadArgument(what + " " + text + ": a station identifier from 1 to " + std::to_string(INT32_MAX));
    return *value;
}

// Only the lower bound is checked here; AreaAt checks the upper bound against the loaded map's
// areas.
int32_t AreaNumber(const std::string& text)
{
    const std::optional<int32_t> value = ParseWhole(text, 1, INT32_MAX);
    if (!value)
        throw BadArgument("--area " + text + ": an area number from 1 to " + std::to_string(INT32_MAX));
    return *value;
}

// R,G,B as the user writes it; stored blue, green, red, 0 as a pixel holds it.
Colour ColourOf(const std::string& text)
{
    // At most four parts are read, so text with more than three parts is refused after the fourth.
    std::vector<int32_t> parts;
    size_t from = 0;
    // Trace "10,20,30": parts 10, 20, 30; the last has no comma and there are three parts, so the
    // result is Colour{30, 20, 10, 0}.
    while (parts.size() < 4) {
        const size_t comma = text.find(',', from);
        const std::optional<int32_t> part =
            ParseWhole(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from), 0, 255);
        if (!part)
            break;
        parts.push_back(*part);
        if (comma == std::string::npos) {
            // "10,20" stops at two parts, and "1,2,3," fails on the empty fourth part; both fall
            // through to the throw.
            if (parts.size() == 3)
                return Colour{static_cast<uint8_t>(parts[2]), static_cast<uint8_t>(parts[1]),
                              static_cast<uint8_t>(parts[0]), 0};
            break;
        }
        from = comma + 1;
    }
    throw BadArgument("--color " + text + ": a colour is R,G,B, each 0 to 255");
}

// A text as the terminal shows it, between double quotes on one line: the
// quote, the backslash and control characters are escaped.
std::string Quoted(const std::string& shiftJis)
{
    // Escapes the UTF-8 bytes after conversion. Bytes from 0x80 up pass unchanged, so multibyte
    // characters stay whole; for example, a tab becomes \t and byte 0x01 becomes \x01.
    std::string quoted = "\"";
    for (const char c : platform::ShiftJisToUtf8(shiftJis)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Five bytes: the backslash, 'x', two hex digits and the terminator.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A missing identifier is a BadArgument, so it is reported with exit code 2.
GraphCell* Station(WYNRouteMapModel* model, int32_t id)
{
    GraphCell* station = model->FindNode(id);
    if (!station)
        throw BadArgument("no station " + std::to_string(id) + " on the route map");
    return station;
}

// number is at least 1 because AreaNumber checked it; with three areas, --area 4 is refused and
// --area 3 gives index 2.
WYNRouteMapArea* AreaAt(WYNRouteMapModel* model, int32_t number)
{
    const std::vector<WYNRouteMapArea*> areas = model->Areas();
    if (static_cast<size_t>(number) > areas.size())
        throw BadArgument("--area " + std::to_string(number) + ": " +
                          (areas.empty() ? std::string("the route map has no areas")
                                         : "an area number from 1 to " + std::to_string(areas.size())));
    return areas[static_cast<size_t>(number) - 1];
}

// Areas are numbered from 1 in list order; 0 for none.
size_t AreaNumberOf(const std::vector<WYNRouteMapArea*>& areas, WYNRouteMapArea* area)
{
    // Also returns 0 for a null area, since no element of the list matches it.
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i] == area)
            return i + 1;
    }
    return 0;
}

// Gives 0 for null or for any object that is not a GraphCell.
int32_t IdOf(ql::IObject* object)
{
    auto* station = dynamic_cast<GraphCell*>(object);
    return station ? station->id : 0;
}

void PrintList(WYNRouteMapModel* model)
{
    const std::vector<WYNRouteMapArea*> areas = model->Areas();
    // The counts cover the whole node and link lists, including entries the loops below skip.
    std::printf("route map: areas %zu, stations %d, links %d\n", areas.size(), model->GetNodes()->GetCount(),
                model->GetLinks()->GetCount());
    for (size_t i = 0; i < areas.size(); ++i) {
        Colour colour{0, 0, 0, 0};
        areas[i]->GetColor(&colour);
        std::string members;
        // An area with no members prints " -" in place of the list.
        ql::ForEach(&areas[i]->nodes, [&](ql::IObject* station) { members += " " + std::to_string(IdOf(station)); });
        std::printf("area %zu %s %d,%d,%d stations%s\n", i + 1, Quoted(areas[i]->GetName()).c_str(), colour.red,
                    colour.green, colour.blue, members.empty() ? " -" : members.c_str());
    }
    ql::ForEach(model->GetNodes(), [&](ql::IObject* object) {
        // Entries that are not GraphCell are skipped; a node that is not a WYNRouteMapCell prints
        // an empty name, empty events and no flags.
        auto* node = dynamic_cast<GraphCell*>(object);
        if (!node)
            return;
        auto* station = dynamic_cast<WYNRouteMapCell*>(node);
        const size_t area = AreaNumberOf(areas, model->GetNodeArea(node));
        std::string flags;
        if (station && station->forcedStop)
            flags += ",forced-stop";
        if (station && station->stopOver)
            flags += ",stop-over";
        // The + 1 drops the leading comma, so both flags print as "forced-stop,stop-over".
        std::printf("station %d at %d,%d %s area %s stop %s pass %s flags %s\n", node->id, node->x, node->y,
                    Quoted(station ? station->GetName() : "").c_str(), area ? std::to_string(area).c_str() : "-",
                    Quoted(station ? station->GetStopEvent() : "").c_str(),
                    Quoted(station ? station->GetPassEvent() : "").c_str(), flags.empty() ? "-" : flags.c_str() + 1);
    });
    ql::ForEach(model->GetLinks(), [&](ql::IObject* object) {
        auto* link = dynamic_cast<GraphLink*>(object);
        if (link)
            std::printf("link %d -> %d\n", IdOf(link->GetLeft()), IdOf(link->GetRight()));
    });
}

// The values of one edit, checked before the document is loaded.
struct Edit {
    // Each action fills only the fields it uses; texts are stored in Shift JIS, already converted.
    std::optional<std::string> name;
    std::optional<Colour> colour;
    int32_t x = 0;
    int32_t y = 0;
    std::optional<int32_t> area;
    std::string stopEvent;
    std::string passEvent;
    bool forcedStop = false;
    bool stopOver = false;
    int32_t from = 0;
    int32_t to = 0;
    std::vector<int32_t> stations;
    // Dialog actions replayed against the node panel by EditThroughPanel.
    platform::DialogScript panel;
};

// Only the exact lowercase words "on" and "off" are accepted.
platform::CheckState OnOrOff(const std::string& option, const std::string& text)
{
    if (text != "on" && text != "off")
        throw BadArgument("--" + option + " " + text + ": on or off");
    return text == "on" ? platform::CheckState::Checked : platform::CheckState::Unchecked;
}

// The node panel's edits in the order a user makes them; the area is
// checked against the map's areas once it is loaded.
void CheckPanelEdits(const Request& request, Edit& edit)
{
    using platform::DialogAction;
    // Every ID is checked before the document is loaded, so one bad ID stops the command before it
    // starts.
    for (const std::string& word : request.words)
        edit.stations.push_back(StationId("ID", word));
    const struct {
        const char* option;
        int edit;
    } texts[] = {{"name", route_map::kNameEdit}, {"stop", route_map::kStopEventEdit}, {"pass", route_map::kPassEventEdit}};
    for (const auto& text : texts)
        if (const std::string* value = request.Option(text.option))
            edit.panel.push_back(DialogAction::SetText(text.edit, platform::Utf8ToShiftJis(*value)));
    if (const std::string* area = request.Option("area"))
        edit.area = AreaNumber(*area);
    // The check boxes follow the texts; Route appends the area choice last, after the map is
    // loaded.
    for (const auto& [option, box] : {std::pair{"forced-stop", route_map::kForcedStopCheck},
                                      std::pair{"stop-over", route_map::kStopOverCheck}})
        if (const std::string* value = request.Option(option))
            edit.panel.push_back(DialogAction::SetCheck(box, OnOrOff(option, *value)));
    // Station IDs alone make no edit.
    if (edit.panel.empty() && !edit.area)
        throw UsageError("route edit needs at least one of --name, --area, --stop, --pass, --forced-stop, --stop-over");
}

// Every value is checked here, before the document is loaded. ParseRequest has already checked the
// word count, so every words index used below exists.
Edit CheckedEdit(const Request& request)
{
    const std::string action = request.action->name;
    const std::vector<std::string>& words = request.words;
    Edit edit;
    if (action == "add-area") {
        if (!words.empty())
            edit.name = platform::Utf8ToShiftJis(words[0]);
        if (const std::string* colour = request.Option("color"))
            edit.colour = ColourOf(*colour);
    } else if (action == "add-station") {
        // Always set for add-station; Apply dereferences it without testing.
        edit.name = platform::Utf8ToShiftJis(words[0]);
        edit.x = Coordinate("X", words[1]);
        edit.y = Coordinate("Y", words[2]);
        if (const std::string* area = request.Option("area"))
            edit.area = AreaNumber(*area);
        if (const std::string* text = request.Option("stop"))
            edit.stopEvent = platform::Utf8ToShiftJis(*text);
        if (const std::string* text = request.Option("pass"))
            edit.passEvent = platform::Utf8ToShiftJis(*text);
        // Both are flags here, so being present means on.
        edit.forcedStop = request.Option("forced-stop") != nullptr;
        edit.stopOver = request.Option("stop-over") != nullptr;
    } else if (action == "add-link" || action == "remove-link") {
        edit.from = StationId("FROM", words[0]);
        edit.to = StationId("TO", words[1]);
        // Equal FROM and TO are refused before the map is opened.
        if (edit.from == edit.to)
            throw BadArgument(action + " " + words[0] + " " + words[1] + ": a station cannot link to itself");
    } else if (action == "remove-station") {
        edit.from = StationId("ID", words[0]);
    } else if (action == "picture") {
        if (!IsPictureName(words[0]))
            throw BadArgument("picture " + words[0] + ": node, link or connection");
    } else if (action == "edit") {
        CheckPanelEdits(request, edit);
    } else if (action == "hint") {
        edit.x = Coordinate("X", words[0]);
        edit.y = Coordinate("Y", words[1]);
    }
    // list returns a default Edit, because none of the branches matches it.
    return edit;
}

// Makes the edit on the model; what it prints is printed only after the
// document is saved.
std::string Apply(const std::string& action, const Edit& edit, WYNRouteMapModel* model, const std::string& file)
{
    if (action == "add-area") {
        WYNRouteMapArea* area = model->AddArea();
        if (!area)
            throw Failure("out of memory");
        if (edit.name)
            area->SetName(edit.name->c_str());
        if (edit.colour)
            area->SetColor(*edit.colour);
        // The number printed is the new area's position in the fresh list, as AreaNumberOf finds
        // it.
        const std::vector<WYNRouteMapArea*> areas = model->Areas();
        return "area " + std::to_string(AreaNumberOf(areas, area)) + " " + Quoted(area->GetName());
    }
    if (action == "add-station") {
        // The area is looked up before the cell is made, so a bad --area fails while the model is
        // still unchanged.
        WYNRouteMapArea* area = edit.area ? AreaAt(model, *edit.area) : nullptr;
        const ql::Owned<ql::ICell> prototype(model->CreateCell());
        auto* station = dynamic_cast<WYNRouteMapCell*>(prototype.get());
        // A non-null prototype that is not a station means the map makes no stations; a null one
        // is reported as out of memory.
        if (!station)
            throw Failure(prototype ? file + ": the route map makes no stations" : "out of memory");
        station->SetName(edit.name->c_str());
        station->x = edit.x;
        station->y = edit.y;
        station->SetStopEvent(edit.stopEvent.c_str());
        station->SetPassEvent(edit.passEvent.c_str());
        station->forcedStop = edit.forcedStop;
        station->stopOver = edit.stopOver;
        model->AddNode(station);
        // An id still 0 after AddNode, or one FindNode cannot find, means no identifier was left.
        GraphCell* added = station->id == 0 ? nullptr : model->FindNode(station->id);
        if (!added)
            throw Failure(file + ": the route map has no identifier left for a new station");
        if (area)
            model->AddNodeToArea(added, area);
        return "station " + std::to_string(added->id) + " " + Quoted(station->GetName());
    }
    if (action == "add-link" || action == "remove-link") {
        GraphCell* from = Station(model, edit.from);
        GraphCell* to = Station(model, edit.to);
        const std::string ends = "from " + std::to_string(edit.from) + " to " + std::to_string(edit.to);
        const bool adding = action == "add-link";
        // Existence is checked first, so a duplicate or missing link is reported before the model
        // is touched.
        if (adding && model->FindLink(from, to))
            throw Failure(file + ": a link " + ends + " exists already");
        if (!adding && !model->FindLink(from, to))
            throw Failure(file + ": no link " + ends);
        if (adding)
            model->AddLink(from, to);
        else
            model->RemoveLink(from, to);
        // Checked again after the change, so a call that had no effect is still reported.
        if ((model->FindLink(from, to) != nullptr) != adding)
            throw Failure(file + ": the link " + ends + " could not be " + (adding ? "added" : "removed"));
        return std::string();
    }
    // remove-station: its links and its places in the areas go with it.
    model->RemoveNode(Station(model, edit.from));
    // Only remove-station reaches this return, because Route handles list, hint, picture and edit
    // itself.
    return std::string();
}

}  // namespace

// Parses and checks every argument before the plug-ins are loaded or the file is read, so a bad
// argument leaves the file untouched.
int Route(const Invocation& invocation)
{
    const Request request = ParseRequest(invocation.arguments);
    const std::string action = request.action->name;
    // Not const, because the edit action appends the area choice once the map is known.
    Edit edit = CheckedEdit(request);
    HostDialogs dialogs;
    PlugIns plugIns(invocation.pluginDirectory, &dialogs);
    OpenDocument document(plugIns.get(), LoadDocumentFile(plugIns.get(), request.file));
    ql::ILayer* layer = RouteMapLayer(plugIns.get(), document.get(), request.file);
    WYNRouteMapModel* model = RouteMapOf(layer, request.file);
    // list and hint return before the save, so the file stays as it was.
    if (action == "list") {
        PrintList(model);
        return 0;
    }
    if (action == "hint") {
        std::printf("%s\n", HintAt(layer, ql::Point{edit.x, edit.y}).c_str());
        return 0;
    }
    std::string printed;
    if (action == "picture") {
        printed = LoadMapPicture(plugIns.get(), dialogs, layer, request.words[0], request.words[1], request.file);
    } else if (action == "edit") {
        if (edit.area) {
            // Called only for its range check. The list choice is 0-based, so --area 2 picks item
            // 1.
            AreaAt(model, *edit.area);
            edit.panel.push_back(platform::DialogAction::Choose(route_map::kAreaList, *edit.area - 1));
        }
        EditThroughPanel(plugIns.get(), dialogs, layer, edit.stations, edit.panel, request.file);
    } else {
        printed = Apply(action, edit, model, request.file);
    }
    // The layer is marked modified before the save so that the save sees the change.
    plugIns->NotifyLayerModified(layer, document.get());
    SaveDocumentFile(plugIns.get(), document.get(), request.file);
    // Output appears only once the save has succeeded, so nothing reports an edit that was not
    // written.
    if (!printed.empty())
        std::printf("%s\n", printed.c_str());
    return 0;
}

}  // namespace quorlin
