#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

#include "layers/framework/EmptyParts.h"
#include "layers/framework/Layer.h"
#include "layers/framework/LayerManager.h"
#include "pages/Page.h"
#include "ql/Layer.h"
#include "ql/Palette.h"

// Parts, layers, pages and kinds that hold nothing and do nothing. A test kind
// derives from them and overrides only what it watches or keeps. Parts of one
// class are of one kind; a null part makes no new instances, so a kind that
// is cloned overrides NewInstance. Records are empty and of version 100.
namespace test_support {

inline bool SameClass(ql::IObject& part, ql::IObject* other)
{
    return other != nullptr && typeid(part) == typeid(*other);
}

// Interface is ql::IModel or an interface derived from it.
template <class Interface = ql::IModel>
class NullModel : public ql::TEmptyModel<Interface> {
public:
    bool IsSameKind(ql::IModel* other) override { return SameClass(*this, other); }
    ql::IModel* NewInstance() override { return nullptr; }
    ql::IModelProperty* CreateProperty() override { return nullptr; }
};

// Interface is ql::IView or an interface derived from it. The update
// rectangle is not kept: GetUpdateRect leaves out as it was.
template <class Interface = ql::IView>
class NullView : public Interface {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IView* other) override { return SameClass(*this, other); }
    ql::IView* NewInstance() override { return nullptr; }
    void CopyFrom(ql::IView*) override {}
    ql::IViewProperty* CreateProperty() override { return nullptr; }
    void GetProperty(ql::IViewProperty*) override {}
    void SetProperty(ql::IViewProperty*) override {}
    void GetDrawExtent(ql::IModel*, ql::Extent*) override {}
    void GetChildrenExtent(ql::IList*, ql::Extent*) override {}
    void Reserved11(ql::IObject*) override {}
    void AdjustDrawRect(ql::Rect*) override {}
    void Draw(ql::DrawSurface*, const ql::Rect*, ql::IModel*, const ql::Rect*, int) override {}
    void DrawSelection(ql::DrawSurface*, const ql::Rect*, ql::IModel*, ql::IMask*, const ql::Rect*,
                       uint32_t) override
    {
    }
    void FillSelection(ql::DrawSurface*, const ql::Rect*, ql::IModel*, ql::IMask*, const ql::Rect*,
                       uint32_t) override
    {
    }
    void DrawChildren(ql::DrawSurface*, const ql::Rect*, ql::IList*, const ql::Rect*, int) override {}
    void ClearUpdateRect() override {}
    void AddUpdateRect(const ql::Rect*) override {}
    ql::Rect* GetUpdateRect(ql::Rect* out) override { return out; }
};

// A mask that never has a selection.
class NullMask : public ql::TEmptyMask {
public:
    bool IsSameKind(ql::IMask* other) override { return SameClass(*this, other); }
    ql::IMask* NewInstance() override { return nullptr; }
    ql::IMaskProperty* CreateProperty() override { return nullptr; }
};

// The shared layer with its open slots filled: no content of its own to crop
// or delete.
class NullLayer : public ql::TLayer {
public:
    ql::ILayer* NewInstance() override { return nullptr; }
    void CropToSelection() override {}
    void DeleteSelection() override {}
};

// A layer kind without panels or dialogs: every dialog is confirmed and
// every layer may be edited.
template <class Layer, class Model, class View, class Mask>
class NullLayerManager : public ql::TLayerManager<Layer, Model, View, Mask> {
public:
    NullLayerManager(std::string className, std::string displayName)
        : className(std::move(className)), displayName(std::move(displayName))
    {
    }

    const char* GetProductClassName() override { return className.c_str(); }
    const char* GetDisplayName() override { return displayName.c_str(); }
    bool IsEditable(ql::ILayer*) override { return true; }
    bool QueryModelProperty(ql::IModel*, ql::IModelProperty*, ql::LayerInfo*) override { return true; }
    bool QueryViewProperty(ql::IView*, ql::IViewProperty*, ql::LayerInfo*) override { return true; }
    bool QueryMaskProperty(ql::IMask*, ql::IMaskProperty*, ql::LayerInfo*) override { return true; }
    const char* GetDefaultToolClassName() override { return ""; }

private:
    std::string className;
    std::string displayName;
};

// The four bytes of page data the board and buffer pages keep.
struct PageBytes {
    unsigned char bytes[4];
};

using NullPageProperty = ql::TProperty<ql::IPageProperty, PageBytes>;

// A page with no background.
class NullPage : public ql::TPage<NullPageProperty> {
public:
    void DrawBackground(ql::DrawSurface*, ql::IObject*, ql::IObject*) override {}
};

// A page kind named once for its product, display and page class, whose
// dialog is always confirmed and whose pages start without layers.
template <class Page = NullPage>
class NullPageManager : public ql::TPageManager<Page> {
public:
    explicit NullPageManager(std::string className) : className(std::move(className)) {}

    const char* GetProductClassName() override { return className.c_str(); }
    const char* GetDisplayName() override { return className.c_str(); }
    int GetVersion() override { return 16; }
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{0, 0, 0, 0}; }
    void SetPanelRect(const ql::Rect*) override {}
    const char* GetPageClassName() override { return className.c_str(); }
    bool IsOwnKind(ql::IPage* page) override { return dynamic_cast<Page*>(page) != nullptr; }
    bool QueryPageProperty(ql::IPage*, ql::IPageProperty*, ql::PageInfo*) override { return true; }
    void GetDefaultLayerManagers(ql::IList*, ql::IList*) override {}
    bool HostQuery1(ql::IObject*) override { return true; }

private:
    std::string className;
};

// A palette with no entries, never saved or marked.
class NullPalette : public ql::IPalette {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    const char* GetName() override { return ""; }
    void SetName(const char*) override {}
    ql::IPaletteProperty* CreateProperty() override { return nullptr; }
    ql::IPaletteProperty* GetProperty(ql::IPaletteProperty*) override { return nullptr; }
    void SetProperty(ql::IPaletteProperty*) override {}
    bool Write(ql::IWriter*, int*) override { return true; }
    bool Read(ql::IReader*, int) override { return true; }
    void SetSavedFlag(bool) override {}
    bool GetSavedFlag() override { return false; }
    ql::IModel* GetModel() override { return nullptr; }
    ql::IMask* GetMask() override { return nullptr; }
    void SelectEntry(ql::ICell*) override {}
    void ClearMark() override {}
    void SetMark() override {}
    bool IsMarked() override { return false; }
};

}  // namespace test_support
