#pragma once

#include <cstdint>

#include "MatrixView.h"
#include "UpdateRect.h"
#include "ql/Property.h"

namespace rgb_image {

// The view property's record, which no operation fills or reads.
struct RGBImageViewData {
    int32_t unused;
};

using RGBImageViewProperty = ql::TProperty<ql::IViewProperty, RGBImageViewData>;

// Draws an RGB image model's picture, unscaled or scaled nearest neighbour,
// and its selection over it. One cell is one pixel. It keeps nothing but its
// update rectangle.
class RGBImageView final : public matrix::IMatrixView {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IView* other) override;
    ql::IView* NewInstance() override;
    void CopyFrom(ql::IView*) override {}
    ql::IViewProperty* CreateProperty() override;
    void GetProperty(ql::IViewProperty*) override {}
    void SetProperty(ql::IViewProperty*) override {}
    void GetDrawExtent(ql::IModel* model, ql::Extent* out) override;
    void GetChildrenExtent(ql::IList*, ql::Extent*) override {}
    void Reserved11(ql::IObject*) override {}
    void AdjustDrawRect(ql::Rect*) override {}
    // The source rectangle of the picture into the destination rectangle of
    // the surface: pixel for pixel when both have the same size, else scaled,
    // a reversed destination mirroring or flipping the picture. Each pixel is
    // blended by its alpha times the opacity (held to 0..255).
    void Draw(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, const ql::Rect* source,
              int opacity) override;
    // Both tint the surface by the mask's bytes, drawn as the picture is from
    // the union of the source and the selection's bounds, with the colour's
    // alpha byte as the overlay's strength.
    void DrawSelection(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, ql::IMask* mask,
                       const ql::Rect* source, uint32_t colour) override;
    void FillSelection(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, ql::IMask* mask,
                       const ql::Rect* source, uint32_t colour) override;
    void DrawChildren(ql::DrawSurface*, const ql::Rect*, ql::IList*, const ql::Rect*, int) override {}
    void ClearUpdateRect() override { update.Clear(); }
    void AddUpdateRect(const ql::Rect* area) override { update.Add(*area); }
    ql::Rect* GetUpdateRect(ql::Rect* out) override;

    void PointToCell(matrix::IMatrixModel*, ql::Point* outCell, const ql::Point& pixel) override { *outCell = pixel; }
    void CellToPoint(matrix::IMatrixModel*, ql::Point* outPixel, const ql::Point& cell) override { *outPixel = cell; }

private:
    ql::TUpdateRect update;
};

}  // namespace rgb_image
