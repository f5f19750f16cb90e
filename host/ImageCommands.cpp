// The image command: a PNG picture laid on a page as an RGB image layer, as
// a user of an editor would open a picture into a document.
#include <cstdio>
#include <cstring>
#include <string>

#include "Documents.h"
#include "Host.h"
#include "Png.h"
#include "RGBImageModel.h"
#include "platform/Text.h"

namespace quorlin {

namespace {

const char kRGBImage[] = "RGBImageLayer";

// The picture goes into the model's own picture, which takes its size; the
// mask follows the new size. A layer made by the RGB image kind's manager
// has an RGB image model. The sanitizer's type check stays out: the model's
// type information lives in its module, not in the host.
__attribute__((no_sanitize("vptr"))) void TakePicture(ql::ILayer* layer, const ql::Image32& picture)
{
    const ql::Extent size{picture.width, picture.height};
    layer->GetModel()->SetExtent(&size);
    layer->GetMask()->FitToModel(layer->GetModel());
    ql::Image32& image = *static_cast<rgb_image::RGBImageModel*>(layer->GetModel())->GetImage();
    if (image.width != picture.width || image.height != picture.height)
        throw Failure("picture " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                      " does not fit in memory");
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.rows[static_cast<size_t>(y)], picture.rows[static_cast<size_t>(y)],
                    static_cast<size_t>(picture.width) * 4);
}

}  // namespace

// The picture is read before the document, so that a picture that cannot be
// had leaves everything untouched. The new layer's size dialog is confirmed
// as it starts, then the layer takes the picture's size.
int AddImage(const Invocation& invocation)
{
    if (invocation.arguments.size() != 3)
        throw UsageError("expected add-image FILE PAGE PICTURE.png (given " +
                         std::to_string(invocation.arguments.size()) + " arguments)");
    const std::string& file = invocation.arguments[0];
    const std::string& which = invocation.arguments[1];
    const Picture picture = ReadPng(invocation.arguments[2]);
    PlugIns plugIns(invocation.pluginDirectory);
    qlpim::IPlugInManager* manager = plugIns.get();
    OpenDocument document(manager, LoadDocumentFile(manager, file));
    ql::IPage* page = FindPage(document.get(), which);
    if (!page)
        throw Failure(file + ": no page " + which);
    ql::ILayerManager* kind = manager->FindLayerManagerByProductClassName(kRGBImage);
    // The manager reports a class it does not know as a missing plug-in; here
    // the kind is missing from the installation.
    TakeLastError();
    if (!kind)
        throw Failure(std::string("no layer kind ") + kRGBImage);
    ql::ILayer* layer = manager->MakeLayer(kind, page);
    if (!layer)
        throw Failure(std::string("the new ") + kRGBImage + " layer was cancelled");
    // On the page from now on, so that a failure below sweeps it with the
    // document.
    page->GetLayers()->Add(layer);
    TakePicture(layer, picture.Image());
    manager->NotifyLayerModified(layer, document.get());
    SaveDocumentFile(manager, document.get(), file);
    std::printf("layer %d \"%s\" %d x %d\n", LayerNumber(page, layer),
                platform::ShiftJisToUtf8(layer->GetName()).c_str(), picture.Image().width,
                picture.Image().height);
    return 0;
}

}  // namespace quorlin
