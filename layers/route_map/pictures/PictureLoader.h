#pragma once

#include <string>

#include "PicturePlugins.h"
#include "PixelBuffer.h"

namespace route_map {

// Reads one file into the picture: a path whose text from its last "." is
// ".bmp" in any case as a Windows bitmap (ReadBitmapFile), any other through
// the first plug-in whose IsSupported accepts it (ReadPluginPicture); a file
// shorter than the protocol's head is offered as that many bytes, zeros
// after its own. Throws brix_exception, the picture kept as it was, when the
// file cannot be mapped, is refused, or no plug-in accepts it.
void ReadPicture(const std::string& path, const PicturePlugins& plugins, ql::TImage32Buffer& picture);

// ReadPicture with every refusal caught here: false, the picture kept as it
// was, when the file does not load.
bool LoadPicture(const std::string& path, const PicturePlugins& plugins, ql::TImage32Buffer& picture);

}  // namespace route_map
