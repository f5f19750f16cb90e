#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "StandardStream.h"
#include "ql/PlugIn.h"
#include "qlpim/PlugInManager.h"

namespace qlpim {

namespace {

constexpr int kVersion = 100;
constexpr int kClassNameField = 64;
constexpr int kListHeaderSize = 12;
constexpr int kListMarker = 1;
constexpr int kDocumentHeaderSize = 80;
constexpr int kPageHeaderSize = 76;
constexpr int kLayerHeaderSize = 84;
constexpr int kPaletteHeaderSize = 72;

// Group layers nest; a damaged file must not nest them deeper than any
// editor would, or loading would run out of stack. Saving refuses the same
// depth, so that every saved document loads.
constexpr int kMaxLayerDepth = 256;

// What the standard reader knows of damage; other readers are trusted.
bool Damaged(ql::IReader* reader)
{
    auto* standard = dynamic_cast<TReader*>(reader);
    return standard && standard->Failed();
}

// Whether the block just entered has a header of the given size; only the
// standard reader can tell.
bool HeaderSizeIs(ql::IReader* reader, int size)
{
    auto* standard = dynamic_cast<TReader*>(reader);
    return !standard || standard->HeaderSize() == size;
}

// Whether the block just entered is the last of the stream.
bool AtLastBlock(ql::IReader* reader)
{
    auto* standard = dynamic_cast<TReader*>(reader);
    return !standard || standard->InLastBlock();
}

// A class name as a manager answers it: printable bytes, at most 63 of them.
// A field without such a name is damage, not a missing plug-in.
bool IsClassName(const char* name)
{
    const size_t length = std::strlen(name);
    return length > 0 && length <= static_cast<size_t>(ql::kClassNameLimit) &&
           std::none_of(name, name + length, [](char byte) {
               const auto value = static_cast<unsigned char>(byte);
               return value < 0x20 || value == 0x7F;
           });
}

// A block header: signed 32-bit little-endian fields, the first of them the
// header's own size, then for objects the class name of their manager in a
// 64-byte field.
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
    void SetClassName(const char* name) { std::memcpy(bytes + fields * 4, name, std::strlen(name) + 1); }
    // Null when the field holds no class name.
    const char* ClassName() const
    {
        const char* name = reinterpret_cast<const char*>(bytes + fields * 4);
        return std::memchr(name, 0, kClassNameField) && IsClassName(name) ? name : nullptr;
    }
    void Write(ql::IWriter* writer) const { writer->BeginBlock(bytes, size); }
    // Enters the next block; false when it is not a sound header of this
    // size: a damaged frame, another header size, or another size field.
    bool Read(ql::IReader* reader)
    {
        std::memset(bytes, 0, sizeof bytes);
        reader->NextBlock(bytes, size);
        return !Damaged(reader) && HeaderSizeIs(reader, size) && Get(0) == size;
    }
    int* VersionField() { return &version; }

private:
    unsigned char bytes[kLayerHeaderSize];
    int size;
    int fields;
    int version = kVersion;
};

struct HeaderShape {
    int size;
    int fields;  // the 32-bit fields before the class name
    int versions;
};

constexpr HeaderShape kDocumentHeader{kDocumentHeaderSize, 4, 1};
constexpr HeaderShape kPageHeader{kPageHeaderSize, 3, 1};
constexpr HeaderShape kLayerHeader{kLayerHeaderSize, 5, 4};
constexpr HeaderShape kPaletteHeader{kPaletteHeaderSize, 2, 1};

Header ListHeader(int count)
{
    Header header(kListHeaderSize, 3);
    header.Set(0, kListHeaderSize);
    header.Set(1, kListMarker);
    header.Set(2, count);
    return header;
}

Header ObjectHeader(const HeaderShape& shape, const char* className)
{
    Header header(shape.size, shape.fields);
    header.Set(0, shape.size);
    for (int field = 1; field <= shape.versions; ++field)
        header.Set(field, kVersion);
    header.SetClassName(className);
    return header;
}

ql::ILayer* AsLayer(ql::IObject* object) { return static_cast<ql::ILayer*>(object); }
ql::IPage* AsPage(ql::IObject* object) { return static_cast<ql::IPage*>(object); }
ql::IPalette* AsPalette(ql::IObject* object) { return static_cast<ql::IPalette*>(object); }

// Enters the next list block; false when it is not a sound list header.
bool ReadListCount(ql::IReader* reader, int& count)
{
    Header header(kListHeaderSize, 3);
    const bool sound = header.Read(reader) && header.Get(1) == kListMarker && header.Get(2) >= 0;
    count = header.Get(2);
    return sound;
}

// Enters the next object block; its class name, or null when the header is
// damaged.
const char* ReadObjectHeader(ql::IReader* reader, Header& header)
{
    return header.Read(reader) ? header.ClassName() : nullptr;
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

    // Null for an object that no manager made, or whose manager's class name
    // a header cannot hold or a load would not find.
    const char* Of(ql::IObject* product) const
    {
        auto found = names.find(product);
        return found == names.end() ? nullptr : found->second;
    }

private:
    // The first manager that lists a product is its creator, as in the
    // registries' own lookups.
    template <class Manager, class Products, class Name>
    void Collect(ql::IList* registry, Products products, Name name)
    {
        ql::ForEach(registry, [&](ql::IObject* object) {
            auto* manager = static_cast<Manager*>(object);
            const char* answered = name(manager);
            const char* className = answered && IsClassName(answered) ? answered : nullptr;
            ql::ForEach(products(manager), [&](ql::IObject* product) { names.emplace(product, className); });
        });
    }

    std::unordered_map<ql::IObject*, const char*> names;
};

// Writes the blocks of one document; stops at the first object that could
// not be loaded again.
class DocumentWriter {
public:
    DocumentWriter(IPlugInManager& plugIns, ql::IWriter* writer) : names(plugIns), writer(writer) {}

