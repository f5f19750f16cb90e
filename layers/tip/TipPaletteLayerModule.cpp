/*
 * Registers the tip palette layer as a placeholder layer manager that takes its names, default
 * tool, page-size rule and icon from TipPaletteKind.
 */
#include "LayerModule.h"
#include "PlaceholderKind.h"

namespace {

struct TipPaletteKind {
    static constexpr const char* kClassName = "TipPaletteLayer";
    static constexpr const char* kDisplayName = "チップバッファ";
    static constexpr const char* kDefaultTool = "MatrixSelectBoxFill";
    static constexpr bool kFollowsPageSize = false;
    static constexpr int kIcon = 102;
};

}  // namespace

QL_LAYER_MODULE(ql::TPlaceholderLayerManager<TipPaletteKind>)
