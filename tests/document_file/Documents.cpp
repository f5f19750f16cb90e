#include "Documents.h"

#include <climits>

#include "ql/Limits.h"

namespace document_file_test {

namespace {

void RecordError(qlpim::IPlugInManager*, const char* message)
{
    Errors().push_back(message);
}

template <class Manager, class Products>
int CountProducts(ql::IList* registry, Products products)
{
    int count = 0;
    ql::ForEach(registry, [&](ql::IObject* manager) { count += products(static_cast<Manager*>(manager))->GetCount(); });
    return count;
}

ql::IObject* At(ql::IList* list, int index)
{
    int position = 0;
    return ql::FindIf(list, [&](ql::IObject*) { return position++ == index; });
}

std::string DescribeLayers(qlpim::IPlugInManager* manager, ql::IList* layers)
{
    std::string text;
    ql::ForEach(layers, [&](ql::IObject* object) {
        auto* layer = static_cast<ql::ILayer*>(object);
        ql::ILayerManager* kind = manager->FindLayerCreator(layer);
        text += std::string(kind ? kind->GetLayerClassName() : "?") + " '" + layer->GetName() + "'";
        ql::Extent size{-1, -1};
        layer->GetModel()->GetExtent(&size);
        text += " " + std::to_string(size.width) + "x" + std::to_string(size.height);
        if (layer->HasChildren())
            text += " [" + DescribeLayers(manager, layer->GetChildren()) + "]";
        text += "; ";
    });
    return text;
}

}  // namespace

std::vector<std::string>& Errors()
{
    static std::vector<std::string> errors;
    return errors;
}

PlugIns::PlugIns(const std::string& directory) : manager(directory.c_str(), &dialogs)
{
    manager->SetErrorHandler(RecordError);
}

ql::IDocumentManager* PlugIns::DocumentKind(const char* className) const
{
    return manager->FindDocumentManagerByProductClassName(className);
}

ql::IPageManager* PlugIns::PageKind(const char* className) const
{
    return manager->FindPageManagerByProductClassName(className);
}

ql::ILayerManager* PlugIns::LayerKind(const char* className) const
{
    return manager->FindLayerManagerByProductClassName(className);
}

Bytes Save(qlpim::IPlugInManager* manager, ql::IDocument* document)
{
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    if (!manager->SaveDocument(writer.get(), document))
        return Bytes();
    Bytes bytes(static_cast<std::size_t>(writer->GetSize()));
    writer->CopyTo(bytes.data());
    return bytes;
}

ql::IDocument* Load(qlpim::IPlugInManager* manager, const uint8_t* data, std::size_t size)
{
    ql::Owned<ql::IReader> reader(QLCreateStandardReader());
    reader->SetSize(static_cast<int>(size));
    reader->CopyFrom(data);
    return manager->LoadDocument(reader.get());
}

ql::IDocument* Load(qlpim::IPlugInManager* manager, const Bytes& bytes)
{
    return Load(manager, bytes.data(), bytes.size());
}

int RegisteredProducts(qlpim::IPlugInManager* manager)
{
    return CountProducts<ql::IDocumentManager>(manager->GetDocumentManagers(),
                                               [](ql::IDocumentManager* m) { return m->GetDocuments(); }) +
           CountProducts<ql::IPageManager>(manager->GetPageManagers(),
                                           [](ql::IPageManager* m) { return m->GetPages(); }) +
           CountProducts<ql::ILayerManager>(manager->GetLayerManagers(),
                                            [](ql::ILayerManager* m) { return m->GetLayers(); }) +
           CountProducts<ql::IPaletteManager>(manager->GetPaletteManagers(),
                                              [](ql::IPaletteManager* m) { return m->GetPalettes(); });
}

std::string Describe(qlpim::IPlugInManager* manager, ql::IDocument* document)
{
    ql::IDocumentManager* kind = manager->FindDocumentCreator(document);
    std::string text = std::string(kind ? kind->GetDocumentClassName() : "?") + " {";
    ql::ForEach(document->GetPages(), [&](ql::IObject* object) {
        auto* page = static_cast<ql::IPage*>(object);
        ql::IPageManager* pageKind = manager->FindPageCreator(page);
        text += std::string(" ") + (pageKind ? pageKind->GetPageClassName() : "?") + " '" + page->GetName() +
                "' {" + DescribeLayers(manager, page->GetLayers()) + "}";
    });
    text += " } palettes {";
    ql::ForEach(document->GetPalettes(), [&](ql::IObject* object) {
        ql::IPaletteManager* paletteKind = manager->FindPaletteCreator(static_cast<ql::IPalette*>(object));
        text += std::string(" ") + (paletteKind ? paletteKind->GetPaletteClassName() : "?");
    });
    return text + " }";
}

ql::ILayer* AddLayer(PlugIns& plugIns, const char* className, ql::IPage* page, ql::IList* layers)
{
    ql::ILayer* layer = plugIns->MakeLayer(plugIns.LayerKind(className), page);
    if (layer)
        layers->Add(layer);
    return layer;
}

ql::IDocument* MakeBoardDocument(PlugIns& plugIns)
{
    return plugIns->MakeDocument(plugIns.DocumentKind("WYNDocument"));
}

ql::IDocument* MakeNestedGroupsDocument(PlugIns& plugIns)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ql::IPage* board = PageAt(document, 0);
    ql::ILayer* background = LayerAt(board->GetLayers(), 0);
    ql::ILayer* outer = AddLayer(plugIns, "BasicGroupLayer", board, background->GetChildren());
    AddLayer(plugIns, "WYNRouteMapLayer", board, outer->GetChildren());
    ql::ILayer* inner = AddLayer(plugIns, "BasicGroupLayer", board, outer->GetChildren());
    const ql::Point at{5, -7};
    inner->SetPosition(&at);
    inner->SetOpacity(128);
    AddLayer(plugIns, "TipCanvasLayer", board, inner->GetChildren());
    AddLayer(plugIns, "BasicGroupLayer", board, inner->GetChildren());
    return document;
}

ql::IDocument* MakeExtremesDocument(PlugIns& plugIns)
{
    ql::IDocument* document = MakeNestedGroupsDocument(plugIns);
    ql::IPage* board = PageAt(document, 0);
    ql::ILayer* background = LayerAt(board->GetLayers(), 0);
    const ql::Point farCorner{INT32_MAX, INT32_MAX};
    background->SetPosition(&farCorner);
    ql::ILayer* outer = LayerAt(background->GetChildren(), 0);
    const ql::Point nearCorner{INT32_MIN, INT32_MIN};
    outer->SetPosition(&nearCorner);
    outer->SetOpacity(INT32_MAX);
    const ql::Extent largest{ql::kMaxPageSide, ql::kMaxPageSide};
    PageAt(document, 1)->SetSize(&largest);
    return document;
}

ql::IDocument* MakeEmptyDocument(PlugIns& plugIns)
{
    ql::IDocumentManager* kind = plugIns.DocumentKind("WYNDocument");
    ql::IDocument* document = plugIns->CreateDocument(kind);
    plugIns->AddDocument(kind, document);
    return document;
}

ql::IPage* PageAt(ql::IDocument* document, int index)
{
    return static_cast<ql::IPage*>(At(document->GetPages(), index));
}

ql::ILayer* LayerAt(ql::IList* layers, int index)
{
    return static_cast<ql::ILayer*>(At(layers, index));
}

}  // namespace document_file_test
