#pragma once

#include <string>
#include <vector>

#include "ql/Document.h"
#include "ql/Export.h"
#include "ql/Format.h"
#include "ql/Palette.h"
#include "platform/Window.h"

namespace qlpim {

// Holds the registries of every manager kind and the platform-independent
// operations on them; the loader that fills the registries derives from it.
class QL_EXPORT_CLASS IPlugInManager {
public:
    using ErrorHandler = void (*)(IPlugInManager* manager, const char* message);

    IPlugInManager(const IPlugInManager&) = delete;
    IPlugInManager& operator=(const IPlugInManager&) = delete;
    virtual ~IPlugInManager();
    virtual void Destroy();

    void SetErrorHandler(ErrorHandler handler);
    void Error(const char* message);

    // The files with the module suffix that the scan did not register, in
    // scan order, each with the reason. The scan reports nothing through
    // Error; a host that wants to tell its user asks here.
    int GetSkippedModuleCount();
    const char* GetSkippedModulePath(int index);
    const char* GetSkippedModuleReason(int index);

    ql::IList* GetDocumentManagers();
    ql::IList* GetPageManagers();
    ql::IList* GetLayerManagers();
    ql::IList* GetPaletteManagers();
    ql::IList* GetBrushManagers();
    ql::IList* GetTriggerManagers();
    ql::IList* GetToolManagers();
    ql::IList* GetFormatManagers();
    ql::IList* GetFilerManagers();
    ql::IList* GetConvertManagers();

    ql::IDocumentManager* GetDocumentManagerAt(int index);
    ql::IPageManager* GetPageManagerAt(int index);
    ql::ILayerManager* GetLayerManagerAt(int index);
    ql::IPaletteManager* GetPaletteManagerAt(int index);

    int GetDocumentManagerIndex(ql::IDocumentManager* manager);
    int GetPageManagerIndex(ql::IPageManager* manager);
    int GetLayerManagerIndex(ql::ILayerManager* manager);
    int GetPaletteManagerIndex(ql::IPaletteManager* manager);

    ql::IDocumentManager* FindDocumentManagerByProductClassName(const char* name);
    ql::IPageManager* FindPageManagerByProductClassName(const char* name);
    ql::ILayerManager* FindLayerManagerByProductClassName(const char* name);
    ql::IPaletteManager* FindPaletteManagerByProductClassName(const char* name);
    ql::IFormatManager* SearchFormatManager(const char* name);

    ql::IDocumentManager* FindDocumentCreator(ql::IDocument* document);
    ql::IPageManager* FindPageCreator(ql::IPage* page);
    ql::ILayerManager* FindLayerCreator(ql::ILayer* layer);
    ql::IPaletteManager* FindPaletteCreator(ql::IPalette* palette);
    ql::IBrushManager* FindBrushCreator(ql::IBrush* brush);

    void AddDocument(ql::IDocumentManager* manager, ql::IDocument* document);
    void AddPage(ql::IPageManager* manager, ql::IPage* page);
    void AddLayer(ql::ILayerManager* manager, ql::ILayer* layer);
    void AddPalette(ql::IPaletteManager* manager, ql::IPalette* palette);
    void RemoveDocument(ql::IDocument* document);
    void RemovePage(ql::IPage* page);
    void RemoveLayer(ql::ILayer* layer);
    void RemovePalette(ql::IPalette* palette);

    // Bare objects: nothing registered, no dialog, no name.
    ql::IDocument* CreateDocument(ql::IDocumentManager* manager);
    ql::IPage* CreatePage(ql::IPageManager* manager);
    ql::ILayer* CreateLayer(ql::ILayerManager* manager);
    ql::IPalette* CreatePalette(ql::IPaletteManager* manager);

    // New objects with their dialogs and default children, registered.
    ql::IDocument* MakeDocument(ql::IDocumentManager* manager);
    ql::IPage* MakePage(ql::IPageManager* manager, ql::IDocument* document);
    ql::ILayer* MakeLayer(ql::ILayerManager* manager, ql::IPage* page);
    ql::IPalette* MakePalette(ql::IPaletteManager* manager, ql::IDocument* document);

    ql::IDocument* CloneDocument(ql::IDocument* document);
    ql::IPage* ClonePage(ql::IPage* page, ql::IDocument* document);
    ql::ILayer* CloneLayer(ql::ILayer* layer, ql::IPage* page);
    ql::IPalette* ClonePalette(ql::IPalette* palette, ql::IDocument* document);

