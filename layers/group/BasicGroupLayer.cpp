#include "BasicGroupLayer.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "LayerIcon.h"
#include "LayerModule.h"
#include "Rects.h"

namespace group {

namespace {

constexpr int kIconResource = 102;
constexpr int64_t kOne = 65536;

ql::ILayer* AsLayer(ql::IObject* object)
{
    return static_cast<ql::ILayer*>(object);
}

// The size a child covers: a group is measured by its own children.
ql::Extent ChildExtent(ql::ILayer* child)
{
    ql::Extent extent{0, 0};
    if (child->HasChildren())
        child->GetView()->GetChildrenExtent(child->GetChildren(), &extent);
    else
        child->GetView()->GetDrawExtent(child->GetModel(), &extent);
    return extent;
}

// Positions come from documents: sums and products are formed wide and
// held to the 32-bit range, so no stored value can overflow them.
int Clamp(__int128 value)
{
    return static_cast<int>(std::clamp<__int128>(value, INT32_MIN, INT32_MAX));
}

int Scale(int64_t value, int64_t factor)
{
    return Clamp((static_cast<__int128>(value) * factor) >> 16);
}

int ScaleUp(int64_t value, int64_t factor)
{
    return Clamp((static_cast<__int128>(value) * factor + kOne - 1) >> 16);
}

int Add(int a, int64_t b)
{
    return Clamp(static_cast<__int128>(a) + b);
}

// Half and half with pure blue.
void BlendBlue(uint8_t* pixel)
{
    pixel[0] = static_cast<uint8_t>((pixel[0] >> 1) + (255 >> 1));
    pixel[1] = static_cast<uint8_t>(pixel[1] >> 1);
    pixel[2] = static_cast<uint8_t>(pixel[2] >> 1);
}

// The pixels first .. last of a row or column, cut to 0 .. count - 1; empty
// when last < first.
struct PixelRun {
    int first;
    int last;
};

PixelRun ClipRun(int64_t from, int64_t to, int count)
{
    const int64_t first = std::max<int64_t>(from, 0);
    const int64_t last = std::min<int64_t>(to, int64_t{count} - 1);
    if (first > last)
        return PixelRun{0, -1};
    return PixelRun{static_cast<int>(first), static_cast<int>(last)};
}

// Blends the pixels of columns left .. right and rows top .. bottom that lie
// on the surface. The bounds are 64-bit, so that frame edges at the ends of
// the 32-bit range cannot overflow them, and are cut to the surface before
// they are narrowed to pixel indexes.
void BlendPixels(ql::DrawSurface& surface, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    const PixelRun columns = ClipRun(left, right, surface.width);
    const PixelRun rows = ClipRun(top, bottom, surface.height);
    for (int y = rows.first; y <= rows.last; ++y)
        for (int x = columns.first; x <= columns.last; ++x)
            BlendBlue(surface.rows[y] + x * 3);
}

}  // namespace

ql::ILayer* BasicGroupLayer::NewInstance()
{
    return new (std::nothrow) BasicGroupLayer();
}

ql::IModel* BasicGroupModel::NewInstance()
{
    return new (std::nothrow) BasicGroupModel();
}

ql::IModelProperty* BasicGroupModel::CreateProperty()
{
    return new (std::nothrow) ql::TProperty<ql::IModelProperty, BasicGroupModelData>();
}

ql::IView* BasicGroupView::NewInstance()
{
    return new (std::nothrow) BasicGroupView();
}

ql::IViewProperty* BasicGroupView::CreateProperty()
{
    return new (std::nothrow) ql::TProperty<ql::IViewProperty, BasicGroupViewData>();
}

// Every child counts, visible or not, and the area always reaches (0, 0).
void BasicGroupView::GetChildrenExtent(ql::IList* children, ql::Extent* out)
{
    ql::Rect area = ql::kEmptyRect;
    ql::ForEach(children, [&](ql::IObject* object) {
        ql::ILayer* child = AsLayer(object);
        ql::Point at{0, 0};
        child->GetPosition(&at);
        const ql::Extent size = ChildExtent(child);
        area = ql::UniteRects(area, ql::Rect{at.x, at.y, Add(at.x, size.width), Add(at.y, size.height)});
    });
    *out = ql::Extent{Add(area.right, -int64_t{area.left}), Add(area.bottom, -int64_t{area.top})};
}

void BasicGroupView::DrawChildren(ql::DrawSurface* surface, const ql::Rect* destination, ql::IList* children,
                                  const ql::Rect* source, int opacity)
{
    const int64_t sourceWidth = static_cast<int64_t>(source->right) - source->left;
    const int64_t sourceHeight = static_cast<int64_t>(source->bottom) - source->top;
    if (sourceWidth == 0 || sourceHeight == 0)
        return;
    const int64_t sx = (static_cast<int64_t>(destination->right) - destination->left) * kOne / sourceWidth;
    const int64_t sy = (static_cast<int64_t>(destination->bottom) - destination->top) * kOne / sourceHeight;
    ql::ForEach(children, [&](ql::IObject* object) {
        ql::ILayer* child = AsLayer(object);
        if (!child->IsVisible())
            return;
        ql::Point position{0, 0};
        ql::Point origin{0, 0};
        child->GetPosition(&position);
        child->GetOrigin(&origin);
        const int offsetX = Scale(static_cast<int64_t>(position.x) - origin.x, sx);
        const int offsetY = Scale(static_cast<int64_t>(position.y) - origin.y, sy);
        const ql::Extent size = ChildExtent(child);
        ql::Rect target{destination->left, destination->top, Add(destination->left, ScaleUp(size.width, sx)),
                        Add(destination->top, ScaleUp(size.height, sy))};
        ql::IView* view = child->GetView();
        view->AdjustDrawRect(&target);
        const int childOpacity = Clamp(static_cast<int64_t>(child->GetOpacity()) * opacity / 255);
        const ql::Rect childSource{0, 0, size.width, size.height};
        target = ql::Rect{Add(target.left, offsetX), Add(target.top, offsetY), Add(target.right, offsetX),
                          Add(target.bottom, offsetY)};
        if (child->HasChildren())
            view->DrawChildren(surface, &target, child->GetChildren(), &childSource, childOpacity);
        view->Draw(surface, &target, child->GetModel(), &childSource, childOpacity);
    });
}

// The thin half-transparent blue frame that marks a group inside a group.
void BasicGroupView::Draw(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel*, const ql::Rect*, int)
{
    if (destination->right == destination->left || destination->bottom == destination->top)
        return;
    const ql::Rect frame = ql::NormalizeRect(*destination);
    const int64_t l = frame.left;
    const int64_t t = frame.top;
    const int64_t r = frame.right;
    const int64_t b = frame.bottom;
    // Top, right, bottom and left: together they meet every border pixel once.
    BlendPixels(*surface, l, t, r - 2, t);
    BlendPixels(*surface, r - 1, t, r - 1, b - 2);
    BlendPixels(*surface, l + 1, b - 1, r - 1, b - 1);
    BlendPixels(*surface, l, t + 1, l, b - 1);
}

ql::IMask* BasicGroupMask::NewInstance()
{
    return new (std::nothrow) BasicGroupMask();
}

ql::IMaskProperty* BasicGroupMask::CreateProperty()
{
    return new (std::nothrow) ql::TProperty<ql::IMaskProperty, BasicGroupMaskData>();
}

const char* BasicGroupLayerManager::GetProductClassName()
{
    return "BasicGroupLayer";
}

const char* BasicGroupLayerManager::GetDisplayName()
{
    return "標準グループ";
}

void BasicGroupLayerManager::DrawIcon(ql::IObject*, ql::DrawSurface* surface, const ql::Rect* destination)
{
    ql::DrawLayerIcon(kIconResource, surface, destination);
}

}  // namespace group

QL_LAYER_MODULE(group::BasicGroupLayerManager)
