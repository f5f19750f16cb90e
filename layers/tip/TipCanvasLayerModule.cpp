/*
 * Registers a placeholder layer manager whose class name, display name, default tool, icon and
 * page-size behaviour come from TipCanvasKind.
 */
#include "LayerModule.h"
#include "PlaceholderKind.h"

namespace {

struct TipCanvasKind {
    static constexpr const char* kClassName = "TipCanvasLayer";
    static constexpr const char* kDisplayName = "チップキャンバス";
    static constexpr const char* kDefaultTool = "MatrixSelectBoxFill";
    static constexpr bool kFollowsPageSize = false;
    static constexpr int kIcon = 103;
};

}  // namespace

QL_LAYER_MODULE(ql::TPlaceholderLayerManager<TipCanvasKind>)
