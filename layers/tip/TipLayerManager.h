/*
 * Shares one layer manager between the tip palette and tip canvas kinds. A kind struct supplies
 * the layer and model types, names, icon and dialog kind, and TipLayerManager plugs them into the
 * generic ql::TLayerManager. The manager keeps only a reference to dialog memory owned elsewhere,
 * so that memory must outlive it. QueryModelProperty runs the tip dialog with that memory, while
 * view and mask queries accept without one.
 */
#pragma once

#include <new>

#include "LayerIcon.h"
#include "LayerManager.h"
#include "MatrixLayer.h"
#include "MatrixMask.h"
#include "TipDialog.h"
#include "TipLabel.h"
#include "TipMatrixView.h"
#include "TipModels.h"

namespace tip {

using TipPaletteLayer = matrix::TMatrixLayer<TipPaletteModel>;
using TipCanvasLayer = matrix::TMatrixLayer<TipCanvasModel>;

struct PaletteKind {
    using Layer = TipPaletteLayer;
    using Model = TipPaletteModel;
    static constexpr const char* kClassName = "TipPaletteLayer";
    static constexpr const char* kDisplayName = "チップバッファ";
    static constexpr int kIcon = 102;
    static constexpr TipLayerKind kDialog = TipLayerKind::Palette;
};

struct CanvasKind {
    using Layer = TipCanvasLayer;
    using Model = TipCanvasModel;
    static constexpr const char* kClassName = "TipCanvasLayer";
    static constexpr const char* kDisplayName = "チップキャンバス";
    static constexpr int kIcon = 103;
    static constexpr TipLayerKind kDialog = TipLayerKind::Canvas;
};

// The layer manager of either tip kind. Its dialogs remember their values in
// memory, which the module keeps for as long as it is loaded.
template <class Kind>
class TipLayerManager
    : public ql::TLayerManager<typename Kind::Layer, typename Kind::Model, TipMatrixView, matrix::MatrixMask> {
public:
    explicit TipLayerManager(TipDialogMemory& memory) : memory(memory) {}

    const char* GetProductClassName() override { return Kind::kClassName; }
    const char* GetDisplayName() override { return Kind::kDisplayName; }

    // Throws brix_exception when the label cannot be drawn.
    void DrawLayerInfo(ql::ILayer* layer, ql::DrawSurface* surface) override
    {
        TipMatrixModelData settings{};
        // ReadTipSettings fails for a model that is not a tip model; then no label is drawn and
        // nothing is thrown.
        if (layer && ReadTipSettings(layer->GetModel(), &settings))
            DrawTipSizeLabel(surface, settings.tipWidth, settings.tipHeight);
    }

    void DrawIcon(ql::IObject*, ql::DrawSurface* surface, const ql::Rect* destination) override
    {
        ql::DrawLayerIcon(Kind::kIcon, surface, destination);
    }

    bool IsEditable(ql::ILayer*) override { return true; }

    bool QueryModelProperty(ql::IModel*, ql::IModelProperty* property, ql::LayerInfo* info) override
    {
        auto* settings = dynamic_cast<TipMatrixModelProperty*>(property);
        // A property of another type refuses at once; otherwise the result is true only when the
        // dialog ended with OK.
        return settings && QueryTipProperty(Kind::kDialog, memory, &settings->data, info);
    }
    bool QueryViewProperty(ql::IView*, ql::IViewProperty*, ql::LayerInfo*) override { return true; }
    bool QueryMaskProperty(ql::IMask*, ql::IMaskProperty*, ql::LayerInfo*) override { return true; }

    const char* GetDefaultToolClassName() override { return "MatrixSelectBoxFill"; }

private:
    // The same memory serves every run of this kind's dialog, so earlier choices are offered
    // again.
    TipDialogMemory& memory;
};

}  // namespace tip
