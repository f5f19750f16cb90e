/*
 * Registers a format plug-in that reads and writes route-map models as Scheme text files with the
 * nbx extension. Only models that are WYNRouteMapModel are taken; import hands the path to the
 * interpreter-based reader, and export builds the whole text before replacing the file. For
 * imports it offers the route-map layer kind from the installed layer managers.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "RouteMapModel.h"
#include "SExpExport.h"
#include "SExpImport.h"
#include "platform/File.h"
#include "platform/Window.h"
#include "ql/Export.h"
#include "ql/Format.h"
#include "ql/PlugIn.h"

namespace {

constexpr const char* kRouteMapLayerClass = "WYNRouteMapLayer";
constexpr const char* kExtension = "nbx";
// The extension is compared in a buffer of this many bytes, terminator
// included; a longer one is not the format's.
constexpr size_t kExtensionBuffer = 260;

route_map::WYNRouteMapModel* RouteMapOf(ql::IModel* model)
{
    return dynamic_cast<route_map::WYNRouteMapModel*>(model);
}

bool HasExtension(const char* path)
{
    // The last dot counts, so "map.v2.nbx" gives "nbx"; a path with no dot has no extension.
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot)
        return false;
    const char* extension = dot + 1;
    if (std::strlen(extension) >= kExtensionBuffer)
        return false;
    std::string lowered(extension);
    // Lowercasing lets "NBX" match; the unsigned char parameter keeps tolower defined for bytes
    // above 127.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char byte) { return static_cast<char>(std::tolower(byte)); });
    return lowered == kExtension;
}

class WYNRouteMapToSExpFormat : public ql::IFormatManager {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    const char* GetName() override { return "WYNRouteMapToSExpFormat"; }
    const char* GetCaption() override { return "Nemb S式"; }
    const char* GetImportFilter() override { return kFilter; }
    bool CanImportName(const char* path) override { return HasExtension(path); }
    void CollectLayerManagers(ql::IList* out, ql::IList* layerManagers, ql::IObject*) override
    {
        if (!out || !layerManagers)
            return;
        // Only the first manager whose layer class name matches is added.
        ql::IObject* found = ql::FindIf(layerManagers, [](ql::IObject* object) {
            auto* manager = dynamic_cast<ql::ILayerManager*>(object);
            const char* name = manager ? manager->GetLayerClassName() : nullptr;
            return name && std::strcmp(name, kRouteMapLayerClass) == 0;
        });
        if (found)
            out->Add(found);
    }
    void Reserved8(ql::IObject*, ql::IObject*, ql::IObject*, ql::IObject*) override {}
    bool Import(ql::IModel* model, const char* path, ql::IObject*) override
    {
        route_map::WYNRouteMapModel* map = RouteMapOf(model);
        // A model that is not a route map fails without the file being read.
        return map && sexp::ImportFile(*map, path);
    }
    const char* GetExportFilter() override { return kFilter; }
    bool CanExport(ql::IModel* model) override { return RouteMapOf(model) != nullptr; }
    // The file is written whole beside the target and renamed over it, or
    // not at all.
    bool Export(const char* path, ql::IModel* model, ql::IObject*) override
    {
        route_map::WYNRouteMapModel* map = RouteMapOf(model);
        if (!map || !path)
            return false;
        const std::string text = sexp::ExportText(*map);
        // ReplaceFile's empty result is taken as success.
        return platform::ReplaceFile(path, text.data(), text.size()).empty();
    }
    // The check runs a full load in a fresh interpreter, so it costs as much as an import.
    bool CanImportFile(ql::IObject*, const char* path, ql::IObject*) override { return sexp::CanLoad(path); }

private:
    // Description and pattern as consecutive nul-terminated strings; the literal's own terminator
    // ends the list with a second nul.
    static constexpr char kFilter[] = "Nemb S式(*.nbx)\0*.nbx\0";
};

}  // namespace

// Tells the host this module is a format plug-in, whose creation export is CreateFormatManager.
QL_EXPORT int GetPlugInType()
{
    return ql::pkFormat;
}

QL_EXPORT ql::IFormatManager* CreateFormatManager()
{
    // Null when allocation fails.
    return new (std::nothrow) WYNRouteMapToSExpFormat();
}

QL_EXPORT void SetWindowHandle(platform::WindowHandle window)
{
    // Passes the host's window to the platform layer.
    platform::SetModuleWindow(window);
}
