#pragma once

#include <cstdint>
#include <string>

#include "StreamText.h"
#include "ql/Layer.h"

namespace ql {

// The state and behaviour that every layer kind shares. A kind supplies the
// operations left pure here and overrides only what is its own. The layer
// refers to its model, view, mask and children without owning them: the
// plug-in manager makes and ends them.
class TLayer : public ILayer {
public:
    static constexpr int kRecordVersion = 100;

    TLayer() = default;
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;

    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}

    // Texts are kept to kMaxTextLength bytes, so that every record written
    // can be read back and every name fits a dialog record.
    const char* GetName() override { return name.c_str(); }
    void SetName(const char* text) override { name = LimitText(text); }
    const char* GetTextAttribute1() override { return textAttribute1.c_str(); }
    void SetTextAttribute1(const char* text) override { textAttribute1 = LimitText(text); }
    const char* GetTextAttribute2() override { return textAttribute2.c_str(); }
    void SetTextAttribute2(const char* text) override { textAttribute2 = LimitText(text); }

    // The content is the parts': each copies the source's part. The layer's
    // own fields and its children stay as they are.
    void CopyContentFrom(ILayer* source) override
    {
        GetModel()->CopyFrom(source->GetModel());
        GetView()->CopyFrom(source->GetView());
        GetMask()->CopyFrom(source->GetMask());
    }

    bool Write(IWriter* writer, int* version) override
    {
        WriteText(writer, name);
        WriteText(writer, textAttribute1);
        WriteText(writer, textAttribute2);
        writer->WriteBool(flagAttribute);
        const uint8_t at[8] = {Byte(position.x, 0), Byte(position.x, 1), Byte(position.x, 2), Byte(position.x, 3),
                               Byte(position.y, 0), Byte(position.y, 1), Byte(position.y, 2), Byte(position.y, 3)};
        writer->WriteBytes(at, sizeof at);
        writer->WriteLong(opacity);
        writer->WriteBool(visible);
        *version = kRecordVersion;
        return true;
    }

    // Takes the record in whole or not at all: a text longer than
    // kMaxTextLength refuses it and leaves the layer as it was.
    bool Read(IReader* reader, int) override
    {
        std::string newName;
        std::string newText1;
        std::string newText2;
        if (!ReadText(reader, &newName) || !ReadText(reader, &newText1) || !ReadText(reader, &newText2))
            return false;
        bool newFlag = false;
        uint8_t at[8] = {};
        int32_t newOpacity = 0;
        bool newVisible = false;
        reader->ReadBool(&newFlag);
        reader->ReadBytes(at, sizeof at);
        reader->ReadLong(&newOpacity);
        reader->ReadBool(&newVisible);
        name.swap(newName);
        textAttribute1.swap(newText1);
        textAttribute2.swap(newText2);
        flagAttribute = newFlag;
        position = Point{Int32(at), Int32(at + 4)};
        opacity = newOpacity;
        visible = newVisible;
        return true;
    }

    bool FollowsPageSize() override { return false; }
    void SetFlagAttribute(bool flag) override { flagAttribute = flag; }
    bool GetFlagAttribute() override { return flagAttribute; }
    void SetVisible(bool value) override { visible = value; }
    bool IsVisible() override { return visible; }
    void SetTransientFlag(bool flag) override { transientFlag = flag; }
    bool GetTransientFlag() override { return transientFlag; }
    Point* GetPosition(Point* out) override
    {
        *out = position;
        return out;
    }
    void SetPosition(const Point* value) override { position = *value; }
    Point* GetOrigin(Point* out) override
    {
        *out = origin;
        return out;
    }
    void SetOrigin(const Point* value) override { origin = *value; }
    int GetOpacity() override { return opacity; }
    void SetOpacity(int value) override { opacity = value; }
    bool CanMerge(ILayer*) override { return false; }
    void Merge(ILayer*) override {}
    void Reserved28(IObject*) override {}
    void GetHintText(const Point*, char* buffer, int bufferSize) override
    {
        if (buffer && bufferSize > 0)
            buffer[0] = 0;
    }
    void Reserved32(IObject*) override {}
    void Reserved33(IObject*, IObject*) override {}
    void Reserved34(IObject*) override {}
    void Reserved35() override {}
    void Reserved36() override {}

    IModel* GetModel() override { return model; }
    IView* GetView() override { return view; }
    IMask* GetMask() override { return mask; }
    void SetModel(IModel* part) override { model = part; }
    void SetView(IView* part) override { view = part; }
    void SetMask(IMask* part) override { mask = part; }
    void ClearModified() override { modified = false; }
    void SetModified() override { modified = true; }
    bool IsModified() override { return modified; }
    bool HasChildren() override { return false; }
    IList* GetChildren() override { return &children; }

private:
    static uint8_t Byte(int32_t value, int index)
    {
        return static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * index));
    }
    static int32_t Int32(const uint8_t* at)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                    static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
    }

    std::string name;
    std::string textAttribute1;
    std::string textAttribute2;
    bool flagAttribute = false;
    Point position{0, 0};
    Point origin{0, 0};
    int32_t opacity = 255;
    bool visible = true;
    bool transientFlag = true;
    IModel* model = nullptr;
    IView* view = nullptr;
    IMask* mask = nullptr;
    bool modified = false;
    TList children;
};

}  // namespace ql
