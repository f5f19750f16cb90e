// A layer kind whose model refers to another model, as a tip canvas refers to
// a palette: the reference is written with WriteObject and read back with
// ReadObject, so it only resolves once every object of the file exists.
#include <new>

#include "Layer.h"
#include "LayerManager.h"
#include "LayerModule.h"
#include "PlaceholderKind.h"

namespace {

class ReferenceModel : public ql::IModel {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    bool IsSameKind(ql::IModel* other) override { return dynamic_cast<ReferenceModel*>(other) != nullptr; }
    ql::IModel* NewInstance() override { return new (std::nothrow) ReferenceModel(); }
    void CopyFrom(ql::IModel* source) override
    {
        if (auto* same = dynamic_cast<ReferenceModel*>(source))
            target = same->target;
    }
    ql::IModelProperty* CreateProperty() override { return new (std::nothrow) ql::TProperty<ql::IModelProperty, int32_t>(); }
    void GetProperty(ql::IModelProperty*) override {}
    void SetProperty(ql::IModelProperty*) override {}
    // A flag first: WriteObject(null) and a reference to the first object of
    // the table give the same four bytes.
    bool Write(ql::IWriter* writer, int* version) override
    {
        writer->WriteBool(target != nullptr);
        writer->WriteObject(target);
        *version = 100;
        return true;
    }
    bool Read(ql::IReader* reader, int) override
    {
        bool present = false;
        ql::IObject* object = nullptr;
        reader->ReadBool(&present);
        reader->ReadObject(&object);
        target = present ? object : nullptr;
        return true;
    }
    ql::ICell* CreateCell() override { return nullptr; }
    ql::IAddress* CreateAddress() override { return nullptr; }
    void GetCell(ql::IAddress*, ql::ICell*) override {}
    void SetCell(ql::IAddress*, ql::ICell*, int, int) override {}
    void GetExtent(ql::Extent*) override {}
    void SetExtent(const ql::Extent*) override {}
    void Render(ql::Image32*) override {}

    ql::IObject* target = nullptr;
};

struct ReferenceKind {
    static constexpr const char* kClassName = "TestReferenceLayer";
    static constexpr const char* kDisplayName = "reference";
    static constexpr const char* kDefaultTool = "";
    static constexpr bool kFollowsPageSize = false;
};

class ReferenceLayerManager
    : public ql::TLayerManager<ql::TPlaceholderLayer<ReferenceKind>, ReferenceModel,
                               ql::TPlaceholderView<ReferenceKind>, ql::TPlaceholderMask<ReferenceKind>> {
public:
    const char* GetProductClassName() override { return ReferenceKind::kClassName; }
    const char* GetDisplayName() override { return ReferenceKind::kDisplayName; }
    int GetVersion() override { return kVersion; }
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{0, 0, 0, 0}; }
    void SetPanelRect(const ql::Rect*) override {}
    const char* GetLayerClassName() override { return ReferenceKind::kClassName; }
    bool IsEditable(ql::ILayer*) override { return true; }
    bool HostQuery2(ql::ILayer*) override { return false; }
    bool HostQuery3(ql::ILayer*) override { return false; }
    bool QueryModelProperty(ql::IModel*, ql::IModelProperty*, ql::LayerInfo*) override { return true; }
    bool QueryViewProperty(ql::IView*, ql::IViewProperty*, ql::LayerInfo*) override { return true; }
    bool QueryMaskProperty(ql::IMask*, ql::IMaskProperty*, ql::LayerInfo*) override { return true; }
    const char* GetDefaultToolClassName() override { return ReferenceKind::kDefaultTool; }
};

}  // namespace

QL_LAYER_MODULE(ReferenceLayerManager)

// The test reaches the reference through these, since a model's own class is
// not visible outside its module.
QL_EXPORT void SetReferenceTarget(ql::IModel* model, ql::IObject* target)
{
    if (auto* reference = dynamic_cast<ReferenceModel*>(model))
        reference->target = target;
}

QL_EXPORT ql::IObject* GetReferenceTarget(ql::IModel* model)
{
    auto* reference = dynamic_cast<ReferenceModel*>(model);
    return reference ? reference->target : nullptr;
}
