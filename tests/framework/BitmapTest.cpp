#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "ql/Limits.h"
#include "support/ByteStream.h"

namespace framework_test {
namespace {

using test_support::Hex;

// A 2 x 2 24-bit bitmap stored bottom row first. File header: "BM", file
// size 70, reserved, pixel data at 54. Information header: size 40, width 2,
// height 2, one plane, 24 bits, uncompressed, 16 bytes of pixels, no
// resolution, no colour table. Rows of 8 bytes: 6 of pixels, 2 of padding.
const char kBottomUp[] =
    "424d 46000000 00000000 36000000"
    "28000000 02000000 02000000 0100 1800 00000000 10000000 00000000 00000000 00000000 00000000"
    "010203 040506 0000"   // bottom row
    "070809 0a0b0c 0000";  // top row

// The same picture stored top row first (height -2).
const char kTopDown[] =
    "424d 46000000 00000000 36000000"
    "28000000 02000000 feffffff 0100 1800 00000000 10000000 00000000 00000000 00000000 00000000"
    "070809 0a0b0c 0000"
    "010203 040506 0000";

const std::vector<uint8_t> kDecoded = Hex("070809 0a0b0c 0000 010203 040506 0000");

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

bool Decode(const std::vector<uint8_t>& bytes, platform::Bitmap24* out)
{
    return platform::DecodeBitmap(bytes.data(), bytes.size(), out);
}

TEST(BitmapTest, BottomUpAndTopDownDecodeToTheSameTopRowFirstPicture)
{
    for (const char* file : {kBottomUp, kTopDown}) {
        platform::Bitmap24 image;
        ASSERT_TRUE(Decode(Hex(file), &image));
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.stride, 8);
        EXPECT_EQ(image.pixels, kDecoded);
    }
}

TEST(BitmapTest, PixelDataMayStartAfterAGapAndBeFollowedByMore)
{
    std::vector<uint8_t> bytes = Hex(kBottomUp);
    bytes.insert(bytes.begin() + 54, {0xEE, 0xEE, 0xEE, 0xEE});
    bytes.push_back(0xEE);
    Put32(bytes, 10, 58);
    platform::Bitmap24 image;
    ASSERT_TRUE(Decode(bytes, &image));
    EXPECT_EQ(image.pixels, kDecoded);
}

TEST(BitmapTest, OddWidthRowsKeepTheirPadding)
{
    // 3 x 1: 9 bytes of pixels and 3 of padding.
    std::vector<uint8_t> bytes = Hex(
        "424d 42000000 00000000 36000000"
        "28000000 03000000 01000000 0100 1800 00000000 0c000000 00000000 00000000 00000000 00000000"
        "010203 040506 070809 000000");
    platform::Bitmap24 image;
    ASSERT_TRUE(Decode(bytes, &image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.stride, 12);
    EXPECT_EQ(image.pixels, Hex("010203 040506 070809 000000"));
}

// Each case damages the good bottom-up file; decoding must fail and leave the
// output as it was.
struct HostileCase {
    const char* label;
    std::function<void(std::vector<uint8_t>&)> damage;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.label; }

class BitmapHostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(BitmapHostileTest, IsRefusedCleanly)
{
    std::vector<uint8_t> bytes = Hex(kBottomUp);
    GetParam().damage(bytes);
    // An exact-size copy, so that any read beyond the bytes is caught.
    const std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    platform::Bitmap24 image;
    image.width = 99;
    EXPECT_FALSE(Decode(exact, &image));
    EXPECT_EQ(image.width, 99);
    EXPECT_TRUE(image.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapHostileTest,
    ::testing::Values(
        HostileCase{"wrongMagic", [](auto& b) { b[1] = 'A'; }},
        HostileCase{"empty", [](auto& b) { b.clear(); }},
        HostileCase{"truncatedFileHeader", [](auto& b) { b.resize(10); }},
        HostileCase{"truncatedInfoHeader", [](auto& b) { b.resize(53); }},
        HostileCase{"coreHeaderSize", [](auto& b) { Put32(b, 14, 12); }},
        HostileCase{"infoHeaderBeyondFile", [](auto& b) { Put32(b, 14, 0xFFFFFFF0); }},
        HostileCase{"bitCount8", [](auto& b) { Put16(b, 28, 8); }},
        HostileCase{"bitCount32", [](auto& b) { Put16(b, 28, 32); }},
        HostileCase{"bitCount0", [](auto& b) { Put16(b, 28, 0); }},
        HostileCase{"compressed", [](auto& b) { Put32(b, 30, 1); }},
        HostileCase{"zeroPlanes", [](auto& b) { Put16(b, 26, 0); }},
        HostileCase{"zeroWidth", [](auto& b) { Put32(b, 18, 0); }},
        HostileCase{"negativeWidth", [](auto& b) { Put32(b, 18, static_cast<uint32_t>(-2)); }},
        HostileCase{"zeroHeight", [](auto& b) { Put32(b, 22, 0); }},
        HostileCase{"smallestHeight", [](auto& b) { Put32(b, 22, 0x80000000); }},
        HostileCase{"hugeDimensions",
                    [](auto& b) {
                        Put32(b, 18, 0x7FFFFFFF);
                        Put32(b, 22, 0x7FFFFFFF);
                    }},
        HostileCase{"hugeWidth", [](auto& b) { Put32(b, 18, 0x40000000); }},
        HostileCase{"hugeTopDownHeight", [](auto& b) { Put32(b, 22, static_cast<uint32_t>(-0x7FFFFFFF)); }},
        HostileCase{"dataOffsetBeyondFile", [](auto& b) { Put32(b, 10, 0x1000); }},
        HostileCase{"dataOffsetAllOnes", [](auto& b) { Put32(b, 10, 0xFFFFFFFF); }},
        HostileCase{"dataOffsetInsideHeader", [](auto& b) { Put32(b, 10, 20); }},
        HostileCase{"dataOffsetLeavesTooLittle", [](auto& b) { Put32(b, 10, 56); }},
        HostileCase{"shortPixelData", [](auto& b) { b.pop_back(); }},
        HostileCase{"lastRowWithoutPadding", [](auto& b) { b.resize(b.size() - 2); }},
        HostileCase{"headerOnly", [](auto& b) { b.resize(54); }}),
    [](const auto& info) { return std::string(info.param.label); });

// A w x h picture, one row of pixels repeated, with all its pixel data.
std::vector<uint8_t> WholeBitmap(int32_t width, int32_t height)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
    std::vector<uint8_t> bytes = Hex(kBottomUp);
    bytes.resize(54 + size_t{stride} * rows, 0x5A);
    Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    Put32(bytes, 18, static_cast<uint32_t>(width));
    Put32(bytes, 22, static_cast<uint32_t>(height));
    Put32(bytes, 34, stride * rows);
    return bytes;
}

// Sides up to the longest a picture may have decode; one more is refused
// before anything is allocated, though its data is all there.
TEST(BitmapTest, SidesBeyondThePictureLimitAreRefused)
{
    platform::Bitmap24 image;
    EXPECT_TRUE(Decode(WholeBitmap(ql::kMaxPictureSide, 1), &image));
    EXPECT_TRUE(Decode(WholeBitmap(1, -ql::kMaxPictureSide), &image));
    EXPECT_FALSE(Decode(WholeBitmap(ql::kMaxPictureSide + 1, 1), &image));
    EXPECT_FALSE(Decode(WholeBitmap(1, ql::kMaxPictureSide + 1), &image));
    EXPECT_FALSE(Decode(WholeBitmap(1, -ql::kMaxPictureSide - 1), &image));
}

TEST(BitmapTest, NullDataIsRefused)
{
    platform::Bitmap24 image;
    EXPECT_FALSE(platform::DecodeBitmap(nullptr, 70, &image));
}

TEST(BitmapResourceTest, UnknownResourceNumberLoadsNothing)
{
    platform::Bitmap24 image;
    EXPECT_FALSE(platform::LoadBitmapResource(4321, &image));
}

}  // namespace
}  // namespace framework_test
