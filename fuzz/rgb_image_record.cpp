// Feeds arbitrary bytes to the RGB image model's Read, as a damaged or
// hostile layer record in a document would reach it, through the standard
// reader holding exactly the bytes. Any access outside the data or the
// picture is caught by the sanitizers. The reader is never asked for more
// than it holds. A refused record leaves the empty picture; a record read
// leaves a picture within the size limit, with its rows in its pixels,
// which writes a record that reads back as the same pixels. Either way the
// settings are the defaults.
#include <cstdint>
#include <cstring>
#include <vector>

#include "RGBImageModel.h"
#include "StandardStream.h"
#include "ql/Limits.h"

namespace {

// Pictures up to this many pixels are written and read again.
constexpr int64_t kRewrittenPixels = 1 << 16;

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void RequireSoundPicture(const ql::Image32& image)
{
    Require(image.width >= 0 && image.width <= ql::kMaxPictureSide);
    Require(image.height >= 0 && image.height <= ql::kMaxPictureSide);
    Require(image.stride == image.width * 4);
    Require(int64_t{image.size} == int64_t{image.stride} * image.height);
    Require(image.rows.size() == static_cast<std::size_t>(image.height));
    for (int32_t row = 0; row < image.height; ++row)
        Require(image.rows[static_cast<std::size_t>(row)] == image.pixels + int64_t{row} * image.stride);
}

void RequireDefaultSettings(rgb_image::RGBImageModel& model)
{
    rgb_image::RGBImageModelProperty settings;
    model.GetProperty(&settings);
    Require(settings.data.setting1 == rgb_image::RGBImageModel::kDefaultSetting1);
    Require(settings.data.setting2 == rgb_image::RGBImageModel::kDefaultSetting2);
    Require(settings.data.colour == rgb_image::RGBImageModel::kDefaultColour);
}

bool Load(rgb_image::RGBImageModel& model, const uint8_t* data, std::size_t size)
{
    qlpim::TReader reader;
    reader.SetSize(static_cast<int>(size));
    reader.CopyFrom(data);
    const bool read = model.Read(&reader, 100);
    Require(!reader.Failed());
    return read;
}

void RequireSamePixels(const ql::Image32& a, const ql::Image32& b)
{
    Require(a.width == b.width && a.height == b.height);
    if (a.size > 0)
        Require(std::memcmp(a.pixels, b.pixels, static_cast<std::size_t>(a.size)) == 0);
}

void RequireRewrites(rgb_image::RGBImageModel& model)
{
    qlpim::TWriter writer;
    int version = 0;
    Require(model.Write(&writer, &version) && version == 100);
    std::vector<uint8_t> record(static_cast<std::size_t>(writer.GetSize()));
    writer.CopyTo(record.data());
    rgb_image::RGBImageModel again;
    Require(Load(again, record.data(), record.size()));
    RequireSamePixels(*model.GetImage(), *again.GetImage());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > INT32_MAX)
        return 0;
    rgb_image::RGBImageModel model;
    rgb_image::RGBImageModelProperty settings;
    settings.data = {1, 2, 3};
    model.SetProperty(&settings);
    const bool read = Load(model, data, size);
    const ql::Image32& image = *model.GetImage();
    RequireSoundPicture(image);
    RequireDefaultSettings(model);
    if (!read)
        Require(image.width == 0 && image.height == 0);
    else if (int64_t{image.width} * image.height <= kRewrittenPixels)
        RequireRewrites(model);
    return 0;
}
