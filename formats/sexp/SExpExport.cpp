/*
 * Builds the text of a route map as Scheme definitions: ExportText appends the area list, then the
 * node list, then the link list to one string. WriteAreas numbers each area as it writes it and
 * fills the map that WriteNodes reads to turn a node's area into a symbol, so areas must be
 * written first. Every text field passes through Quoted, which keeps two-byte characters whole.
 */
#include "SExpExport.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "ql/Text.h"

namespace sexp {

namespace {

using route_map::GraphCell;
using route_map::GraphLink;
using route_map::WYNRouteMapArea;
using route_map::WYNRouteMapCell;
using route_map::WYNRouteMapModel;

constexpr const char* kLineBreak = "\r\n";
// Closes both the quoted list and the define, then leaves a blank line before the next definition.
constexpr const char* kListEnd = "  ))\r\n\r\n";

// Scheme's boolean literals, as the import side compares flags against #t.
std::string Truth(bool value) { return value ? "#t" : "#f"; }
std::string NodeSymbol(int32_t id) { return "*node-" + std::to_string(id) + "*"; }
std::string AreaSymbol(int number) { return "*area-" + std::to_string(number) + "*"; }

// The number is the map's size before the insert plus one, so the first area is 1 and the second
// 2. The colour is written as a vector in blue, green, red order, the order in which the import
// reads bytes 0 to 2.
void WriteAreas(std::string& text, WYNRouteMapModel& model, std::unordered_map<WYNRouteMapArea*, int>& numbers)
{
    text += "(define *areas* '(";
    text += kLineBreak;
    ql::ForEach(model.GetAreas(), [&](ql::IObject* object) {
        auto* area = static_cast<WYNRouteMapArea*>(object);
        const int number = static_cast<int>(numbers.size()) + 1;
        numbers.emplace(area, number);
        route_map::Colour colour{};
        area->GetColor(&colour);
        text += "    (" + AreaSymbol(number) + " . (" + Quoted(area->GetName()) + " #(" +
                std::to_string(colour.blue) + " " + std::to_string(colour.green) + " " + std::to_string(colour.red) +
                ")))" + kLineBreak;
    });
    text += kListEnd;
}

// A node of a plain graph has no station fields: it is written with empty
// texts and flags off.
void WriteNodes(std::string& text, WYNRouteMapModel& model, const std::unordered_map<WYNRouteMapArea*, int>& numbers)
{
    text += "(define *nodes* '(";
    text += kLineBreak;
    ql::ForEach(model.GetNodes(), [&](ql::IObject* object) {
        auto* node = static_cast<GraphCell*>(object);
        auto* station = dynamic_cast<WYNRouteMapCell*>(node);
        // Calls one of the station getters through a member pointer; a plain node gives the quoted
        // empty text.
        const auto texts = [&](const char* (WYNRouteMapCell::*get)()) {
            return Quoted(station ? (station->*get)() : "");
        };
        // A node with no area, or with an area not in the numbering, gets #f in the last place.
        const auto number = numbers.find(model.GetNodeArea(node));
        // Field positions 0 to 10 are name, x, y, extra text, #f, stop event, pass event,
        // stop-over, forced stop, an empty list and the area; the import reads these same
        // positions.
        text += "    (" + NodeSymbol(node->id) + " . (" + texts(&WYNRouteMapCell::GetName) + " " +
                std::to_string(node->x) + " " + std::to_string(node->y) + " " + texts(&WYNRouteMapCell::GetExtraText) +
                " #f " + texts(&WYNRouteMapCell::GetStopEvent) + " " + texts(&WYNRouteMapCell::GetPassEvent) + " " +
                Truth(station && station->stopOver) + " " + Truth(station && station->forcedStop) + " () " +
                (number == numbers.end() ? std::string("#f") : AreaSymbol(number->second)) + "))" + kLineBreak;
    });
    text += kListEnd;
}

void WriteLinks(std::string& text, WYNRouteMapModel& model)
{
    text += "(define *links* '(";
    text += kLineBreak;
    ql::ForEach(model.GetLinks(), [&](ql::IObject* object) {
        auto* link = static_cast<GraphLink*>(object);
        // Each link is a dotted pair of node symbols whose car and cdr the import takes as its two
        // ends.
        text += "    (" + NodeSymbol(static_cast<GraphCell*>(link->GetLeft())->id) + " . " +
                NodeSymbol(static_cast<GraphCell*>(link->GetRight())->id) + ")" + kLineBreak;
    });
    text += kListEnd;
}

}  // namespace

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    // Example: a lead byte that is the last byte of the text has no trail, so it becomes a \x
    // escape with its two hex digits and a semicolon, not a raw byte.
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (ql::StartsShiftJisPair(text, at)) {
            quoted += text.substr(at, 2);
            // Skips the trail byte just copied, so it is never escaped as a quote or backslash.
            ++at;
            continue;
        }
        if (ql::IsShiftJisLeadByte(text[at])) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X;", byte);
            quoted += escape;
            continue;
        }
        if (byte == '"' || byte == '\\')
            quoted += '\\';
        quoted += static_cast<char>(byte);
    }
    return quoted + "\"";
}

std::string ExportText(WYNRouteMapModel& model)
{
    std::string text;
    std::unordered_map<WYNRouteMapArea*, int> numbers;
    WriteAreas(text, model, numbers);
    WriteNodes(text, model, numbers);
    WriteLinks(text, model);
    return text;
}

}  // namespace sexp
