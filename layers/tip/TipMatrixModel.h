#pragma once

#include <cstdint>

#include "MatrixCell.h"
#include "MatrixModel.h"
#include "TipGrid.h"
#include "TipMatrixModelData.h"
#include "ql/Layer.h"

namespace tip {

// The grid model of both tip layers: a grid of tip records and the size of
// one tip in pixels. The palette and the canvas differ in how a cell is
// stored, in ImportImage, in their record and in nothing else.
class TipMatrixModel : public matrix::IMatrixModel {
public:
    TipMatrixModel() = default;
    TipMatrixModel(const TipMatrixModel&) = delete;
    TipMatrixModel& operator=(const TipMatrixModel&) = delete;

    void Destroy() override;
    // Both kinds let go of references to a palette that is destroyed and
    // follow one that is replaced.
    void Notify(ql::NotifyType type, ql::IObject* key, ql::IObject* key2) override;

    bool IsSameKind(ql::IModel* other) override;
    void CopyFrom(ql::IModel* source) override;
    ql::IModelProperty* CreateProperty() override;
    void GetProperty(ql::IModelProperty* property) override;
    void SetProperty(ql::IModelProperty* property) override;
    ql::ICell* CreateCell() override;
    ql::IAddress* CreateAddress() override;
    void GetCell(ql::IAddress* at, ql::ICell* out) override;
    void GetExtent(ql::Extent* out) override;
    void SetExtent(const ql::Extent* size) override;
    void Render(ql::Image32* out) override;

    void GetGridSize(ql::Point* out) override;
    void SetGridSize(const ql::Point& size) override;

    // Cuts a picture into the grid's tips (palette); the canvas does nothing.
    virtual void ImportImage(ql::Image32* image) = 0;
    virtual void RenderImage(ql::Image32* image) = 0;
    virtual TipGrid* GetMatrix();

protected:
    // The grid record, with the palette's eight filler bytes after empty
    // cells and references or without them.
    bool WriteGrid(ql::IWriter* writer, int* version, bool palette);
    bool ReadGrid(ql::IReader* reader, bool palette);

    // The grid position an address names, when it names one inside the grid.
    bool PositionOf(ql::IAddress* at, ql::Point* out) const;

    // The settings as the property gives them, the stored size refreshed
    // from the grid.
    TipMatrixModelData Settings();

    TipGrid grid;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t tipWidth = 1;
    int32_t tipHeight = 1;
};

// A detached copy of one grid position.
class TipMatrixCell final : public matrix::IMatrixCell {
public:
    void Destroy() override;
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    ql::ICell* NewInstance() override;
    void CopyFrom(ql::ICell* other) override;
    // 0 for two empty cells and for two cells naming the same tip (the same
    // owner, column and row), 2147483647 otherwise.
    int Compare(ql::ICell* other) override;

    // A reference only stores the orientation; a picture turns its pixels.
    void SetMirror(bool mirror) override;
    void SetFlip(bool flip) override;
    void SetRotation(int quarterTurns) override;
    bool IsMirrored() override;
    bool IsFlipped() override;
    int GetRotation() override;

    TipRecord record;
};

// The settings of any tip model, read through its property as the views
// read them. Nothing for a model that is not a tip model.
bool ReadTipSettings(ql::IModel* model, TipMatrixModelData* out);

}  // namespace tip