    bool Document(ql::IDocument* document)
    {
        std::optional<Header> header = Begin(kDocumentHeader, document);
        return header && document->Write(writer, header->VersionField());
    }

    bool Pages(ql::IList* pages)
    {
        ListHeader(pages->GetCount()).Write(writer);
        return AllOf(pages, [&](ql::IObject* page) { return Page(AsPage(page)) && Layers(AsPage(page)->GetLayers(), 0); });
    }

    bool Palettes(ql::IList* palettes)
    {
        ListHeader(palettes->GetCount()).Write(writer);
        return AllOf(palettes, [&](ql::IObject* palette) {
            std::optional<Header> header = Begin(kPaletteHeader, palette);
            return header && AsPalette(palette)->Write(writer, header->VersionField());
        });
    }

private:
    bool Page(ql::IPage* page)
    {
        std::optional<Header> header = Begin(kPageHeader, page);
        return header && page->Write(writer, header->VersionField());
    }

    bool Layers(ql::IList* layers, int depth)
    {
        if (depth > kMaxLayerDepth)
            return false;
        ListHeader(layers->GetCount()).Write(writer);
        return AllOf(layers, [&](ql::IObject* object) {
            ql::ILayer* layer = AsLayer(object);
            return Layer(layer) && (!layer->HasChildren() || Layers(layer->GetChildren(), depth + 1));
        });
    }

    bool Layer(ql::ILayer* layer)
    {
        std::optional<Header> header = Begin(kLayerHeader, layer);
        return header && layer->Write(writer, header->VersionField()) &&
               layer->GetModel()->Write(writer, header->VersionField()) &&
               layer->GetMask()->Write(writer, header->VersionField());
    }

    // Starts the object's block; nothing when its class cannot be named.
    std::optional<Header> Begin(const HeaderShape& shape, ql::IObject* object)
    {
        const char* className = names.Of(object);
        if (!className)
            return std::nullopt;
        Header header = ObjectHeader(shape, className);
        header.Write(writer);
        return header;
    }

