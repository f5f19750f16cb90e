/*
 * Loads every plug-in module found below a directory, asks each module for its kind, creates that
 * kind's manager through the matching creation export and registers it. At destruction it ends the
 * managers before it unloads the modules. Create builds the object and runs Scan. Scan hands each
 * file to LoadModule, which calls Register; Register answers an empty string on success or a
 * reason that goes to AddSkippedModule. The modules array, indexed by kind minus one, is filled by
 * Register and emptied only by the destructor.
 */
#include "WindowsPlugInManager.h"

#include <new>
#include <string>

#include "platform/DirectoryWalk.h"
#include "ql/PlugIn.h"

namespace qlpim {

namespace {

// Register reads entry kind - 1, so the order of these ten names has to follow the numbering of
// the plug-in kinds used in its switch.
const char* const kCreationExports[] = {
    "CreateDocumentManager", "CreatePageManager",    "CreateLayerManager", "CreatePaletteManager",
    "CreateBrushManager",    "CreateTriggerManager", "CreateToolManager",  "CreateFormatManager",
    "CreateFilerManager",    "CreateConvertManager",
};

// Every product in a manager's list is destroyed while that manager still exists, and only then
// the manager itself.
void EndProductsAndManager(ql::IList* registry, ql::IList* (*products)(ql::IObject*))
{
    ql::ForEach(registry, [&](ql::IObject* manager) {
        ql::ForEach(products(manager), [](ql::IObject* product) { product->Destroy(); });
        manager->Destroy();
    });
}

// For kinds whose managers hand out no product list to end here.
void EndEach(ql::IList* registry)
{
    ql::ForEach(registry, [](ql::IObject* manager) { manager->Destroy(); });
}

}  // namespace

WindowsPlugInManager::WindowsPlugInManager(platform::WindowHandle windowHandle) : window(windowHandle) {}

WindowsPlugInManager* WindowsPlugInManager::Create(const char* directory, platform::WindowHandle window)
{
    // With nothrow new, running out of memory gives null, returned as is; a null directory gives a
    // manager with nothing loaded.
    auto* manager = new (std::nothrow) WindowsPlugInManager(window);
    if (!manager || !directory)
        return manager;
    // Any exception from the scan ends the partial manager: Destroy runs the destructor, which
    // ends what was registered and unloads those modules, and Create answers null.
    try {
        manager->Scan(directory);
    } catch (...) {
        manager->Destroy();
        return nullptr;
    }
    return manager;
}

// Subdirectories first, depth-first, then the directory's own modules.
void WindowsPlugInManager::Scan(const std::string& directory)
{
    // fits is false for a path too long for platform::kPathLimit; such a file is only recorded as
    // skipped, with the limit minus one in the reason.
    platform::WalkFiles(directory, platform::kModuleSuffix, [this](const std::string& path, bool fits) {
        if (fits)
            LoadModule(path);
        else
            AddSkippedModule(path, "the path is longer than " + std::to_string(platform::kPathLimit - 1) + " bytes");
    });
}

void WindowsPlugInManager::LoadModule(const std::string& path)
{
    std::string reason;
    // On failure, reason holds the platform's explanation, which becomes the skip reason.
    platform::ModuleHandle module = platform::LoadModule(path.c_str(), &reason);
    if (!module) {
        AddSkippedModule(path, reason);
        return;
    }
    // SetWindowHandle is optional; when exported, it receives the window before GetPlugInType runs
    // and before any manager is created.
    if (auto setWindow = reinterpret_cast<void (*)(platform::WindowHandle)>(
            platform::FindSymbol(module, "SetWindowHandle")))
        setWindow(window);
    auto getType = reinterpret_cast<int (*)()>(platform::FindSymbol(module, "GetPlugInType"));
    const std::string refusal = getType ? Register(module, getType()) : "it exports no GetPlugInType";
    // A refused module is unloaded at once, so only modules whose manager was registered stay
    // loaded.
    if (!refusal.empty()) {
        platform::UnloadModule(module);
        AddSkippedModule(path, refusal);
    }
}

// Empty when the module's manager was registered; otherwise why not.
std::string WindowsPlugInManager::Register(platform::ModuleHandle module, int kind)
{
    // Guards the kind - 1 index below; a kind outside pkDocument..pkConvert is refused with its
    // number in the reason.
    if (kind < ql::pkDocument || kind > ql::pkConvert)
        return "GetPlugInType answered " + std::to_string(kind) + ", which is no plug-in kind";
    const char* creation = kCreationExports[kind - 1];
    auto create = reinterpret_cast<ql::IObject* (*)()>(platform::FindSymbol(module, creation));
    if (!create)
        return std::string("it exports no ") + creation;
    ql::IObject* manager = create();
    if (!manager)
        return std::string(creation) + " made no manager";
    // Recorded under its kind so the destructor unloads it, after EndManagers.
    modules[kind - 1].push_back(module);
    // Each cast takes the object from the creation export as the manager interface its kind names.
    switch (kind) {
    case ql::pkDocument: AddDocumentManager(static_cast<ql::IDocumentManager*>(manager)); break;
    case ql::pkPage: AddPageManager(static_cast<ql::IPageManager*>(manager)); break;
    case ql::pkLayer: AddLayerManager(static_cast<ql::ILayerManager*>(manager)); break;
    case ql::pkPalette: AddPaletteManager(static_cast<ql::IPaletteManager*>(manager)); break;
    case ql::pkBrush: AddBrushManager(static_cast<ql::IBrushManager*>(manager)); break;
    case ql::pkTrigger: AddTriggerManager(static_cast<ql::ITriggerManager*>(manager)); break;
    case ql::pkTool: AddToolManager(static_cast<ql::IToolManager*>(manager)); break;
    case ql::pkFormat: AddFormatManager(static_cast<ql::IFormatManager*>(manager)); break;
    case ql::pkFiler: AddFilerManager(static_cast<ql::IFilerManager*>(manager)); break;
    case ql::pkConvert: AddConvertManager(static_cast<ql::IConvertManager*>(manager)); break;
    }
    return std::string();
}

// Ends the registered managers kind by kind; for palettes, brushes, triggers and tools the
// products go before their manager.
void WindowsPlugInManager::EndManagers()
{
    EndEach(GetDocumentManagers());
    EndEach(GetPageManagers());
    EndEach(GetLayerManagers());
    EndProductsAndManager(GetPaletteManagers(), [](ql::IObject* m) {
        return static_cast<ql::IPaletteManager*>(m)->GetPalettes();
    });
    EndProductsAndManager(GetBrushManagers(), [](ql::IObject* m) {
        return static_cast<ql::IBrushManager*>(m)->GetBrushes();
    });
    EndProductsAndManager(GetTriggerManagers(), [](ql::IObject* m) {
        return static_cast<ql::ITriggerManager*>(m)->GetTriggers();
    });
    EndProductsAndManager(GetToolManagers(), [](ql::IObject* m) {
        return static_cast<ql::IToolManager*>(m)->GetTools();
    });
    EndEach(GetFormatManagers());
    EndEach(GetFilerManagers());
    EndEach(GetConvertManagers());
}

// Modules go only after every manager has ended, so no manager outlives its code.
WindowsPlugInManager::~WindowsPlugInManager()
{
    EndManagers();
    // Unloading only after EndManagers keeps the code of every manager's Destroy loaded while it
    // runs.
    for (auto& kind : modules)
        for (platform::ModuleHandle module : kind)
            platform::UnloadModule(module);
}

void WindowsPlugInManager::Destroy()
{
    // Requires an object made with new, as Create makes it.
    delete this;
}

}  // namespace qlpim

QL_EXPORT qlpim::IPlugInManager* QLCreatePlugInManager(const char* directory, platform::WindowHandle window)
{
    // Null means memory ran out or the scan threw.
    return qlpim::WindowsPlugInManager::Create(directory, window);
}

QL_EXPORT ql::IList* QLCreateList()
{
    // A new empty list, or null when memory runs short.
    return new (std::nothrow) ql::TList();
}
