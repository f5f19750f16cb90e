/*
 * Builds the template of a page size dialog whose only variable part is its caption: a group of
 * width and height edits, each paired with an up-down, beside OK and Cancel.
 */
#pragma once

#include "platform/Dialog.h"

// DIALOGPAGEPROPERTY: the page size dialog of the board and buffer pages,
// which differ only in caption.
namespace pages {

constexpr int kWidthEdit = 1000;
constexpr int kHeightEdit = 1001;
constexpr int kWidthUpDown = 1002;
constexpr int kHeightUpDown = 1003;

inline platform::DialogTemplate PagePropertyDialog(const char* caption)
{
    using platform::ControlType;
    const uint32_t number = platform::kStyleNumber | platform::kStyleRightAlign;
    return {caption,
            "ＭＳ Ｐゴシック",
            9,
            {0, 0, 183, 93},
            {
                {ControlType::GroupBox, platform::kIdStatic, "ページの大きさ", {5, 5, 115, 80}},
                {ControlType::Label, platform::kIdStatic, "幅", {15, 25, 40, 15}},
                {ControlType::Label, platform::kIdStatic, "高さ", {15, 50, 40, 15}},
                {ControlType::Edit, kWidthEdit, "", {60, 25, 50, 15}, number},
                {ControlType::UpDown, kWidthUpDown, "", {105, 27, 10, 14}, 0, kWidthEdit},
                {ControlType::Edit, kHeightEdit, "", {60, 50, 50, 14}, number},
                {ControlType::UpDown, kHeightUpDown, "", {105, 51, 10, 14}, 0, kHeightEdit},
                {ControlType::DefaultPushButton, platform::kIdOk, "OK", {130, 7, 50, 14}},
                {ControlType::PushButton, platform::kIdCancel, "ｷｬﾝｾﾙ", {130, 24, 50, 14}},
            }};
}

}  // namespace pages
