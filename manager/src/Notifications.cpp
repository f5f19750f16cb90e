/*
 * Broadcasts a change to one layer's model to the model of every layer in a document, page by page
 * and down into group children.
 */
#include "qlpim/PlugInManager.h"

namespace qlpim {

namespace {

ql::ILayer* AsLayer(ql::IObject* object)
{
    return static_cast<ql::ILayer*>(object);
}

}  // namespace

// Children of a group hear of the change before the group's own model.
void IPlugInManager::NotifyAux(ql::IList* layers, ql::IObject* obj, ql::IObject* other, ql::NotifyType type)
{
    ql::ForEach(layers, [&](ql::IObject* object) {
        ql::ILayer* layer = AsLayer(object);
        if (layer->HasChildren())
            NotifyAux(layer->GetChildren(), obj, other, type);
        // Layers without a model are skipped; the changed layer is not excluded, so it hears of
        // its own change too.
        if (ql::IModel* model = layer->GetModel())
            model->Notify(type, obj, other);
    });
}

namespace {

template <class Broadcast>
void ForEachPage(ql::IDocument* document, Broadcast broadcast)
{
    // A null document gets no broadcast.
    if (document)
        ql::ForEach(document->GetPages(),
                    [&](ql::IObject* page) { broadcast(static_cast<ql::IPage*>(page)->GetLayers()); });
}

}  // namespace

void IPlugInManager::NotifyLayerModified(ql::ILayer* layer, ql::IDocument* document)
{
    // layer is dereferenced once per page, so it must not be null when the document has pages.
    ForEachPage(document, [&](ql::IList* layers) { NotifyAux(layers, layer->GetModel(), nullptr, ql::ntModified); });
}

void IPlugInManager::NotifyLayerDestroyed(ql::ILayer* layer, ql::IDocument* document)
{
    ForEachPage(document, [&](ql::IList* layers) { NotifyAux(layers, layer->GetModel(), nullptr, ql::ntDestroyed); });
}

void IPlugInManager::NotifyLayerReplaced(ql::ILayer* newLayer, ql::ILayer* oldLayer, ql::IDocument* document)
{
    ForEachPage(document, [&](ql::IList* layers) {
        // The new model is passed as obj and the old one as other.
        NotifyAux(layers, newLayer->GetModel(), oldLayer->GetModel(), ql::ntReplaced);
    });
}

void IPlugInManager::NotifyLayersDestroyed(ql::IList* layers, ql::IDocument* document)
{
    ql::ForEach(layers, [&](ql::IObject* object) {
        ql::ILayer* layer = AsLayer(object);
        // Children are announced before their group, and each destroyed layer walks the whole
        // document: deleting all three layers of a one-page document gives nine Notify calls.
        if (layer->HasChildren())
            NotifyLayersDestroyed(layer->GetChildren(), document);
        NotifyLayerDestroyed(layer, document);
    });
}

void IPlugInManager::NotifyPageDestroyed(ql::IPage* page, ql::IDocument* document)
{
    NotifyLayersDestroyed(page->GetLayers(), document);
}

}  // namespace qlpim
