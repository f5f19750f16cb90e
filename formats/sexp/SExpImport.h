#pragma once

#include "RouteMapModel.h"

namespace sexp {

// Adds the areas, stations and links the file defines to what the model
// holds: areas after the model's, stations under the model's next
// identifiers in file order, links between the file's own stations. False,
// with nothing added, when the interpreter cannot load the file.
bool ImportFile(route_map::WYNRouteMapModel& model, const char* path);

// True when the interpreter loads the file, whatever it defines.
bool CanLoad(const char* path);

}  // namespace sexp
