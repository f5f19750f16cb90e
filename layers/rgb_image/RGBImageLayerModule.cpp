#include "LayerModule.h"
#include "PlaceholderKind.h"

namespace {

struct RGBImageKind {
    static constexpr const char* kClassName = "RGBImageLayer";
    static constexpr const char* kDisplayName = "RGBイメージ";
    static constexpr const char* kDefaultTool = "MatrixSelectBoxFill";
    static constexpr bool kFollowsPageSize = false;
    static constexpr int kIcon = 102;
};

}  // namespace

QL_LAYER_MODULE(ql::TPlaceholderLayerManager<RGBImageKind>)
