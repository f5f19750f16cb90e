#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PluginPicture.h"
#include "platform/Dialog.h"
#include "platform/Module.h"

namespace route_map {

struct ModuleUnload {
    void operator()(platform::ModuleHandle module) const { platform::UnloadModule(module); }
};
using ModuleOwner = std::unique_ptr<void, ModuleUnload>;

// One picture plug-in; its module, if it has one, stays loaded while the
// record lives.
class PicturePlugin {
public:
    PicturePlugin(ModuleOwner module, const PictureEntryPoints& entries);

    const PictureEntryPoints& Entries() const { return entries; }

private:
    ModuleOwner module;
    PictureEntryPoints entries;
};

using PicturePlugins = std::vector<PicturePlugin>;

// Loads the picture plug-ins of the tree below a directory, subdirectories
// first and each directory's own ".spi" files last, as modules are searched
// (platform::WalkFiles). A file is kept when it loads as a module, its
// GetPluginInfo gives "00IN" for number 0, and it exports IsSupported,
// GetPictureInfo, GetPicture and GetPreview; any other is unloaded again.
PicturePlugins LoadPicturePlugins(const std::string& directory);

// The file types of the picture file dialog: Windows bitmaps, then each
// plug-in's (description and pattern, in the order it gives them, at most
// kMaxPluginFileTypes of one plug-in), then all files.
std::vector<platform::FileFilter> PictureFileFilters(const PicturePlugins& plugins);

// A plug-in that never stops naming file types is not asked beyond this.
inline constexpr int32_t kMaxPluginFileTypes = 64;

}  // namespace route_map
