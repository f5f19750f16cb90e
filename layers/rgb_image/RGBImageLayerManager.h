#pragma once

#include "LayerIcon.h"
#include "LayerManager.h"
#include "MatrixLayer.h"
#include "MatrixMask.h"
#include "RGBImageDialog.h"
#include "RGBImageModel.h"
#include "RGBImageView.h"

namespace rgb_image {

// The grid layer template over the RGB image model; a pixel is a cell.
using RGBImageLayer = matrix::TMatrixLayer<RGBImageModel>;

// The RGB image layer kind: a free picture plane that keeps its own size
// whatever the page's, asked for in its size dialog.
class RGBImageLayerManager final
    : public ql::TLayerManager<RGBImageLayer, RGBImageModel, RGBImageView, matrix::MatrixMask> {
public:
    static constexpr int kIcon = 102;

    const char* GetProductClassName() override { return "RGBImageLayer"; }
    const char* GetDisplayName() override { return "RGBイメージ"; }
    void DrawIcon(ql::IObject*, ql::DrawSurface* surface, const ql::Rect* destination) override
    {
        ql::DrawLayerIcon(kIcon, surface, destination);
    }
    bool IsEditable(ql::ILayer*) override { return true; }
    bool QueryModelProperty(ql::IModel*, ql::IModelProperty*, ql::LayerInfo* info) override
    {
        return QueryImageSize(info);
    }
    bool QueryViewProperty(ql::IView*, ql::IViewProperty*, ql::LayerInfo*) override { return true; }
    bool QueryMaskProperty(ql::IMask*, ql::IMaskProperty*, ql::LayerInfo*) override { return true; }
    const char* GetDefaultToolClassName() override { return "MatrixSelectBoxFill"; }
};

}  // namespace rgb_image
