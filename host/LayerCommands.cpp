#include <cstdio>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Documents.h"
#include "Host.h"
#include "platform/Text.h"

namespace quorlin {

namespace {

// A layer the manager made that is on no page yet: swept unless it is kept.
class NewLayer {
public:
    NewLayer(qlpim::IPlugInManager* manager, ql::ILayer* layer) : manager(manager), layer(layer) {}
    NewLayer(const NewLayer&) = delete;
    NewLayer& operator=(const NewLayer&) = delete;
    ~NewLayer()
    {
        if (layer)
            manager->SweepLayer(layer);
    }

    ql::ILayer* get() const { return layer; }
    void Keep() { layer = nullptr; }

private:
    qlpim::IPlugInManager* manager;
    ql::ILayer* layer;
};

}  // namespace

int AddLayer(const Invocation& invocation)
{
    HostDialogs dialogs;
    const auto arguments = dialogs.TakeTipOptions(invocation.arguments);
    if (arguments.size() != 3)
        throw UsageError("expected add-layer FILE PAGE KIND [TIPS] (given " + std::to_string(arguments.size()) +
                         " arguments)");
    const std::string& file = arguments[0];
    const std::string& which = arguments[1];
    const std::string& kindName = arguments[2];
    PlugIns plugIns(invocation.pluginDirectory, &dialogs);
    qlpim::IPlugInManager* manager = plugIns.get();
    OpenDocument document(manager, LoadDocumentFile(manager, file));
    ql::IPage* page = FindPage(document.get(), which);
    if (!page)
        throw Failure(file + ": no page " + which);
    ql::ILayerManager* kind = manager->FindLayerManagerByProductClassName(kindName.c_str());
    // The manager reports a class it does not know as a missing plug-in;
    // here it is a kind the user named.
    TakeLastError();
    if (!kind)
        throw Failure("no layer kind " + kindName);

    // The new layer's dialogs run here; the file stays as it was unless each
    // was answered as the options ask.
    dialogs.ClearRecords();
    NewLayer layer(manager, manager->MakeLayer(kind, page));
    if (!layer.get())
        throw Failure("the new " + kindName + " layer was cancelled");
    dialogs.ExpectTipRequestAnswered(kindName);
    page->GetLayers()->Add(layer.get());
    ql::ILayer* added = layer.get();
    layer.Keep();
    SaveDocumentFile(manager, document.get(), file);
    std::printf("layer %d \"%s\"\n", LayerNumber(page, added), platform::ShiftJisToUtf8(added->GetName()).c_str());
    return 0;
}

}  // namespace quorlin
