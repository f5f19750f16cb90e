/*
 * Does the host's document work on top of the plug-in manager: owning a document for one command,
 * moving it between a file and the standard stream, and walking its pages and layers. Saving
 * serialises through a standard writer and hands the whole byte buffer to WriteFileAtomically.
 * Loading reads the whole file, copies it into a standard reader and lets the manager rebuild the
 * document. One depth-first walk numbers the layers for lookup, numbering and printing, so the
 * numbers PrintTree prints are the ones FindLayer accepts.
 */
#include "Documents.h"

#include <cstdint>
#include <cstdio>

#include "Files.h"
#include "platform/Text.h"

namespace quorlin {

OpenDocument::OpenDocument(qlpim::IPlugInManager* manager, ql::IDocument* document)
    : manager(manager), document(document)
{
}

OpenDocument::~OpenDocument()
{
    // Null after release, so a document that was handed on is not swept here.
    if (document)
        manager->SweepDocument(document);
}

void SaveDocumentFile(qlpim::IPlugInManager* manager, ql::IDocument* document, const std::string& path)
{
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    if (!writer)
        throw Failure("out of memory");
    // A failed save throws before any file is touched.
    if (!manager->SaveDocument(writer.get(), document))
        throw Failure(path + ": the document could not be saved");
    // The writer's size is the stream length; one copy fills the buffer that is then written
    // whole.
    std::vector<unsigned char> bytes(static_cast<size_t>(writer->GetSize()));
    writer->CopyTo(bytes.data());
    WriteFileAtomically(path, bytes);
}

ql::IDocument* LoadDocumentFile(qlpim::IPlugInManager* manager, const std::string& path)
{
    // A document stream is at most 2^31 - 1 bytes.
    const std::vector<unsigned char> bytes = ReadRegularFile(path, INT32_MAX, "a document");
    ql::Owned<ql::IReader> reader(QLCreateStandardReader());
    if (!reader)
        throw Failure("out of memory");
    // The cast cannot overflow, because ReadRegularFile refused anything above INT32_MAX.
    reader->SetSize(static_cast<int>(bytes.size()));
    reader->CopyFrom(bytes.data());
    // Discards any earlier error, so an error found after the load comes from this load.
    TakeLastError();
    ql::IDocument* document = manager->LoadDocument(reader.get());
    if (!document) {
        // A non-empty last error is used as the message for a missing plug-in; with none, the
        // stream is called damaged.
        const std::string missingPlugIn = TakeLastError();
        throw Failure(path + ": " + (missingPlugIn.empty() ? "damaged document" : missingPlugIn));
    }
    return document;
}

namespace {

// Depth-first below one list; false when the visit stopped the walk.
bool WalkList(ql::IList* layers, int depth, int& number, const LayerVisit& visit)
{
    // FindIf stops at the first layer for which the lambda returns true, meaning the walk stopped
    // there or below; the outer ! turns that into false.
    return !ql::FindIf(layers, [&](ql::IObject* object) {
        auto* layer = static_cast<ql::ILayer*>(object);
        // The number is taken before the children are visited: a group numbered 1 with two
        // children gives them 2 and 3, and the next top-level layer 4.
        if (visit(layer, number++, depth))
            return true;
        // A stop anywhere inside the children stops the whole walk.
        return layer->HasChildren() && !WalkList(layer->GetChildren(), depth + 1, number, visit);
    });
}

}  // namespace

ql::ILayer* WalkLayers(ql::IPage* page, const LayerVisit& visit)
{
    ql::ILayer* stoppedAt = nullptr;
    // Numbers count from 1 across the whole page, not per group.
    int number = 1;
    WalkList(page->GetLayers(), 0, number, [&](ql::ILayer* layer, int at, int depth) {
        if (!visit(layer, at, depth))
            return false;
        // Remembered here because WalkList reports only whether the walk stopped, not where.
        stoppedAt = layer;
        return true;
    });
    return stoppedAt;
}

ql::ILayer* FindLayer(ql::IPage* page, const std::string& which)
{
    // Page and layer names are compared in Shift JIS, so the UTF-8 argument is converted once
    // before the walk.
    const std::string name = platform::Utf8ToShiftJis(which);
    return WalkLayers(page, [&](ql::ILayer* layer, int number, int) {
        // The first layer in walk order that matches either way wins: if layer 1 is named "2",
        // asking for "2" gives layer 1.
        return std::to_string(number) == which || layer->GetName() == name;
    });
}

int LayerNumber(ql::IPage* page, ql::ILayer* wanted)
{
    int found = 0;
    // Stops at the wanted layer; found stays 0 when the walk ends without meeting it.
    WalkLayers(page, [&](ql::ILayer* layer, int number, int) {
        if (layer != wanted)
            return false;
        found = number;
        return true;
    });
    return found;
}

namespace {

std::string Shown(const char* text)
{
    // A null name prints as empty.
    return platform::ShiftJisToUtf8(text ? text : "");
}

void PrintLayers(qlpim::IPlugInManager* manager, ql::IPage* page)
{
    WalkLayers(page, [&](ql::ILayer* layer, int number, int depth) {
        ql::ILayerManager* kind = manager->FindLayerCreator(layer);
        // Indents two spaces per depth, starting at four under the two-space page lines; depth 1
        // gives six spaces.
        std::printf("%*slayer %d \"%s\" %s", (depth + 2) * 2, "", number, Shown(layer->GetName()).c_str(),
                    kind ? kind->GetLayerClassName() : "?");
        if (layer->HasChildren()) {
            std::printf(" children %d\n", layer->GetChildren()->GetCount());
        } else {
            ql::Extent size{0, 0};
            // A leaf layer prints its model's extent, while a group prints its child count
            // instead.
            layer->GetModel()->GetExtent(&size);
            std::printf(" %dx%d\n", size.width, size.height);
        }
        // Never stops, so every layer is printed.
        return false;
    });
}

}  // namespace

void PrintTree(qlpim::IPlugInManager* manager, ql::IDocument* document)
{
    ql::IDocumentManager* kind = manager->FindDocumentCreator(document);
    std::printf("document \"%s\" %s\n", Shown(document->GetName()).c_str(),
                kind ? kind->GetDocumentClassName() : "?");
    // Page numbers count from 1, matching the numbers FindPage accepts.
    int pageNumber = 1;
    ql::ForEach(document->GetPages(), [&](ql::IObject* object) {
        auto* page = static_cast<ql::IPage*>(object);
        ql::IPageManager* pageKind = manager->FindPageCreator(page);
        ql::Extent size{0, 0};
        page->GetSize(&size);
        std::printf("  page %d \"%s\" %s %dx%d\n", pageNumber++, Shown(page->GetName()).c_str(),
                    pageKind ? pageKind->GetPageClassName() : "?", size.width, size.height);
        PrintLayers(manager, page);
    });
    std::printf("  palettes %d\n", document->GetPalettes()->GetCount());
}

ql::IPage* FindPage(ql::IDocument* document, const std::string& which)
{
    const std::string name = platform::Utf8ToShiftJis(which);
    int number = 0;
    ql::IObject* found = ql::FindIf(document->GetPages(), [&](ql::IObject* object) {
        ++number;
        // Same rule as FindLayer: the first page that matches by number or by name wins.
        return std::to_string(number) == which || static_cast<ql::IPage*>(object)->GetName() == name;
    });
    return static_cast<ql::IPage*>(found);
}

}  // namespace quorlin