    // End one object, without unregistering it or its children.
    void DestroyDocument(ql::IDocument* document);
    void DestroyPage(ql::IPage* page);
    void DestroyLayer(ql::ILayer* layer);
    void DestroyPalette(ql::IPalette* palette);

    // Unregister and end an object with everything below it.
    void SweepDocument(ql::IDocument* document);
    void SweepPage(ql::IPage* page);
    void SweepLayer(ql::ILayer* layer);
    void SweepPalette(ql::IPalette* palette);

    void NotifyLayerModified(ql::ILayer* layer, ql::IDocument* document);
    void NotifyLayerDestroyed(ql::ILayer* layer, ql::IDocument* document);
    void NotifyLayerReplaced(ql::ILayer* newLayer, ql::ILayer* oldLayer, ql::IDocument* document);
    void NotifyPageDestroyed(ql::IPage* page, ql::IDocument* document);

    // A whole document as one block-framed stream, and back. Saving gives
    // false when the stream could not be loaded again: an object that no
    // registered manager made, a record its object refuses to write, groups
    // nested deeper than loading accepts, or a standard writer that failed;
    // the writer then holds no document. Loading gives null when a class is
    // not installed (reported through Error) or the stream is damaged (not
    // reported).
    bool SaveDocument(ql::IWriter* writer, ql::IDocument* document);
    ql::IDocument* LoadDocument(ql::IReader* reader);

protected:
    void AddLayersToObjectList(ql::IList* table, ql::IList* layers);
    bool ReadPageHeaders(ql::IReader* reader, ql::IList* table, ql::IList* pages);
    bool ReadLayerHeaders(ql::IReader* reader, ql::IList* table, ql::IList* layers);
    bool ReadPaletteHeaders(ql::IReader* reader, ql::IList* table, ql::IList* palettes);
    bool ReadDocument(ql::IReader* reader, ql::IDocument* document);
    bool ReadPage(ql::IReader* reader, ql::IPage* page);
    bool ReadLayer(ql::IReader* reader, ql::ILayer* layer);
    bool ReadPalette(ql::IReader* reader, ql::IPalette* palette);
    bool ReadPages(ql::IReader* reader, ql::IList* pages);
    bool ReadLayers(ql::IReader* reader, ql::IList* layers);
    bool ReadPalettes(ql::IReader* reader, ql::IList* palettes);
    void NotifyLayersDestroyed(ql::IList* layers, ql::IDocument* document);
    void NotifyAux(ql::IList* layers, ql::IObject* obj, ql::IObject* other, ql::NotifyType type);

    IPlugInManager();

    void AddDocumentManager(ql::IDocumentManager* manager);
    void AddPageManager(ql::IPageManager* manager);
    void AddLayerManager(ql::ILayerManager* manager);
    void AddPaletteManager(ql::IPaletteManager* manager);
    void AddBrushManager(ql::IBrushManager* manager);
    void AddTriggerManager(ql::ITriggerManager* manager);
    void AddToolManager(ql::IToolManager* manager);
    void AddFormatManager(ql::IFormatManager* manager);
    void AddFilerManager(ql::IFilerManager* manager);
    void AddConvertManager(ql::IConvertManager* manager);
    void AddSkippedModule(const std::string& path, const std::string& reason);

private:
    struct SkippedModule {
        std::string path;
        std::string reason;
    };

    bool ReadLayerHeadersAt(ql::IReader* reader, ql::IList* table, ql::IList* layers, int depth);

    ErrorHandler errorHandler = nullptr;
    ql::TList documentManagers;
    ql::TList pageManagers;
    ql::TList layerManagers;
    ql::TList paletteManagers;
    ql::TList brushManagers;
    ql::TList triggerManagers;
    ql::TList toolManagers;
    ql::TList formatManagers;
    ql::TList filerManagers;
    ql::TList convertManagers;
    std::vector<SkippedModule> skippedModules;
};

}  // namespace qlpim

QL_EXPORT qlpim::IPlugInManager* QLCreatePlugInManager(const char* directory, platform::WindowHandle window);
QL_EXPORT ql::IList* QLCreateList();
QL_EXPORT ql::IWriter* QLCreateStandardWriter();
QL_EXPORT ql::IReader* QLCreateStandardReader();
// A new client for the host to hand to plug-ins; ended with Destroy.
QL_EXPORT ql::IClient* QLCreateClient();
