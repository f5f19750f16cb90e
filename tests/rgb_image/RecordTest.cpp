// The RGB image model's record: one PNG datastream, checked against bytes
// written out by hand and read by libpng on its own; what reading gives back,
// and what it refuses.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <ostream>
#include <string>
#include <vector>

#include "support/Allocation.h"
#include "RGBImageTestSupport.h"

namespace rgb_image_test {
namespace {

using test_support::LoadRecord;
using test_support::LoadResult;

const char kSignature[] = "89 50 4E 47 0D 0A 1A 0A";
// Length 13, "IHDR", width 3, height 2, depth 8, colour type 6 (truecolour
// with alpha), compression, filter and interlace methods 0, then the CRC.
const char kHeader3x2[] = "00 00 00 0D 49 48 44 52 00 00 00 03 00 00 00 02 08 06 00 00 00 9D 74 66 1A";
// Length 0, "IEND", the CRC.
const char kEnd[] = "00 00 00 00 49 45 4E 44 AE 42 60 82";

// Opaque blue and red, and pixels that tell every byte apart.
const Picture kSmall{3, 2, {0xFF0000FF, 0xFFFF0000, 0x80123456, 0x00000000, 0xFFFFFFFF, 0x01ABCDEF}};

Bytes Join(const std::vector<const char*>& parts)
{
    Bytes bytes;
    for (const char* part : parts) {
        const Bytes more = Hex(part);
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}

Bytes RecordOfPicture(const Picture& picture)
{
    RGBImageModel model;
    Paint(model, picture);
    return RecordOf(model);
}

// The image data of a datastream, inflated.
Bytes Inflated(const Bytes& datastream)
{
    Bytes compressed;
    for (const Chunk& chunk : ChunksOf(datastream))
        if (chunk.type == "IDAT")
            compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
    Bytes out(1 << 20);
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())), Z_OK);
    out.resize(size);
    return out;
}

TEST(RGBImageRecord, ThreeByTwoSurvivesWriteAndRead)
{
    const Bytes record = RecordOfPicture(kSmall);
    RGBImageModel model;
    const LoadResult loaded = LoadRecord(model, record);
    EXPECT_TRUE(loaded.read);
    EXPECT_EQ(loaded.left, 0);
    EXPECT_EQ(PictureOf(model), kSmall);
}

// Only raw bytes cross the stream, as libpng hands them over and asks for
// them.
TEST(RGBImageRecord, MovesRawBytesOnly)
{
    RGBImageModel model;
    Paint(model, kSmall);
    test_support::ByteWriter writer(test_support::Access::BytesOnly);
    int version = 0;
    ASSERT_TRUE(model.Write(&writer, &version));
    EXPECT_EQ(version, 100);
    EXPECT_EQ(writer.bytes, RecordOfPicture(kSmall));
    test_support::ByteReader reader(writer.bytes, test_support::Access::BytesOnly);
    RGBImageModel read;
    EXPECT_TRUE(read.Read(&reader, 100));
    EXPECT_EQ(PictureOf(read), kSmall);
}

TEST(RGBImageRecord, StartsWithTheSignatureAndTheHeaderOfThePicture)
{
    const Bytes record = RecordOfPicture(kSmall);
    const Bytes start = Join({kSignature, kHeader3x2});
    ASSERT_GE(record.size(), start.size());
    EXPECT_EQ(HexText(Bytes(record.begin(), record.begin() + start.size())), HexText(start));
}

TEST(RGBImageRecord, HoldsHeaderImageDataAndEndOnly)
{
    const Bytes record = RecordOfPicture(kSmall);
    const std::vector<Chunk> chunks = ChunksOf(record);
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    for (size_t i = 1; i + 1 < chunks.size(); ++i)
        EXPECT_EQ(chunks[i].type, "IDAT");
    const Bytes end = Hex(kEnd);
    EXPECT_EQ(HexText(Bytes(record.end() - end.size(), record.end())), HexText(end));
    for (const Chunk& chunk : chunks)
        EXPECT_EQ(CrcOf(record, chunk.offset), BigEndian32(&record[chunk.offset + 8 + chunk.data.size()]))
            << chunk.type << " at " << chunk.offset;
}

// Any PNG reader sees the picture: red, green, blue and alpha, blue and red
// exchanged against the model's bytes.
TEST(RGBImageRecord, ReadsAsTheSamePictureInLibpngsOwnDecoder)
{
    const Bytes record = RecordOfPicture(kSmall);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, record.data(), record.size()));
    image.format = PNG_FORMAT_RGBA;
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    Bytes pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(HexText(pixels), HexText(Hex("00 00 FF FF  FF 00 00 FF  12 34 56 80"
                                           "00 00 00 00  FF FF FF FF  AB CD EF 01")));
}

