#include "PageDrawing.h"

#include <algorithm>
#include <new>
#include <utility>

#include "ql/Limits.h"

namespace quorlin {

namespace {

bool IsDrawableSide(int32_t side)
{
    return side >= 1 && side <= ql::kMaxPageSide;
}

// Rows of three bytes a pixel, padded to a multiple of four bytes.
int32_t StrideFor(int32_t width)
{
    return (width * 3 + 3) / 4 * 4;
}

// Positions come from the file: their sums are held to the 32-bit range.
int32_t ClampedSum(int32_t a, int32_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

void DrawLayer(ql::ILayer* layer, ql::DrawSurface& surface)
{
    ql::IView* view = layer->GetView();
    ql::Extent extent{0, 0};
    if (layer->HasChildren())
        view->GetChildrenExtent(layer->GetChildren(), &extent);
    else
        view->GetDrawExtent(layer->GetModel(), &extent);
    ql::Point at{0, 0};
    layer->GetPosition(&at);
    ql::Rect destination{at.x, at.y, ClampedSum(at.x, extent.width), ClampedSum(at.y, extent.height)};
    // As a group does for its children: a view that takes its destination's
    // right and bottom as the last pixel drawn (the tip views) widens it by
    // one, so that the layer comes out at its exact size.
    view->AdjustDrawRect(&destination);
    const ql::Rect source{0, 0, extent.width, extent.height};
    if (layer->HasChildren())
        view->DrawChildren(&surface, &destination, layer->GetChildren(), &source, layer->GetOpacity());
    else
        view->Draw(&surface, &destination, layer->GetModel(), &source, layer->GetOpacity());
}

}  // namespace

std::optional<PageSurface> PageSurface::For(ql::Extent size)
{
    if (!IsDrawableSide(size.width) || !IsDrawableSide(size.height))
        return std::nullopt;
    const int32_t stride = StrideFor(size.width);
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[static_cast<size_t>(stride) * size.height]());
    if (!pixels)
        return std::nullopt;
    return PageSurface(std::move(pixels), size, stride);
}

PageSurface::PageSurface(std::unique_ptr<uint8_t[]> pixels, ql::Extent size, int32_t stride)
    : pixels(std::move(pixels))
{
    surface.pixels = this->pixels.get();
    surface.width = size.width;
    surface.height = size.height;
    surface.stride = stride;
    surface.size = stride * size.height;
    surface.rows.reserve(static_cast<size_t>(size.height));
    for (int32_t row = 0; row < size.height; ++row)
        surface.rows.push_back(surface.pixels + static_cast<size_t>(row) * stride);
}

void DrawPage(ql::IPage* page, ql::DrawSurface& surface)
{
    page->DrawBackground(&surface, nullptr, nullptr);
    ql::ForEach(page->GetLayers(), [&](ql::IObject* object) {
        auto* layer = static_cast<ql::ILayer*>(object);
        if (layer->IsVisible())
            DrawLayer(layer, surface);
    });
}

}  // namespace quorlin
