#pragma once

#include <new>

#include "ql/Object.h"

namespace ql {

// Every property interface has the same shape: NewInstance and CopyFrom on
// the interface's own type.
#define QL_PROPERTY_INTERFACE(Name)                       \
    class Name : public IObject {                         \
    public:                                               \
        virtual Name* NewInstance() = 0;                  \
        virtual void CopyFrom(Name* other) = 0;           \
    }

QL_PROPERTY_INTERFACE(IModelProperty);
QL_PROPERTY_INTERFACE(IViewProperty);
QL_PROPERTY_INTERFACE(IMaskProperty);
QL_PROPERTY_INTERFACE(IPageProperty);
QL_PROPERTY_INTERFACE(IDocumentProperty);
QL_PROPERTY_INTERFACE(IPaletteProperty);
QL_PROPERTY_INTERFACE(IBrushProperty);
QL_PROPERTY_INTERFACE(IToolProperty);
QL_PROPERTY_INTERFACE(ITriggerProperty);
QL_PROPERTY_INTERFACE(ICommandProperty);

#undef QL_PROPERTY_INTERFACE

// A detached copy of an object's settings: one plain data record.
template <class Interface, class Data>
class TProperty : public Interface {
public:
    TProperty() : data() {}

    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}
    Interface* NewInstance() override { return new (std::nothrow) TProperty(); }
    void CopyFrom(Interface* other) override
    {
        if (auto* same = dynamic_cast<TProperty*>(other))
            data = same->data;
    }

    Data data;
};

}  // namespace ql
