#include <cstring>
#include <unordered_map>

#include "StandardStream.h"
#include "ql/PlugIn.h"
#include "qlpim/PlugInManager.h"

namespace qlpim {

namespace {

constexpr int kVersion = 100;
constexpr int kClassNameField = 64;
constexpr int kListHeaderSize = 12;
constexpr int kDocumentHeaderSize = 80;
constexpr int kPageHeaderSize = 76;
constexpr int kLayerHeaderSize = 84;
constexpr int kPaletteHeaderSize = 72;

// Group layers nest; a damaged file must not nest them deeper than any
// editor would, or loading would run out of stack.
constexpr int kMaxLayerDepth = 256;

// A block header: signed 32-bit little-endian fields, then for objects the
// class name of their manager in a 64-byte field.
class Header {
public:
    Header(int size, int fields) : size(size), fields(fields) { std::memset(bytes, 0, sizeof bytes); }

    void Set(int field, int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[field * 4 + i] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i));
    }
    int32_t Get(int field) const
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(bytes[field * 4 + i]) << (8 * i);
        return static_cast<int32_t>(value);
    }
    void SetClassName(const char* name)
    {
        std::strncpy(reinterpret_cast<char*>(bytes + fields * 4), name ? name : "", ql::kClassNameLimit);
    }
    // Null when the field holds no terminated name of at most 63 bytes.
    const char* ClassName() const
    {
        const char* name = reinterpret_cast<const char*>(bytes + fields * 4);
        return std::memchr(name, 0, ql::kClassNameLimit + 1) ? name : nullptr;
    }
    void Write(ql::IWriter* writer) const { writer->BeginBlock(bytes, size); }
    void Read(ql::IReader* reader)
    {
        std::memset(bytes, 0, sizeof bytes);
        reader->NextBlock(bytes, size);
    }
    int* VersionField() { return &version; }

private:
    unsigned char bytes[kLayerHeaderSize];
    int size;
    int fields;
    int version = kVersion;
};

Header ListHeader(int count)
{
    Header header(kListHeaderSize, 3);
    header.Set(0, kListHeaderSize);
    header.Set(1, 1);
    header.Set(2, count);
    return header;
}

Header ObjectHeader(int size, int versions, const char* className)
{
    const int fields = (size - kClassNameField) / 4;
    Header header(size, fields);
    header.Set(0, size);
    for (int field = 1; field <= versions; ++field)
        header.Set(field, kVersion);
    header.SetClassName(className);
    return header;
}

ql::ILayer* AsLayer(ql::IObject* object) { return static_cast<ql::ILayer*>(object); }
ql::IPage* AsPage(ql::IObject* object) { return static_cast<ql::IPage*>(object); }
ql::IPalette* AsPalette(ql::IObject* object) { return static_cast<ql::IPalette*>(object); }

// What the standard reader knows of damage; other readers are trusted.
bool Damaged(ql::IReader* reader)
{
    auto* standard = dynamic_cast<TReader*>(reader);
    return standard && standard->Failed();
}

// Reads the list header of the next block; false when the stream is damaged.
bool ReadListCount(ql::IReader* reader, int& count)
{
    Header header(kListHeaderSize, 3);
    header.Read(reader);
    count = header.Get(2);
    return !Damaged(reader) && count >= 0;
}

// Reads the next object header and the class name in it; null when the
// stream is damaged or the field holds no name.
const char* ReadObjectHeader(ql::IReader* reader, Header& header)
{
    header.Read(reader);
    return Damaged(reader) ? nullptr : header.ClassName();
}

template <class Visit>
bool AllOf(ql::IList* list, Visit visit)
{
    bool ok = true;
    ql::ForEach(list, [&](ql::IObject* object) { ok = ok && visit(object); });
    return ok;
}

}  // namespace

// --- saving -----------------------------------------------------------------

namespace {

// Every registered product's class name, from one walk over the managers'
// product lists. Asking the registries for each saved object's creator
// instead walks those lists once per object, which makes saving quadratic
// in the number of layers.
class ClassNames {
public:
    explicit ClassNames(IPlugInManager& plugIns)
    {
        Collect<ql::IDocumentManager>(plugIns.GetDocumentManagers(), [](auto* m) { return m->GetDocuments(); },
                                      [](auto* m) { return m->GetDocumentClassName(); });
        Collect<ql::IPageManager>(plugIns.GetPageManagers(), [](auto* m) { return m->GetPages(); },
                                  [](auto* m) { return m->GetPageClassName(); });
        Collect<ql::ILayerManager>(plugIns.GetLayerManagers(), [](auto* m) { return m->GetLayers(); },
                                   [](auto* m) { return m->GetLayerClassName(); });
        Collect<ql::IPaletteManager>(plugIns.GetPaletteManagers(), [](auto* m) { return m->GetPalettes(); },
                                     [](auto* m) { return m->GetPaletteClassName(); });
    }

