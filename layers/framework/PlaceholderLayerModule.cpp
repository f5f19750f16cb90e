// The module of a layer kind whose content is not built yet, built once per
// kind: the build names the kind through QL_KIND_CLASS_NAME,
// QL_KIND_DISPLAY_NAME, QL_KIND_DEFAULT_TOOL, QL_KIND_FOLLOWS_PAGE_SIZE and
// QL_KIND_ICON.
#include "LayerModule.h"
#include "PlaceholderKind.h"

namespace {

struct Kind {
    static constexpr const char* kClassName = QL_KIND_CLASS_NAME;
    static constexpr const char* kDisplayName = QL_KIND_DISPLAY_NAME;
    static constexpr const char* kDefaultTool = QL_KIND_DEFAULT_TOOL;
    static constexpr bool kFollowsPageSize = QL_KIND_FOLLOWS_PAGE_SIZE;
    static constexpr int kIcon = QL_KIND_ICON;
};

}  // namespace

QL_LAYER_MODULE(ql::TPlaceholderLayerManager<Kind>)
