/*
 * Draws a tip grid onto a surface of three-byte pixels. ForEachTip turns the source rectangle into
 * the grid's first column and row and walks the cells in 16.16 fixed point, handing each a pixel
 * area on the destination. Draw blits the picture tips behind each cell, FillSelection tints the
 * cells a mask marks, and DrawSelection also frames the destination. Sizes are read from the model
 * through ReadTipSettings on every call, so the view itself keeps only its colour and its update
 * rectangle. AdjustDrawRect's extra pixel is what the scale in ForEachTip subtracts again.
 */
#include "TipMatrixView.h"

#include <algorithm>
#include <new>

#include "MatrixMask.h"
#include "TipBlit.h"
#include "TipMatrixModel.h"

namespace tip {

namespace {

// A tip wider or higher than this (in 16.16) covers any 32-bit surface;
// holding it here keeps every position of a walk inside 64 bits.
constexpr int64_t kLargestTipStep = int64_t{1} << 48;

// The size of one tip on the surface in 16.16: its pixel size times the scale, negative when a
// rectangle runs backwards. A 16-pixel tip at scale one gives 16 << 16.
int64_t TipStep(int32_t tipSide, int64_t scale)
{
    return std::clamp(tipSide * scale, -kLargestTipStep, kLargestTipStep);
}

// How many steps of size step (> 0) from position until a tip that starts
// there reaches past pixel 0: earlier tips lie wholly above or left of the
// surface.
int64_t StepsBeforeSurface(int64_t position, int64_t step)
{
    // With the position 10 pixels before the surface and a 3-pixel step, needed is 8 pixels and
    // the result is 3: the tip then starts 1 pixel before and spans pixels -1 to 2, while after 2
    // steps it would end at pixel -1.
    const int64_t needed = ql::kFixedOne - step - position;
    return needed <= 0 ? 0 : (needed + step - 1) / step;
}

struct TipWalk {
    TipMatrixModel* model;
    TipMatrixModelData settings;
    int64_t tipW;
    int64_t tipH;
    int64_t firstColumn;
    int64_t firstRow;
    int64_t startX;
    int64_t startY;
};

// Lays the model's cells over the destination as the source rectangle asks:
// the destination's top-left corner is where the layer's pixel (0, 0)
// lands, and the source's left and top choose the first column and row.
// Calls visit(column, row, area) for every cell that may touch the surface.
template <class Visit>
void ForEachTip(const ql::DrawSurface& surface, const ql::Rect& destination, ql::IModel* from,
                const ql::Rect& source, Visit visit)
{
    auto* model = dynamic_cast<TipMatrixModel*>(from);
    TipMatrixModelData settings{};
    if (!model || !ReadTipSettings(model, &settings))
        return;
    // A zero-sized source would make both scales divide by zero, so nothing is drawn.
    const int64_t sourceWidth = int64_t{source.right} - source.left;
    const int64_t sourceHeight = int64_t{source.bottom} - source.top;
    if (sourceWidth == 0 || sourceHeight == 0)
        return;
    // The destination is one pixel larger than the layer after AdjustDrawRect, so a 64-pixel layer
    // drawn whole into 65 pixels gives exactly kFixedOne, one pixel per pixel.
    const int64_t scaleX = (int64_t{destination.right} - destination.left - 1) * ql::kFixedOne / sourceWidth;
    const int64_t scaleY = (int64_t{destination.bottom} - destination.top - 1) * ql::kFixedOne / sourceHeight;
    const int64_t tipW = TipStep(settings.tipWidth, scaleX);
    const int64_t tipH = TipStep(settings.tipHeight, scaleY);
    // Integer division picks the tip that holds the source's left or top pixel; a negative source
    // corner starts at the first row or column.
    int64_t row = std::max<int64_t>(source.top / settings.tipHeight, 0);
    int64_t column = std::max<int64_t>(source.left / settings.tipWidth, 0);
    // The first row's top on the destination, measured from where layer pixel (0, 0) lands.
    int64_t y = int64_t{destination.top} * ql::kFixedOne + row * tipH;
    const int64_t x0 = int64_t{destination.left} * ql::kFixedOne + column * tipW;
    // Rows and columns wholly before the surface are stepped over at once,
    // and the walk ends at the surface's far edges, so the cost follows what
    // is drawn.
    int64_t bottom = destination.bottom;
    int64_t right = destination.right;
    int64_t skipColumns = 0;
    // Only a positive step skips ahead and stops at the surface's edge; with a zero or negative
    // step the walk ends at the destination's far edge or at the grid's last row or column.
    if (tipH > 0) {
        const int64_t skip = StepsBeforeSurface(y, tipH);
        row += skip;
        y += skip * tipH;
        bottom = std::min<int64_t>(bottom, surface.height);
    }
    if (tipW > 0) {
        skipColumns = StepsBeforeSurface(x0, tipW);
        right = std::min<int64_t>(right, surface.width);
    }
    const TipGrid& grid = *model->GetMatrix();
    for (; (y >> ql::kFixedShift) < bottom && row < settings.rows; y += tipH, ++row) {
        int64_t x = x0 + skipColumns * tipW;
        for (int64_t col = column + skipColumns; (x >> ql::kFixedShift) < right && col < settings.columns;
             x += tipW, ++col) {
            // Each area ends where the next tip starts, so neighbouring tips meet without gaps or
            // overlap; with a negative step right lies left of left.
            const TipRect area{x >> ql::kFixedShift, y >> ql::kFixedShift, (x + tipW) >> ql::kFixedShift,
                               (y + tipH) >> ql::kFixedShift};
            visit(grid.At(static_cast<int>(col), static_cast<int>(row)), static_cast<int>(col),
                  static_cast<int>(row), area);
        }
    }
}

bool CanDrawOn(const ql::DrawSurface* surface)
{
    return surface && surface->pixels && surface->width > 0 && surface->height > 0;
}

// Mixes a colour into every pixel of an area of the surface, clipped to it.
void Tint(ql::DrawSurface& surface, TipRect area, uint32_t colour)
{
    // The colour holds alpha in its top byte, then red, green and blue; the surface stores each
    // pixel as blue, green, red.
    const int alpha = static_cast<int>(colour >> 24);
    const int blue = static_cast<int>(colour & 0xFF);
    const int green = static_cast<int>((colour >> 8) & 0xFF);
    const int red = static_cast<int>((colour >> 16) & 0xFF);
    // Rows are bounded by both the height and the row table, so neither is indexed past its end.
    const int64_t surfaceRows = std::min<int64_t>(surface.height, static_cast<int64_t>(surface.rows.size()));
    const int64_t left = std::max<int64_t>(std::min(area.left, area.right), 0);
    const int64_t right = std::min<int64_t>(std::max(area.left, area.right), surface.width);
    const int64_t top = std::max<int64_t>(std::min(area.top, area.bottom), 0);
    const int64_t bottom = std::min<int64_t>(std::max(area.top, area.bottom), surfaceRows);
    // Moves a channel alpha/256 of the way to the colour: alpha 128, pixel 0 and colour 200 give
    // 100. Alpha 255 stops just short of the colour.
    const auto mix = [alpha](uint8_t& p, int c) { p = static_cast<uint8_t>(p + ((alpha * (c - p)) >> 8)); };
    for (int64_t y = top; y < bottom; ++y)
        for (int64_t x = left; x < right; ++x) {
            uint8_t* pixel = surface.rows[static_cast<size_t>(y)] + x * 3;
            mix(pixel[0], blue);
            mix(pixel[1], green);
            mix(pixel[2], red);
        }
}

void Outline(ql::DrawSurface& surface, const ql::Rect& destination)
{
    // A backwards rectangle is normalized first; an empty one draws nothing.
    const ql::Rect frame = ql::NormalizeRect(destination);
    const int64_t surfaceRows = std::min<int64_t>(surface.height, static_cast<int64_t>(surface.rows.size()));
    const auto put = [&](int64_t x, int64_t y) {
        if (x >= 0 && y >= 0 && x < surface.width && y < surfaceRows)
            std::fill_n(surface.rows[static_cast<size_t>(y)] + x * 3, 3, uint8_t{64});
    };
    if (frame.left == frame.right || frame.top == frame.bottom)
        return;
    const int64_t lastX = int64_t{frame.right} - 1;
    const int64_t lastY = int64_t{frame.bottom} - 1;
    // The loops are clipped to the surface so a huge frame costs only what is visible, and put
    // checks each point again for edges that lie off the surface.
    for (int64_t x = std::max<int64_t>(frame.left, 0); x <= std::min<int64_t>(lastX, surface.width - 1); ++x) {
        put(x, frame.top);
        put(x, lastY);
    }
    for (int64_t y = std::max<int64_t>(frame.top, 0); y <= std::min<int64_t>(lastY, surfaceRows - 1); ++y) {
        put(frame.left, y);
        put(lastX, y);
    }
}

}  // namespace

// Objects must come from new, as NewInstance makes them.
void TipMatrixView::Destroy() { delete this; }

bool TipMatrixView::IsSameKind(ql::IView* other) { return dynamic_cast<TipMatrixView*>(other) != nullptr; }

// nullptr when allocation fails.
ql::IView* TipMatrixView::NewInstance() { return new (std::nothrow) TipMatrixView(); }

ql::IViewProperty* TipMatrixView::CreateProperty() { return new (std::nothrow) TipMatrixViewProperty(); }

void TipMatrixView::GetProperty(ql::IViewProperty* property)
{
    // A property of another kind is left untouched, as in SetProperty.
    if (auto* settings = dynamic_cast<TipMatrixViewProperty*>(property))
        settings->data.colour = colour;
}

void TipMatrixView::SetProperty(ql::IViewProperty* property)
{
    if (auto* settings = dynamic_cast<TipMatrixViewProperty*>(property))
        colour = settings->data.colour;
}

// A model that is not a tip model has a zero extent.
void TipMatrixView::GetDrawExtent(ql::IModel* model, ql::Extent* out)
{
    TipMatrixModelData settings{};
    if (!ReadTipSettings(model, &settings)) {
        *out = ql::Extent{0, 0};
        return;
    }
    *out = ql::Extent{settings.columns * settings.tipWidth, settings.rows * settings.tipHeight};
}

void TipMatrixView::AdjustDrawRect(ql::Rect* area)
{
    // ClampToInt keeps an edge at the int limit from overflowing.
    area->right = matrix::ClampToInt(int64_t{area->right} + 1);
    area->bottom = matrix::ClampToInt(int64_t{area->bottom} + 1);
}

void TipMatrixView::Draw(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model,
                         const ql::Rect* source, int opacity)
{
    // Opacity outside 0 to 255 is clamped; zero draws nothing.
    const int strength = std::clamp(opacity, 0, 255);
    if (!CanDrawOn(surface) || !destination || !source || strength == 0)
        return;
    const auto blend = [strength](uint8_t* target, const uint8_t* pixel) {
        const int weight = ql::BlendWeight(pixel[3], strength);
        // A fully weighted pixel is copied rather than blended.
        if (weight == 255) {
            target[0] = pixel[0];
            target[1] = pixel[1];
            target[2] = pixel[2];
            return;
        }
        target[0] = ql::BlendChannel(target[0], pixel[0], weight);
        target[1] = ql::BlendChannel(target[1], pixel[1], weight);
        target[2] = ql::BlendChannel(target[2], pixel[2], weight);
    };
    ForEachTip(*surface, *destination, model, *source, [&](const TipRecord& record, int, int, const TipRect& area) {
        // Resolve gives the record to draw and its orientation; a cell it cannot resolve, or one
        // that does not end at a picture, draws nothing.
        const std::optional<ResolvedTip> tip = Resolve(record);
        if (tip && tip->record->kind == kPictureTip)
            BlitTip<3>(*surface, *tip->record->picture, Oriented(area, tip->mirror, tip->flip), tip->rotation,
                       blend);
    });
}

void TipMatrixView::DrawSelection(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model,
                                  ql::IMask* mask, const ql::Rect* source, uint32_t selectionColour)
{
    // The outline frames the whole destination, not only the selected cells.
    FillSelection(surface, destination, model, mask, source, selectionColour);
    if (CanDrawOn(surface) && destination)
        Outline(*surface, *destination);
}

void TipMatrixView::FillSelection(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model,
                                  ql::IMask* mask, const ql::Rect* source, uint32_t selectionColour)
{
    auto* selection = dynamic_cast<matrix::IMatrixMask*>(mask);
    if (!CanDrawOn(surface) || !destination || !source || !selection)
        return;
    const matrix::MaskBitmap& bytes = *selection->GetBitmap();
    ForEachTip(*surface, *destination, model, *source, [&](const TipRecord&, int column, int row, const TipRect& area) {
        // Contains is checked before Row is indexed, so a mask smaller than the grid only tints
        // the cells it covers.
        if (bytes.Contains(column, row) && bytes.Row(row)[column] != 0)
            Tint(*surface, area, selectionColour);
    });
}

void TipMatrixView::ClearUpdateRect() { update.Clear(); }

void TipMatrixView::AddUpdateRect(const ql::Rect* area) { update.Add(*area); }

ql::Rect* TipMatrixView::GetUpdateRect(ql::Rect* out)
{
    *out = update.Get();
    return out;
}

void TipMatrixView::PointToCell(matrix::IMatrixModel* model, ql::Point* outCell, const ql::Point& pixel)
{
    // When the model is not a tip model these one-pixel tips are used.
    TipMatrixModelData settings{0, 0, 1, 1};
    ReadTipSettings(model, &settings);
    *outCell = matrix::PixelToCell(pixel, ql::Extent{settings.tipWidth, settings.tipHeight});
}

void TipMatrixView::CellToPoint(matrix::IMatrixModel* model, ql::Point* outPixel, const ql::Point& cell)
{
    TipMatrixModelData settings{0, 0, 1, 1};
    ReadTipSettings(model, &settings);
    *outPixel = matrix::CellToPixel(cell, ql::Extent{settings.tipWidth, settings.tipHeight});
}

}  // namespace tip
