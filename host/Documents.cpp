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
    if (document)
        manager->SweepDocument(document);
}

void SaveDocumentFile(qlpim::IPlugInManager* manager, ql::IDocument* document, const std::string& path)
{
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    if (!writer)
        throw Failure("out of memory");
    if (!manager->SaveDocument(writer.get(), document))
        throw Failure(path + ": the document could not be saved");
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
    reader->SetSize(static_cast<int>(bytes.size()));
    reader->CopyFrom(bytes.data());
    TakeLastError();
    ql::IDocument* document = manager->LoadDocument(reader.get());
    if (!document) {
        const std::string missingPlugIn = TakeLastError();
        throw Failure(path + ": " + (missingPlugIn.empty() ? "damaged document" : missingPlugIn));
    }
    return document;
}

namespace {

std::string Shown(const char* text)
{
    return platform::ShiftJisToUtf8(text ? text : "");
}

void PrintLayers(qlpim::IPlugInManager* manager, ql::IList* layers, int depth, int& number)
{
    ql::ForEach(layers, [&](ql::IObject* object) {
        auto* layer = static_cast<ql::ILayer*>(object);
        ql::ILayerManager* kind = manager->FindLayerCreator(layer);
        ql::Extent size{0, 0};
        layer->GetModel()->GetExtent(&size);
        std::printf("%*slayer %d \"%s\" %s", depth * 2, "", number++, Shown(layer->GetName()).c_str(),
                    kind ? kind->GetLayerClassName() : "?");
        if (layer->HasChildren())
            std::printf(" children %d\n", layer->GetChildren()->GetCount());
        else
            std::printf(" %dx%d\n", size.width, size.height);
        if (layer->HasChildren())
            PrintLayers(manager, layer->GetChildren(), depth + 1, number);
    });
}

}  // namespace

void PrintTree(qlpim::IPlugInManager* manager, ql::IDocument* document)
{
    ql::IDocumentManager* kind = manager->FindDocumentCreator(document);
    std::printf("document \"%s\" %s\n", Shown(document->GetName()).c_str(),
                kind ? kind->GetDocumentClassName() : "?");
    int pageNumber = 1;
    ql::ForEach(document->GetPages(), [&](ql::IObject* object) {
        auto* page = static_cast<ql::IPage*>(object);
        ql::IPageManager* pageKind = manager->FindPageCreator(page);
        ql::Extent size{0, 0};
        page->GetSize(&size);
        std::printf("  page %d \"%s\" %s %dx%d\n", pageNumber++, Shown(page->GetName()).c_str(),
                    pageKind ? pageKind->GetPageClassName() : "?", size.width, size.height);
        int layerNumber = 1;
        PrintLayers(manager, page->GetLayers(), 2, layerNumber);
    });
    std::printf("  palettes %d\n", document->GetPalettes()->GetCount());
}

ql::IPage* FindPage(ql::IDocument* document, const std::string& which)
{
    const std::string name = platform::Utf8ToShiftJis(which);
    int number = 0;
    ql::IObject* found = ql::FindIf(document->GetPages(), [&](ql::IObject* object) {
        ++number;
        return std::to_string(number) == which || static_cast<ql::IPage*>(object)->GetName() == name;
    });
    return static_cast<ql::IPage*>(found);
}

}  // namespace quorlin
