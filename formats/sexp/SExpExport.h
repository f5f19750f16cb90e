#pragma once

#include <string>

#include "RouteMapModel.h"

namespace sexp {

// The route map as the text of three Scheme definitions (*areas*, *nodes*
// and *links*) with CR LF line breaks. Areas are numbered from 1 in list
// order; the node symbols carry the stations' identifiers.
std::string ExportText(route_map::WYNRouteMapModel& model);

// The text between double quotes: a double quote and a backslash get a
// backslash before them, the bytes of a two-byte Shift-JIS character never.
// A lead byte without its trail byte is written as a hexadecimal escape, so
// that a reader never takes it with the byte after it for one character.
std::string Quoted(const std::string& text);

}  // namespace sexp
