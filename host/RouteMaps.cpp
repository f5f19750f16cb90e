/*
 * Finds a document's route map in three steps: the first page whose page manager reports the board
 * page class, then the first layer on that page made by the route map layer manager, then that
 * layer's model as a route map. Each step throws Failure prefixed with the file name instead of
 * returning null.
 */
#include "RouteMaps.h"

#include "Documents.h"

namespace quorlin {

namespace {

const char kBoardPage[] = "WYNBoardPage";
const char kRouteMapLayer[] = "WYNRouteMapLayer";

}  // namespace

ql::ILayer* RouteMapLayer(qlpim::IPlugInManager* manager, ql::IDocument* document, const std::string& file)
{
    // Pages that no page manager created are skipped.
    auto* board = static_cast<ql::IPage*>(ql::FindIf(document->GetPages(), [&](ql::IObject* object) {
        ql::IPageManager* kind = manager->FindPageCreator(static_cast<ql::IPage*>(object));
        return kind && std::string(kind->GetPageClassName()) == kBoardPage;
    }));
    if (!board)
        throw Failure(file + ": no " + std::string(kBoardPage) + " page");
    ql::ILayer* layer = WalkLayers(board, [&](ql::ILayer* each, int, int) {
        ql::ILayerManager* kind = manager->FindLayerCreator(each);
        return kind && std::string(kind->GetLayerClassName()) == kRouteMapLayer;
    });
    if (!layer)
        throw Failure(file + ": the board page has no " + std::string(kRouteMapLayer) + " layer");
    return layer;
}

route_map::WYNRouteMapModel* RouteMapOf(ql::ILayer* layer, const std::string& file)
{
    // Any other model type fails the cast and is reported.
    auto* model = dynamic_cast<route_map::WYNRouteMapModel*>(layer->GetModel());
    if (!model)
        throw Failure(file + ": the " + std::string(kRouteMapLayer) + " layer holds no route map");
    return model;
}

}  // namespace quorlin
