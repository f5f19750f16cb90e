/*
 * Builds the route map layer's dialog templates as plain values: each function returns a caption,
 * a font and its size, the dialog's rectangle and its controls in order, and the constants name
 * the control identifiers. Rectangles read as x, y, width and height in dialog units. For example,
 * the settings dialog's group box starts at x 5 and is 165 wide, so it ends at 170, just left of
 * the buttons at x 175 that end at 225 inside the 230-wide dialog.
 */
#pragma once

#include "platform/Dialog.h"

// DIALOGNODEPROPERTY, the modeless panel of the selected stations, and
// DIALOGROUTEMAPPROPERTY, the map settings dialog with its three pictures.
namespace route_map {

// Identifiers of the node dialog. The two sets share the values 1000 and 1006, so an identifier
// names a control only together with the template it belongs to.
constexpr int kAreaList = 1000;
constexpr int kNameEdit = 1003;
constexpr int kStopEventEdit = 1004;
constexpr int kPassEventEdit = 1005;
constexpr int kForcedStopCheck = 1006;
constexpr int kStopOverCheck = 1007;

// The clear buttons take 1002 to 1004 while the connection picture takes 1006, so picture and
// clear identifiers do not pair up by a fixed offset.
constexpr int kNodePictureButton = 1000;
constexpr int kLinkPictureButton = 1001;
constexpr int kConnectionPictureButton = 1006;
constexpr int kClearNodeButton = 1002;
constexpr int kClearLinkButton = 1003;
constexpr int kClearConnectionButton = 1004;

inline platform::DialogTemplate NodePropertyDialog()
{
    using platform::ControlType;
    // Both check boxes get the three-state style, which adds a state beyond plain checked and
    // unchecked.
    const uint32_t threeState = platform::kStyleThreeState;
    return {"ノードの属性",
            "ＭＳ Ｐゴシック",
            9,
            {0, 0, 160, 130},
            {
                {ControlType::Label, platform::kIdStatic, "名前", {5, 8, 45, 10}},
                {ControlType::Edit, kNameEdit, "", {55, 5, 100, 14}},
                {ControlType::Label, platform::kIdStatic, "地域", {5, 26, 45, 10}},
                {ControlType::ComboBox, kAreaList, "", {55, 23, 100, 80}},
                {ControlType::Label, platform::kIdStatic, "停止イベント", {5, 44, 45, 10}},
                {ControlType::Edit, kStopEventEdit, "", {55, 41, 100, 14}},
                {ControlType::Label, platform::kIdStatic, "通過イベント", {5, 62, 45, 10}},
                {ControlType::Edit, kPassEventEdit, "", {55, 59, 100, 14}},
                {ControlType::CheckBox, kForcedStopCheck, "強制停止", {5, 80, 150, 12}, threeState},
                {ControlType::CheckBox, kStopOverCheck, "「途中下車」可能", {5, 96, 150, 12}, threeState},
            }};
}

inline platform::DialogTemplate RouteMapPropertyDialog()
{
    using platform::ControlType;
    return {"ルートマップの設定",
            "ＭＳ Ｐゴシック",
            9,
            {0, 0, 230, 105},
            {
                {ControlType::GroupBox, platform::kIdStatic, "表示に利用する画像", {5, 5, 165, 95}},
                {ControlType::Label, platform::kIdStatic, "ノード", {12, 18, 45, 10}},
                {ControlType::PictureButton, kNodePictureButton, "", {12, 30, 45, 45}},
                {ControlType::PushButton, kClearNodeButton, "クリア", {12, 80, 45, 14}},
                {ControlType::Label, platform::kIdStatic, "リンク", {65, 18, 45, 10}},
                {ControlType::PictureButton, kLinkPictureButton, "", {65, 30, 45, 45}},
                {ControlType::PushButton, kClearLinkButton, "クリア", {65, 80, 45, 14}},
                {ControlType::Label, platform::kIdStatic, "接続", {118, 18, 45, 10}},
                {ControlType::PictureButton, kConnectionPictureButton, "", {118, 30, 45, 45}},
                {ControlType::PushButton, kClearConnectionButton, "クリア", {118, 80, 45, 14}},
                {ControlType::DefaultPushButton, platform::kIdOk, "OK", {175, 7, 50, 14}},
                {ControlType::PushButton, platform::kIdCancel, "ｷｬﾝｾﾙ", {175, 24, 50, 14}},
            }};
}

}  // namespace route_map
