// Feeds arbitrary bytes to LoadDocument as a damaged document file would
// reach it, through the standard reader and with every real plug-in module
// installed. A document that comes back is used as the host uses one: every
// page is drawn, a layer is made on it, and the document is saved, loaded
// and saved again, which must give the same bytes. Then everything is swept;
// afterwards no manager may still hold a product, or loading leaked a
// registration.
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "PageDrawing.h"
#include "platform/Dialog.h"
#include "qlpim/PlugIns.h"

namespace {

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

template <class Manager, class Products>
bool AnyProducts(ql::IList* registry, Products products)
{
    return ql::FindIf(registry, [&](ql::IObject* manager) {
               return products(static_cast<Manager*>(manager))->GetCount() > 0;
           }) != nullptr;
}

bool AnyProducts(qlpim::IPlugInManager* manager)
{
    return AnyProducts<ql::IDocumentManager>(manager->GetDocumentManagers(),
                                             [](ql::IDocumentManager* m) { return m->GetDocuments(); }) ||
           AnyProducts<ql::IPageManager>(manager->GetPageManagers(),
                                         [](ql::IPageManager* m) { return m->GetPages(); }) ||
           AnyProducts<ql::ILayerManager>(manager->GetLayerManagers(),
                                          [](ql::ILayerManager* m) { return m->GetLayers(); }) ||
           AnyProducts<ql::IPaletteManager>(manager->GetPaletteManagers(),
                                            [](ql::IPaletteManager* m) { return m->GetPalettes(); });
}

// One plug-in manager for the whole run: loading the modules for every
// input would cost more than the load itself.
class Loader {
public:
    Loader() { Require(static_cast<bool>(manager)); }

    void Load(const uint8_t* data, std::size_t size)
    {
        if (ql::IDocument* document = LoadBytes(data, size)) {
            UseAsTheHostDoes(document);
            manager->SweepDocument(document);
        }
        Require(!AnyProducts(manager.get()));
    }

private:
    ql::IDocument* LoadBytes(const uint8_t* data, std::size_t size)
    {
        ql::Owned<ql::IReader> reader(QLCreateStandardReader());
        reader->SetSize(static_cast<int>(size));
        reader->CopyFrom(data);
        return manager->LoadDocument(reader.get());
    }

    std::vector<uint8_t> Save(ql::IDocument* document)
    {
        ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
        Require(manager->SaveDocument(writer.get(), document));
        std::vector<uint8_t> bytes(static_cast<std::size_t>(writer->GetSize()));
        writer->CopyTo(bytes.data());
        return bytes;
    }

    void UseAsTheHostDoes(ql::IDocument* document)
    {
        int made = 0;
        ql::ForEach(document->GetPages(), [&](ql::IObject* object) {
            auto* page = static_cast<ql::IPage*>(object);
            Draw(page);
            AddLayer(page, made++);
        });
        const std::vector<uint8_t> saved = Save(document);
        ql::IDocument* again = LoadBytes(saved.data(), saved.size());
        Require(again != nullptr);
        Require(Save(again) == saved);
        manager->SweepDocument(again);
    }

    static void Draw(ql::IPage* page)
    {
        ql::Extent size{0, 0};
        page->GetSize(&size);
        if (std::optional<quorlin::PageSurface> canvas = quorlin::PageSurface::For(size))
            quorlin::DrawPage(page, canvas->Surface());
    }

    // Each page gets a layer of another installed kind, made through its
    // dialogs and named by the page, as an editor adds one.
    void AddLayer(ql::IPage* page, int index)
    {
        const int kinds = manager->GetLayerManagers()->GetCount();
        if (kinds == 0)
            return;
        if (ql::ILayer* layer = manager->MakeLayer(manager->GetLayerManagerAt(index % kinds), page))
            page->GetLayers()->Add(layer);
    }

    platform::HeadlessDialogService dialogs;
    qlpim::PlugIns manager{PLUGIN_DIR, &dialogs};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Loader loader;
    if (size <= INT_MAX)
        loader.Load(data, size);
    return 0;
}
