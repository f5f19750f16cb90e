/*
 * Builds documents, pages and layers through their plug-in managers, and tears them down again.
 * Each product's manager confirms its properties before they are applied. MakeDocument asks its
 * manager which page managers supply default pages and calls MakePage for each. MakePage does the
 * same with layer managers and MakeLayer. A product is recorded under its manager only once it and
 * everything beneath it succeeded, so a failure part way sweeps what was already built. Sweep*
 * ends contents depth first, then unregisters and destroys the object itself.
 */
#include <cstdio>
#include <string>

#include "qlpim/PlugInManager.h"

namespace qlpim {

namespace {

// Dialog records hold names of fewer than 1024 bytes; longer names are cut.
void CopyName(char (&destination)[ql::kInfoNameSize], const char* name)
{
    // snprintf always writes a terminator and drops the rest, and a null name becomes an empty
    // one.
    std::snprintf(destination, sizeof destination, "%s", name ? name : "");
}

// A snapshot of a registry, so that a plug-in that is handed the list cannot
// change the registry itself.
ql::Owned<ql::IList> CopyOf(ql::IList* registry)
{
    ql::Owned<ql::IList> copy(new ql::TList());
    ql::ForEach(registry, [&](ql::IObject* manager) { copy->Add(manager); });
    return copy;
}

}  // namespace

ql::IDocument* IPlugInManager::CreateDocument(ql::IDocumentManager* manager)
{
    return manager ? manager->CreateDocument() : nullptr;
}

ql::IPage* IPlugInManager::CreatePage(ql::IPageManager* manager)
{
    return manager ? manager->CreatePage() : nullptr;
}

ql::IPalette* IPlugInManager::CreatePalette(ql::IPaletteManager* manager)
{
    return manager ? manager->CreatePalette() : nullptr;
}

ql::ILayer* IPlugInManager::CreateLayer(ql::ILayerManager* manager)
{
    if (!manager)
        return nullptr;
    // All four parts are requested before any check, so when one is missing the Owned holders end
    // the others on return.
    ql::Owned<ql::IModel> model(manager->CreateModel());
    ql::Owned<ql::IView> view(manager->CreateView());
    ql::Owned<ql::IMask> mask(manager->CreateMask());
    ql::Owned<ql::ILayer> layer(manager->CreateLayer());
    if (!model || !view || !mask || !layer)
        return nullptr;
    // release hands each part to the layer only after all four exist, so the holders no longer end
    // them; DestroyLayer ends them later.
    layer->SetModel(model.release());
    layer->SetView(view.release());
    layer->SetMask(mask.release());
    return layer.release();
}

ql::IDocument* IPlugInManager::MakeDocument(ql::IDocumentManager* manager)
{
    ql::IDocument* document = CreateDocument(manager);
    if (!document)
        return nullptr;
    // The property and info start from the document's current state and the manager's query may
    // edit both. A false answer or a missing property abandons the document before it is recorded,
    // so plain DestroyDocument is enough.
    ql::Owned<ql::IDocumentProperty> property(document->CreateProperty());
    ql::DocumentInfo info{};
    CopyName(info.name, document->GetName());
    if (!property || !manager->QueryDocumentProperty(document, property.get(), &info)) {
        DestroyDocument(document);
        return nullptr;
    }
    document->SetName(info.name);
    document->SetProperty(property.get());
    property.reset();

    ql::TList pageManagers;
    // The snapshot's Owned temporary lives until the end of this statement, which covers the whole
    // GetDefaultPageManagers call.
    manager->GetDefaultPageManagers(&pageManagers, CopyOf(GetPageManagers()).get());
    bool complete = true;
    ql::ForEach(&pageManagers, [&](ql::IObject* pageManager) {
        // ForEach cannot stop early, so once one page fails the flag makes every later call return
        // at once.
        if (!complete)
            return;
        ql::IPage* page = MakePage(static_cast<ql::IPageManager*>(pageManager), document);
        complete = page != nullptr;
        if (page) {
            page->SetDefaultPage(true);
            document->GetPages()->Add(page);
        }
    });
    if (!complete) {
        // Pages already made were recorded by MakePage, so sweeping unregisters and ends them; the
        // document was never recorded, so its RemoveDocument step erases nothing.
        SweepDocument(document);
        return nullptr;
    }
    AddDocument(manager, document);
    return document;
}

ql::IPage* IPlugInManager::MakePage(ql::IPageManager* manager, ql::IDocument* document)
{
    // A null document yields null without asking the manager for a page.
    ql::IPage* page = document ? CreatePage(manager) : nullptr;
    if (!page)
        return nullptr;
    ql::Owned<ql::IPageProperty> property(page->CreateProperty());
    ql::PageInfo info{};
    if (property) {
        // Order matters: the property is filled from the page, the document then adjusts it, and
        // only then does the manager confirm; name and size start from the page.
        page->GetProperty(property.get());
        document->InitPageProperty(property.get());
        CopyName(info.name, page->GetName());
        page->GetSize(&info.size);
    }
    if (!property || !manager->QueryPageProperty(page, property.get(), &info)) {
        DestroyPage(page);
        return nullptr;
    }
    // Name and size are taken from info, so edits made during QueryPageProperty take effect.
    page->SetName(info.name);
    page->SetSize(&info.size);
    page->SetProperty(property.get());
    property.reset();

    ql::TList layerManagers;
    manager->GetDefaultLayerManagers(&layerManagers, CopyOf(GetLayerManagers()).get());
    bool complete = true;
    ql::ForEach(&layerManagers, [&](ql::IObject* layerManager) {
        if (!complete)
            return;
        ql::ILayer* layer = MakeLayer(static_cast<ql::ILayerManager*>(layerManager), page);
        complete = layer != nullptr;
        if (!layer)
            return;
        // info.size holds the page size after the query, so a page confirmed at 800×600 gives each
        // layer that follows the page size a model extent of 800×600.
        if (layer->FollowsPageSize())
            layer->GetModel()->SetExtent(&info.size);
        page->GetLayers()->Add(layer);
    });
    if (!complete) {
        SweepPage(page);
        return nullptr;
    }
    // The page is named and recorded here, but only the caller adds it to the document's page
    // list.
    document->NameNewPage(page);
    AddPage(manager, page);
    return page;
}

ql::ILayer* IPlugInManager::MakeLayer(ql::ILayerManager* manager, ql::IPage* page)
{
    // CreateLayer returns a layer only with all three parts, so model, view and mask below are
    // never null.
    ql::ILayer* layer = page ? CreateLayer(manager) : nullptr;
    if (!layer)
        return nullptr;
    ql::IModel* model = layer->GetModel();
    ql::IView* view = layer->GetView();
    ql::IMask* mask = layer->GetMask();
    ql::LayerInfo info{};
    CopyName(info.name, layer->GetName());
    model->GetExtent(&info.size);

    ql::Owned<ql::IModelProperty> modelProperty(model->CreateProperty());
    ql::Owned<ql::IViewProperty> viewProperty(view->CreateProperty());
    ql::Owned<ql::IMaskProperty> maskProperty(mask->CreateProperty());
    bool confirmed = modelProperty && viewProperty && maskProperty;
    if (confirmed) {
        model->GetProperty(modelProperty.get());
        view->GetProperty(viewProperty.get());
        mask->GetProperty(maskProperty.get());
        page->InitModelProperty(model, modelProperty.get(), &info);
        page->InitViewProperty(view, viewProperty.get(), &info);
        page->InitMaskProperty(mask, maskProperty.get(), &info);
        // The && chain asks in model, view, mask order and stops at the first refusal, so later
        // queries are not shown.
        confirmed = manager->QueryModelProperty(model, modelProperty.get(), &info) &&
                    manager->QueryViewProperty(view, viewProperty.get(), &info) &&
                    manager->QueryMaskProperty(mask, maskProperty.get(), &info);
    }
    if (!confirmed) {
        // Properties still held by Owned end when the method returns; the layer was never
        // recorded, so DestroyLayer alone suffices.
        DestroyLayer(layer);
        return nullptr;
    }
    model->SetProperty(modelProperty.get());
    view->SetProperty(viewProperty.get());
    mask->SetProperty(maskProperty.get());
    // The extent is set before FitToModel so the mask fits the size confirmed in the queries.
    model->SetExtent(&info.size);
    mask->FitToModel(model);
    page->NameNewLayer(layer, manager->GetDisplayName());
    AddLayer(manager, layer);
    return layer;
}

ql::IPalette* IPlugInManager::MakePalette(ql::IPaletteManager* manager, ql::IDocument*)
{
    // The document argument is unused; a palette is recorded only when its manager made one.
    ql::IPalette* palette = CreatePalette(manager);
    if (palette)
        AddPalette(manager, palette);
    return palette;
}

ql::IDocument* IPlugInManager::CloneDocument(ql::IDocument*)
{
    // Documents, pages and palettes are not cloned; these calls always return null.
    return nullptr;
}

ql::IPage* IPlugInManager::ClonePage(ql::IPage*, ql::IDocument*)
{
    return nullptr;
}

ql::IPalette* IPlugInManager::ClonePalette(ql::IPalette*, ql::IDocument*)
{
    return nullptr;
}

ql::ILayer* IPlugInManager::CloneLayer(ql::ILayer* layer, ql::IPage*)
{
    // Only a layer recorded under some manager by AddLayer can be cloned, and that same manager
    // makes the copy.
    ql::ILayerManager* manager = layer ? FindLayerCreator(layer) : nullptr;
    if (!manager)
        return nullptr;
    ql::Owned<ql::IModel> model(layer->GetModel()->NewInstance());
    ql::Owned<ql::IView> view(layer->GetView()->NewInstance());
    ql::Owned<ql::IMask> mask(layer->GetMask()->NewInstance());
    ql::Owned<ql::ILayer> copy(manager->CreateLayer());
    if (!model || !view || !mask || !copy)
        return nullptr;
    // The copy's name is the source name with a fixed suffix; the page argument is unused and the
    // copy is put on no page.
    copy->SetName((std::string(layer->GetName()) + " コピー").c_str());
    model->CopyFrom(layer->GetModel());
    view->CopyFrom(layer->GetView());
    mask->CopyFrom(layer->GetMask());
    copy->SetModel(model.release());
    copy->SetView(view.release());
    copy->SetMask(mask.release());
    AddLayer(manager, copy.get());
    return copy.release();
}

void IPlugInManager::DestroyDocument(ql::IDocument* document)
{
    if (document)
        document->Destroy();
}

void IPlugInManager::DestroyPage(ql::IPage* page)
{
    if (page)
        page->Destroy();
}

void IPlugInManager::DestroyPalette(ql::IPalette* palette)
{
    if (palette)
        palette->Destroy();
}

// A layer does not own its parts, so they are ended here, before the layer.
void IPlugInManager::DestroyLayer(ql::ILayer* layer)
{
    if (!layer)
        return;
    ql::DestroyDeleter end;
    end(layer->GetModel());
    end(layer->GetView());
    end(layer->GetMask());
    layer->Destroy();
}

void IPlugInManager::SweepLayer(ql::ILayer* layer)
{
    if (!layer)
        return;
    // Children are swept depth first, so each nested layer is unregistered and destroyed before
    // its parent.
    if (layer->HasChildren())
        ql::ForEach(layer->GetChildren(), [&](ql::IObject* child) { SweepLayer(static_cast<ql::ILayer*>(child)); });
    RemoveLayer(layer);
    DestroyLayer(layer);
}

void IPlugInManager::SweepPage(ql::IPage* page)
{
    if (!page)
        return;
    ql::ForEach(page->GetLayers(), [&](ql::IObject* layer) { SweepLayer(static_cast<ql::ILayer*>(layer)); });
    RemovePage(page);
    DestroyPage(page);
}

// The document's palettes stay registered; their managers end them at shutdown.
void IPlugInManager::SweepDocument(ql::IDocument* document)
{
    if (!document)
        return;
    ql::ForEach(document->GetPages(), [&](ql::IObject* page) { SweepPage(static_cast<ql::IPage*>(page)); });
    RemoveDocument(document);
    DestroyDocument(document);
}

void IPlugInManager::SweepPalette(ql::IPalette* palette)
{
    if (!palette)
        return;
    RemovePalette(palette);
    DestroyPalette(palette);
}

}  // namespace qlpim
