/*
 * Declares the interfaces behind a layer. A model holds cells and an extent, a view draws a model
 * onto a DrawSurface, and a mask keeps a selection over a model. A layer ties one of each together
 * with a name, position, origin, opacity, visibility and a list of children. A layer manager makes
 * layers and their model, view and mask, and answers property queries into a LayerInfo. Cells and
 * addresses come from the model through CreateCell and CreateAddress, so GetCell and SetCell
 * receive objects of the model's own kind.
 */
#pragma once

#include <cstdint>

#include "ql/Geometry.h"
#include "ql/Info.h"
#include "ql/List.h"
#include "ql/Property.h"
#include "ql/Stream.h"
#include "ql/Surface.h"

namespace ql {

// NewInstance and CopyFrom together let a caller duplicate an address without knowing its concrete
// kind: make an empty one of the same kind, then copy into it.
class IAddress : public IObject {
public:
    virtual IAddress* NewInstance() = 0;
    virtual void CopyFrom(IAddress* other) = 0;
};

class ICell : public IObject {
public:
    virtual ICell* NewInstance() = 0;
    virtual void CopyFrom(ICell* other) = 0;
    virtual int Compare(ICell* other) = 0;
};

class IModel : public IObject {
public:
    // IsSameKind, NewInstance and CopyFrom give the same duplication path for models, and
    // IsSameKind lets a caller tell whether two models are of one kind before copying.
    virtual bool IsSameKind(IModel* other) = 0;
    virtual IModel* NewInstance() = 0;
    virtual void CopyFrom(IModel* source) = 0;
    virtual IModelProperty* CreateProperty() = 0;
    virtual void GetProperty(IModelProperty* property) = 0;
    virtual void SetProperty(IModelProperty* property) = 0;
    virtual bool Write(IWriter* writer, int* version) = 0;
    virtual bool Read(IReader* reader, int version) = 0;
    virtual ICell* CreateCell() = 0;
    virtual IAddress* CreateAddress() = 0;
    virtual void GetCell(IAddress* at, ICell* out) = 0;
    virtual void SetCell(IAddress* at, ICell* value, int weight, int weight2) = 0;
    virtual void GetExtent(Extent* out) = 0;
    virtual void SetExtent(const Extent* size) = 0;
    // Renders into an Image32 that the caller supplies.
    virtual void Render(Image32* out) = 0;
};

// Declared ahead because IView's selection slots take an IMask before IMask is defined.
class IMask;

class IView : public IObject {
public:
    virtual bool IsSameKind(IView* other) = 0;
    virtual IView* NewInstance() = 0;
    virtual void CopyFrom(IView* source) = 0;
    virtual IViewProperty* CreateProperty() = 0;
    virtual void GetProperty(IViewProperty* property) = 0;
    virtual void SetProperty(IViewProperty* property) = 0;
    virtual void GetDrawExtent(IModel* model, Extent* out) = 0;
    virtual void GetChildrenExtent(IList* children, Extent* out) = 0;
    // The number in each reserved or neutral name is that slot's position, counting the first slot
    // after IObject's Notify as 3. Reserved11 follows GetChildrenExtent at 10.
    virtual void Reserved11(IObject* unused) = 0;
    // Changes the given rectangle in place rather than returning a new one.
    virtual void AdjustDrawRect(Rect* inOut) = 0;
    // Rectangles here keep the rule from Geometry.h: right and bottom are exclusive, so a source
    // of 0,0,10,10 covers ten cells a side.
    virtual void Draw(DrawSurface* surface, const Rect* destination, IModel* model, const Rect* source,
                      int opacity) = 0;
    virtual void DrawSelection(DrawSurface* surface, const Rect* destination, IModel* model, IMask* mask,
                               const Rect* source, uint32_t colour) = 0;
    virtual void FillSelection(DrawSurface* surface, const Rect* destination, IModel* model, IMask* mask,
                               const Rect* source, uint32_t colour) = 0;
    virtual void DrawChildren(DrawSurface* surface, const Rect* destination, IList* children,
                              const Rect* source, int opacity) = 0;
    // The three update slots handle one area: clear it, add areas to it, then read it back through
    // a Rect the caller provides.
    virtual void ClearUpdateRect() = 0;
    virtual void AddUpdateRect(const Rect* area) = 0;
    virtual Rect* GetUpdateRect(Rect* out) = 0;
};

class IMask : public IObject {
public:
    virtual bool IsSameKind(IMask* other) = 0;
    virtual IMask* NewInstance() = 0;
    virtual void CopyFrom(IMask* source) = 0;
    virtual IMaskProperty* CreateProperty() = 0;
    virtual void GetProperty(IMaskProperty* property) = 0;
    virtual void SetProperty(IMaskProperty* property) = 0;
    virtual bool Write(IWriter* writer, int* version) = 0;
    virtual bool Read(IReader* reader, int version) = 0;
    virtual void FitToModel(IModel* model) = 0;
    virtual bool HasSelection() = 0;
    // Reports through its bool whether there are bounds to give, and writes them into the caller's
    // Rect.
    virtual bool GetSelectionBounds(Rect* out) = 0;
    virtual void SelectAll(IModel* model, bool select) = 0;
    virtual void SelectMatching(IModel* model, ICell* sample, int tolerance) = 0;
    virtual void InvertSelection(IModel* model) = 0;
    virtual void MergeSelection(IMask* other) = 0;
    virtual void SubtractSelection(IMask* other) = 0;
};

class ILayer : public IObject {
public:
    virtual const char* GetName() = 0;
    virtual void SetName(const char* name) = 0;
    virtual const char* GetTextAttribute1() = 0;
    virtual void SetTextAttribute1(const char* text) = 0;
    virtual const char* GetTextAttribute2() = 0;
    virtual void SetTextAttribute2(const char* text) = 0;
    // NewInstance and CopyContentFrom let a caller duplicate a layer of unknown kind, as the
    // model's pair of the same names does.
    virtual ILayer* NewInstance() = 0;
    virtual void CopyContentFrom(ILayer* source) = 0;
    virtual bool Write(IWriter* writer, int* version) = 0;
    virtual bool Read(IReader* reader, int version) = 0;
    virtual bool FollowsPageSize() = 0;
    virtual void SetFlagAttribute(bool flag) = 0;
    virtual bool GetFlagAttribute() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    virtual void SetTransientFlag(bool flag) = 0;
    virtual bool GetTransientFlag() = 0;
    // Position and origin are read into caller-supplied Points, and a pointer of the same type is
    // returned.
    virtual Point* GetPosition(Point* out) = 0;
    virtual void SetPosition(const Point* position) = 0;
    virtual Point* GetOrigin(Point* out) = 0;
    virtual void SetOrigin(const Point* origin) = 0;
    virtual int GetOpacity() = 0;
    virtual void SetOpacity(int opacity) = 0;
    virtual bool CanMerge(ILayer* other) = 0;
    virtual void Merge(ILayer* other) = 0;
    // Reserved28 keeps its place right after Merge, at 27, so GetHintText and every later slot
    // keep their positions.
    virtual void Reserved28(IObject* unused) = 0;
    // Writes into a caller buffer of bufferSize bytes for the point given.
    virtual void GetHintText(const Point* at, char* buffer, int bufferSize) = 0;
    virtual void CropToSelection() = 0;
    virtual void DeleteSelection() = 0;
    virtual void Reserved32(IObject* unused) = 0;
    virtual void Reserved33(IObject* unused, IObject* unused2) = 0;
    virtual void Reserved34(IObject* unused) = 0;
    virtual void Reserved35() = 0;
    virtual void Reserved36() = 0;
    // The model, view and mask are read and replaced one at a time through these six slots.
    virtual IModel* GetModel() = 0;
    virtual IView* GetView() = 0;
    virtual IMask* GetMask() = 0;
    virtual void SetModel(IModel* model) = 0;
    virtual void SetView(IView* view) = 0;
    virtual void SetMask(IMask* mask) = 0;
    // A modified flag that callers clear, set and query through three slots.
    virtual void ClearModified() = 0;
    virtual void SetModified() = 0;
    virtual bool IsModified() = 0;
    virtual bool HasChildren() = 0;
    virtual IList* GetChildren() = 0;
};

class ILayerManager : public IObject {
public:
    virtual const char* GetProductClassName() = 0;
    virtual const char* GetDisplayName() = 0;
    virtual int GetVersion() = 0;
    virtual void GetPanelRect(Rect* out) = 0;
    virtual void SetPanelRect(const Rect* area) = 0;
    virtual void ShowPanel(IObject* parameter, bool flag) = 0;
    virtual void HidePanel(IObject* parameter, bool flag) = 0;
    virtual void UpdatePanel(IObject* parameter) = 0;
    virtual void DrawLayerInfo(ILayer* layer, DrawSurface* surface) = 0;
    virtual void DrawIcon(IObject* unused, DrawSurface* surface, const Rect* destination) = 0;
    virtual const char* GetLayerClassName() = 0;
    virtual bool IsEditable(ILayer* layer) = 0;
    virtual bool HostQuery2(ILayer* layer) = 0;
    virtual bool HostQuery3(ILayer* layer) = 0;
    // The three Query slots each pair a property record with a LayerInfo, which the layer manager
    // may change in place, and report the outcome as a bool.
    virtual bool QueryModelProperty(IModel* model, IModelProperty* property, LayerInfo* info) = 0;
    virtual bool QueryViewProperty(IView* view, IViewProperty* property, LayerInfo* info) = 0;
    virtual bool QueryMaskProperty(IMask* mask, IMaskProperty* property, LayerInfo* info) = 0;
    // A layer and its model, view and mask each come from a separate create slot.
    virtual ILayer* CreateLayer() = 0;
    virtual IModel* CreateModel() = 0;
    virtual IView* CreateView() = 0;
    virtual IMask* CreateMask() = 0;
    virtual IList* GetLayers() = 0;
    virtual const char* GetDefaultToolClassName() = 0;
};

}  // namespace ql