// Incompressible rows: the image data is cut into chunks of 8192 bytes and
// a last one of what is left, a deflate stream with a 2^15 window at the
// default level, one filter byte and four bytes a pixel on every row.
TEST(RGBImageRecord, CutsTheImageDataIntoChunksOf8192Bytes)
{
    const Bytes record = RecordOfPicture(Noise(200, 100, 4));
    std::vector<size_t> sizes;
    for (const Chunk& chunk : ChunksOf(record))
        if (chunk.type == "IDAT")
            sizes.push_back(chunk.data.size());
    ASSERT_GE(sizes.size(), 3u);
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], 8192u) << "chunk " << i;
    EXPECT_LE(sizes.back(), 8192u);
    const std::vector<Chunk> chunks = ChunksOf(record);
    EXPECT_EQ(HexText(Bytes(chunks[1].data.begin(), chunks[1].data.begin() + 2)), "78 9C");
    const Bytes rows = Inflated(record);
    ASSERT_EQ(rows.size(), 100u * (1 + 200 * 4));
    for (size_t row = 0; row < 100; ++row)
        EXPECT_LE(rows[row * 801], 4) << "filter of row " << row;
}

TEST(RGBImageRecord, TransparentPictureStillWritesEveryPixel)
{
    const Bytes rows = Inflated(RecordOfPicture(Filled(40, 30, 0)));
    ASSERT_EQ(rows.size(), 30u * (1 + 40 * 4));
    for (size_t at = 0; at < rows.size(); ++at) {
        if (at % 161 != 0) {
            ASSERT_EQ(rows[at], 0) << "byte " << at;
        }
    }
}

// Sizes around the limits of libpng's and deflate's buffers.
TEST(RGBImageRecord, PicturesOfManyShapesReadBack)
{
    for (const ql::Extent size : {ql::Extent{1, 1}, ql::Extent{1, 300}, ql::Extent{300, 1}, ql::Extent{64, 65},
                                  ql::Extent{129, 3}, ql::Extent{2048, 5}}) {
        const Picture picture = Noise(size.width, size.height, static_cast<uint32_t>(size.width));
        RGBImageModel model;
        Paint(model, Filled(size.width, size.height, 0xFFFFFFFF));
        const LoadResult loaded = LoadRecord(model, RecordOfPicture(picture));
        EXPECT_TRUE(loaded.read) << size.width << " x " << size.height;
        EXPECT_EQ(loaded.left, 0);
        EXPECT_EQ(PictureOf(model), picture) << size.width << " x " << size.height;
    }
}

TEST(RGBImageRecord, SettingsAreTheDefaultsAfterReading)
{
    RGBImageModel written;
    Paint(written, kSmall);
    rgb_image::RGBImageModelProperty settings;
    settings.data = {1, 2, 0x12345678};
    written.SetProperty(&settings);
    RGBImageModel read;
    settings.data = {4, 5, 6};
    read.SetProperty(&settings);
    ASSERT_TRUE(LoadRecord(read, RecordOf(written)).read);
    read.GetProperty(&settings);
    EXPECT_EQ(settings.data.setting1, 72);
    EXPECT_EQ(settings.data.setting2, 0);
    EXPECT_EQ(settings.data.colour, 0xFF000000u);
}

// PNG holds no picture without pixels; such a picture is written as the
// signature followed directly by the end chunk, and reads back empty.
TEST(RGBImageRecord, PictureWithoutPixelsWritesSignatureAndEndAndReadsBackEmpty)
{
    for (const ql::Extent size : {ql::Extent{0, 0}, ql::Extent{0, 5}, ql::Extent{7, 0}}) {
        RGBImageModel model;
        model.SetExtent(&size);
        const Bytes record = RecordOf(model);
        EXPECT_EQ(HexText(record), HexText(Join({kSignature, kEnd}))) << size.width << " x " << size.height;
        RGBImageModel read;
        Paint(read, kSmall);
        const LoadResult loaded = LoadRecord(read, record);
        EXPECT_TRUE(loaded.read);
        EXPECT_EQ(loaded.left, 0);
        EXPECT_EQ(PictureOf(read), Filled(0, 0, 0));
        EXPECT_EQ(RecordOf(read), record);
    }
}

// The datastream delimits itself: what follows it stays in the stream.
TEST(RGBImageRecord, ReadingTakesExactlyTheDatastream)
{
    for (const Picture& picture : {kSmall, Filled(0, 3, 0)}) {
        Bytes record = RecordOfPicture(picture);
        record.insert(record.end(), {0xDE, 0xAD, 0xBE, 0xEF});
        RGBImageModel model;
        const LoadResult loaded = LoadRecord(model, record);
        EXPECT_TRUE(loaded.read);
        EXPECT_EQ(loaded.left, 4);
    }
}

// ---- Refused records ----

