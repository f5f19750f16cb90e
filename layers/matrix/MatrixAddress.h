#pragma once

#include <new>

#include "ql/Layer.h"

namespace matrix {

// Names one grid position: x is the column, y the row, both from 0 at the
// top-left cell.
class IMatrixAddress : public ql::IAddress {
public:
    virtual void SetLocation(const ql::Point& location) = 0;
    virtual ql::Point* GetLocation(ql::Point* out) = 0;
};

// The one address class of every grid module.
class TMatrixAddress final : public IMatrixAddress {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    ql::IAddress* NewInstance() override { return new (std::nothrow) TMatrixAddress(); }

    // Only a grid position can be copied; any other address leaves this one
    // as it was.
    void CopyFrom(ql::IAddress* other) override
    {
        if (auto* same = dynamic_cast<IMatrixAddress*>(other))
            same->GetLocation(&location);
    }

    void SetLocation(const ql::Point& at) override { location = at; }
    ql::Point* GetLocation(ql::Point* out) override
    {
        *out = location;
        return out;
    }

private:
    ql::Point location{0, 0};
};

}  // namespace matrix
