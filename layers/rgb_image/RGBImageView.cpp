/*
 * Draws an RGB image model's picture, and a selection mask as a tint, onto a drawing surface. Draw
 * and FillSelection both go through Blit: PlanWalk turns the destination and source rectangles
 * into a walk area and two fixed-point walks, and ql::WalkPicture hands each reached surface pixel
 * and grid element to a put callback. Draw blends picture pixels at the clamped opacity, while
 * FillSelection blends a colour weighted by mask bytes. DrawSelection only forwards to
 * FillSelection.
 */
#include "RGBImageView.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "MatrixMask.h"
#include "PictureWalk.h"
#include "RGBImageModel.h"

namespace rgb_image {

namespace {

// Picture pixels are four bytes, blue, green, red and alpha; surface pixels are three.
constexpr int kPixelBytes = 4;
constexpr int kSurfaceBytes = 3;

// Where the source rectangle of a picture lands on the surface.
struct Walk {
    ql::WalkArea area;
    ql::FixedWalk alongX;
    ql::FixedWalk alongY;
};

// One axis of a scaled walk over the destination from to to toEnd, reading
// the source from from to fromEnd: a destination that runs backwards is
// turned round together with its source.
struct Axis {
    int64_t first;
    int64_t pixels;
    ql::FixedWalk walk;
};

// Example: destination 10 to 4 over source 0 to 20 is swapped to destination 4 to 10 and source 20
// to 0, giving first 4, pixels 6 and a reversed walk over source 0..20, so the picture is mirrored
// on that axis.
Axis ScaledAxis(int64_t to, int64_t toEnd, int64_t from, int64_t fromEnd)
{
    if (toEnd < to) {
        std::swap(to, toEnd);
        std::swap(from, fromEnd);
    }
    // After the swap toEnd is never below to, so pixels is never negative.
    const int64_t pixels = toEnd - to;
    const ql::FixedWalk walk = fromEnd < from ? ql::FixedWalk::Over(fromEnd, from - fromEnd, pixels, true)
                                              : ql::FixedWalk::Over(from, fromEnd - from, pixels, false);
    return Axis{to, pixels, walk};
}

// Pixel for pixel from the destination's first corner when the two
// rectangles have the same size (the source normalised), otherwise scaled
// over the whole destination. Nothing when either has no width or height.
std::optional<Walk> PlanWalk(const ql::Rect& destination, const ql::Rect& source)
{
    // Sides are taken in 64 bits, so right minus left cannot overflow even at the ends of the int
    // range.
    const int64_t destinationWidth = int64_t{destination.right} - destination.left;
    const int64_t destinationHeight = int64_t{destination.bottom} - destination.top;
    const int64_t sourceWidth = int64_t{source.right} - source.left;
    const int64_t sourceHeight = int64_t{source.bottom} - source.top;
    // Widths are compared with their signs, so only rectangles of equal signed extent take the
    // one-to-one path; the source is then normalised and walked forwards.
    if (destinationWidth == sourceWidth && destinationHeight == sourceHeight) {
        const ql::Rect from = ql::NormalizeRect(source);
        const int64_t width = int64_t{from.right} - from.left;
        const int64_t height = int64_t{from.bottom} - from.top;
        // A normalised source with a zero side maps nothing.
        if (width == 0 || height == 0)
            return std::nullopt;
        return Walk{ql::WalkArea{destination.left, destination.top, width, height},
                    ql::FixedWalk::Over(from.left, width, width, false),
                    ql::FixedWalk::Over(from.top, height, height, false)};
    }
    // On the scaled path a zero side on either rectangle leaves nothing to map.
    if (destinationWidth == 0 || destinationHeight == 0 || sourceWidth == 0 || sourceHeight == 0)
        return std::nullopt;
    const Axis x = ScaledAxis(destination.left, destination.right, source.left, source.right);
    const Axis y = ScaledAxis(destination.top, destination.bottom, source.top, source.bottom);
    return Walk{ql::WalkArea{x.first, y.first, x.pixels, y.pixels}, x.walk, y.walk};
}

// Calls put(surface pixel, grid element) for every surface pixel the walk
// reaches inside the surface and the grid.
template <class Put>
void Blit(ql::DrawSurface& surface, const ql::Rect& destination, const ql::Rect& source, const ql::PictureAxes& grid,
          Put put)
{
    // Nothing is drawn when PlanWalk gives no walk.
    if (const std::optional<Walk> walk = PlanWalk(destination, source))
        ql::WalkPicture<kSurfaceBytes>(surface, walk->area, walk->alongX, walk->alongY, grid, put);
}

// Draw and FillSelection return at once unless the surface has pixel memory and a positive width
// and height.
bool CanDrawOn(const ql::DrawSurface* surface)
{
    return surface && surface->pixels && surface->width > 0 && surface->height > 0;
}

}  // namespace

bool RGBImageView::IsSameKind(ql::IView* other) { return dynamic_cast<RGBImageView*>(other) != nullptr; }

ql::IView* RGBImageView::NewInstance() { return new (std::nothrow) RGBImageView(); }

ql::IViewProperty* RGBImageView::CreateProperty() { return new (std::nothrow) RGBImageViewProperty(); }

void RGBImageView::GetDrawExtent(ql::IModel* model, ql::Extent* out)
{
    if (model)
        model->GetExtent(out);
}

void RGBImageView::Draw(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model,
                        const ql::Rect* source, int opacity)
{
    // Only an RGBImageModel is drawn; any other model, or none, draws nothing.
    auto* picture = dynamic_cast<RGBImageModel*>(model);
    if (!CanDrawOn(surface) || !destination || !source || !picture)
        return;
    const ql::Image32& image = *picture->GetImage();
    // Opacity outside 0..255 is held to it, so 300 draws as 255 and -4 as 0.
    const int strength = std::clamp(opacity, 0, 255);
    Blit(*surface, *destination, *source, ql::PictureAxes{image.pixels, kPixelBytes, image.stride, image.width, image.height},
         [strength](uint8_t* target, const uint8_t* pixel) { ql::BlendPixel(target, pixel, strength); });
}

void RGBImageView::DrawSelection(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model,
                                 ql::IMask* mask, const ql::Rect* source, uint32_t colour)
{
    FillSelection(surface, destination, model, mask, source, colour);
}

void RGBImageView::FillSelection(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel*,
                                 ql::IMask* mask, const ql::Rect* source, uint32_t colour)
{
    // Only a matrix mask that holds a selection is drawn.
    auto* selection = dynamic_cast<matrix::IMatrixMask*>(mask);
    if (!CanDrawOn(surface) || !destination || !source || !selection || !selection->HasSelection())
        return;
    ql::Rect bounds = ql::kEmptyRect;
    selection->GetBounds(&bounds);
    const matrix::MaskBitmap& bytes = *selection->GetBitmap();
    // The colour's top byte is the strength; its low three bytes are the tint, lowest byte first.
    const int strength = static_cast<int>(colour >> 24);
    const uint8_t tint[kSurfaceBytes] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                         static_cast<uint8_t>(colour >> 16)};
    // The source is widened to the selection's bounds before planning the walk.
    Blit(*surface, *destination, ql::UniteRects(*source, bounds),
         ql::PictureAxes{bytes.Data(), 1, bytes.Stride(), bytes.Width(), bytes.Height()},
         [&](uint8_t* target, const uint8_t* byte) {
             // Example: a mask byte of 255 at strength 255 gives 65025 >> 8 = 254, so the tint
             // never fully replaces the surface; a zero byte or strength gives weight 0.
             const int weight = (*byte * strength) >> 8;
             for (int channel = 0; channel < kSurfaceBytes; ++channel)
                 target[channel] = ql::BlendChannel(target[channel], tint[channel], weight);
         });
}

// Copies the accumulated update rectangle into out and returns out.
ql::Rect* RGBImageView::GetUpdateRect(ql::Rect* out)
{
    *out = update.Get();
    return out;
}

}  // namespace rgb_image
