#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "RGBImageModel.h"
#include "support/ByteStream.h"
#include "support/StandardRecord.h"

// Pictures as lists of pixel values (0xAARRGGBB), models made from them and
// the PNG chunks of their records.
namespace rgb_image_test {

using rgb_image::Pixel;
using rgb_image::RGBImageModel;
using test_support::Bytes;
using test_support::Hex;
using test_support::HexText;

// A picture: width x height pixel values, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    bool operator==(const Picture& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

inline void PrintTo(const Picture& picture, std::ostream* out)
{
    *out << picture.width << " x " << picture.height << ":";
    for (Pixel pixel : picture.pixels)
        *out << " " << std::hex << pixel << std::dec;
}

// Puts the picture into the model, which takes its size.
inline void Paint(RGBImageModel& model, const Picture& picture)
{
    const ql::Extent size{picture.width, picture.height};
    model.SetExtent(&size);
    ql::Image32& image = *model.GetImage();
    ASSERT_EQ(image.width, picture.width);
    ASSERT_EQ(image.height, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            rgb_image::StorePixel(image.rows[y] + 4 * x, picture.pixels[static_cast<size_t>(y) * picture.width + x]);
}

inline Picture PictureOf(RGBImageModel& model)
{
    ql::Image32& image = *model.GetImage();
    Picture picture{image.width, image.height, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            picture.pixels.push_back(rgb_image::LoadPixel(image.rows[y] + 4 * x));
    return picture;
}

// Every pixel of a width x height picture has the same value.
inline Picture Filled(int width, int height, Pixel value)
{
    return Picture{width, height, std::vector<Pixel>(static_cast<size_t>(width) * height, value)};
}

// Pixels from a small linear congruential generator: the same picture on
// every run, with every byte taking many values.
inline Picture Noise(int width, int height, uint32_t seed)
{
    Picture picture{width, height, {}};
    uint32_t state = seed;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1664525u + 1013904223u;
        picture.pixels.push_back(state);
    }
    return picture;
}

// ---- PNG chunks ----

inline uint32_t BigEndian32(const uint8_t* at)
{
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

inline void PutBigEndian32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// One chunk of a datastream: where it starts, its type and its data.
struct Chunk {
    size_t offset;
    std::string type;
    Bytes data;
};

// The chunks after the signature, up to the end of the bytes; a chunk that
// runs past them fails the test.
inline std::vector<Chunk> ChunksOf(const Bytes& datastream)
{
    std::vector<Chunk> chunks;
    for (size_t at = 8; at < datastream.size();) {
        if (at + 12 > datastream.size()) {
            ADD_FAILURE() << "chunk header cut at " << at;
            break;
        }
        const uint32_t length = BigEndian32(&datastream[at]);
        if (length > datastream.size() - at - 12) {
            ADD_FAILURE() << "chunk at " << at << " runs past the end";
            break;
        }
        chunks.push_back(Chunk{at, std::string(datastream.begin() + at + 4, datastream.begin() + at + 8),
                               Bytes(datastream.begin() + at + 8, datastream.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

// The CRC a chunk must end with: over its type and data.
inline uint32_t CrcOf(const Bytes& datastream, size_t offset)
{
    const uint32_t length = BigEndian32(&datastream.at(offset));
    return static_cast<uint32_t>(crc32(0, &datastream.at(offset + 4), 4 + length));
}

// Writes the CRC of the chunk at offset again, after its data was changed.
inline void FixCrc(Bytes& datastream, size_t offset)
{
    PutBigEndian32(datastream, offset + 8 + BigEndian32(&datastream.at(offset)), CrcOf(datastream, offset));
}

// The model's record through the standard writer.
inline Bytes RecordOf(RGBImageModel& model) { return test_support::SaveRecord(model); }

}  // namespace rgb_image_test
