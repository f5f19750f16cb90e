// The route map layer module: its model is the route map of stations,
// links, areas and pictures; its view and selection are not built yet, so
// the layer draws nothing and selects nothing.
#include <new>

#include "LayerModule.h"
#include "PlaceholderKind.h"
#include "RouteMapModel.h"
#include "platform/Bitmap.h"

namespace {

struct RouteMapKind {
    static constexpr const char* kClassName = "WYNRouteMapLayer";
    static constexpr const char* kDisplayName = "WYNルートマップ";
    static constexpr const char* kDefaultTool = "GraphNodeSelector";
    static constexpr bool kFollowsPageSize = true;
    static constexpr int kIcon = 109;
};

// The module's default pictures, by bitmap resource.
constexpr int kLinkPicture = 106;
constexpr int kConnectionPicture = 107;
constexpr int kNodePicture = 108;

// A bitmap resource as a 32-bit picture, alpha 255; the empty picture when
// the resource cannot be had.
void LoadPicture(int resource, ql::TImage32Buffer& picture)
{
    platform::Bitmap24 bitmap;
    if (!platform::LoadBitmapResource(resource, &bitmap) || !picture.Allocate(bitmap.width, bitmap.height)) {
        picture.Allocate(0, 0);
        return;
    }
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const uint8_t* from = bitmap.Row(y);
        uint8_t* to = picture.Get()->rows[static_cast<size_t>(y)];
        for (int32_t x = 0; x < bitmap.width; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    }
}

class RouteMapLayerManager final
    : public ql::TPlaceholderLayerManager<RouteMapKind, route_map::WYNRouteMapModel> {
public:
    // A new route map draws with the module's pictures; its node size stays
    // as a new model has it.
    ql::IModel* CreateModel() override
    {
        auto* model = new (std::nothrow) route_map::WYNRouteMapModel();
        ql::Owned<ql::IModelProperty> property(model ? model->CreateProperty() : nullptr);
        auto* pictures = dynamic_cast<route_map::WYNRouteMapModelProperty*>(property.get());
        if (!pictures)
            return model;
        model->GetProperty(pictures);
        LoadPicture(kNodePicture, pictures->nodePicture);
        LoadPicture(kLinkPicture, pictures->linkPicture);
        LoadPicture(kConnectionPicture, pictures->connectionPicture);
        model->SetProperty(pictures);
        return model;
    }
};

}  // namespace

QL_LAYER_MODULE(RouteMapLayerManager)