    // "" for an object that no manager made.
    const char* Of(ql::IObject* product) const
    {
        auto found = names.find(product);
        return found == names.end() ? "" : found->second;
    }

private:
    // The first manager that lists a product is its creator, as in the
    // registries' own lookups.
    template <class Manager, class Products, class Name>
    void Collect(ql::IList* registry, Products products, Name name)
    {
        ql::ForEach(registry, [&](ql::IObject* object) {
            auto* manager = static_cast<Manager*>(object);
            const char* className = name(manager);
            ql::ForEach(products(manager), [&](ql::IObject* product) { names.emplace(product, className); });
        });
    }

    std::unordered_map<ql::IObject*, const char*> names;
};

void WriteDocumentBlock(ql::IWriter* writer, ql::IDocument* document, const char* className)
{
    Header header = ObjectHeader(kDocumentHeaderSize, 1, className);
    header.Write(writer);
    document->Write(writer, header.VersionField());
}

void WritePageBlock(ql::IWriter* writer, ql::IPage* page, const char* className)
{
    Header header = ObjectHeader(kPageHeaderSize, 1, className);
    header.Write(writer);
    page->Write(writer, header.VersionField());
}

void WriteLayerBlock(ql::IWriter* writer, ql::ILayer* layer, const char* className)
{
    Header header = ObjectHeader(kLayerHeaderSize, 4, className);
    header.Write(writer);
    layer->Write(writer, header.VersionField());
    layer->GetModel()->Write(writer, header.VersionField());
    layer->GetMask()->Write(writer, header.VersionField());
}

void WritePaletteBlock(ql::IWriter* writer, ql::IPalette* palette, const char* className)
{
    Header header = ObjectHeader(kPaletteHeaderSize, 1, className);
    header.Write(writer);
    palette->Write(writer, header.VersionField());
}

void WriteLayerList(ql::IWriter* writer, ql::IList* layers, const ClassNames& names)
{
    ListHeader(layers->GetCount()).Write(writer);
    ql::ForEach(layers, [&](ql::IObject* object) {
        ql::ILayer* layer = AsLayer(object);
        WriteLayerBlock(writer, layer, names.Of(layer));
        if (layer->HasChildren())
            WriteLayerList(writer, layer->GetChildren(), names);
    });
}

void WritePageList(ql::IWriter* writer, ql::IList* pages, const ClassNames& names)
{
    ListHeader(pages->GetCount()).Write(writer);
    ql::ForEach(pages, [&](ql::IObject* page) {
        WritePageBlock(writer, AsPage(page), names.Of(page));
        WriteLayerList(writer, AsPage(page)->GetLayers(), names);
    });
}

void WritePaletteList(ql::IWriter* writer, ql::IList* palettes, const ClassNames& names)
{
    ListHeader(palettes->GetCount()).Write(writer);
    ql::ForEach(palettes,
                [&](ql::IObject* palette) { WritePaletteBlock(writer, AsPalette(palette), names.Of(palette)); });
}

}  // namespace

void IPlugInManager::AddLayersToObjectList(ql::IList* table, ql::IList* layers)
{
    ql::ForEach(layers, [&](ql::IObject* object) {
        ql::ILayer* layer = AsLayer(object);
        table->Add(layer);
        table->Add(layer->GetModel());
        table->Add(layer->GetMask());
        table->Add(layer->GetView());
        if (layer->HasChildren())
            AddLayersToObjectList(table, layer->GetChildren());
    });
}

void IPlugInManager::SaveDocument(ql::IWriter* writer, ql::IDocument* document)
{
    ql::TList table;
    table.Add(document);
    ql::ForEach(document->GetPages(), [&](ql::IObject* page) {
        table.Add(page);
        AddLayersToObjectList(&table, AsPage(page)->GetLayers());
    });
    ql::ForEach(document->GetPalettes(), [&](ql::IObject* palette) { table.Add(palette); });
    writer->SetObjectTable(&table);

    const ClassNames names(*this);
    WriteDocumentBlock(writer, document, names.Of(document));
    WritePageList(writer, document->GetPages(), names);
    WritePaletteList(writer, document->GetPalettes(), names);
}

// --- loading ----------------------------------------------------------------

ql::IDocument* IPlugInManager::LoadDocument(ql::IReader* reader)
{
    Header header(kDocumentHeaderSize, 4);
    const char* className = ReadObjectHeader(reader, header);
    ql::IDocumentManager* manager = className ? FindDocumentManagerByProductClassName(className) : nullptr;
    ql::IDocument* document = CreateDocument(manager);
    if (!document)
        return nullptr;
    AddDocument(manager, document);

    ql::TList table;
    table.Add(document);
    bool complete = ReadPageHeaders(reader, &table, document->GetPages()) &&
                    ReadPaletteHeaders(reader, &table, document->GetPalettes());
    if (complete) {
        reader->SetObjectTable(&table);
        reader->Rewind();
        complete = ReadDocument(reader, document) && ReadPages(reader, document->GetPages()) &&
                   ReadPalettes(reader, document->GetPalettes()) && !Damaged(reader);
    }
    if (!complete) {
        SweepDocument(document);
        return nullptr;
    }
    return document;
}

