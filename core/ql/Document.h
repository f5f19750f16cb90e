/*
 * Declares the abstract interfaces for documents, pages and the managers that make them. Each is a
 * set of pure virtual slots on IObject, so objects are ended through Destroy. A manager names its
 * kind, makes objects through CreatePage or CreateDocument, tells its own objects apart with
 * IsOwnKind, and returns a list through GetPages or GetDocuments. A document returns lists of
 * pages, palettes and auxiliary items, and a page returns its layers. Both are saved and loaded
 * through IWriter and IReader with a version number.
 */
#pragma once

#include "ql/Layer.h"

namespace ql {

class IPage : public IObject {
public:
    virtual const char* GetName() = 0;
    virtual void SetName(const char* name) = 0;
    virtual IPageProperty* CreateProperty() = 0;
    virtual IPageProperty* GetProperty(IPageProperty* property) = 0;
    virtual void SetProperty(IPageProperty* property) = 0;
    // Write takes the version through a pointer and Read takes it by value, so a save can hand
    // back the version it used and a load is told which one to read.
    virtual bool Write(IWriter* writer, int* version) = 0;
    virtual bool Read(IReader* reader, int version) = 0;
    // Fills storage the caller provides and returns an Extent pointer, the same out-parameter
    // pattern the layer and client getters follow.
    virtual Extent* GetSize(Extent* out) = 0;
    virtual void SetSize(const Extent* size) = 0;
    virtual void SetDefaultPage(bool flag) = 0;
    virtual bool IsDefaultPage() = 0;
    virtual void SetTransientFlag(bool flag) = 0;
    virtual bool GetTransientFlag() = 0;
    virtual IList* GetLayers() = 0;
    // Each of the three Init calls works with a LayerInfo, a fixed name of kInfoNameSize (1024)
    // characters plus a size, next to the given property record.
    virtual void InitModelProperty(IModel* model, IModelProperty* property, LayerInfo* info) = 0;
    virtual void InitViewProperty(IView* view, IViewProperty* property, LayerInfo* info) = 0;
    virtual void InitMaskProperty(IMask* mask, IMaskProperty* property, LayerInfo* info) = 0;
    virtual void NameNewLayer(ILayer* layer, const char* baseName) = 0;
    virtual void DrawBackground(DrawSurface* surface, IObject* unused, IObject* unused2) = 0;
};

class IPageManager : public IObject {
public:
    virtual const char* GetProductClassName() = 0;
    virtual const char* GetDisplayName() = 0;
    virtual int GetVersion() = 0;
    virtual void GetPanelRect(Rect* out) = 0;
    virtual void SetPanelRect(const Rect* area) = 0;
    virtual const char* GetPageClassName() = 0;
    virtual IPage* CreatePage() = 0;
    virtual bool IsOwnKind(IPage* page) = 0;
    virtual bool QueryPageProperty(IPage* page, IPageProperty* property, PageInfo* info) = 0;
    virtual void GetDefaultLayerManagers(IList* out, IList* layerManagers) = 0;
    virtual bool HostQuery1(IObject* object) = 0;
    virtual IList* GetPages() = 0;
};

class IDocument : public IObject {
public:
    virtual const char* GetName() = 0;
    virtual void SetName(const char* name) = 0;
    virtual IDocumentProperty* CreateProperty() = 0;
    virtual IDocumentProperty* GetProperty(IDocumentProperty* property) = 0;
    virtual void SetProperty(IDocumentProperty* property) = 0;
    virtual bool Write(IWriter* writer, int* version) = 0;
    virtual bool Read(IReader* reader, int version) = 0;
    virtual IList* GetPalettes() = 0;
    virtual IList* GetAuxiliaryList() = 0;
    virtual IList* GetPages() = 0;
    virtual void InitPageProperty(IPageProperty* property) = 0;
    virtual void NameNewPage(IPage* page) = 0;
    virtual void NameAuxiliaryItem(IObject* item) = 0;
    // Attributes are found by a string key. The getter copies into a buffer of bufferSize bytes
    // and reports success as a bool, while the setter takes raw bytes with an explicit size, so a
    // value need not be text.
    virtual bool GetAttribute(const char* key, char* buffer, int bufferSize) = 0;
    virtual void SetAttribute(const char* key, const void* data, int size) = 0;
};

class IDocumentManager : public IObject {
public:
    virtual const char* GetProductClassName() = 0;
    virtual const char* GetDisplayName() = 0;
    virtual int GetVersion() = 0;
    virtual void GetPanelRect(Rect* out) = 0;
    virtual void SetPanelRect(const Rect* area) = 0;
    virtual const char* GetDocumentClassName() = 0;
    virtual IDocument* CreateDocument() = 0;
    virtual bool IsOwnKind(IDocument* document) = 0;
    virtual bool QueryDocumentProperty(IDocument* document, IDocumentProperty* property, DocumentInfo* info) = 0;
    virtual void GetDefaultPageManagers(IList* out, IList* availablePageManagers) = 0;
    virtual bool HostQuery1(IObject* object) = 0;
    virtual IList* GetDocuments() = 0;
};

}  // namespace ql
