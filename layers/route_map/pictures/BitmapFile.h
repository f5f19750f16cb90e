#pragma once

#include "Chunk.h"
#include "PixelBuffer.h"

namespace route_map {

// Reads a Windows bitmap file of 1, 2, 4, 8, 24 or 32 bits a pixel, stored
// bottom-up or top-down, into the picture, top row first, alpha 255. The
// file must start with "BM" and its pixel data offset must lie between the
// file header and the file's end; the rest is checked as CheckDib does.
// Throws brix_exception, the picture kept as it was, when the file is
// refused.
void ReadBitmapFile(const brixutil::chunk& file, ql::TImage32Buffer& picture);

}  // namespace route_map
