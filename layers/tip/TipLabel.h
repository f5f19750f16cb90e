#pragma once

#include <cstdint>

#include "ql/Surface.h"

namespace tip {

// The description label of both tip layers: "チップ単位" left-aligned and the
// tip size "W×H" right-aligned, vertically centred on one line in the
// rectangle (8, 8)-(128, 24) of the surface, in black, with the font
// "ＭＳ Ｐゴシック" of height 10. Pixels outside that rectangle (and outside
// the surface) are never touched. Throws brix_exception with
// "フォントの作成に失敗しました" when no font can be had and with
// "コンパチブルDCを取得できません" when no drawing surface can be had.
void DrawTipSizeLabel(ql::DrawSurface* surface, int32_t tipWidth, int32_t tipHeight);

}  // namespace tip
