// Feeds arbitrary bytes to LoadDocument as a damaged document file would
// reach it, through the standard reader and with every real plug-in module
// installed. Whatever comes back is swept; afterwards no manager may still
// hold a product, or loading leaked a registration.
#include <climits>
#include <cstdint>

#include "platform/Dialog.h"
#include "qlpim/PlugInManager.h"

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
    Loader() : manager(QLCreatePlugInManager(PLUGIN_DIR, &dialogs)) { Require(manager != nullptr); }
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;
    ~Loader() { manager->Destroy(); }

    void Load(const uint8_t* data, std::size_t size)
    {
        ql::Owned<ql::IReader> reader(QLCreateStandardReader());
        reader->SetSize(static_cast<int>(size));
        reader->CopyFrom(data);
        if (ql::IDocument* document = manager->LoadDocument(reader.get()))
            manager->SweepDocument(document);
        Require(!AnyProducts(manager));
    }

private:
    platform::HeadlessDialogService dialogs;
    qlpim::IPlugInManager* manager;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Loader loader;
    if (size <= INT_MAX)
        loader.Load(data, size);
    return 0;
}
