#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "ql/Document.h"
#include "ql/Limits.h"
#include "ql/Palette.h"
#include "ql/Property.h"
#include "ql/Stream.h"

namespace ql {

// The common document: a name, the kind's property data, the page and palette
// lists and a set of named byte strings that the host keeps with the document.
// Property is TProperty<IDocumentProperty, Data> for the kind's data record.
template <class Property>
class TDocument : public IDocument {
public:
    using Data = decltype(Property::data);

    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}

    const char* GetName() override { return name.c_str(); }
    void SetName(const char* text) override { name = text ? text : ""; }

    IDocumentProperty* CreateProperty() override { return new (std::nothrow) Property(); }
    IDocumentProperty* GetProperty(IDocumentProperty* property) override
    {
        auto* own = dynamic_cast<Property*>(property);
        if (own)
            own->data = data;
        return own;
    }
    void SetProperty(IDocumentProperty* property) override
    {
        if (auto* own = dynamic_cast<Property*>(property))
            data = own->data;
    }

    bool Write(IWriter* writer, int*) override
    {
        writer->WriteLong(pageCounter);
        writer->WriteLong(auxCounter);
        writer->WriteLong(static_cast<int32_t>(attributes.size()));
        for (const auto& [key, value] : attributes) {
            WriteByteString(writer, key);
            WriteByteString(writer, value);
        }
        return true;
    }

    // Takes nothing over unless the whole record is sound.
    bool Read(IReader* reader, int) override
    {
        int32_t readPageCounter = 0;
        int32_t readAuxCounter = 0;
        int32_t count = 0;
        reader->ReadLong(&readPageCounter);
        reader->ReadLong(&readAuxCounter);
        reader->ReadLong(&count);

        // A count of 0 or less reads no attribute; each attribute takes at
        // least its two lengths, so a count the stream cannot hold is refused.
        if (count > 0 && !CanRead(reader, int64_t{count} * 8))
            return false;
        std::map<std::string, std::string> read;
        for (int32_t i = 0; i < count; ++i) {
            std::string key;
            std::string value;
            if (!ReadByteString(reader, &key) || !ReadByteString(reader, &value))
                return false;
            read.insert_or_assign(std::move(key), std::move(value));
        }

        pageCounter = readPageCounter;
        auxCounter = readAuxCounter;
        for (auto& [key, value] : read)
            attributes.insert_or_assign(key, std::move(value));
        return true;
    }

    IList* GetPalettes() override { return &palettes; }
    IList* GetAuxiliaryList() override { return &auxiliary; }
    IList* GetPages() override { return &pages; }

    void InitPageProperty(IPageProperty*) override {}

    void NameNewPage(IPage* page) override
    {
        pageCounter = NextCount(pageCounter);
        page->SetName(PageName(pageCounter).c_str());
    }

    // Pages and palettes are the items that get such a name.
    void NameAuxiliaryItem(IObject* item) override
    {
        auxCounter = NextCount(auxCounter);
        const std::string text = PageName(auxCounter);
        if (auto* page = dynamic_cast<IPage*>(item))
            page->SetName(text.c_str());
        else if (auto* palette = dynamic_cast<IPalette*>(item))
            palette->SetName(text.c_str());
    }

    bool GetAttribute(const char* key, char* buffer, int bufferSize) override
    {
        auto found = attributes.find(key);
        if (found == attributes.end())
            return false;
        const std::string& value = found->second;
        const size_t limit = std::min(static_cast<size_t>(std::max(bufferSize, 0)), value.size());
        if (limit > 0)
            std::strncpy(buffer, value.c_str(), limit);
        return true;
    }

    void SetAttribute(const char* key, const void* bytes, int size) override
    {
        attributes.insert_or_assign(key, std::string(static_cast<const char*>(bytes), std::max(size, 0)));
    }

protected:
    // The default page name for a number: "ページ" followed by the number.
    static std::string PageName(int64_t number)
    {
        char text[256];
        std::snprintf(text, sizeof text, "ページ%lld", static_cast<long long>(number));
        return text;
    }

private:
    static void WriteByteString(IWriter* writer, const std::string& bytes)
    {
        writer->WriteLong(static_cast<int32_t>(bytes.size()));
        writer->WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
    }

    // A length and that many bytes; a length the stream cannot hold is
    // refused before anything is allocated.
    static bool ReadByteString(IReader* reader, std::string* out)
    {
        int32_t length = -1;
        reader->ReadLong(&length);
        if (length < 0 || !CanRead(reader, length))
            return false;
        out->resize(static_cast<size_t>(length));
        reader->ReadBytes(out->data(), length);
        return true;
    }

    std::string name;
    Data data{};

protected:
    int32_t pageCounter = 0;

private:
    int32_t auxCounter = 0;
    TList palettes;
    TList auxiliary;
    TList pages;
    std::map<std::string, std::string> attributes;
};

// The common document manager: makes empty documents of its kind and keeps
// the registry of the documents it made.
template <class Document>
class TDocumentManager : public IDocumentManager {
public:
    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}
    IDocument* CreateDocument() override { return new (std::nothrow) Document(); }
    IList* GetDocuments() override { return &documents; }

private:
    TList documents;
};

}  // namespace ql
