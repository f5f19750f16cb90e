#pragma once

#include <cstdint>

#include "MaskBitmap.h"
#include "MatrixModel.h"
#include "ql/Layer.h"

namespace matrix {

// The selection of a grid layer: one byte per cell, 0 not selected, 255
// selected, values between for partial selection. Shape operations write
// value into the cells they cover, clipped to the grid.
class IMatrixMask : public ql::IMask {
public:
    virtual void FillRect(uint8_t value, const ql::Rect& area) = 0;
    virtual void FrameRect(uint8_t value, const ql::Rect& area) = 0;
    virtual void FillEllipse(uint8_t value, const ql::Rect& area) = 0;
    virtual void FrameEllipse(uint8_t value, const ql::Rect& area) = 0;
    virtual void FillRow(uint8_t value, int row) = 0;
    virtual void FillColumn(uint8_t value, int column) = 0;
    virtual void DrawLine(uint8_t value, const ql::Point& from, const ql::Point& to) = 0;
    virtual void DrawPolyline(uint8_t value, const ql::Point* points, int count) = 0;
    virtual void FillPolygon(uint8_t value, const ql::Point* points, int count) = 0;
    virtual void FloodFill(uint8_t value, IMatrixModel* model, const ql::Point& seed, int tolerance) = 0;
    virtual void SelectSimilar(uint8_t value, IMatrixModel* model, const ql::Point& seed, int tolerance) = 0;
    virtual void SetValue(uint8_t value, const ql::Point& at) = 0;
    virtual ql::Rect* GetBounds(ql::Rect* out) = 0;
    virtual void RecalcBounds(const ql::Rect& hint) = 0;
    virtual MaskBitmap* GetBitmap() = 0;
};

// The mask's property data; the mask neither fills nor reads it.
struct MatrixMaskData {
    int32_t value;
};

using MatrixMaskProperty = ql::TProperty<ql::IMaskProperty, MatrixMaskData>;

// The one mask class of every grid layer kind. Besides the bytes it keeps a
// selected flag and the bounding rectangle of the non-zero bytes, as far as
// its operations keep them up to date (see RecalcBounds). "Nothing
// selected" is always the all-zero rectangle.
//
// It also knows whether every non-zero byte lies inside the bounds (true
// unless a record was read or a rescan left out part of the old bounds), so
// that a flood rescans only the old bounds and the cells it filled and
// still finds the bounds a rescan of the whole grid would. Bytes written
// through GetBitmap are the writer's to rescan.
class MatrixMask final : public IMatrixMask {
public:
    static constexpr int kRecordVersion = 100;

    MatrixMask() = default;
    MatrixMask(const MatrixMask&) = delete;
    MatrixMask& operator=(const MatrixMask&) = delete;

    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}

    bool IsSameKind(ql::IMask* other) override;
    ql::IMask* NewInstance() override;
    void CopyFrom(ql::IMask* source) override;
    ql::IMaskProperty* CreateProperty() override;
    void GetProperty(ql::IMaskProperty*) override {}
    void SetProperty(ql::IMaskProperty*) override {}
    bool Write(ql::IWriter* writer, int* version) override;
    bool Read(ql::IReader* reader, int version) override;
    void FitToModel(ql::IModel* model) override;
    bool HasSelection() override { return selected; }
    bool GetSelectionBounds(ql::Rect* out) override;
    void SelectAll(ql::IModel* model, bool select) override;
    void SelectMatching(ql::IModel* model, ql::ICell* sample, int tolerance) override;
    void InvertSelection(ql::IModel* model) override;
    void MergeSelection(ql::IMask* other) override;
    void SubtractSelection(ql::IMask* other) override;

    void FillRect(uint8_t value, const ql::Rect& area) override;
    void FrameRect(uint8_t value, const ql::Rect& area) override;
    void FillEllipse(uint8_t value, const ql::Rect& area) override;
    void FrameEllipse(uint8_t value, const ql::Rect& area) override;
    void FillRow(uint8_t value, int row) override;
    void FillColumn(uint8_t value, int column) override;
    void DrawLine(uint8_t value, const ql::Point& from, const ql::Point& to) override;
    void DrawPolyline(uint8_t value, const ql::Point* points, int count) override;
    void FillPolygon(uint8_t value, const ql::Point* points, int count) override;
    void FloodFill(uint8_t value, IMatrixModel* model, const ql::Point& seed, int tolerance) override;
    void SelectSimilar(uint8_t value, IMatrixModel* model, const ql::Point& seed, int tolerance) override;
    void SetValue(uint8_t value, const ql::Point& at) override;
    ql::Rect* GetBounds(ql::Rect* out) override;
    void RecalcBounds(const ql::Rect& hint) override;
    MaskBitmap* GetBitmap() override { return &bitmap; }

private:
    ql::Rect WholeGrid() const { return ql::Rect{0, 0, bitmap.Width(), bitmap.Height()}; }
    // Takes the changed area into the bounds, then rescans them.
    void Changed(const ql::Rect& affected);
    void Reset();

    bool selected = false;
    ql::Rect bounds{0, 0, 0, 0};
    bool boundsHoldAll = true;
    MaskBitmap bitmap;
};

}  // namespace matrix
