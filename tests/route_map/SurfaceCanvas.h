#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PixelBuffer.h"
#include "ql/Surface.h"

// Drawing surfaces and pictures for the route map view's tests, written
// and read as rows of letters, one letter a pixel.
namespace route_map_test {

using Rows = std::vector<std::string>;
using Colour3 = std::array<uint8_t, 3>;  // blue, green, red

// The letters of the tests' colours: '.' the background a surface starts
// with, '#' black (the transparent colour of the tests' pictures), 'L' a
// link picture's colour, 'C' a connection picture's, 'N' a node
// picture's, 'M' a second node colour; '?' reads anything else.
inline const std::map<char, Colour3>& Palette()
{
    static const std::map<char, Colour3> palette = {
        {'.', {5, 6, 7}},    {'#', {0, 0, 0}},    {'L', {10, 20, 30}},
        {'C', {40, 50, 60}}, {'N', {70, 80, 90}}, {'M', {200, 100, 50}},
    };
    return palette;
}

// The palette's letter of a colour, '?' for any other.
inline char LetterOf(const uint8_t* pixel)
{
    for (const auto& [letter, known] : Palette())
        if (known[0] == pixel[0] && known[1] == pixel[1] && known[2] == pixel[2])
            return letter;
    return '?';
}

// Columns from .. to - 1 of a row of a 24-bit surface, as letters.
inline std::string LettersOf(const ql::DrawSurface& surface, int y, int from, int to)
{
    std::string letters;
    for (int x = from; x < to; ++x)
        letters += LetterOf(surface.rows[static_cast<size_t>(y)] + x * 3);
    return letters;
}

// A picture drawn as letters of the palette, alpha 255.
inline void Paint(ql::TImage32Buffer& picture, const Rows& rows)
{
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    ASSERT_TRUE(picture.Allocate(width, static_cast<int>(rows.size())));
    for (size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; x < width; ++x) {
            const Colour3& colour = Palette().at(rows[y].at(static_cast<size_t>(x)));
            uint8_t* pixel = picture.Get()->rows[y] + x * 4;
            std::copy(colour.begin(), colour.end(), pixel);
            pixel[3] = 255;
        }
}

// A 24-bit surface inside a frame of bytes that belong to nobody: drawing
// that strays outside the surface changes the frame.
class SurfaceCanvas {
public:
    SurfaceCanvas(int width, int height, Colour3 background = Palette().at('.'))
        : outerWidth(width + 2 * kMargin),
          bytes(static_cast<size_t>(outerWidth) * (height + 2 * kMargin) * 3, kFrameByte)
    {
        record.width = width;
        record.height = height;
        record.stride = outerWidth * 3;
        record.size = record.stride * height;
        for (int y = 0; y < height; ++y)
            record.rows.push_back(bytes.data() + (static_cast<size_t>(y + kMargin) * outerWidth + kMargin) * 3);
        record.pixels = height > 0 ? record.rows[0] : bytes.data();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::copy(background.begin(), background.end(), At(x, y));
    }

    ql::DrawSurface* Get() { return &record; }
    ql::Rect Whole() const { return ql::Rect{0, 0, record.width, record.height}; }
    uint8_t* At(int x, int y) { return record.rows[static_cast<size_t>(y)] + x * 3; }
    Colour3 ColourAt(int x, int y)
    {
        const uint8_t* pixel = At(x, y);
        return Colour3{pixel[0], pixel[1], pixel[2]};
    }

    Rows Letters()
    {
        Rows rows;
        for (int y = 0; y < record.height; ++y)
            rows.push_back(LettersOf(record, y, 0, record.width));
        return rows;
    }

    bool FrameUntouched() const
    {
        const int outerHeight = record.height + 2 * kMargin;
        for (int y = 0; y < outerHeight; ++y)
            for (int x = 0; x < outerWidth; ++x) {
                if (x >= kMargin && y >= kMargin && x < kMargin + record.width && y < kMargin + record.height)
                    continue;
                for (int i = 0; i < 3; ++i)
                    if (bytes[(static_cast<size_t>(y) * outerWidth + x) * 3 + i] != kFrameByte)
                        return false;
            }
        return true;
    }

private:
    static constexpr int kMargin = 4;
    static constexpr uint8_t kFrameByte = 0xA5;

    int outerWidth;
    std::vector<uint8_t> bytes;
    ql::DrawSurface record;
};

}  // namespace route_map_test
