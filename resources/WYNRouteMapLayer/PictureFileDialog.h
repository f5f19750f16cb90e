#pragma once

#include "platform/Dialog.h"

// Dialog 115: the part of the picture file dialog below its standard
// controls, a preview of the chosen file with its width and height.
namespace route_map {

// Marks where the standard controls go; never shown.
constexpr int kStandardControlsMark = 1119;
constexpr int kPreviewButton = 1024;
constexpr int kPreviewHeightText = 1025;
constexpr int kPreviewWidthText = 1026;

inline platform::DialogTemplate PictureFileDialog()
{
    using platform::ControlType;
    return {"",
            "ＭＳ Ｐゴシック",
            9,
            {0, 0, 220, 100},
            {
                {ControlType::Label, kStandardControlsMark, "test", {0, 0, 220, 8}},
                {ControlType::PictureButton, kPreviewButton, "", {7, 10, 75, 85}},
                {ControlType::Label, platform::kIdStatic, "幅", {90, 14, 30, 10}},
                {ControlType::Label, kPreviewWidthText, "", {125, 14, 40, 10}, platform::kStyleRightAlign},
                {ControlType::Label, platform::kIdStatic, "高さ", {90, 30, 30, 10}},
                {ControlType::Label, kPreviewHeightText, "", {125, 30, 40, 10}, platform::kStyleRightAlign},
            }};
}

}  // namespace route_map
