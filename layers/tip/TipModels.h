#pragma once

#include "TipMatrixModel.h"

namespace tip {

// The store of tips: every stored tip is empty or owns its picture, with
// this model as its owner and its own position.
class TipPaletteModel final : public TipMatrixModel {
public:
    ql::IModel* NewInstance() override;
    bool Write(ql::IWriter* writer, int* version) override;
    bool Read(ql::IReader* reader, int version) override;
    // Stores a copy of the picture the cell finally shows; opacity 0 empties
    // the position when the coverage is 0 too.
    void SetCell(ql::IAddress* at, ql::ICell* value, int coverage, int opacity) override;
    void ImportImage(ql::Image32* image) override;
    void RenderImage(ql::Image32* image) override;
};

// A board laid out from palette tips: its records are empty or references.
class TipCanvasModel final : public TipMatrixModel {
public:
    ql::IModel* NewInstance() override;
    bool Write(ql::IWriter* writer, int* version) override;
    bool Read(ql::IReader* reader, int version) override;
    // Stores a reference to the tip the cell names; opacity 0 empties the
    // position unless the coverage is full.
    void SetCell(ql::IAddress* at, ql::ICell* value, int coverage, int opacity) override;
    void ImportImage(ql::Image32* image) override;
    void RenderImage(ql::Image32* image) override;
};

}  // namespace tip