    const ClassNames names;
    ql::IWriter* writer;
};

// What the standard writer knows of running out of memory or room; other
// writers are trusted.
bool WriterFailed(ql::IWriter* writer)
{
    auto* standard = dynamic_cast<TWriter*>(writer);
    return standard && standard->Failed();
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

bool IPlugInManager::SaveDocument(ql::IWriter* writer, ql::IDocument* document)
{
    ql::TList table;
    table.Add(document);
    ql::ForEach(document->GetPages(), [&](ql::IObject* page) {
        table.Add(page);
        AddLayersToObjectList(&table, AsPage(page)->GetLayers());
    });
    ql::ForEach(document->GetPalettes(), [&](ql::IObject* palette) { table.Add(palette); });
    writer->SetObjectTable(&table);

    DocumentWriter blocks(*this, writer);
    return blocks.Document(document) && blocks.Pages(document->GetPages()) &&
           blocks.Palettes(document->GetPalettes()) && !WriterFailed(writer);
}

// --- loading ----------------------------------------------------------------

namespace {

// How the header pass makes the objects of one kind: the header to expect,
// and the plug-in manager's lookup, creation and registration for the kind.
template <class Manager, class Object>
struct ObjectKind {
    HeaderShape header;
    Manager* (IPlugInManager::*find)(const char*);
    Object* (IPlugInManager::*create)(Manager*);
    void (IPlugInManager::*record)(Manager*, Object*);
};

const ObjectKind<ql::IPageManager, ql::IPage> kPages{kPageHeader, &IPlugInManager::FindPageManagerByProductClassName,
                                                     &IPlugInManager::CreatePage, &IPlugInManager::AddPage};
const ObjectKind<ql::ILayerManager, ql::ILayer> kLayers{kLayerHeader,
                                                        &IPlugInManager::FindLayerManagerByProductClassName,
                                                        &IPlugInManager::CreateLayer, &IPlugInManager::AddLayer};
const ObjectKind<ql::IPaletteManager, ql::IPalette> kPalettes{
    kPaletteHeader, &IPlugInManager::FindPaletteManagerByProductClassName, &IPlugInManager::CreatePalette,
    &IPlugInManager::AddPalette};

// The header pass over one list: its list block, then for each element its
// header, through which the element is made by the manager its class names,
// appended to the target list, registered and entered in the table; then
// `more` reads whatever follows the element's block. False at damage, a
// missing plug-in (reported by the lookup) or an object that was not made.
template <class Manager, class Object, class More>
bool ReadHeaderList(IPlugInManager& plugIns, ql::IReader* reader, const ObjectKind<Manager, Object>& kind,
                    ql::IList* table, ql::IList* target, More more)
{
    int count = 0;
    if (!ReadListCount(reader, count))
        return false;
    for (int i = 0; i < count; ++i) {
        Header header(kind.header.size, kind.header.fields);
        const char* className = ReadObjectHeader(reader, header);
        Manager* manager = className ? (plugIns.*kind.find)(className) : nullptr;
        Object* object = manager ? (plugIns.*kind.create)(manager) : nullptr;
        if (!object)
            return false;
        target->Add(object);
        (plugIns.*kind.record)(manager, object);
        table->Add(object);
        if (!more(object))
            return false;
    }
    return true;
}

}  // namespace

ql::IDocument* IPlugInManager::LoadDocument(ql::IReader* reader)
{
    Header header(kDocumentHeader.size, kDocumentHeader.fields);
    const char* className = ReadObjectHeader(reader, header);
    ql::IDocumentManager* manager = className ? FindDocumentManagerByProductClassName(className) : nullptr;
    ql::IDocument* document = CreateDocument(manager);
    if (!document)
        return nullptr;
    AddDocument(manager, document);

    ql::TList table;
    table.Add(document);
    bool complete = ReadPageHeaders(reader, &table, document->GetPages()) &&
                    ReadPaletteHeaders(reader, &table, document->GetPalettes()) && AtLastBlock(reader);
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
    return ReadHeaderList(*this, reader, kPages, table, pages,
                          [&](ql::IPage* page) { return ReadLayerHeaders(reader, table, page->GetLayers()); });
}

bool IPlugInManager::ReadLayerHeaders(ql::IReader* reader, ql::IList* table, ql::IList* layers)
{
    return ReadLayerHeadersAt(reader, table, layers, 0);
}

bool IPlugInManager::ReadLayerHeadersAt(ql::IReader* reader, ql::IList* table, ql::IList* layers, int depth)
{
    return depth <= kMaxLayerDepth && ReadHeaderList(*this, reader, kLayers, table, layers, [&](ql::ILayer* layer) {
               table->Add(layer->GetModel());
               table->Add(layer->GetMask());
               table->Add(layer->GetView());
               return !layer->HasChildren() || ReadLayerHeadersAt(reader, table, layer->GetChildren(), depth + 1);
           });
}

bool IPlugInManager::ReadPaletteHeaders(ql::IReader* reader, ql::IList* table, ql::IList* palettes)
{
    return ReadHeaderList(*this, reader, kPalettes, table, palettes, [](ql::IPalette*) { return true; });
}

bool IPlugInManager::ReadDocument(ql::IReader* reader, ql::IDocument* document)
{
    Header header(kDocumentHeader.size, kDocumentHeader.fields);
    return header.Read(reader) && document->Read(reader, header.Get(1));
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
    Header header(kPageHeader.size, kPageHeader.fields);
    return header.Read(reader) && page->Read(reader, header.Get(1));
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
    Header header(kLayerHeader.size, kLayerHeader.fields);
    if (!header.Read(reader))
        return false;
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
    Header header(kPaletteHeader.size, kPaletteHeader.fields);
    return header.Read(reader) && palette->Read(reader, header.Get(1));
}

}  // namespace qlpim
