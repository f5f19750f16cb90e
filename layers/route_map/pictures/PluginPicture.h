#pragma once

#include "Chunk.h"
#include "PicturePlugin.h"
#include "PixelBuffer.h"

namespace route_map {

// The entry points of one picture plug-in that the loader calls.
struct PictureEntryPoints {
    picture_plugin::GetPluginInfoFunction getPluginInfo;
    picture_plugin::IsSupportedFunction isSupported;
    picture_plugin::GetPictureInfoFunction getPictureInfo;
    picture_plugin::GetPictureFunction getPicture;
};

// Reads the whole file through a plug-in that accepted it: the size from
// GetPictureInfo, the bitmap from GetPicture, checked as a bitmap file's is
// and of the size the plug-in told; every block the plug-in hands over is
// freed. Throws brix_exception, the picture kept as it was, for a file too
// long for the protocol, a failure the plug-in reports, sides outside 1 to
// the picture limit, a missing block, or a bitmap its blocks do not hold.
void ReadPluginPicture(const PictureEntryPoints& plugin, const brixutil::chunk& file, ql::TImage32Buffer& picture);

}  // namespace route_map
