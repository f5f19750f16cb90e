#include "RGBImagePixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ql/Limits.h"

namespace rgb_image {

namespace {

constexpr int64_t kOne = 65536;  // 1.0 in 16.16 fixed point

int Channel(Pixel pixel, int index) { return static_cast<int>(pixel >> (8 * index) & 0xFF); }

Pixel WithAlpha(Pixel pixel, int alpha) { return (pixel & 0x00FFFFFF) | static_cast<Pixel>(alpha) << 24; }

// x / 255 for x from 0 to 255 x 255, without a division: the loops that
// compare whole rows stay free of one.
inline int DivideBy255(int x) { return (x + 1 + (x >> 8)) >> 8; }

}  // namespace

// Weights outside 0..255 (an opacity read from a file may be anything) are
// held to that range: beyond it the weights of the colours would not sum
// to one, and a weight pair of 510 would divide by zero.
Pixel CompositePixel(Pixel destination, Pixel source, int weight, int weight2)
{
    const int destinationAlpha = Channel(destination, 3) * std::clamp(weight, 0, 255) / 255;
    const int sourceAlpha = Channel(source, 3) * std::clamp(weight2, 0, 255) / 255;
    if (sourceAlpha == 0)
        return WithAlpha(destination, destinationAlpha);
    if (destinationAlpha == 0)
        return WithAlpha(source, sourceAlpha);
    const int alpha = destinationAlpha + (255 - destinationAlpha) * sourceAlpha / 255;
    // The source's share of each colour: its alpha against the two alphas
    // together, from their reciprocals.
    const int64_t p = 255 * kOne / destinationAlpha;
    const int64_t q = 255 * kOne / sourceAlpha;
    const int64_t k = p * kOne / (p + q - kOne);
    Pixel result = static_cast<Pixel>(alpha) << 24;
    for (int index = 0; index < 3; ++index) {
        const int64_t mixed = (k * Channel(source, index) + (kOne - k) * Channel(destination, index)) >> 16;
        result |= static_cast<Pixel>(mixed) << (8 * index);
    }
    return result;
}

int ColourDistance(Pixel a, Pixel b)
{
    const int alphaA = Channel(a, 3);
    const int alphaB = Channel(b, 3);
    const auto difference = [&](int index) {
        return std::abs(Channel(a, index) * alphaA - Channel(b, index) * alphaB);
    };
    return difference(0) + difference(1) + difference(2) / 255;
}

// The same arithmetic as ColourDistance, laid out so that the compiler can
// work on many pixels at once, a block at a time. The memory of the block a
// little way ahead is asked for early: a run through a large picture then
// goes at the speed of the arithmetic, not of the memory.
void MarkSimilarPixels(Pixel reference, int tolerance, const uint8_t* pixels, int count, uint8_t* out)
{
    constexpr int kBlock = 64;
    constexpr int kAhead = 1024;
    constexpr int kCacheLine = 64;
    const int alpha = Channel(reference, 3);
    const int blue = Channel(reference, 0) * alpha;
    const int green = Channel(reference, 1) * alpha;
    const int red = Channel(reference, 2) * alpha;
    for (int start = 0; start < count; start += kBlock) {
        if (start + kAhead < count)
            for (int line = 0; line < kBlock * 4; line += kCacheLine)
                __builtin_prefetch(pixels + 4 * (start + kAhead) + line);
        const int end = std::min(count, start + kBlock);
        // Blocks of one colour, a picture's background most of all, are
        // found alike or not as a whole: equal pixels are at distance 0.
        Pixel differs = 0;
        for (int i = start; i < end; ++i)
            differs |= LoadPixel(pixels + 4 * i) ^ reference;
        if (differs == 0) {
            std::memset(out + start, 0 < tolerance ? 255 : 0, static_cast<size_t>(end - start));
            continue;
        }
        for (int i = start; i < end; ++i) {
            const uint8_t* pixel = pixels + 4 * i;
            const int weight = pixel[3];
            const int distance = std::abs(blue - pixel[0] * weight) + std::abs(green - pixel[1] * weight) +
                                 DivideBy255(std::abs(red - pixel[2] * weight));
            out[i] = distance < tolerance ? 255 : 0;
        }
    }
}

bool ResizePicture(ql::TImage32Buffer& picture, int width, int height)
{
    const ql::Image32& image = *picture.Get();
    if (width == image.width && height == image.height)
        return true;
    const int64_t columns = std::llabs(int64_t{width});
    const int64_t rows = std::llabs(int64_t{height});
    if (ql::IsSideWithin(columns, ql::kMaxPictureSide) && ql::IsSideWithin(rows, ql::kMaxPictureSide) &&
        picture.Allocate(static_cast<int>(columns), static_cast<int>(rows)))
        return true;
    picture.Allocate(0, 0);
    return false;
}

}  // namespace rgb_image