// A PNG datastream as libpng writes it for another form than the record's:
// rows of zero bytes, a one-entry palette for colour type 3.
Bytes OtherForm(int colourType, int depth, int interlace)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not write the picture";
        png_destroy_write_struct(&png, &info);
        return out;
    }
    png_set_write_fn(
        png, &out,
        [](png_structp writing, png_bytep data, size_t length) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(writing));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, 3, 2, depth, colourType, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color entry{1, 2, 3};
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, &entry, 1);
    png_write_info(png, info);
    Bytes row(64, 0);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < 2; ++y)
            png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The 3 x 2 record with the byte at offset (counted from the end when
// negative) changed.
Bytes Changed(std::ptrdiff_t offset)
{
    Bytes record = RecordOfPicture(kSmall);
    record.at(offset < 0 ? record.size() + offset : static_cast<size_t>(offset)) ^= 0x20;
    return record;
}

// The 3 x 2 record cut to its first count bytes, or without its last -count.
Bytes Cut(std::ptrdiff_t count)
{
    Bytes record = RecordOfPicture(kSmall);
    record.resize(count < 0 ? record.size() + count : static_cast<size_t>(count));
    return record;
}

// The 3 x 2 record with its header claiming another size, CRC made good.
Bytes Claiming(uint32_t width, uint32_t height)
{
    Bytes record = RecordOfPicture(kSmall);
    PutBigEndian32(record, 16, width);
    PutBigEndian32(record, 20, height);
    FixCrc(record, 8);
    return record;
}

// The 3 x 2 record with a byte in its image data changed, CRC made good:
// the deflate stream or its check fails.
Bytes DamagedData()
{
    Bytes record = RecordOfPicture(kSmall);
    const Chunk data = ChunksOf(record).at(1);
    record.at(data.offset + 8 + data.data.size() - 3) ^= 0xFF;
    FixCrc(record, data.offset);
    return record;
}

struct RefusedCase {
    const char* name;
    Bytes (*make)();
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedRecord : public ::testing::TestWithParam<RefusedCase> {};

// Refused whatever the picture was before, which is left empty; no size
// the record claims is given memory.
TEST_P(RefusedRecord, LeavesAnEmptyPictureAndTakesNoMemoryForIt)
{
    const Bytes record = GetParam().make();
    ASSERT_FALSE(record.empty());
    RGBImageModel model;
    Paint(model, Noise(5, 5, 1));
    test_support::AllocationWatch watch;
    EXPECT_FALSE(LoadRecord(model, record).read);
    EXPECT_LT(watch.Largest(), size_t{1} << 20);
    EXPECT_EQ(PictureOf(model), Filled(0, 0, 0));
    const Bytes empty = RecordOf(model);
    EXPECT_EQ(HexText(empty), HexText(Join({kSignature, kEnd})));
}

// The measure the refusals are held to: a record that is read takes its
// picture's memory in one block.
TEST(RGBImageRecord, ReadingTakesThePicturesMemoryInOneBlock)
{
    const Bytes record = RecordOfPicture(Filled(512, 512, 0));
    RGBImageModel model;
    test_support::AllocationWatch watch;
    EXPECT_TRUE(LoadRecord(model, record).read);
    EXPECT_GE(watch.Largest(), size_t{512} * 512 * 4);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, RefusedRecord,
    ::testing::Values(
        RefusedCase{"wrong_signature", [] { return Changed(1); }},
        RefusedCase{"bad_header_crc", [] { return Changed(30); }},
        RefusedCase{"bad_data_crc", [] { return Changed(-13); }},
        RefusedCase{"bad_end_crc", [] { return Changed(-1); }},
        RefusedCase{"damaged_image_data", DamagedData},
        RefusedCase{"empty_form_with_bad_crc",
                    [] { return Join({kSignature, "00 00 00 00 49 45 4E 44 AE 42 60 83"}); }},
        RefusedCase{"no_header_chunk", [] { return Join({kSignature, "00 00 00 00 49 44 41 54 35 AF 06 1E", kEnd}); }},
        RefusedCase{"signature_only", [] { return Cut(8); }},
        RefusedCase{"cut_in_header", [] { return Cut(20); }},
        RefusedCase{"cut_in_image_data", [] { return Cut(45); }},
        RefusedCase{"cut_before_end", [] { return Cut(-12); }},
        RefusedCase{"cut_in_end_crc", [] { return Cut(-2); }},
        RefusedCase{"zero_width", [] { return Claiming(0, 2); }},
        RefusedCase{"wider_than_the_limit", [] { return Claiming(16385, 2); }},
        RefusedCase{"higher_than_the_limit", [] { return Claiming(3, 16385); }},
        RefusedCase{"larger_than_the_record_holds", [] { return Claiming(16384, 16384); }},
        RefusedCase{"truecolour_without_alpha", [] { return OtherForm(PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE); }},
        RefusedCase{"sixteen_bit_samples", [] { return OtherForm(PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE); }},
        RefusedCase{"interlaced", [] { return OtherForm(PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7); }},
        RefusedCase{"palette", [] { return OtherForm(PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE); }},
        RefusedCase{"grey_with_alpha", [] { return OtherForm(PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rgb_image_test
