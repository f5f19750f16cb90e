/*
 * Turns a file on disk into a 32-bit picture: the file is mapped once, then either read by the
 * built-in bitmap reader or passed to a picture plug-in chosen by probing the file's head.
 * LoadPicture is the variant that catches failure and reports it as false.
 */
#include "PictureLoader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <vector>

#include "BitmapFile.h"
#include "FileMapping.h"
#include "platform/BrixException.h"

namespace route_map {

namespace {

// The text from the path's last ".", lower-cased.
bool IsBitmapPath(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    // The substring keeps the dot, and a dot in a directory name can match: "dir.bmp/file" gives
    // ".bmp/file", which is not a bitmap path.
    std::string extension = path.substr(dot);
    // Each char is taken as unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".bmp";
}

// IsSupported reads a head of fixed length even from a shorter file.
const PicturePlugin* AcceptingPlugin(const std::string& path, const brixutil::chunk& file,
                                     const PicturePlugins& plugins)
{
    std::vector<uint8_t> padded;
    const void* head = file.begin();
    if (file.size() < static_cast<unsigned>(picture_plugin::kHeadSize)) {
        padded.assign(static_cast<std::size_t>(picture_plugin::kHeadSize), 0);
        std::memcpy(padded.data(), file.begin(), file.size());
        head = padded.data();
    }
    for (const PicturePlugin& plugin : plugins) {
        if (plugin.Entries().isSupported(path.c_str(), head) != 0)
            return &plugin;
    }
    return nullptr;
}

}  // namespace

void ReadPicture(const std::string& path, const PicturePlugins& plugins, ql::TImage32Buffer& picture)
{
    const brixwuty::file_mapping file(path);
    // The extension is checked before any plug-in, so a ".bmp" file the bitmap reader refuses is
    // never offered to a plug-in.
    if (IsBitmapPath(path)) {
        ReadBitmapFile(file, picture);
        return;
    }
    const PicturePlugin* plugin = AcceptingPlugin(path, file, plugins);
    if (!plugin)
        throw brix_exception("no picture plug-in reads the file");
    ReadPluginPicture(plugin->Entries(), file, picture);
}

// Refusals are brix_exception; memory running out on the way is refused
// the same.
bool LoadPicture(const std::string& path, const PicturePlugins& plugins, ql::TImage32Buffer& picture)
{
    try {
        ReadPicture(path, plugins, picture);
        return true;
    } catch (const std::exception&) {
        // Only std::exception and the types derived from it are caught here; any other exception
        // passes on to the caller.
        return false;
    }
}

}  // namespace route_map
