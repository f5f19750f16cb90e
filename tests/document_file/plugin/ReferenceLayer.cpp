// A layer kind whose model refers to another model, as a tip canvas refers to
// a palette: the reference is written with WriteObject and read back with
// ReadObject, so it only resolves once every object of the file exists.
#include <new>

#include "support/TestKindModule.h"

namespace {

class ReferenceModel : public test_support::NullModel<> {
public:
    ql::IModel* NewInstance() override { return new (std::nothrow) ReferenceModel(); }
    void CopyFrom(ql::IModel* source) override
    {
        if (auto* same = dynamic_cast<ReferenceModel*>(source))
            target = same->target;
    }
    ql::IModelProperty* CreateProperty() override { return new (std::nothrow) ql::TProperty<ql::IModelProperty, int32_t>(); }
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

    ql::IObject* target = nullptr;
};

struct ReferenceKind {
    static constexpr const char* kClassName = "TestReferenceLayer";
    static constexpr const char* kDisplayName = "reference";
    static constexpr bool kFollowsPageSize = false;
};

using ReferenceLayerManager = test_support::TestKindManager<ReferenceKind, ReferenceModel>;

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
