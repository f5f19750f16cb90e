#include "TipLabel.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/BrixException.h"
#include "platform/Font.h"

namespace tip {

namespace {

// Where the label goes on the surface; right and bottom are exclusive.
constexpr int32_t kLabelLeft = 8;
constexpr int32_t kLabelTop = 8;
constexpr int32_t kLabelRight = 128;
constexpr int32_t kLabelBottom = 24;
constexpr int32_t kLabelWidth = kLabelRight - kLabelLeft;
constexpr int32_t kLabelHeight = kLabelBottom - kLabelTop;

constexpr int32_t kFontHeight = 10;
constexpr int32_t kFontWeight = 400;
constexpr uint8_t kTextColour[3] = {0, 0, 0};  // blue, green, red

}  // namespace

void DrawTipSizeLabel(ql::DrawSurface* surface, int32_t tipWidth, int32_t tipHeight)
{
    if (!surface)
        return;
    const int64_t surfaceRows = std::min<int64_t>(surface->height, static_cast<int64_t>(surface->rows.size()));
    const int64_t right = std::min<int64_t>(kLabelRight, surface->width);
    const int64_t bottom = std::min<int64_t>(kLabelBottom, surfaceRows);
    if (right <= kLabelLeft || bottom <= kLabelTop)
        return;

    // The text is drawn white on black into a scratch picture of the label's
    // size first; only its text pixels reach the surface.
    std::vector<uint8_t> scratch;
    try {
        scratch.assign(static_cast<size_t>(kLabelWidth) * kLabelHeight, 0);
    } catch (const std::bad_alloc&) {
        throw brix_exception("コンパチブルDCを取得できません");
    }
    const std::unique_ptr<platform::Font> font = platform::Font::Open("ＭＳ Ｐゴシック", kFontHeight, kFontWeight);
    if (!font)
        throw brix_exception("フォントの作成に失敗しました");

    char size[32];
    std::snprintf(size, sizeof size, "%d×%d", tipWidth, tipHeight);
    const platform::TextCanvas canvas{scratch.data(), kLabelWidth, kLabelHeight, kLabelWidth};
    const int32_t top = (kLabelHeight - font->LineHeight()) / 2;
    font->DrawText("チップ単位", 0, top, canvas);
    font->DrawText(size, kLabelWidth - font->MeasureText(size), top, canvas);

    // Plain mode: a pixel is text or it is not, so text pixels take the
    // text colour and nothing is blended.
    for (int64_t y = kLabelTop; y < bottom; ++y) {
        uint8_t* row = surface->rows[static_cast<size_t>(y)];
        if (!row)
            continue;
        const uint8_t* rendered = scratch.data() + (y - kLabelTop) * kLabelWidth;
        for (int64_t x = kLabelLeft; x < right; ++x) {
            if (rendered[x - kLabelLeft] != 0)
                std::copy(kTextColour, kTextColour + 3, row + x * 3);
        }
    }
}

}  // namespace tip
