/*
 * Draws a graph model onto a 3-byte-per-pixel surface, and outlines a mask's selected nodes over
 * it. Both draw calls map model positions into the destination through a SurfaceMapping between
 * the destination and source rectangles, and do nothing when there is none. Colours are blended
 * into the pixels already there by Tinting rather than written over them. DrawFrames resolves the
 * mask against the model before walking its selection, so the frames follow the model's current
 * nodes.
 */
#include "GraphView.h"

#include <algorithm>
#include <cstdlib>

#include "GraphDrawing.h"
#include "GraphMask.h"
#include "Rects.h"

namespace route_map {

namespace {

constexpr int kSurfaceBytes = 3;

// Blue, green, red.
constexpr uint8_t kLineColour[kSurfaceBytes] = {255, 255, 0};
constexpr uint8_t kMarkColour[kSurfaceBytes] = {0, 255, 255};
constexpr uint8_t kNodeColour[kSurfaceBytes] = {255, 255, 255};

// Each of blue, green and red moves towards the colour's by the strength
// (0 to 255): p + (((c - p) * strength) >> 8).
struct Tinting {
    uint8_t colour[kSurfaceBytes];
    int strength;

    static Tinting Of(const uint8_t* colour, int strength)
    {
        return Tinting{{colour[0], colour[1], colour[2]}, strength};
    }
    // A pixel value 0xAARRGGBB, its top byte the strength.
    static Tinting Of(uint32_t value)
    {
        const auto byte = [value](int shift) { return static_cast<uint8_t>(value >> shift); };
        // Blue from the low byte, green from the next, red from the third and strength from the
        // top: 0x80FF0000 gives red 255 at strength 128.
        return Tinting{{byte(0), byte(8), byte(16)}, byte(24)};
    }

