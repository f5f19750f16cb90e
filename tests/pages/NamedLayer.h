/*
 * Implements the ql::ILayer interface with a stored name and nothing else. SetName copies the text
 * into the name field and GetName returns it, while every other method ignores its arguments and
 * returns a fixed answer such as an empty string, null, true or false.
 */
#pragma once

#include <string>

#include "ql/Layer.h"

// A layer that only keeps its name: what a page does with the layers it names.
class NamedLayer : public ql::ILayer {
public:
    // Deletes itself, so an instance must be made with new and must not be used after this call.
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    // The pointer stays valid only until the name is next changed or the layer is destroyed.
    const char* GetName() override { return name.c_str(); }
    void SetName(const char* text) override { name = text; }
    const char* GetTextAttribute1() override { return ""; }
    void SetTextAttribute1(const char*) override {}
    const char* GetTextAttribute2() override { return ""; }
    void SetTextAttribute2(const char*) override {}
    ql::ILayer* NewInstance() override { return nullptr; }
    void CopyContentFrom(ql::ILayer*) override {}
    // Writing and reading report success without touching the stream or the version.
    bool Write(ql::IWriter*, int*) override { return true; }
    bool Read(ql::IReader*, int) override { return true; }
    bool FollowsPageSize() override { return false; }
    void SetFlagAttribute(bool) override {}
    bool GetFlagAttribute() override { return false; }
    void SetVisible(bool) override {}
    bool IsVisible() override { return true; }
    void SetTransientFlag(bool) override {}
    bool GetTransientFlag() override { return false; }
    // Leaves the caller's point as it was and hands the same pointer back.
    ql::Point* GetPosition(ql::Point* out) override { return out; }
    void SetPosition(const ql::Point*) override {}
    ql::Point* GetOrigin(ql::Point* out) override { return out; }
    void SetOrigin(const ql::Point*) override {}
    int GetOpacity() override { return 255; }
    void SetOpacity(int) override {}
    bool CanMerge(ql::ILayer*) override { return false; }
    void Merge(ql::ILayer*) override {}
    void Reserved28(ql::IObject*) override {}
    void GetHintText(const ql::Point*, char*, int) override {}
    void CropToSelection() override {}
    void DeleteSelection() override {}
    void Reserved32(ql::IObject*) override {}
    void Reserved33(ql::IObject*, ql::IObject*) override {}
    void Reserved34(ql::IObject*) override {}
    void Reserved35() override {}
    void Reserved36() override {}
    ql::IModel* GetModel() override { return nullptr; }
    ql::IView* GetView() override { return nullptr; }
    ql::IMask* GetMask() override { return nullptr; }
    void SetModel(ql::IModel*) override {}
    void SetView(ql::IView*) override {}
    void SetMask(ql::IMask*) override {}
    void ClearModified() override {}
    void SetModified() override {}
    bool IsModified() override { return false; }
    bool HasChildren() override { return false; }
    ql::IList* GetChildren() override { return nullptr; }

    // Public, so a test can set or check it directly without going through SetName.
    std::string name;
};
