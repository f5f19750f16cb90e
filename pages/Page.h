#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <new>
#include <string>
#include <type_traits>

#include "ql/Document.h"
#include "ql/Info.h"
#include "ql/Limits.h"
#include "ql/Property.h"
#include "ql/Stream.h"
#include "ql/Text.h"

namespace ql {

// Page names are copied into the dialog records, terminator included.
constexpr uint32_t kPageNameLimit = kMaxTextLength;

// The common page: a name, a size, the kind's page data and the top-level
// layers, and the generic naming of new layers. Property is
// TProperty<IPageProperty, Data> for the kind's page data record; the kind
// supplies DrawBackground and may name its first layers itself.
template <class Property>
class TPage : public IPage {
public:
    using Data = decltype(Property::data);
    static_assert(std::is_trivially_copyable_v<Data>, "page data is saved as raw bytes");

    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}

    const char* GetName() override { return name.c_str(); }
    void SetName(const char* text) override { name = LimitText(text); }

    IPageProperty* CreateProperty() override { return new (std::nothrow) Property(); }
    IPageProperty* GetProperty(IPageProperty* property) override
    {
        auto* own = dynamic_cast<Property*>(property);
        if (own)
            own->data = data;
        return own;
    }
    void SetProperty(IPageProperty* property) override
    {
        if (auto* own = dynamic_cast<Property*>(property))
            data = own->data;
    }

    // A page of a size no page may have is refused: it could not be loaded.
    bool Write(IWriter* writer, int* version) override
    {
        if (!IsExtentWithin(size, kMaxPageSide))
            return false;
        writer->WriteULong(static_cast<uint32_t>(name.size()));
        writer->WriteBytes(name.data(), static_cast<int>(name.size()));
        writer->WriteBool(defaultPage);
        writer->WriteLong(namedLayerCount);
        writer->WriteBytes(&data, sizeof data);
        writer->WriteLong(size.width);
        writer->WriteLong(size.height);
        *version = 100;
        return true;
    }

    // Takes nothing over unless the whole record is sound, its size within
    // what a page may have.
    bool Read(IReader* reader, int) override
    {
        uint32_t nameLength = UINT32_MAX;
        reader->ReadULong(&nameLength);
        if (nameLength > kPageNameLimit || !CanRead(reader, int64_t{nameLength} + kFieldsAfterName))
            return false;
        std::string readName(nameLength, '\0');
        reader->ReadBytes(readName.data(), static_cast<int>(nameLength));
        bool readDefaultPage = false;
        int32_t readCount = 0;
        Data readData{};
        Extent readSize{0, 0};
        reader->ReadBool(&readDefaultPage);
        reader->ReadLong(&readCount);
        reader->ReadBytes(&readData, sizeof readData);
        reader->ReadLong(&readSize.width);
        reader->ReadLong(&readSize.height);
        if (!IsExtentWithin(readSize, kMaxPageSide))
            return false;

        name = std::move(readName);
        defaultPage = readDefaultPage;
        namedLayerCount = readCount;
        data = readData;
        size = readSize;
        return true;
    }

    Extent* GetSize(Extent* out) override
    {
        *out = size;
        return out;
    }
    void SetSize(const Extent* newSize) override { size = *newSize; }

    void SetDefaultPage(bool flag) override { defaultPage = flag; }
    bool IsDefaultPage() override { return defaultPage; }
    void SetTransientFlag(bool flag) override { transient = flag; }
    bool GetTransientFlag() override { return transient; }

    IList* GetLayers() override { return &layers; }

    // New layers start at the page size, whatever their parts proposed.
    void InitModelProperty(IModel*, IModelProperty*, LayerInfo* info) override { info->size = size; }
    void InitViewProperty(IView*, IViewProperty*, LayerInfo* info) override { info->size = size; }
    void InitMaskProperty(IMask*, IMaskProperty*, LayerInfo* info) override { info->size = size; }

    // The base name followed by how many layers of that base name this page
    // has named so far, counting this one.
    void NameNewLayer(ILayer* layer, const char* baseName) override
    {
        const int32_t number = ++nameCounters[baseName];
        char text[256];
        std::snprintf(text, sizeof text, "%s%d", baseName, number);
        layer->SetName(text);
        namedLayerCount = NextCount(namedLayerCount);
    }

private:
    // Default page flag, named layer count, page data, width and height.
    static constexpr int64_t kFieldsAfterName = 1 + 4 + sizeof(Data) + 8;

    std::string name;
    bool defaultPage = false;
    bool transient = false;

protected:
    int32_t namedLayerCount = 0;

private:
    std::map<std::string, int32_t> nameCounters;
    Data data{};
    Extent size{0, 0};
    TList layers;
};

// The common page manager: makes pages of its kind and keeps the list of the
// pages it made.
template <class Page>
class TPageManager : public IPageManager {
public:
    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}
    IPage* CreatePage() override { return new (std::nothrow) Page(); }
    IList* GetPages() override { return &pages; }

private:
    TList pages;
};

}  // namespace ql
