#include "Documents.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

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

void ExpectDistinctFiles(const std::string& input, const std::string& output)
{
    std::error_code error;
    if (std::filesystem::equivalent(input, output, error))
        throw BadArgument(output + ": the same file as the input " + input + "; the output must be another file");
}

namespace {

// Only regular files of a size the stream can hold: a document stream is at
// most 2^31 - 1 bytes, and a pipe or device would be read without end.
std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw Failure(path + ": no such file");
    if (error)
        throw Failure(path + ": " + error.message());
    if (!std::filesystem::is_regular_file(status))
        throw Failure(path + ": not a regular file");
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        throw Failure(path + ": " + error.message());
    if (size > static_cast<std::uintmax_t>(INT32_MAX))
        throw Failure(path + ": larger than a document can be (" + std::to_string(INT32_MAX) + " bytes)");
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw Failure(path + ": cannot read");
    return bytes;
}

// A clash with an existing name is retried; this many clashes in a row mean
// something else is wrong.
constexpr int kTemporaryNameAttempts = 100;

std::string SystemError(const std::string& path, const char* what)
{
    return path + ": " + what + " (" + std::strerror(errno) + ")";
}

// A file of its own beside the target: created exclusively under a random
// name, so that no file of the user's is ever opened, and removed when it
// goes unless it was renamed over the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : target(target)
    {
        const std::filesystem::path directory = std::filesystem::path(target).parent_path();
        std::random_device random;
        for (int attempt = 0; attempt < kTemporaryNameAttempts && !file; ++attempt) {
            path = (directory / RandomName(random)).string();
            file = std::fopen(path.c_str(), "wbx");
            if (!file && errno != EEXIST)
                throw Failure(SystemError(target, "cannot write"));
        }
        if (!file)
            throw Failure(target + ": cannot write (no free temporary name beside it)");
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (file)
            std::fclose(file);
        if (!renamed)
            std::remove(path.c_str());
    }

    void Write(const std::vector<unsigned char>& bytes)
    {
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const bool closed = std::fclose(std::exchange(file, nullptr)) == 0;
        if (!written || !closed)
            throw Failure(SystemError(target, "cannot write"));
    }

    void ReplaceTarget()
    {
        if (std::rename(path.c_str(), target.c_str()) != 0)
            throw Failure(SystemError(target, "cannot write"));
        renamed = true;
    }

private:
    static std::string RandomName(std::random_device& random)
    {
        char name[32];
        std::snprintf(name, sizeof name, ".quorlin-%08x%08x.tmp", random(), random());
        return name;
    }

    std::string target;
    std::string path;
    std::FILE* file = nullptr;
    bool renamed = false;
};

}  // namespace

void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes)
{
    TemporaryFile temporary(path);
    temporary.Write(bytes);
    temporary.ReplaceTarget();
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
    const std::vector<unsigned char> bytes = ReadFile(path);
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
