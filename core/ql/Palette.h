/*
 * Declares palettes, brushes, tools, triggers and commands, each with a manager that makes them
 * and returns a list of them, plus the client. The client holds two points, two handles, two texts
 * and a busy flag. A palette carries a model, a mask and a mark flag, and a brush carries an
 * object as its content and a mark flag. Tools, triggers and commands expose mostly host-only
 * slots. Their layout matters more than their names: adding, removing or reordering a slot shifts
 * every later one.
 */
#pragma once

#include "ql/Layer.h"

namespace ql {

// Slots that only the host calls carry neutral names; the system keeps their
// positions so that host-side plug-ins line up.

class IPalette : public IObject {
public:
    virtual const char* GetName() = 0;
    virtual void SetName(const char* name) = 0;
    virtual IPaletteProperty* CreateProperty() = 0;
    virtual IPaletteProperty* GetProperty(IPaletteProperty* property) = 0;
    virtual void SetProperty(IPaletteProperty* property) = 0;
    // Write takes the version through a pointer and Read by value, as for documents, pages and
    // layers.
    virtual bool Write(IWriter* writer, int* version) = 0;
    virtual bool Read(IReader* reader, int version) = 0;
    // A saved flag that callers set and read.
    virtual void SetSavedFlag(bool flag) = 0;
    virtual bool GetSavedFlag() = 0;
    virtual IModel* GetModel() = 0;
    virtual IMask* GetMask() = 0;
    // Selects an entry given as a cell, the same cell kind a model creates.
    virtual void SelectEntry(ICell* cell) = 0;
    // One mark flag handled through three slots: clear, set and query.
    virtual void ClearMark() = 0;
    virtual void SetMark() = 0;
    virtual bool IsMarked() = 0;
};

class IPaletteManager : public IObject {
public:
    virtual const char* GetProductClassName() = 0;
    virtual const char* GetDisplayName() = 0;
    virtual int GetVersion() = 0;
    virtual void GetPanelRect(Rect* out) = 0;
    virtual void SetPanelRect(const Rect* area) = 0;
    // The numbers in these neutral names are slot positions, counting the first slot after Notify
    // as 3. Here GetProductClassName is 3 through SetPanelRect at 7, so the host operations are 8
    // to 10.
    virtual void HostOperation8(IObject* object) = 0;
    virtual void HostOperation9(IObject* object) = 0;
    virtual void HostOperation10(IObject* object) = 0;
    virtual const char* GetPaletteClassName() = 0;
    // IsSingleton sits at 12 and HostQuery13 at 13, matching its name.
    virtual bool IsSingleton() = 0;
    virtual bool HostQuery13(IObject* object) = 0;
    // CreatePalette makes palettes one at a time, and GetPalettes returns the list of them.
    virtual IPalette* CreatePalette() = 0;
    virtual IList* GetPalettes() = 0;
};

class IBrush : public IObject {
public:
    virtual IBrushProperty* CreateProperty() = 0;
    virtual IBrushProperty* GetProperty(IBrushProperty* property) = 0;
    virtual void SetProperty(IBrushProperty* property) = 0;
    virtual void SetFlagA(bool flag) = 0;
    virtual bool GetFlagA() = 0;
    // Returns the content as a plain IObject, so a caller must know its concrete kind.
    virtual IObject* GetContent() = 0;
    virtual void ClearMark() = 0;
    virtual void SetMark() = 0;
    virtual bool IsMarked() = 0;
};

class IBrushManager : public IObject {
public:
    virtual const char* GetProductClassName() = 0;
    virtual const char* GetDisplayName() = 0;
    virtual int GetVersion() = 0;
    virtual void GetPanelRect(Rect* out) = 0;
    virtual void SetPanelRect(const Rect* area) = 0;
    virtual void HostOperation8(IObject* object) = 0;
    virtual void HostOperation9(IObject* object) = 0;
    virtual void HostOperation10(IObject* object) = 0;
    // Unlike the palette manager, slot 11 here is a host operation rather than a class-name
    // getter, so IsSingleton still lands at 12.
    virtual void HostOperation11(IObject* object) = 0;
    virtual bool IsSingleton() = 0;
    virtual bool HostQuery13(IObject* object) = 0;
    virtual IBrush* CreateBrush() = 0;
    virtual IList* GetBrushes() = 0;
};

class ITool : public IObject {
public:
    virtual void HostOperation3(IObject* object) = 0;
    virtual void HostOperation4(IObject* object) = 0;
    virtual void HostOperation5(IObject* object) = 0;
    virtual void HostOperation6(IObject* object) = 0;
    virtual void HostOperation7(IObject* object) = 0;
    virtual void HostOperation8(IObject* object) = 0;
    virtual void HostOperation9(IObject* object) = 0;
    virtual void HostOperation10(IObject* object) = 0;
    virtual void HostOperation11(IObject* object) = 0;
    virtual void HostOperation12(IObject* object) = 0;
    virtual void HostOperation13(IObject* object) = 0;
    virtual void HostOperation14(IObject* object) = 0;
    virtual void HostOperation15(IObject* object) = 0;
    virtual void HostOperation16(IObject* object) = 0;
    virtual void HostOperation17(IObject* object) = 0;
    virtual void HostOperation18(IObject* object) = 0;
    virtual void HostOperation19(IObject* object) = 0;
    virtual void HostOperation20(IObject* object) = 0;
};

class IToolManager : public IObject {
public:
    virtual const char* GetProductClassName() = 0;
    virtual const char* GetDisplayName() = 0;
    virtual int GetVersion() = 0;
    virtual void GetPanelRect(Rect* out) = 0;
    virtual void SetPanelRect(const Rect* area) = 0;
    virtual void HostOperation8(IObject* object) = 0;
    virtual void HostOperation9(IObject* object) = 0;
    virtual void HostOperation10(IObject* object) = 0;
    // GetToolCount and CreateTool go together: a tool is made by index, and the count bounds the
    // indexes a caller asks for.
    virtual int GetToolCount() = 0;
    virtual ITool* CreateTool(int index) = 0;
    virtual IList* GetTools() = 0;
    virtual void HostOperation14(IObject* object) = 0;
    virtual void HostOperation15(IObject* object) = 0;
};

class ITrigger : public IObject {
public:
    virtual void HostOperation3(IObject* object) = 0;
    virtual void HostOperation4(IObject* object) = 0;
    virtual void HostOperation5(IObject* object) = 0;
    virtual void HostOperation6(IObject* object) = 0;
    virtual void HostOperation7(IObject* object) = 0;
    virtual void HostOperation8(IObject* object) = 0;
};

class ITriggerManager : public IObject {
public:
    virtual const char* GetProductClassName() = 0;
    virtual const char* GetDisplayName() = 0;
    virtual int GetVersion() = 0;
    virtual void GetPanelRect(Rect* out) = 0;
    virtual void SetPanelRect(const Rect* area) = 0;
    virtual void HostOperation8(IObject* object) = 0;
    virtual void HostOperation9(IObject* object) = 0;
    virtual void HostOperation10(IObject* object) = 0;
    virtual void HostOperation11(IObject* object) = 0;
    // Triggers follow the same count-and-index pattern as tools, one slot later because of the
    // extra host operation at 11.
    virtual int GetTriggerCount() = 0;
    virtual ITrigger* CreateTrigger(int index) = 0;
    virtual IList* GetTriggers() = 0;
};

// Slot 7 takes one 32-bit argument: the client's RunAndRelease calls it.
class ICommand : public IObject {
public:
    virtual void HostOperation3(IObject* object) = 0;
    virtual void HostOperation4(IObject* object) = 0;
    virtual void HostOperation5(IObject* object) = 0;
    virtual void HostOperation6(IObject* object) = 0;
    // Run is the slot at position 7, after HostOperation6. Any slot added above it would move Run
    // away from the position the note relies on.
    virtual void Run(int argument) = 0;
    virtual void HostOperation8(IObject* object) = 0;
    virtual void HostOperation9(IObject* object) = 0;
    virtual void HostOperation10(IObject* object) = 0;
};

class IClient : public IObject {
public:
    // The two point getters fill caller-supplied Points and return a pointer of that type.
    virtual Point* GetFirstPoint(Point* out) = 0;
    virtual Point* GetSecondPoint(Point* out) = 0;
    virtual IObject* GetFirstHandle() = 0;
    virtual IObject* GetSecondHandle() = 0;
    virtual void SetFirstPoint(const Point* point) = 0;
    virtual void SetSecondPoint(const Point* point) = 0;
    virtual void SetFirstHandle(IObject* handle) = 0;
    virtual void SetSecondHandle(IObject* handle) = 0;
    // A busy flag that the client sets, clears and reports through three slots.
    virtual void SetBusy() = 0;
    virtual void ClearBusy() = 0;
    virtual bool IsBusy() = 0;
    // Takes the command as a plain IObject together with the 32-bit argument that reaches its Run
    // slot.
    virtual void RunAndRelease(IObject* object, int argument) = 0;
    virtual void DestroyLayer(ILayer* layer) = 0;
    virtual void SetFirstText(const char* text) = 0;
    virtual void SetSecondText(const char* text) = 0;
    // Returns the client's list of objects through the shared IList interface.
    virtual IList* GetObjects() = 0;
};

}  // namespace ql
