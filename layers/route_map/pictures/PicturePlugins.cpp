/*
 * Finds picture plug-ins in a directory and exposes their entry points and the file types they
 * declare. A module is kept only if it loads, exports the four entry points used and GetPreview,
 * and reports the import-filter version through info number 0. PictureFileFilters puts the bitmap
 * filter first, each plug-in's types in load order next, and the all-files filter last.
 */
#include "PicturePlugins.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/DirectoryWalk.h"

namespace route_map {

namespace {

// GetPluginInfo texts are read into buffers of this many bytes.
constexpr int32_t kInfoBufferSize = 1024;
constexpr int32_t kVersionBufferSize = 5;

bool IsImportFilter(picture_plugin::GetPluginInfoFunction getPluginInfo)
{
    char version[kVersionBufferSize] = {};
    // The buffer starts zeroed, so bytes the plug-in leaves unwritten compare as zeros against the
    // expected version.
    getPluginInfo(0, version, kVersionBufferSize);
    return std::memcmp(version, picture_plugin::kImportFilterVersion, kVersionBufferSize) == 0;
}

template <class Function>
Function EntryPoint(platform::ModuleHandle module, const char* name)
{
    return reinterpret_cast<Function>(platform::FindSymbol(module, name));
}

std::optional<PicturePlugin> LoadPlugin(const std::string& path)
{
    ModuleOwner module(platform::LoadModule(path.c_str(), nullptr));
    if (!module)
        return std::nullopt;
    const PictureEntryPoints entries{
        EntryPoint<picture_plugin::GetPluginInfoFunction>(module.get(), "GetPluginInfo"),
        EntryPoint<picture_plugin::IsSupportedFunction>(module.get(), "IsSupported"),
        EntryPoint<picture_plugin::GetPictureInfoFunction>(module.get(), "GetPictureInfo"),
        EntryPoint<picture_plugin::GetPictureFunction>(module.get(), "GetPicture"),
    };
    // The order matters: getPluginInfo is checked for null before IsImportFilter calls it.
    // GetPreview must exist but is not kept.
    if (!entries.getPluginInfo || !IsImportFilter(entries.getPluginInfo) || !entries.isSupported ||
        !entries.getPictureInfo || !entries.getPicture || !platform::FindSymbol(module.get(), "GetPreview"))
        return std::nullopt;
    return PicturePlugin(std::move(module), entries);
}

// The text of that number, cut at its zero byte or the buffer's end; false
// when the plug-in has none.
bool InfoText(picture_plugin::GetPluginInfoFunction getPluginInfo, int32_t number, std::string& text)
{
    std::array<char, kInfoBufferSize> buffer{};
    if (getPluginInfo(number, buffer.data(), kInfoBufferSize) == 0)
        return false;
    // A text that fills the buffer with no zero byte is taken whole, at 1024 bytes.
    text.assign(buffer.begin(), std::find(buffer.begin(), buffer.end(), '\0'));
    return true;
}

void AddFileTypes(picture_plugin::GetPluginInfoFunction getPluginInfo, std::vector<platform::FileFilter>& filters)
{
    for (int32_t type = 0; type < kMaxPluginFileTypes; ++type) {
        platform::FileFilter filter;
        // Types are numbered in pairs: type 0 reads pattern 2 and description 3, type 1 reads 4
        // and 5. The first missing pattern ends the list, while a missing description leaves it
        // empty.
        if (!InfoText(getPluginInfo, 2 * type + 2, filter.pattern))
            return;
        InfoText(getPluginInfo, 2 * type + 3, filter.description);
        filters.push_back(std::move(filter));
    }
}

}  // namespace

PicturePlugin::PicturePlugin(ModuleOwner module, const PictureEntryPoints& entries)
    : module(std::move(module)), entries(entries)
{
}

PicturePlugins LoadPicturePlugins(const std::string& directory)
{
    PicturePlugins plugins;
    // Paths reported as not fitting are skipped, and so, without error, are modules that fail to
    // load as plug-ins.
    platform::WalkFiles(directory, picture_plugin::kPluginSuffix, [&plugins](const std::string& path, bool fits) {
        if (!fits)
            return;
        if (std::optional<PicturePlugin> plugin = LoadPlugin(path))
            plugins.push_back(std::move(*plugin));
    });
    return plugins;
}

std::vector<platform::FileFilter> PictureFileFilters(const PicturePlugins& plugins)
{
    std::vector<platform::FileFilter> filters{{"Windowsビットマップ(*.bmp)", "*.bmp"}};
    for (const PicturePlugin& plugin : plugins)
        AddFileTypes(plugin.Entries().getPluginInfo, filters);
    filters.push_back({"すべてのファイル(*.*)", "*.*"});
    return filters;
}

}  // namespace route_map
