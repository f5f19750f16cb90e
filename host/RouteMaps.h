#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Host.h"
#include "RouteMapModel.h"

namespace quorlin {

// The route map layer of the first board page: the first layer in document
// order, children after their group, that the route map's manager made.
// Throws Failure naming the file when the document has no board page or the
// page has no such layer.
ql::ILayer* RouteMapLayer(qlpim::IPlugInManager* manager, ql::IDocument* document, const std::string& file);

// The route map the layer holds; throws Failure naming the file when the
// layer holds another model.
route_map::WYNRouteMapModel* RouteMapOf(ql::ILayer* layer, const std::string& file);

// Whether which names a picture of the map: node, link or connection.
bool IsPictureName(const std::string& which);

// Loads the file at path into that picture through the map settings dialog,
// the file dialog choosing path, and applies what the dialog confirms.
// Returns what was loaded, to be shown; throws Failure when the file did
// not load.
std::string LoadMapPicture(qlpim::IPlugInManager* manager, HostDialogs& dialogs, ql::ILayer* layer,
                           const std::string& which, const std::string& path, const std::string& file);

// Selects the stations and makes the edits on the node panel, which is
// closed again; throws Failure when the panel refuses one of them.
void EditThroughPanel(qlpim::IPlugInManager* manager, HostDialogs& dialogs, ql::ILayer* layer,
                      const std::vector<int32_t>& ids, const platform::DialogScript& edits, const std::string& file);

// The layer's hint text at that point, as UTF-8.
std::string HintAt(ql::ILayer* layer, ql::Point at);

}  // namespace quorlin
