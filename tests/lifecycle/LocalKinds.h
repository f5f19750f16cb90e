/*
 * Probe implementations of the document, page, layer, palette and part interfaces, each of which
 * counts itself into a process-wide census through the Counted mix-in and records what it is
 * asked. Layer kinds log each dialog call in order and can be told, through a Refusal value, to
 * fail one creation step or dialog. Page and document kinds confirm or cancel their dialog and
 * hand out the lists of default kinds they are given. Models append every Notify call to a shared
 * log, and LocalPlugInManager exposes the registration calls so a test can hand these kinds to the
 * plug-in manager directly.
 */
#pragma once

#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "documents/Document.h"
#include "qlpim/PlugInManager.h"
#include "support/NullParts.h"

// Document, page, layer and palette kinds that live in the test program, so
// that the plug-in manager's tree operations can be watched step by step.
namespace lifecycle_test {

// How many objects of each kind exist right now.
struct Census {
    int models = 0;
    int views = 0;
    int masks = 0;
    int layers = 0;
    int properties = 0;
    int pages = 0;
    int documents = 0;
    int palettes = 0;
};

// Compares all eight counts, so a test can check the whole census in one expectation.
inline bool operator==(const Census& a, const Census& b)
{
    return a.models == b.models && a.views == b.views && a.masks == b.masks && a.layers == b.layers &&
           a.properties == b.properties && a.pages == b.pages && a.documents == b.documents &&
           a.palettes == b.palettes;
}

// Lets gtest print both sides when a census comparison fails.
inline std::ostream& operator<<(std::ostream& out, const Census& c)
{
    return out << "models " << c.models << ", views " << c.views << ", masks " << c.masks << ", layers "
               << c.layers << ", properties " << c.properties << ", pages " << c.pages << ", documents "
               << c.documents << ", palettes " << c.palettes;
}

// One function-local census for the whole program, starting at all zeros; every test that makes
// objects must end them all to bring it back to zero.
inline Census& Alive()
{
    static Census census;
    return census;
}

// One Notify call a model received.
struct Heard {
    ql::IModel* receiver;
    ql::NotifyType type;
    ql::IObject* obj;
    ql::IObject* other;
};

inline bool operator==(const Heard& a, const Heard& b)
{
    return a.receiver == b.receiver && a.type == b.type && a.obj == b.obj && a.other == b.other;
}

// A log shared across tests, so a fixture has to clear it before it records anything.
inline std::vector<Heard>& Heards()
{
    static std::vector<Heard> heards;
    return heards;
}

// Keeps Alive() up to date for one member of the census.
template <int Census::*Member>
struct Counted {
    // Each construction adds one to the selected member and each destruction takes one away, so
    // the count equals the number of objects alive.
    Counted() { ++(Alive().*Member); }
    // A copy delegates to the default constructor so it is counted too; the implicit copy would
    // skip the increment while the destructor still decrements.
    Counted(const Counted&) : Counted() {}
    ~Counted() { --(Alive().*Member); }
};

// A property for any of the three part interfaces, holding an int32_t and counted under
// properties.
template <class Interface>
class ProbeProperty : public ql::TProperty<Interface, int32_t>, Counted<&Census::properties> {};

// A model with an extent as content, which records what it is told.
class ProbeModel : public test_support::NullModel<>, Counted<&Census::models> {
public:
    // hasProperty false makes CreateProperty return null, which is how the property refusals are
    // modelled.
    explicit ProbeModel(bool hasProperty = true) : hasProperty(hasProperty) {}
    void Notify(ql::NotifyType type, ql::IObject* obj, ql::IObject* other) override
    {
        // The receiver is recorded too, so a test can check which model heard which call and in
        // what order.
        Heards().push_back({this, type, obj, other});
    }
    // A new instance always offers a property, whatever this one's setting.
    ql::IModel* NewInstance() override { return new (std::nothrow) ProbeModel(); }
    void CopyFrom(ql::IModel* source) override
    {
        // Only another probe model's extent is taken; any other source leaves this model
        // unchanged.
        if (auto* same = dynamic_cast<ProbeModel*>(source))
            extent = same->extent;
    }
    ql::IModelProperty* CreateProperty() override
    {
        return hasProperty ? new (std::nothrow) ProbeProperty<ql::IModelProperty>() : nullptr;
    }
    void GetExtent(ql::Extent* out) override { *out = extent; }
    void SetExtent(const ql::Extent* size) override { extent = *size; }

