#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// An 8-bit picture that text is drawn into: one byte a pixel, top row first,
// stride bytes from one row to the next.
struct TextCanvas {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
};

// A font for plain (draft quality, not anti-aliased) text, opened the way a
// Windows font is created from a face name, a height and a weight: the face
// is resolved through fontconfig among the fonts that cover Japanese, so a
// face that is not installed gets its metric-compatible stand-in or another
// Japanese font, never a font without kana and kanji.
class Font {
public:
    // The largest cell height a font is opened with.
    static constexpr int32_t kMaxHeight = 1024;

    // faceName is Shift-JIS ("ＭＳ Ｐゴシック"); height is the cell height in
    // pixels (ascent plus descent, 1 to kMaxHeight); weight is 1 to 1000
    // (400 normal, 700 bold) and only chooses among the installed faces.
    // Null when the arguments are out of range or no Japanese font can be had.
    static std::unique_ptr<Font> Open(const std::string& faceName, int32_t height, int32_t weight);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Pixels from the top of the cell to the baseline, and from the baseline
    // to the bottom of the cell; together they make the cell height.
    int32_t Ascent() const { return ascent; }
    int32_t Descent() const { return descent; }
    int32_t LineHeight() const { return ascent + descent; }

    // The advance width in pixels of a Shift-JIS text on one line. Bytes that
    // are not Shift-JIS count as '?'.
    int32_t MeasureText(const std::string& text) const;

    // Draws a Shift-JIS text on one line, the top-left of its first cell at
    // (x, y): every pixel a glyph covers becomes 255, all others are left as
    // they are. Clipped to the canvas; a canvas without pixels is left alone.
    void DrawText(const std::string& text, int32_t x, int32_t y, const TextCanvas& canvas) const;

private:
    struct Face;
    Font(std::unique_ptr<Face> face, int32_t ascent, int32_t descent);

    std::unique_ptr<Face> face;
    int32_t ascent;
    int32_t descent;
};

}  // namespace platform
