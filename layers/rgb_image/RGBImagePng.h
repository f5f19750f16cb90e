#pragma once

#include "RGBImagePixels.h"
#include "ql/Stream.h"

namespace rgb_image {

// The picture's record: one PNG datastream, signature to end chunk, passed to
// the writer as libpng emits it: the header chunk, the image data in chunks
// of at most 8192 bytes, the end chunk; 8-bit truecolour with alpha, not
// interlaced, adaptive filters, deflate at the default level with the
// filtered strategy, a 2^15 window and memory level 8. PNG holds no picture
// without pixels: one with a side of 0 is written as the signature followed
// directly by the end chunk, which reads back as the empty picture. False
// when libpng fails.
bool WritePngRecord(ql::IWriter* writer, const ql::Image32& picture);

// Reads a record WritePngRecord wrote into the picture, resized to the
// datastream's size, taking exactly the datastream's bytes from the reader.
// False for damaged data, for another form of PNG (another colour type or
// depth, interlaced) and for a size beyond ql::kMaxPictureSide or beyond
// what the bytes left in the reader can hold, the sizes refused before the
// picture's memory is taken; the picture then holds whatever was read.
bool ReadPngRecord(ql::IReader* reader, ql::TImage32Buffer& picture);

}  // namespace rgb_image
