/*
 * Supplies placeholder model, view, mask and layer classes for a test's own layer kind, each
 * templated on Kind so that each Kind gets distinct instantiations. The model is the only part
 * with data: it keeps an extent, copies it from a model of its own class, and saves and loads it
 * as two longs. Write and Read both refuse any extent that IsExtentWithin rejects against
 * kMaxPictureSide. The view reports the model's extent as its draw extent and gathers update
 * rectangles in a TUpdateRect, and the layer takes FollowsPageSize from Kind. Every NewInstance
 * and CreateProperty uses nothrow new, so each may return null when allocation fails.
 */
#pragma once

#include <new>

#include "EmptyParts.h"
#include "Layer.h"
#include "UpdateRect.h"
#include "ql/Limits.h"
#include "ql/Stream.h"

namespace ql {

// The parts of a test's own layer kind: a model that only keeps (and
// saves) its extent, and nothing to draw or select. Kind describes the kind:
//   static constexpr bool kFollowsPageSize;
// Each kind gets its own classes, so IsSameKind tells kinds apart.
template <class Kind>
class TPlaceholderModel : public TEmptyModel<> {
public:
    // The cast succeeds for this exact instantiation and anything derived from it; a model of
    // another Kind is a different class and fails it.
    bool IsSameKind(IModel* other) override { return dynamic_cast<TPlaceholderModel*>(other) != nullptr; }
    // The new model starts with a 0 x 0 extent; callers that want the extent use CopyFrom
    // afterwards.
    IModel* NewInstance() override { return new (std::nothrow) TPlaceholderModel(); }
    void CopyFrom(IModel* source) override
    {
        // A source of any other class is ignored and the extent stays as it was.
        if (auto* same = dynamic_cast<TPlaceholderModel*>(source))
            extent = same->extent;
    }
    // The property's payload is an Extent, the same data the model keeps.
    IModelProperty* CreateProperty() override { return new (std::nothrow) TProperty<IModelProperty, Extent>(); }

    // The record is the extent, width then height: an extent no picture may
    // have is not written, and not taken when read.
    bool Write(IWriter* writer, int* version) override
    {
        if (!IsExtentWithin(extent, kMaxPictureSide))
            return false;
        // Width is written before height; Read takes them in this same order.
        writer->WriteLong(extent.width);
        writer->WriteLong(extent.height);
        *version = 100;
        return true;
    }
    bool Read(IReader* reader, int) override
    {
        // Values are read into a local so that a short or out-of-range record leaves the stored
        // extent unchanged.
        Extent read{0, 0};
        // Eight bytes, the two longs, must remain before either is read.
        if (!CanRead(reader, 8))
            return false;
        reader->ReadLong(&read.width);
        reader->ReadLong(&read.height);
        if (!IsExtentWithin(read, kMaxPictureSide))
            return false;
        extent = read;
        return true;
    }
    void GetExtent(Extent* out) override { *out = extent; }
    // SetExtent does no range check, so an extent set here can later make Write return false.
    void SetExtent(const Extent* size) override { extent = *size; }

private:
    Extent extent{0, 0};
};

template <class Kind>
class TPlaceholderView : public IView {
public:
    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}
    bool IsSameKind(IView* other) override { return dynamic_cast<TPlaceholderView*>(other) != nullptr; }
    IView* NewInstance() override { return new (std::nothrow) TPlaceholderView(); }
    void CopyFrom(IView*) override {}
    IViewProperty* CreateProperty() override { return new (std::nothrow) TProperty<IViewProperty, int32_t>(); }
    void GetProperty(IViewProperty*) override {}
    void SetProperty(IViewProperty*) override {}
    // The model must be non-null; its extent is taken as the draw extent unchanged.
    void GetDrawExtent(IModel* model, Extent* out) override { model->GetExtent(out); }
    void GetChildrenExtent(IList*, Extent*) override {}
    void Reserved11(IObject*) override {}
    void AdjustDrawRect(Rect*) override {}
    void Draw(DrawSurface*, const Rect*, IModel*, const Rect*, int) override {}
    void DrawSelection(DrawSurface*, const Rect*, IModel*, IMask*, const Rect*, uint32_t) override {}
    void FillSelection(DrawSurface*, const Rect*, IModel*, IMask*, const Rect*, uint32_t) override {}
    void DrawChildren(DrawSurface*, const Rect*, IList*, const Rect*, int) override {}
    // The update rectangle is kept and combined by TUpdateRect; these three methods only pass
    // through to it.
    void ClearUpdateRect() override { update.Clear(); }
    void AddUpdateRect(const Rect* area) override { update.Add(*area); }
    Rect* GetUpdateRect(Rect* out) override
    {
        *out = update.Get();
        return out;
    }

private:
    TUpdateRect update;
};

template <class Kind>
class TPlaceholderMask : public TEmptyMask {
public:
    bool IsSameKind(IMask* other) override { return dynamic_cast<TPlaceholderMask*>(other) != nullptr; }
    IMask* NewInstance() override { return new (std::nothrow) TPlaceholderMask(); }
    IMaskProperty* CreateProperty() override { return new (std::nothrow) TProperty<IMaskProperty, int32_t>(); }
};

template <class Kind>
class TPlaceholderLayer : public TLayer {
public:
    ILayer* NewInstance() override { return new (std::nothrow) TPlaceholderLayer(); }
    // Fixed at compile time by Kind, so every layer of one kind answers alike.
    bool FollowsPageSize() override { return Kind::kFollowsPageSize; }
    void CropToSelection() override {}
    void DeleteSelection() override {}
};

}  // namespace ql