    void operator()(uint8_t* pixel) const
    {
        for (int channel = 0; channel < kSurfaceBytes; ++channel) {
            // A pixel of 0 towards 255 at strength 128 moves by (255 * 128) >> 8 = 127; at
            // strength 255 it reaches 254, not 255, since the shift divides by 256.
            const int moved = ((colour[channel] - pixel[channel]) * strength) >> 8;
            pixel[channel] = static_cast<uint8_t>(pixel[channel] + moved);
        }
    }
};

// The node size, read through a property of the model's own kind as any
// user of the model reads it.
GraphModelData NodeSizeOf(GraphModel& model)
{
    // When the model's own property is not a GraphModelProperty, the node size reads as 0 by 0.
    ql::Owned<ql::IModelProperty> property(model.CreateProperty());
    auto* size = dynamic_cast<GraphModelProperty*>(property.get());
    if (!size)
        return GraphModelData{0, 0};
    model.GetProperty(size);
    return size->data;
}

SurfacePoint MappedCentre(const SurfaceMapping& mapping, ql::IObject* node)
{
    const auto& cell = *static_cast<GraphCell*>(node);
    return mapping.Map(cell.x, cell.y);
}

// The destination's pixels, as a box of its own normalised rectangle.
drawing::Box BoxOf(const ql::Rect& destination)
{
    const ql::Rect area = ql::NormalizeRect(destination);
    // Right and bottom are exclusive, so the last pixel is one less; the subtraction is done in 64
    // bits.
    return drawing::Box{area.left, area.top, int64_t{area.right} - 1, int64_t{area.bottom} - 1};
}

// The outline of a box, every pixel of it once, as far as it lies on the
// surface.
template <class Paint>
void Outline(ql::DrawSurface& surface, const drawing::Box& box, Paint paint)
{
    // The top and bottom rows are clipped and drawn whole, and the side columns leave those rows
    // out, so blending never tints a pixel twice; a box one row high or one column wide draws that
    // row or column once.
    const drawing::Box whole = drawing::BoxOf(surface);
    const int64_t left = std::max(box.left, whole.left);
    const int64_t right = std::min(box.right, whole.right);
    for (const int64_t y : {box.top, box.bottom}) {
        if (y >= whole.top && y <= whole.bottom)
            for (int64_t x = left; x <= right; ++x)
                paint(drawing::PixelAt<kSurfaceBytes>(surface, x, y));
        if (box.bottom == box.top)
            break;
    }
    const int64_t top = std::max(box.top + 1, whole.top);
    const int64_t bottom = std::min(box.bottom - 1, whole.bottom);
    for (const int64_t x : {box.left, box.right}) {
        if (x >= whole.left && x <= whole.right)
            for (int64_t y = top; y <= bottom; ++y)
                paint(drawing::PixelAt<kSurfaceBytes>(surface, x, y));
        if (box.right == box.left)
            break;
    }
}

}  // namespace

void GraphView::DrawGraph(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model,
                          const ql::Rect* source, int opacity)
{
    auto* graph = dynamic_cast<GraphModel*>(model);
    if (!drawing::CanDrawOn(surface) || !destination || !source || !graph)
        return;
    const std::optional<SurfaceMapping> mapping = SurfaceMapping::Between(*destination, *source);
    if (!mapping)
        return;
    // Opacity outside 0 to 255 is held to the nearer end.
    const int strength = std::clamp(opacity, 0, 255);
    const GraphModelData size = NodeSizeOf(*graph);
    const drawing::NodeBoxes sizes = drawing::NodeBoxes::Of(size.nodeWidth, size.nodeHeight);
    ql::ForEach(graph->GetLinks(), [&](ql::IObject* object) {
        auto* link = static_cast<GraphLink*>(object);
        drawing::DrawPlainLink<kSurfaceBytes>(*surface, MappedCentre(*mapping, link->GetLeft()),
                                              MappedCentre(*mapping, link->GetRight()), sizes,
                                              Tinting::Of(kLineColour, strength), Tinting::Of(kMarkColour, strength));
    });
    const drawing::Box clip = BoxOf(*destination);
    ql::ForEach(graph->GetNodes(), [&](ql::IObject* node) {
        const drawing::Box square = drawing::BoxAround(MappedCentre(*mapping, node), sizes.halfWidth, sizes.halfHeight);
        // Node boxes are held to the destination rectangle.
        drawing::FillBox<kSurfaceBytes>(*surface, square.Within(clip), Tinting::Of(kNodeColour, strength));
    });
}

void GraphView::DrawFrames(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model,
                           ql::IMask* mask, const ql::Rect* source, uint32_t colour)
{
    auto* graph = dynamic_cast<GraphModel*>(model);
    auto* selection = dynamic_cast<GraphMask*>(mask);
    if (!drawing::CanDrawOn(surface) || !destination || !source || !graph || !selection)
        return;
    const std::optional<SurfaceMapping> mapping = SurfaceMapping::Between(*destination, *source);
    if (!mapping)
        return;
    // Drops selected nodes the model no longer has, so every node drawn below is one of the
    // model's.
    selection->Resolve(graph);
    const GraphModelData size = NodeSizeOf(*graph);
    // Half the node side plus 2 model units, scaled and taken as a size: a 16 by 16 node gets a
    // frame 10 units from its centre each way.
    const int64_t halfWidth = std::llabs(mapping->ScaleX(size.nodeWidth / 2 + 2));
    const int64_t halfHeight = std::llabs(mapping->ScaleY(size.nodeHeight / 2 + 2));
    const Tinting frame = Tinting::Of(colour);
    const drawing::Box clip = BoxOf(*destination);
    ql::ForEach(selection->GetSelection(), [&](ql::IObject* node) {
        const drawing::Box box =
            drawing::BoxAround(MappedCentre(*mapping, node), halfWidth, halfHeight).Within(clip);
        // A box that lies wholly outside the destination is empty after clipping and is skipped.
        if (!box.IsEmpty())
            Outline(*surface, box, frame);
    });
}

}  // namespace route_map
