/*
 * Checks ql::TProperty over a plain record struct. NewInstance makes a fresh base instantiation
 * whatever the dynamic type, and Destroy reaches a derived destructor. CopyFrom copies only the
 * record, and only between properties of the same record type. Notify leaves the record untouched.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "ql/Property.h"

namespace {

// A four-byte colour value: the one kind of data member with a constructor.
struct Colour {
    // Zeroing here makes background the one member a default-constructed ModelData sets, so a
    // fresh instance can be checked only through background.
    Colour() : value(0) {}
    uint32_t value;
};

struct ModelData {
    int32_t columns;
    bool visible;
    Colour background;
};

// Same layout as ModelData, so a refused copy shows that CopyFrom tells record types apart by
// type, not by size or layout.
struct OtherModelData {
    int32_t columns;
    bool visible;
    Colour background;
};

using ModelProperty = ql::TProperty<ql::IModelProperty, ModelData>;
using OtherModelProperty = ql::TProperty<ql::IModelProperty, OtherModelData>;

// As a model kind's own property class: extra members, only the destructor
// of its own.
class ExtendedModelProperty : public ModelProperty {
public:
    // Reports through ended, so a test can see that Destroy on the base interface reached this
    // destructor.
    ~ExtendedModelProperty() override
    {
        if (ended)
            *ended = true;
    }
    int extra = 0;
    bool* ended = nullptr;
};

ModelData Filled(int32_t columns)
{
    ModelData data;
    data.columns = columns;
    data.visible = true;
    // A nonzero background distinguishes a filled record from a default one, whose background is
    // 0.
    data.background.value = 0x00FF8040;
    return data;
}

void ExpectSame(const ModelData& a, const ModelData& b)
{
    EXPECT_EQ(a.columns, b.columns);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.background.value, b.background.value);
}

TEST(Property, NewInstanceIsTheBaseInstantiationWithADefaultRecord)
{
    bool ended = false;
    auto* derived = new ExtendedModelProperty();
    derived->ended = &ended;
    derived->data = Filled(12);
    // Called on the derived object, yet the two casts below show that the result is a plain
    // ModelProperty without the derived members.
    ql::IModelProperty* fresh = derived->NewInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(dynamic_cast<ModelProperty*>(fresh), nullptr);
    EXPECT_EQ(dynamic_cast<ExtendedModelProperty*>(fresh), nullptr);
    EXPECT_EQ(static_cast<ModelProperty*>(fresh)->data.background.value, 0u);
    fresh->Destroy();
    derived->Destroy();
    EXPECT_TRUE(ended) << "Destroy runs the derived destructor";
}

TEST(Property, CopyFromTheSameInstantiationCopiesTheRecord)
{
    ModelProperty source;
    source.data = Filled(40);
    ModelProperty target;
    target.CopyFrom(&source);
    ExpectSame(target.data, source.data);
}

TEST(Property, CopyBetweenBaseAndDerivedTakesTheBaseRecordOnly)
{
    ExtendedModelProperty derived;
    derived.data = Filled(7);
    derived.extra = 99;
    ModelProperty base;
    // The derived object is accepted as a source; only its ModelData record reaches base, and
    // extra has nowhere to go.
    base.CopyFrom(&derived);
    ExpectSame(base.data, Filled(7));

    base.data = Filled(3);
    // Copying back replaces the record but leaves extra at 99, so CopyFrom touches the record
    // alone.
    derived.CopyFrom(&base);
    ExpectSame(derived.data, Filled(3));
    EXPECT_EQ(derived.extra, 99);
}

TEST(Property, CopyFromAnotherRecordTypeOrNullChangesNothing)
{
    OtherModelProperty other;
    other.data.columns = 5;
    other.data.visible = false;
    other.data.background.value = 1;
    ModelProperty target;
    target.data = Filled(9);
    // Every field of other differs from Filled(9), so any copied byte would show in the check
    // below.
    target.CopyFrom(&other);
    ExpectSame(target.data, Filled(9));
    target.CopyFrom(nullptr);
    ExpectSame(target.data, Filled(9));
}

TEST(Property, NotifyLeavesTheRecordAlone)
{
    ModelProperty property;
    property.data = Filled(2);
    // Passing the property itself as the notifying object must not clear or reset its record.
    property.Notify(ql::ntDestroyed, &property, nullptr);
    ExpectSame(property.data, Filled(2));
}

}  // namespace
