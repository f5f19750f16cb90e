#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A decoded 24-bit picture: top row first, blue-green-red bytes, rows padded
// to a multiple of four bytes as in a device-independent bitmap.
struct Bitmap24 {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* Row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * stride; }
};

// Decodes an uncompressed 24-bit Windows bitmap file held in memory, stored
// bottom-up or top-down. False, with out untouched, for anything else or
// for any header or size that does not fit the bytes given.
bool DecodeBitmap(const uint8_t* data, size_t size, Bitmap24* out);

// The bitmap resources of the calling module, by resource number: the build
// embeds each bitmap file into its module and registers it through
// BitmapResource. Every module links its own copy of this table.
void RegisterBitmapResource(int id, const uint8_t* data, size_t size);

// Decodes the module's bitmap resource id, as loading a bitmap resource with
// the module's instance handle would. False when there is none or it does not
// decode.
bool LoadBitmapResource(int id, Bitmap24* out);

// One embedded bitmap, registered when the module is loaded.
class BitmapResource {
public:
    BitmapResource(int id, const uint8_t* data, size_t size) { RegisterBitmapResource(id, data, size); }
};

}  // namespace platform
