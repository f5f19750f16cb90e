#include "TipDialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "TipPropertyDialogs.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

namespace tip {

namespace {

// The tip size offered when none has been chosen yet.
constexpr int32_t kOfferedTipSide = 16;

// A grid side times a tip side, as a pixel length; sizes read from a file
// may be anything, so the product is kept within 0 and the largest length.
int32_t PixelLength(int32_t cells, int32_t tipSide)
{
    const int64_t length = int64_t{cells} * tipSide;
    return static_cast<int32_t>(std::clamp<int64_t>(length, 0, std::numeric_limits<int32_t>::max()));
}

// A side no tip can have (never chosen, or typed as 0 and accepted) is
// offered as the default, so that the page can be divided by it.
int32_t UsableTipSide(int32_t side)
{
    return side > 0 ? side : kOfferedTipSide;
}

// Fills the dialog state from the property, or for a fresh model (still at
// its 1 x 1 tip size) from the remembered tip size and the page size.
void Prepare(TipDialogMemory& memory, const TipMatrixModelData& property, const ql::LayerInfo* info)
{
    if (property.tipWidth == 1 && property.tipHeight == 1) {
        memory.tipWidth = UsableTipSide(memory.tipWidth);
        memory.tipHeight = UsableTipSide(memory.tipHeight);
        const int32_t pageWidth = info ? std::max(info->size.width, 0) : 0;
        const int32_t pageHeight = info ? std::max(info->size.height, 0) : 0;
        memory.columns = pageWidth / memory.tipWidth;
        memory.rows = pageHeight / memory.tipHeight;
    } else {
        memory.columns = property.columns;
        memory.rows = property.rows;
        memory.tipWidth = property.tipWidth;
        memory.tipHeight = property.tipHeight;
    }
    memory.bufferWidth = PixelLength(memory.columns, memory.tipWidth);
    memory.bufferHeight = PixelLength(memory.rows, memory.tipHeight);
}

// An edit's number as the dialog hands it over: anything but plain digits
// that fit reads as 0.
int32_t Number(platform::Dialog& dialog, int edit)
{
    return dialog.Int(edit, nullptr, false);
}

// Works on the module's dialog state directly: the fixed-size flag and the
// buffer's pixel size are kept as soon as the box is clicked, the four sizes
// only when the dialog is confirmed.
class TipPropertyProcedure : public platform::DialogProcedure {
public:
    TipPropertyProcedure(TipDialogMemory& memory, const TipDialogControls& ids) : memory(memory), ids(ids) {}

    // The tip sizes go in before the grid sizes: setting a tip size with the
    // size fixed refits the grid, which the grid sizes then overwrite with
    // the state's own.
    void OnStart(platform::Dialog& dialog) override
    {
        dialog.SetUpDownRange(ids.tipWidthUpDown, kMinTipSide, kMaxTipSide);
        dialog.SetUpDownRange(ids.tipHeightUpDown, kMinTipSide, kMaxTipSide);
        dialog.SetUpDownRange(ids.columnsUpDown, 0, kMaxTipGridSide);
        dialog.SetUpDownRange(ids.rowsUpDown, 0, kMaxTipGridSide);
        dialog.SetUpDownPosition(ids.tipWidthUpDown, memory.tipWidth);
        dialog.SetUpDownPosition(ids.tipHeightUpDown, memory.tipHeight);
        dialog.SetUpDownPosition(ids.columnsUpDown, memory.columns);
        dialog.SetUpDownPosition(ids.rowsUpDown, memory.rows);
        dialog.SetCheck(ids.fixedSizeCheck,
                        memory.fixedSize ? platform::CheckState::Checked : platform::CheckState::Unchecked);
        UpdateEnabling(dialog);
    }

    void OnCommand(platform::Dialog& dialog, int control, platform::Notification) override
    {
        if ((control == kTipWidthEdit || control == kTipHeightEdit) && memory.fixedSize)
            FitGridToBuffer(dialog);
        else if (control == ids.fixedSizeCheck)
            ToggleFixedSize(dialog);
    }

    void OnOk(platform::Dialog& dialog) override
    {
        memory.tipWidth = Number(dialog, kTipWidthEdit);
        memory.tipHeight = Number(dialog, kTipHeightEdit);
        memory.columns = Number(dialog, kColumnsEdit);
        memory.rows = Number(dialog, kRowsEdit);
        dialog.End(platform::kIdOk);
    }

    void OnCancel(platform::Dialog& dialog) override { dialog.End(platform::kIdCancel); }

private:
    // With the size fixed, a new tip size changes how many tips fit into
    // the buffer's pixels.
    void FitGridToBuffer(platform::Dialog& dialog)
    {
        const int32_t tipWidth = std::max(Number(dialog, kTipWidthEdit), int32_t{1});
        const int32_t tipHeight = std::max(Number(dialog, kTipHeightEdit), int32_t{1});
        dialog.SetInt(kColumnsEdit, memory.bufferWidth / tipWidth);
        dialog.SetInt(kRowsEdit, memory.bufferHeight / tipHeight);
    }

    // Fixing the size fixes the pixel size the edits show at that moment.
    void ToggleFixedSize(platform::Dialog& dialog)
    {
        const bool fixed = dialog.Check(ids.fixedSizeCheck) == platform::CheckState::Checked;
        if (fixed && !memory.fixedSize) {
            memory.bufferWidth = PixelLength(Number(dialog, kColumnsEdit), Number(dialog, kTipWidthEdit));
            memory.bufferHeight = PixelLength(Number(dialog, kRowsEdit), Number(dialog, kTipHeightEdit));
        }
        memory.fixedSize = fixed;
        UpdateEnabling(dialog);
    }

    void UpdateEnabling(platform::Dialog& dialog)
    {
        const bool free = !memory.fixedSize;
        dialog.Enable(kColumnsEdit, free);
        dialog.Enable(kRowsEdit, free);
        dialog.Enable(ids.columnsUpDown, free);
        dialog.Enable(ids.rowsUpDown, free);
    }

    TipDialogMemory& memory;
    const TipDialogControls& ids;
};

}  // namespace

// Without a property there is nothing to show or to fill, and no layer to make.
bool QueryTipProperty(TipLayerKind kind, TipDialogMemory& memory, TipMatrixModelData* property,
                      const ql::LayerInfo* info)
{
    if (!property)
        return false;
    Prepare(memory, *property, info);
    const bool palette = kind == TipLayerKind::Palette;
    TipPropertyProcedure procedure(memory, palette ? kPaletteControls : kCanvasControls);
    const int result = platform::ServiceFor(platform::ModuleWindow())
                           .RunModal(palette ? TipPalettePropertyDialog() : TipCanvasPropertyDialog(), procedure);
    // Backing out still hands over the state prepared above, which cancel
    // leaves untouched; the caller then makes no layer.
    property->columns = memory.columns;
    property->rows = memory.rows;
    property->tipWidth = memory.tipWidth;
    property->tipHeight = memory.tipHeight;
    return result == platform::kIdOk;
}

}  // namespace tip
