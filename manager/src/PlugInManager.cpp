/*
 * Keeps one registry list per kind of plug-in manager and answers lookups on them by position, by
 * identity, by the class name of what a manager makes, and by which manager made a given product.
 * Each manager carries its own product list. AddDocument and its siblings fill it, RemoveDocument
 * and its siblings empty it, and the Find*Creator calls search it. Modules skipped while loading
 * are kept with a reason. Lookup misses are reported through an optional error handler.
 */
#include "qlpim/PlugInManager.h"

#include <cstring>
#include <string>

namespace qlpim {

namespace {

const char kMissingPlugIn[] = "プラグインが見つかりません: ";

template <class Manager>
Manager* ManagerAt(ql::IList& registry, int index)
{
    // Two iterators mark the walk and the end; both are destroyed before returning.
    ql::IIterator* it = registry.CreateIterator();
    ql::IIterator* end = registry.CreateIterator();
    registry.Begin(it);
    registry.End(end);
    // Advances index steps or stops at the end: with three managers, index 2 yields the third,
    // while index 3 reaches the end and yields null.
    for (int step = 0; step < index && !it->Equals(end); ++step)
        it->Next();
    auto* found = it->Equals(end) ? nullptr : static_cast<Manager*>(it->Get());
    it->Destroy();
    end->Destroy();
    return found;
}

int IndexOf(ql::IList& registry, ql::IObject* manager)
{
    int index = 0;
    int found = -1;
    // FindIf stops once the lambda returns true, so the first occurrence wins; index counts each
    // element visited, so a manager third in the list gives 2 and an absent one -1.
    ql::FindIf(&registry, [&](ql::IObject* element) {
        if (element == manager)
            found = index;
        ++index;
        return found >= 0;
    });
    return found;
}

template <class Manager, class ClassName>
Manager* FindByClassName(ql::IList& registry, const char* name, ClassName className)
{
    return static_cast<Manager*>(ql::FindIf(&registry, [&](ql::IObject* element) {
        // strcmp makes the match exact and case-sensitive, and the first manager in registry order
        // is returned.
        return std::strcmp(className(static_cast<Manager*>(element)), name) == 0;
    }));
}

template <class Manager, class Products>
Manager* FindCreator(ql::IList& registry, ql::IObject* product, Products products)
{
    return static_cast<Manager*>(ql::FindIf(&registry, [&](ql::IObject* element) {
        // No iterator is passed, since only whether the product is in this manager's list matters.
        return products(static_cast<Manager*>(element))->Find(nullptr, product);
    }));
}

template <class Manager, class Products>
void Record(ql::IList& registry, Manager* manager, ql::IObject* product, Products products)
{
    ql::ForEach(&registry, [&](ql::IObject* element) {
        // The product is added only if manager is in the registry; an unregistered manager records
        // nothing, so FindCreator cannot find the product later.
        if (element == manager)
            products(manager)->Add(product);
    });
}

template <class Manager, class Products>
void Forget(ql::IList& registry, ql::IObject* product, Products products)
{
    ql::ForEach(&registry, [&](ql::IObject* element) {
        ql::IList* list = products(static_cast<Manager*>(element));
        ql::IIterator* at = list->CreateIterator();
        // Every manager's list is searched, since the creator is not known, and one occurrence is
        // erased from each list that holds the product.
        if (list->Find(at, product))
            list->Erase(at);
        at->Destroy();
    });
}

// Each accessor maps a manager to its product list for the helpers above.
const auto documentsOf = [](ql::IDocumentManager* m) { return m->GetDocuments(); };
const auto pagesOf = [](ql::IPageManager* m) { return m->GetPages(); };
const auto layersOf = [](ql::ILayerManager* m) { return m->GetLayers(); };
const auto palettesOf = [](ql::IPaletteManager* m) { return m->GetPalettes(); };
const auto brushesOf = [](ql::IBrushManager* m) { return m->GetBrushes(); };

}  // namespace

IPlugInManager::IPlugInManager() = default;
IPlugInManager::~IPlugInManager() = default;

// Only the loader that made the manager may end it.
void IPlugInManager::Destroy() {}

void IPlugInManager::SetErrorHandler(ErrorHandler handler)
{
    errorHandler = handler;
}

void IPlugInManager::Error(const char* message)
{
    // Without a handler the message is dropped.
    if (errorHandler)
        errorHandler(this, message);
}

int IPlugInManager::GetSkippedModuleCount()
{
    return static_cast<int>(skippedModules.size());
}

const char* IPlugInManager::GetSkippedModulePath(int index)
{
    // An index out of range gives null; the pointer may not outlive the next AddSkippedModule,
    // since push_back may move the strings.
    return index >= 0 && index < GetSkippedModuleCount() ? skippedModules[index].path.c_str() : nullptr;
}

const char* IPlugInManager::GetSkippedModuleReason(int index)
{
    return index >= 0 && index < GetSkippedModuleCount() ? skippedModules[index].reason.c_str() : nullptr;
}

void IPlugInManager::AddSkippedModule(const std::string& path, const std::string& reason)
{
    skippedModules.push_back(SkippedModule{path, reason});
}

// The registries are returned by pointer, so callers can change them directly.
ql::IList* IPlugInManager::GetDocumentManagers() { return &documentManagers; }
ql::IList* IPlugInManager::GetPageManagers() { return &pageManagers; }
ql::IList* IPlugInManager::GetLayerManagers() { return &layerManagers; }
ql::IList* IPlugInManager::GetPaletteManagers() { return &paletteManagers; }
ql::IList* IPlugInManager::GetBrushManagers() { return &brushManagers; }
ql::IList* IPlugInManager::GetTriggerManagers() { return &triggerManagers; }
ql::IList* IPlugInManager::GetToolManagers() { return &toolManagers; }
ql::IList* IPlugInManager::GetFormatManagers() { return &formatManagers; }
ql::IList* IPlugInManager::GetFilerManagers() { return &filerManagers; }
ql::IList* IPlugInManager::GetConvertManagers() { return &convertManagers; }

ql::IDocumentManager* IPlugInManager::GetDocumentManagerAt(int index)
{
    return ManagerAt<ql::IDocumentManager>(documentManagers, index);
}
ql::IPageManager* IPlugInManager::GetPageManagerAt(int index)
{
    return ManagerAt<ql::IPageManager>(pageManagers, index);
}
ql::ILayerManager* IPlugInManager::GetLayerManagerAt(int index)
{
    return ManagerAt<ql::ILayerManager>(layerManagers, index);
}
ql::IPaletteManager* IPlugInManager::GetPaletteManagerAt(int index)
{
    return ManagerAt<ql::IPaletteManager>(paletteManagers, index);
}

// Returns -1 when the manager is not registered.
int IPlugInManager::GetDocumentManagerIndex(ql::IDocumentManager* m) { return IndexOf(documentManagers, m); }
int IPlugInManager::GetPageManagerIndex(ql::IPageManager* m) { return IndexOf(pageManagers, m); }
int IPlugInManager::GetLayerManagerIndex(ql::ILayerManager* m) { return IndexOf(layerManagers, m); }
int IPlugInManager::GetPaletteManagerIndex(ql::IPaletteManager* m) { return IndexOf(paletteManagers, m); }

namespace {

template <class Manager>
Manager* ReportMissing(IPlugInManager& plugIns, Manager* found, const char* name)
{
    if (!found)
        plugIns.Error((std::string(kMissingPlugIn) + name).c_str());
    return found;
}

}  // namespace

ql::IDocumentManager* IPlugInManager::FindDocumentManagerByProductClassName(const char* name)
{
    return ReportMissing(*this, FindByClassName<ql::IDocumentManager>(documentManagers, name, [](auto* m) {
        return m->GetDocumentClassName();
    }), name);
}

ql::IPageManager* IPlugInManager::FindPageManagerByProductClassName(const char* name)
{
    return ReportMissing(*this, FindByClassName<ql::IPageManager>(pageManagers, name, [](auto* m) {
        return m->GetPageClassName();
    }), name);
}

ql::ILayerManager* IPlugInManager::FindLayerManagerByProductClassName(const char* name)
{
    return ReportMissing(*this, FindByClassName<ql::ILayerManager>(layerManagers, name, [](auto* m) {
        return m->GetLayerClassName();
    }), name);
}

ql::IPaletteManager* IPlugInManager::FindPaletteManagerByProductClassName(const char* name)
{
    return ReportMissing(*this, FindByClassName<ql::IPaletteManager>(paletteManagers, name, [](auto* m) {
        return m->GetPaletteClassName();
    }), name);
}

ql::IFormatManager* IPlugInManager::SearchFormatManager(const char* name)
{
    // Format managers match on GetName, and a miss returns null without reporting an error.
    return FindByClassName<ql::IFormatManager>(formatManagers, name, [](auto* m) { return m->GetName(); });
}

ql::IDocumentManager* IPlugInManager::FindDocumentCreator(ql::IDocument* document)
{
    // Finds the manager whose product list holds this product, that is, the one the matching Add
    // call recorded it under.
    return FindCreator<ql::IDocumentManager>(documentManagers, document, documentsOf);
}
ql::IPageManager* IPlugInManager::FindPageCreator(ql::IPage* page)
{
    return FindCreator<ql::IPageManager>(pageManagers, page, pagesOf);
}
ql::ILayerManager* IPlugInManager::FindLayerCreator(ql::ILayer* layer)
{
    return FindCreator<ql::ILayerManager>(layerManagers, layer, layersOf);
}
ql::IPaletteManager* IPlugInManager::FindPaletteCreator(ql::IPalette* palette)
{
    return FindCreator<ql::IPaletteManager>(paletteManagers, palette, palettesOf);
}
ql::IBrushManager* IPlugInManager::FindBrushCreator(ql::IBrush* brush)
{
    return FindCreator<ql::IBrushManager>(brushManagers, brush, brushesOf);
}

void IPlugInManager::AddDocument(ql::IDocumentManager* m, ql::IDocument* d) { Record(documentManagers, m, d, documentsOf); }
void IPlugInManager::AddPage(ql::IPageManager* m, ql::IPage* p) { Record(pageManagers, m, p, pagesOf); }
void IPlugInManager::AddLayer(ql::ILayerManager* m, ql::ILayer* l) { Record(layerManagers, m, l, layersOf); }
void IPlugInManager::AddPalette(ql::IPaletteManager* m, ql::IPalette* p) { Record(paletteManagers, m, p, palettesOf); }

void IPlugInManager::RemoveDocument(ql::IDocument* d) { Forget<ql::IDocumentManager>(documentManagers, d, documentsOf); }
void IPlugInManager::RemovePage(ql::IPage* p) { Forget<ql::IPageManager>(pageManagers, p, pagesOf); }
void IPlugInManager::RemoveLayer(ql::ILayer* l) { Forget<ql::ILayerManager>(layerManagers, l, layersOf); }
void IPlugInManager::RemovePalette(ql::IPalette* p) { Forget<ql::IPaletteManager>(paletteManagers, p, palettesOf); }

// Managers are appended with no duplicate check; a manager added twice appears twice in lookups
// and gets each product twice from Record.
void IPlugInManager::AddDocumentManager(ql::IDocumentManager* m) { documentManagers.Add(m); }
void IPlugInManager::AddPageManager(ql::IPageManager* m) { pageManagers.Add(m); }
void IPlugInManager::AddLayerManager(ql::ILayerManager* m) { layerManagers.Add(m); }
void IPlugInManager::AddPaletteManager(ql::IPaletteManager* m) { paletteManagers.Add(m); }
void IPlugInManager::AddBrushManager(ql::IBrushManager* m) { brushManagers.Add(m); }
void IPlugInManager::AddTriggerManager(ql::ITriggerManager* m) { triggerManagers.Add(m); }
void IPlugInManager::AddToolManager(ql::IToolManager* m) { toolManagers.Add(m); }
void IPlugInManager::AddFormatManager(ql::IFormatManager* m) { formatManagers.Add(m); }
void IPlugInManager::AddFilerManager(ql::IFilerManager* m) { filerManagers.Add(m); }
void IPlugInManager::AddConvertManager(ql::IConvertManager* m) { convertManagers.Add(m); }

}  // namespace qlpim
