#pragma once

#include "ql/Layer.h"

namespace ql {

// The model of a kind whose content has no elements: no cells or addresses,
// no settings, nothing to render and an empty record. A kind supplies what
// tells its class apart (IsSameKind, NewInstance, CreateProperty) and
// overrides what it keeps. Interface is IModel or an interface derived from it.
template <class Interface = IModel>
class TEmptyModel : public Interface {
public:
    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}
    void CopyFrom(IModel*) override {}
    void GetProperty(IModelProperty*) override {}
    void SetProperty(IModelProperty*) override {}
    bool Write(IWriter*, int* version) override
    {
        *version = 100;
        return true;
    }
    bool Read(IReader*, int) override { return true; }
    ICell* CreateCell() override { return nullptr; }
    IAddress* CreateAddress() override { return nullptr; }
    void GetCell(IAddress*, ICell*) override {}
    void SetCell(IAddress*, ICell*, int, int) override {}
    void GetExtent(Extent*) override {}
    void SetExtent(const Extent*) override {}
    void Render(Image32*) override {}
};

// The mask of a kind with nothing to select: it never has a selection, keeps
// no settings and saves an empty record. A kind supplies what tells its class
// apart (IsSameKind, NewInstance, CreateProperty).
class TEmptyMask : public IMask {
public:
    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}
    void CopyFrom(IMask*) override {}
    void GetProperty(IMaskProperty*) override {}
    void SetProperty(IMaskProperty*) override {}
    bool Write(IWriter*, int* version) override
    {
        *version = 100;
        return true;
    }
    bool Read(IReader*, int) override { return true; }
    void FitToModel(IModel*) override {}
    bool HasSelection() override { return false; }
    bool GetSelectionBounds(Rect*) override { return false; }
    void SelectAll(IModel*, bool) override {}
    void SelectMatching(IModel*, ICell*, int) override {}
    void InvertSelection(IModel*) override {}
    void MergeSelection(IMask*) override {}
    void SubtractSelection(IMask*) override {}
};

}  // namespace ql