    ql::Extent extent{0, 0};

private:
    bool hasProperty;
};

class ProbeView : public test_support::NullView<>, Counted<&Census::views> {
public:
    explicit ProbeView(bool hasProperty = true) : hasProperty(hasProperty) {}
    ql::IView* NewInstance() override { return new (std::nothrow) ProbeView(); }
    ql::IViewProperty* CreateProperty() override
    {
        return hasProperty ? new (std::nothrow) ProbeProperty<ql::IViewProperty>() : nullptr;
    }

private:
    bool hasProperty;
};

class ProbeMask : public test_support::NullMask, Counted<&Census::masks> {
public:
    explicit ProbeMask(bool hasProperty = true) : hasProperty(hasProperty) {}
    ql::IMask* NewInstance() override { return new (std::nothrow) ProbeMask(); }
    ql::IMaskProperty* CreateProperty() override
    {
        return hasProperty ? new (std::nothrow) ProbeProperty<ql::IMaskProperty>() : nullptr;
    }
    // Remembers the model so a test can check which one the mask was fitted to.
    void FitToModel(ql::IModel* model) override { fittedTo = model; }

    ql::IModel* fittedTo = nullptr;

private:
    bool hasProperty;
};

// A plain layer, or a group when it has children.
class ProbeLayer : public test_support::NullLayer, Counted<&Census::layers> {
public:
    explicit ProbeLayer(bool group = false, bool followsPageSize = false)
        : group(group), followsPageSize(followsPageSize)
    {
    }
    // Carries both flags over, so a new instance is a group or a page follower exactly when this
    // one is.
    ql::ILayer* NewInstance() override { return new (std::nothrow) ProbeLayer(group, followsPageSize); }
    bool FollowsPageSize() override { return followsPageSize; }
    bool HasChildren() override { return group; }

private:
    bool group;
    bool followsPageSize;
};

// The step at which a probe layer kind fails to deliver.
enum class Refusal {
    None,
    Model,
    View,
    Mask,
    Layer,
    ModelProperty,
    ViewProperty,
    MaskProperty,
    ModelDialog,
    ViewDialog,
    MaskDialog,
};

class ProbeLayerManager
    : public test_support::NullLayerManager<ProbeLayer, ProbeModel, ProbeView, ProbeMask> {
public:
    explicit ProbeLayerManager(const char* name = "Probe", Refusal refusal = Refusal::None)
        : NullLayerManager(name, name), refusal(refusal)
    {
    }

    // Layers are reported as not editable whenever this kind makes groups.
    bool IsEditable(ql::ILayer*) override { return !group; }

    // The dialogs answer as the refusal says; the model dialog may also
    // change the size, as a user would.
    bool QueryModelProperty(ql::IModel*, ql::IModelProperty*, ql::LayerInfo* info) override
    {
        // Each dialog logs its name before it answers, so a cancelled dialog is still the last
        // entry in queries.
        queries.push_back("model");
        // Saved before sizeChosen may replace it, so sizeOffered shows what the page proposed.
        sizeOffered = info->size;
        if (sizeChosen)
            info->size = *sizeChosen;
        return refusal != Refusal::ModelDialog;
    }
    bool QueryViewProperty(ql::IView*, ql::IViewProperty*, ql::LayerInfo*) override
    {
        queries.push_back("view");
        return refusal != Refusal::ViewDialog;
    }
    bool QueryMaskProperty(ql::IMask*, ql::IMaskProperty*, ql::LayerInfo*) override
    {
        queries.push_back("mask");
        return refusal != Refusal::MaskDialog;
    }

    ql::ILayer* CreateLayer() override
    {
        // Each Create method returns null only for its own Refusal; the property refusals instead
        // pass false to the part, whose CreateProperty then returns null.
        return refusal == Refusal::Layer ? nullptr : new (std::nothrow) ProbeLayer(group, followsPageSize);
    }
    ql::IModel* CreateModel() override
    {
        return refusal == Refusal::Model ? nullptr : new (std::nothrow) ProbeModel(refusal != Refusal::ModelProperty);
    }
    ql::IView* CreateView() override
    {
        return refusal == Refusal::View ? nullptr : new (std::nothrow) ProbeView(refusal != Refusal::ViewProperty);
    }
    ql::IMask* CreateMask() override
    {
        return refusal == Refusal::Mask ? nullptr : new (std::nothrow) ProbeMask(refusal != Refusal::MaskProperty);
    }

    Refusal refusal;
    bool group = false;
    bool followsPageSize = false;
    const ql::Extent* sizeChosen = nullptr;
    // Stays {-1, -1} until the model dialog is asked.
    ql::Extent sizeOffered{-1, -1};
    // Dialog names in the order asked, across every layer this kind makes.
    std::vector<std::string> queries;
};

class ProbePage : public test_support::NullPage, Counted<&Census::pages> {};

// A page kind whose dialog confirms a fixed size or is cancelled, and whose
// new pages get the layer kinds it is told.
class ProbePageManager : public test_support::NullPageManager<ProbePage> {
public:
    ProbePageManager() : NullPageManager("ProbePage") {}
    // Returns null when makesPages is false; otherwise the base creates the page.
    ql::IPage* CreatePage() override { return makesPages ? TPageManager::CreatePage() : nullptr; }
    bool QueryPageProperty(ql::IPage*, ql::IPageProperty*, ql::PageInfo* info) override
    {
        // The size is written even when the dialog then cancels.
        info->size = size;
        return confirms;
    }
    void GetDefaultLayerManagers(ql::IList* out, ql::IList*) override
    {
        // Kinds are appended in list order and may repeat, as when a test lists the same kind
        // twice.
        for (ql::ILayerManager* kind : layerKinds)
            out->Add(kind);
    }

