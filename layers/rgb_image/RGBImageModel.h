#pragma once

#include <cstdint>

#include "MatrixCell.h"
#include "MatrixModel.h"
#include "RGBImagePixels.h"
#include "ql/Layer.h"

namespace rgb_image {

// The model property's record. The system only keeps, copies and exchanges
// the three settings; what they mean is the host's.
struct RGBImageModelData {
    int32_t setting1;
    int32_t setting2;
    Pixel colour;
};

using RGBImageModelProperty = ql::TProperty<ql::IModelProperty, RGBImageModelData>;

// A free picture plane of 32-bit pixels with alpha, as a grid of one cell a
// pixel. Only the picture is saved, as a PNG datastream; a loaded model has
// the default settings. Users elsewhere compile this declaration and reach
// the model through its table, so it stays open to dispatch.
class RGBImageModel : public matrix::IMatrixModel, public matrix::ICellRunComparison {
public:
    static constexpr int kRecordVersion = 100;
    static constexpr int32_t kDefaultSetting1 = 72;
    static constexpr int32_t kDefaultSetting2 = 0;
    static constexpr Pixel kDefaultColour = 0xFF000000;

    RGBImageModel() = default;
    RGBImageModel(const RGBImageModel&) = delete;
    RGBImageModel& operator=(const RGBImageModel&) = delete;

    void Destroy() override;
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IModel* other) override;
    ql::IModel* NewInstance() override;
    void CopyFrom(ql::IModel* source) override;
    ql::IModelProperty* CreateProperty() override;
    void GetProperty(ql::IModelProperty* property) override;
    void SetProperty(ql::IModelProperty* property) override;
    bool Write(ql::IWriter* writer, int* version) override;
    // A record that is damaged, or holds another form of PNG, leaves the
    // empty picture and gives false.
    bool Read(ql::IReader* reader, int version) override;
    ql::ICell* CreateCell() override;
    ql::IAddress* CreateAddress() override;
    // Addresses outside the picture are passed over.
    void GetCell(ql::IAddress* at, ql::ICell* out) override;
    void SetCell(ql::IAddress* at, ql::ICell* value, int weight, int weight2) override;
    void GetExtent(ql::Extent* out) override;
    void SetExtent(const ql::Extent* size) override;
    void Render(ql::Image32* out) override;

    void GetGridSize(ql::Point* out) override;
    void SetGridSize(const ql::Point& size) override;

    // The picture itself, for the view.
    virtual ql::Image32* GetImage();

    bool CompareRun(ql::ICell* reference, int tolerance, int column, int row, int count, uint8_t* out) override;

private:
    uint8_t* PixelAt(ql::IAddress* at);

    int32_t setting1 = kDefaultSetting1;
    int32_t setting2 = kDefaultSetting2;
    Pixel colour = kDefaultColour;
    ql::TImage32Buffer image;
};

// One pixel value, detached from the picture. RGB cells have no orientation.
class RGBImageCell final : public matrix::IMatrixCell {
public:
    void Destroy() override;
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    ql::ICell* NewInstance() override;
    void CopyFrom(ql::ICell* other) override;
    // ColourDistance of this cell's value and the other's; a cell of another
    // kind is as unlike as can be.
    int Compare(ql::ICell* other) override;
    void SetMirror(bool) override {}
    void SetFlip(bool) override {}
    void SetRotation(int) override {}
    bool IsMirrored() override { return false; }
    bool IsFlipped() override { return false; }
    int GetRotation() override { return 0; }

    Pixel value = 0;
};

}  // namespace rgb_image
