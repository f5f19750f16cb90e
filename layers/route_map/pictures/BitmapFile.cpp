/*
 * Splits a bitmap file into its information header and its pixel rows at the data offset that the
 * file header gives, then checks and reads them as a device-independent bitmap.
 */
#include "BitmapFile.h"

#include "DibPicture.h"
#include "platform/BrixException.h"

namespace route_map {

namespace {

constexpr unsigned kFileHeaderSize = 14;
constexpr unsigned kDataOffsetAt = 10;

}  // namespace

void ReadBitmapFile(const brixutil::chunk& file, ql::TImage32Buffer& picture)
{
    const brixutil::byte* bytes = file.begin();
    const unsigned size = file.size();
    if (size < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        throw brix_exception("the file is no Windows bitmap");
    const int32_t offset = static_cast<int32_t>(LittleEndian32(bytes + kDataOffsetAt));
    // The offset is read signed, so one with its top bit set is negative and refused. An offset
    // equal to the size leaves no row bytes, which CheckDib then refuses.
    if (offset < static_cast<int32_t>(kFileHeaderSize) || static_cast<unsigned>(offset) > size)
        throw brix_exception("the pixel data offset lies outside the file");
    const unsigned rows = static_cast<unsigned>(offset);
    const DibBytes dib{bytes + kFileHeaderSize, rows - kFileHeaderSize, bytes + rows, size - rows};
    FillPicture(CheckDib(dib), dib, picture);
}

}  // namespace route_map
