/*
 * Builds the tip module's grid settings dialogs from one shared layout. TipPropertyDialog lays out
 * the tip-size and buffer-size groups with their edits and up-downs, a check box, and OK and
 * Cancel. It takes the caption, the up-down and check box identifiers and the check box text from
 * its caller. The two public builders differ only in the arguments they pass.
 */
#pragma once

#include "platform/Dialog.h"

// DIALOGTIPPALETTEPROPERTY and DIALOGTIPCANVASPROPERTY: the grid settings
// dialogs of the tip buffer and the tip canvas. Both have the same edits;
// their up-downs and check box carry different identifiers.
namespace tip {

// Edit identifiers, the same in both templates; every up-down names one of them as the edit it
// drives.
constexpr int kTipWidthEdit = 1002;
constexpr int kTipHeightEdit = 1003;
constexpr int kColumnsEdit = 1004;
constexpr int kRowsEdit = 1005;

constexpr int kPaletteTipWidthUpDown = 1006;
constexpr int kPaletteTipHeightUpDown = 1007;
constexpr int kPaletteColumnsUpDown = 1008;
constexpr int kPaletteRowsUpDown = 1009;
constexpr int kPaletteFixedSizeCheck = 1010;

// The canvas up-downs reuse 1006 and 1007, the palette's tip width and height up-downs, so an
// identifier alone does not tell which control it is without knowing the dialog.
constexpr int kCanvasTipWidthUpDown = 1000;
constexpr int kCanvasTipHeightUpDown = 1001;
constexpr int kCanvasColumnsUpDown = 1006;
constexpr int kCanvasRowsUpDown = 1007;
constexpr int kCanvasFixedSizeCheck = 1008;

// The identifiers that differ between the two dialogs.
struct TipDialogControls {
    int tipWidthUpDown;
    int tipHeightUpDown;
    int columnsUpDown;
    int rowsUpDown;
    int fixedSizeCheck;
};

// Pass one of these two tables to TipPropertyDialog; mixing fields of both would give one dialog
// carrying identifiers of the other.
constexpr TipDialogControls kPaletteControls = {kPaletteTipWidthUpDown, kPaletteTipHeightUpDown,
                                                kPaletteColumnsUpDown, kPaletteRowsUpDown,
                                                kPaletteFixedSizeCheck};
constexpr TipDialogControls kCanvasControls = {kCanvasTipWidthUpDown, kCanvasTipHeightUpDown,
                                               kCanvasColumnsUpDown, kCanvasRowsUpDown,
                                               kCanvasFixedSizeCheck};

inline platform::DialogTemplate TipPropertyDialog(const char* caption, const TipDialogControls& ids,
                                                  const char* fixedSizeText)
{
    using platform::ControlType;
    const uint32_t number = platform::kStyleNumber | platform::kStyleRightAlign;
    return {caption,
            "ＭＳ Ｐゴシック",
            9,
            {0, 0, 187, 143},
            {
                {ControlType::GroupBox, platform::kIdStatic, "チップの大きさ", {5, 5, 115, 55}},
                {ControlType::Label, platform::kIdStatic, "幅", {15, 20, 35, 14}},
                {ControlType::Edit, kTipWidthEdit, "", {55, 18, 50, 14}, number},
                {ControlType::UpDown, ids.tipWidthUpDown, "", {105, 18, 10, 14}, 0, kTipWidthEdit},
                {ControlType::Label, platform::kIdStatic, "高さ", {15, 40, 35, 14}},
                {ControlType::Edit, kTipHeightEdit, "", {55, 38, 50, 14}, number},
                {ControlType::UpDown, ids.tipHeightUpDown, "", {105, 38, 10, 14}, 0, kTipHeightEdit},
                {ControlType::GroupBox, platform::kIdStatic, "バッファの大きさ", {5, 65, 115, 55}},
                {ControlType::Label, platform::kIdStatic, "横", {15, 80, 35, 14}},
                {ControlType::Edit, kColumnsEdit, "", {55, 78, 50, 14}, number},
                {ControlType::UpDown, ids.columnsUpDown, "", {105, 78, 10, 14}, 0, kColumnsEdit},
                {ControlType::Label, platform::kIdStatic, "縦", {15, 100, 35, 14}},
                {ControlType::Edit, kRowsEdit, "", {55, 98, 50, 14}, number},
                {ControlType::UpDown, ids.rowsUpDown, "", {105, 98, 10, 14}, 0, kRowsEdit},
                {ControlType::CheckBox, ids.fixedSizeCheck, fixedSizeText, {10, 126, 110, 12}},
                {ControlType::DefaultPushButton, platform::kIdOk, "OK", {130, 7, 50, 14}},
                {ControlType::PushButton, platform::kIdCancel, "ｷｬﾝｾﾙ", {130, 24, 50, 14}},
            }};
}

inline platform::DialogTemplate TipPalettePropertyDialog()
{
    return TipPropertyDialog("チップバッファの設定", kPaletteControls, "大きさを固定");
}

inline platform::DialogTemplate TipCanvasPropertyDialog()
{
    return TipPropertyDialog("チップキャンバスの設定", kCanvasControls, "全体のサイズを固定");
}

}  // namespace tip
