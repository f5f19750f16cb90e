#include "Documents.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Text.h"

namespace quorlin {

OpenDocument::OpenDocument(qlpim::IPlugInManager* manager, ql::IDocument* document)
    : manager(manager), document(document)
{
}

OpenDocument::~OpenDocument()
{
    manager->SweepDocument(document);
}

// Only regular files of a size the stream can hold: a document stream is at
// most 2^31 - 1 bytes, and a pipe or device would be read without end.
std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw Failure("cannot read " + path);
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > static_cast<std::uintmax_t>(INT32_MAX))
        throw Failure("not a readable document: " + path);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw Failure("cannot read " + path);
    return bytes;
}

void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            throw Failure("cannot write " + path);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw Failure("cannot write " + path);
    }
}

std::vector<unsigned char> SaveToBytes(qlpim::IPlugInManager* manager, ql::IDocument* document)
{
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    if (!writer)
        throw Failure("out of memory");
    manager->SaveDocument(writer.get(), document);
    std::vector<unsigned char> bytes(static_cast<size_t>(writer->GetSize()));
    writer->CopyTo(bytes.data());
    return bytes;
}

ql::IDocument* LoadFromBytes(qlpim::IPlugInManager* manager, const std::vector<unsigned char>& bytes)
{
    ql::Owned<ql::IReader> reader(QLCreateStandardReader());
    if (!reader)
        throw Failure("out of memory");
    reader->SetSize(static_cast<int>(bytes.size()));
    reader->CopyFrom(bytes.data());
    TakeLastError();
    ql::IDocument* document = manager->LoadDocument(reader.get());
    if (!document) {
        const std::string error = TakeLastError();
        throw Failure(error.empty() ? "not a readable document" : error);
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
    if (!found)
        throw Failure("no page " + which);
    return static_cast<ql::IPage*>(found);
}

}  // namespace quorlin