bool IPlugInManager::ReadPageHeaders(ql::IReader* reader, ql::IList* table, ql::IList* pages)
{
    int count = 0;
    if (!ReadListCount(reader, count))
        return false;
    for (int i = 0; i < count; ++i) {
        Header header(kPageHeaderSize, 3);
        const char* className = ReadObjectHeader(reader, header);
        ql::IPageManager* manager = className ? FindPageManagerByProductClassName(className) : nullptr;
        ql::IPage* page = CreatePage(manager);
        if (!page)
            return false;
        pages->Add(page);
        AddPage(manager, page);
        table->Add(page);
        if (!ReadLayerHeaders(reader, table, page->GetLayers()))
            return false;
    }
    return true;
}

bool IPlugInManager::ReadLayerHeaders(ql::IReader* reader, ql::IList* table, ql::IList* layers)
{
    return ReadLayerHeadersAt(reader, table, layers, 0);
}

bool IPlugInManager::ReadLayerHeadersAt(ql::IReader* reader, ql::IList* table, ql::IList* layers, int depth)
{
    int count = 0;
    if (depth > kMaxLayerDepth || !ReadListCount(reader, count))
        return false;
    for (int i = 0; i < count; ++i) {
        Header header(kLayerHeaderSize, 5);
        const char* className = ReadObjectHeader(reader, header);
        ql::ILayerManager* manager = className ? FindLayerManagerByProductClassName(className) : nullptr;
        ql::ILayer* layer = CreateLayer(manager);
        if (!layer)
            return false;
        layers->Add(layer);
        AddLayer(manager, layer);
        table->Add(layer);
        table->Add(layer->GetModel());
        table->Add(layer->GetMask());
        table->Add(layer->GetView());
        if (layer->HasChildren() && !ReadLayerHeadersAt(reader, table, layer->GetChildren(), depth + 1))
            return false;
    }
    return true;
}

bool IPlugInManager::ReadPaletteHeaders(ql::IReader* reader, ql::IList* table, ql::IList* palettes)
{
    int count = 0;
    if (!ReadListCount(reader, count))
        return false;
    for (int i = 0; i < count; ++i) {
        Header header(kPaletteHeaderSize, 2);
        const char* className = ReadObjectHeader(reader, header);
        ql::IPaletteManager* manager = className ? FindPaletteManagerByProductClassName(className) : nullptr;
        ql::IPalette* palette = CreatePalette(manager);
        if (!palette)
            return false;
        palettes->Add(palette);
        AddPalette(manager, palette);
        table->Add(palette);
    }
    return true;
}

bool IPlugInManager::ReadDocument(ql::IReader* reader, ql::IDocument* document)
{
    Header header(kDocumentHeaderSize, 4);
    header.Read(reader);
    return document->Read(reader, header.Get(1));
}

bool IPlugInManager::ReadPages(ql::IReader* reader, ql::IList* pages)
{
    int count = 0;
    return ReadListCount(reader, count) && AllOf(pages, [&](ql::IObject* page) {
               return ReadPage(reader, AsPage(page)) && ReadLayers(reader, AsPage(page)->GetLayers());
           });
}

bool IPlugInManager::ReadPage(ql::IReader* reader, ql::IPage* page)
{
    Header header(kPageHeaderSize, 3);
    header.Read(reader);
    return page->Read(reader, header.Get(1));
}

bool IPlugInManager::ReadLayers(ql::IReader* reader, ql::IList* layers)
{
    int count = 0;
    return ReadListCount(reader, count) && AllOf(layers, [&](ql::IObject* object) {
               ql::ILayer* layer = AsLayer(object);
               return ReadLayer(reader, layer) && (!layer->HasChildren() || ReadLayers(reader, layer->GetChildren()));
           });
}

bool IPlugInManager::ReadLayer(ql::IReader* reader, ql::ILayer* layer)
{
    Header header(kLayerHeaderSize, 5);
    header.Read(reader);
    ql::IModel* model = layer->GetModel();
    ql::IMask* mask = layer->GetMask();
    const bool read = layer->Read(reader, header.Get(1)) && model->Read(reader, header.Get(2)) &&
                      mask->Read(reader, header.Get(3));
    mask->FitToModel(model);
    return read && !Damaged(reader);
}

bool IPlugInManager::ReadPalettes(ql::IReader* reader, ql::IList* palettes)
{
    int count = 0;
    return ReadListCount(reader, count) &&
           AllOf(palettes, [&](ql::IObject* palette) { return ReadPalette(reader, AsPalette(palette)); });
}

bool IPlugInManager::ReadPalette(ql::IReader* reader, ql::IPalette* palette)
{
    Header header(kPaletteHeaderSize, 2);
    header.Read(reader);
    return palette->Read(reader, header.Get(1));
}

}  // namespace qlpim