    ql::Extent size{40, 30};
    bool confirms = true;
    bool makesPages = true;
    std::vector<ql::ILayerManager*> layerKinds;
};

// A four-byte payload for the document property.
struct ProbeData {
    uint8_t bytes[4];
};

class ProbeDocument : public ql::TDocument<ql::TProperty<ql::IDocumentProperty, ProbeData>>,
                      Counted<&Census::documents> {};

class ProbeDocumentManager : public ql::TDocumentManager<ProbeDocument> {
public:
    const char* GetProductClassName() override { return "ProbeDocument"; }
    const char* GetDisplayName() override { return "ProbeDocument"; }
    int GetVersion() override { return 16; }
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{0, 0, 0, 0}; }
    void SetPanelRect(const ql::Rect*) override {}
    const char* GetDocumentClassName() override { return "ProbeDocument"; }
    ql::IDocument* CreateDocument() override { return makesDocuments ? TDocumentManager::CreateDocument() : nullptr; }
    // Claims no document as its own kind.
    bool IsOwnKind(ql::IDocument*) override { return false; }
    bool QueryDocumentProperty(ql::IDocument*, ql::IDocumentProperty*, ql::DocumentInfo*) override
    {
        // The document dialog's answer is simply the confirms flag.
        return confirms;
    }
    void GetDefaultPageManagers(ql::IList* out, ql::IList*) override
    {
        // Page kinds are appended in list order.
        for (ql::IPageManager* kind : pageKinds)
            out->Add(kind);
    }
    bool HostQuery1(ql::IObject*) override { return true; }

    bool confirms = true;
    bool makesDocuments = true;
    std::vector<ql::IPageManager*> pageKinds;
};

class ProbePalette : public test_support::NullPalette, Counted<&Census::palettes> {};

class ProbePaletteManager : public ql::IPaletteManager {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    const char* GetProductClassName() override { return "ProbePalette"; }
    const char* GetDisplayName() override { return "ProbePalette"; }
    int GetVersion() override { return 16; }
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{0, 0, 0, 0}; }
    void SetPanelRect(const ql::Rect*) override {}
    void HostOperation8(ql::IObject*) override {}
    void HostOperation9(ql::IObject*) override {}
    void HostOperation10(ql::IObject*) override {}
    const char* GetPaletteClassName() override { return "ProbePalette"; }
    bool IsSingleton() override { return false; }
    bool HostQuery13(ql::IObject*) override { return false; }
    ql::IPalette* CreatePalette() override { return new (std::nothrow) ProbePalette(); }
    // The manager's own list of its palettes, which is empty again once its palette is swept.
    ql::IList* GetPalettes() override { return &palettes; }

    ql::TList palettes;
};

// The plug-in manager's operations over managers the test registers itself
// instead of modules found on disk.
class LocalPlugInManager : public qlpim::IPlugInManager {
public:
    // The using-declarations below bring the base's four Add...Manager calls into this class's
    // public interface.
    LocalPlugInManager() = default;
    using IPlugInManager::AddDocumentManager;
    using IPlugInManager::AddLayerManager;
    using IPlugInManager::AddPageManager;
    using IPlugInManager::AddPaletteManager;
};

}  // namespace lifecycle_test
