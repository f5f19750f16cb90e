/*
 * Decodes a whole picture file through one plug-in's entry points into a 32-bit picture buffer.
 * GetPictureInfo gives the size, then GetPicture gives a bitmap in two plug-in-allocated blocks.
 * LocalBlock wraps each block so it is freed on every path, thrown or not. The bitmap is checked
 * by CheckDib and against the size told before FillPicture, the last step, writes to the picture.
 */
#include "PluginPicture.h"

#include <cstdint>

#include "DibPicture.h"
#include "platform/BrixException.h"

namespace route_map {

namespace {

using picture_plugin::LocalHandle;

// A block the plug-in handed over, freed with the object.
class LocalBlock {
public:
    explicit LocalBlock(LocalHandle handle) : handle(handle) {}
    LocalBlock(const LocalBlock&) = delete;
    LocalBlock& operator=(const LocalBlock&) = delete;
    ~LocalBlock() { picture_plugin::LocalFree(handle); }

    bool IsNull() const { return handle == nullptr; }
    const uint8_t* Bytes() const { return picture_plugin::LocalBytes(handle); }
    std::size_t Size() const { return picture_plugin::LocalSize(handle); }

private:
    LocalHandle handle;
};

}  // namespace

void ReadPluginPicture(const PictureEntryPoints& plugin, const brixutil::chunk& file, ql::TImage32Buffer& picture)
{
    // The protocol passes lengths as int32_t, so a longer file cannot be described to the plug-in.
    if (file.size() > INT32_MAX)
        throw brix_exception("the file is too long for the picture plug-ins");
    const char* bytes = reinterpret_cast<const char*>(file.begin());
    const int32_t length = static_cast<int32_t>(file.size());

    picture_plugin::PictureInfo info{};
    const int32_t told = plugin.getPictureInfo(bytes, length, picture_plugin::kFromMemory, &info);
    // Wrapped before the result is checked, so the text block is freed even when the call failed
    // or the size is refused.
    const LocalBlock text(info.text);
    if (told != picture_plugin::kSucceeded || !IsPictureSide(info.width) || !IsPictureSide(info.height))
        throw brix_exception("the plug-in tells no picture size within the limit");

    LocalHandle header = nullptr;
    LocalHandle rows = nullptr;
    const int32_t read = plugin.getPicture(bytes, length, picture_plugin::kFromMemory, &header, &rows, nullptr, 0);
    const LocalBlock headerBlock(header);
    // A block handed over twice is freed once, and refused.
    const LocalBlock rowsBlock(rows != header ? rows : nullptr);
    if (read != picture_plugin::kSucceeded || headerBlock.IsNull() || rowsBlock.IsNull())
        throw brix_exception("the plug-in handed over no bitmap");
    const DibBytes dib{headerBlock.Bytes(), headerBlock.Size(), rowsBlock.Bytes(), rowsBlock.Size()};
    const DibLayout layout = CheckDib(dib);
    // A negative height marks a bitmap stored top-down; only its magnitude is compared with the
    // told height, so -32 and 32 match.
    const int64_t height = layout.height < 0 ? -int64_t{layout.height} : layout.height;
    if (layout.width != info.width || height != info.height)
        throw brix_exception("the plug-in's bitmap is not of the size it told");
    FillPicture(layout, dib, picture);
}

}  // namespace route_map
