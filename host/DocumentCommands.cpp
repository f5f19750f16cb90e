#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Dialogs.h"
#include "Documents.h"
#include "Host.h"
#include "Png.h"

namespace quorlin {

namespace {

const char kBoardGameDocument[] = "WYNDocument";

// Makes a new board-game document with the host's dialogs.
ql::IDocument* MakeBoardGameDocument(qlpim::IPlugInManager* manager)
{
    ql::IDocumentManager* kind = manager->FindDocumentManagerByProductClassName(kBoardGameDocument);
    if (!kind)
        throw Failure(TakeLastError());
    ql::IDocument* document = manager->MakeDocument(kind);
    if (!document)
        throw Failure("the new document was cancelled");
    return document;
}

void ExpectArguments(const std::vector<std::string>& arguments, size_t count, const char* usage)
{
    if (arguments.size() != count)
        throw UsageError(usage);
}

// The 24-bit surface a page is drawn into, owning its pixels.
struct PageSurface {
    explicit PageSurface(ql::Extent size)
    {
        if (size.width <= 0 || size.height <= 0 || size.width > 16384 || size.height > 16384)
            throw Failure("the page size cannot be drawn");
        surface.width = size.width;
        surface.height = size.height;
        surface.stride = ((size.width * 24 + 31) / 32) * 4;
        surface.size = surface.stride * size.height;
        pixels.assign(static_cast<size_t>(surface.size), 0);
        surface.pixels = pixels.data();
        for (int row = 0; row < size.height; ++row)
            surface.rows.push_back(pixels.data() + static_cast<size_t>(row) * surface.stride);
    }
    std::vector<uint8_t> pixels;
    ql::DrawSurface surface;
};

// Positions come from the file: their sums are held to the 32-bit range.
int ClampedSum(int a, int b)
{
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// Draws the page's top-level layers in order, each at its position: a group
// draws its children, any other layer its own picture.
void DrawPage(ql::IPage* page, ql::DrawSurface& surface)
{
    page->DrawBackground(&surface, nullptr, nullptr);
    ql::ForEach(page->GetLayers(), [&](ql::IObject* object) {
        auto* layer = static_cast<ql::ILayer*>(object);
        if (!layer->IsVisible())
            return;
        ql::IView* view = layer->GetView();
        ql::Extent extent{0, 0};
        if (layer->HasChildren())
            view->GetChildrenExtent(layer->GetChildren(), &extent);
        else
            view->GetDrawExtent(layer->GetModel(), &extent);
        ql::Point at{0, 0};
        layer->GetPosition(&at);
        const ql::Rect destination{at.x, at.y, ClampedSum(at.x, extent.width), ClampedSum(at.y, extent.height)};
        const ql::Rect source{0, 0, extent.width, extent.height};
        if (layer->HasChildren())
            view->DrawChildren(&surface, &destination, layer->GetChildren(), &source, layer->GetOpacity());
        else
            view->Draw(&surface, &destination, layer->GetModel(), &source, layer->GetOpacity());
    });
}

}  // namespace

int NewDocument(const Invocation& invocation)
{
    HostDialogs dialogs;
    auto arguments = TakeDialogOptions(invocation.arguments, dialogs);
    ExpectArguments(arguments, 0, "new-document takes only dialog options");
    PlugIns plugIns(invocation.pluginDirectory, &dialogs);
    OpenDocument document(plugIns.get(), MakeBoardGameDocument(plugIns.get()));
    PrintTree(plugIns.get(), document.get());
    return 0;
}

int NewFile(const Invocation& invocation)
{
    HostDialogs dialogs;
    auto arguments = TakeDialogOptions(invocation.arguments, dialogs);
    ExpectArguments(arguments, 1, "new FILE");
    PlugIns plugIns(invocation.pluginDirectory, &dialogs);
    OpenDocument document(plugIns.get(), MakeBoardGameDocument(plugIns.get()));
    WriteFileAtomically(arguments[0], SaveToBytes(plugIns.get(), document.get()));
    return 0;
}

int Info(const Invocation& invocation)
{
    ExpectArguments(invocation.arguments, 1, "info FILE");
    PlugIns plugIns(invocation.pluginDirectory);
    OpenDocument document(plugIns.get(), LoadFromBytes(plugIns.get(), ReadFile(invocation.arguments[0])));
    PrintTree(plugIns.get(), document.get());
    return 0;
}

int Render(const Invocation& invocation)
{
    ExpectArguments(invocation.arguments, 3, "render FILE PAGE OUT.png");
    PlugIns plugIns(invocation.pluginDirectory);
    OpenDocument document(plugIns.get(), LoadFromBytes(plugIns.get(), ReadFile(invocation.arguments[0])));
    ql::IPage* page = FindPage(document.get(), invocation.arguments[1]);
    ql::Extent size{0, 0};
    page->GetSize(&size);
    PageSurface canvas(size);
    DrawPage(page, canvas.surface);
    WritePng(invocation.arguments[2], canvas.surface);
    return 0;
}

}  // namespace quorlin
