#pragma once

#include <cstdint>

#include "MatrixView.h"
#include "UpdateRect.h"
#include "ql/Property.h"

namespace tip {

struct TipMatrixViewData {
    uint32_t colour = 0x80808080;
};

using TipMatrixViewProperty = ql::TProperty<ql::IViewProperty, TipMatrixViewData>;

// The view of both tip layers. It keeps no picture data: sizes and pixels
// come from the model it is given.
class TipMatrixView final : public matrix::IMatrixView {
public:
    void Destroy() override;
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IView* other) override;
    ql::IView* NewInstance() override;
    void CopyFrom(ql::IView*) override {}
    ql::IViewProperty* CreateProperty() override;
    void GetProperty(ql::IViewProperty* property) override;
    void SetProperty(ql::IViewProperty* property) override;
    void GetDrawExtent(ql::IModel* model, ql::Extent* out) override;
    void GetChildrenExtent(ql::IList*, ql::Extent*) override {}
    void Reserved11(ql::IObject*) override {}
    // Tips are drawn from one more pixel than their layer's size, so that
    // the scale of a layer drawn whole is exact.
    void AdjustDrawRect(ql::Rect* area) override;
    void Draw(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, const ql::Rect* source,
              int opacity) override;
    void DrawSelection(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, ql::IMask* mask,
                       const ql::Rect* source, uint32_t colour) override;
    void FillSelection(ql::DrawSurface* surface, const ql::Rect* destination, ql::IModel* model, ql::IMask* mask,
                       const ql::Rect* source, uint32_t colour) override;
    void DrawChildren(ql::DrawSurface*, const ql::Rect*, ql::IList*, const ql::Rect*, int) override {}
    void ClearUpdateRect() override;
    void AddUpdateRect(const ql::Rect* area) override;
    ql::Rect* GetUpdateRect(ql::Rect* out) override;

    void PointToCell(matrix::IMatrixModel* model, ql::Point* outCell, const ql::Point& pixel) override;
    void CellToPoint(matrix::IMatrixModel* model, ql::Point* outPixel, const ql::Point& cell) override;

private:
    ql::TUpdateRect update;
    uint32_t colour = 0;
};

}  // namespace tip
