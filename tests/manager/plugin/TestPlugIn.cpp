// A plug-in module for the manager's tests, built in several variants. It
// reports what happens to it through QuorlinTestRecord, which the test
// program exports.
#include <cstdio>
#include <new>
#include <string>

#include "ql/Document.h"
#include "ql/Export.h"
#include "ql/Format.h"
#include "ql/Palette.h"
#include "ql/PlugIn.h"
#include "platform/Window.h"
#include "support/NullParts.h"

// Weak, so the module still loads in a process that does not define the function; its address is
// then null and Record does nothing.
extern "C" __attribute__((weak)) void QuorlinTestRecord(const char* event);

namespace {

// Appends the variant's id, so Record("create") in the layer_a variant logs "create layer_a"; the
// tests look events up by exactly these strings.
void Record(const std::string& event)
{
    if (QuorlinTestRecord)
        QuorlinTestRecord((event + " " + TP_ID).c_str());
}

// A static object whose destructor runs when the module's statics are torn down, on unloading or
// at process exit, logging "unload <id>".
struct UnloadRecorder {
    ~UnloadRecorder() { Record("unload"); }
} unloadRecorder;

// The slots every test object shares; a macro keeps the many interfaces short.
#define TP_OBJECT(what)                                                 \
    void Destroy() override                                             \
    {                                                                   \
        Record("destroy " what);                                        \
        delete this;                                                    \
    }                                                                   \
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}

// TP_ID doubles as the display name, which the tests' Ids listings read back.
#define TP_MANAGER_NAMES                                                \
    const char* GetProductClassName() override { return TP_CLASS; }    \
    const char* GetDisplayName() override { return TP_ID; }            \
    int GetVersion() override { return 16; }                           \
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{}; }   \
    void SetPanelRect(const ql::Rect*) override {}

// Empty overrides of the numbered host slots; the numbers given must be slots the interface
// declares, or override fails to compile.
#define TP_HOST(n) \
    void HostOperation##n(ql::IObject*) override {}

// Through TP_OBJECT a product logs "destroy palette <id>", e.g. "destroy palette palette" in the
// palette variant, then deletes itself.
class Palette : public test_support::NullPalette {
public:
    TP_OBJECT("palette")
};

class Brush : public ql::IBrush {
public:
    TP_OBJECT("brush")
    ql::IBrushProperty* CreateProperty() override { return nullptr; }
    ql::IBrushProperty* GetProperty(ql::IBrushProperty*) override { return nullptr; }
    void SetProperty(ql::IBrushProperty*) override {}
    void SetFlagA(bool) override {}
    bool GetFlagA() override { return false; }
    ql::IObject* GetContent() override { return nullptr; }
    void ClearMark() override {}
    void SetMark() override {}
    bool IsMarked() override { return false; }
};

// Trigger and tool products carry only the shared slots and empty host operations; they exist to
// be destroyed.
class Trigger : public ql::ITrigger {
public:
    TP_OBJECT("trigger")
    TP_HOST(3) TP_HOST(4) TP_HOST(5) TP_HOST(6) TP_HOST(7) TP_HOST(8)
};

class Tool : public ql::ITool {
public:
    TP_OBJECT("tool")
    TP_HOST(3) TP_HOST(4) TP_HOST(5) TP_HOST(6) TP_HOST(7) TP_HOST(8) TP_HOST(9) TP_HOST(10) TP_HOST(11)
    TP_HOST(12) TP_HOST(13) TP_HOST(14) TP_HOST(15) TP_HOST(16) TP_HOST(17) TP_HOST(18) TP_HOST(19) TP_HOST(20)
};

// Product lists are filled by the plug-in manager in real use; the test
// modules hold two products from the start so that their ending is observed.
template <class Product>
void AddProducts(ql::TList& list)
{
    // Two products per list give the teardown test two product destroy events to expect ahead of
    // each such manager's own.
    list.Add(new Product());
    list.Add(new Product());
}

class DocumentManager : public ql::IDocumentManager {
public:
    TP_OBJECT("manager")
    TP_MANAGER_NAMES
    const char* GetDocumentClassName() override { return TP_CLASS; }
    // Creates nothing, so this manager's list stays empty and teardown logs only the manager
    // itself.
    ql::IDocument* CreateDocument() override { return nullptr; }
    bool IsOwnKind(ql::IDocument*) override { return false; }
    bool QueryDocumentProperty(ql::IDocument*, ql::IDocumentProperty*, ql::DocumentInfo*) override { return true; }
    void GetDefaultPageManagers(ql::IList*, ql::IList*) override {}
    bool HostQuery1(ql::IObject*) override { return true; }
    // Hands out the member list itself, not a copy.
    ql::IList* GetDocuments() override { return &products; }
    ql::TList products;
};

class PageManager : public ql::IPageManager {
public:
    TP_OBJECT("manager")
    TP_MANAGER_NAMES
    const char* GetPageClassName() override { return TP_CLASS; }
    ql::IPage* CreatePage() override { return nullptr; }
    bool IsOwnKind(ql::IPage*) override { return false; }
    bool QueryPageProperty(ql::IPage*, ql::IPageProperty*, ql::PageInfo*) override { return true; }
    void GetDefaultLayerManagers(ql::IList*, ql::IList*) override {}
    bool HostQuery1(ql::IObject*) override { return true; }
    ql::IList* GetPages() override { return &products; }
    ql::TList products;
};

// Makes no layers or parts, so that the test sees the kind alone.
class LayerManager : public test_support::NullLayerManager<test_support::NullLayer, test_support::NullModel<>,
                                                           test_support::NullView<>, test_support::NullMask> {
public:
    LayerManager() : NullLayerManager(TP_CLASS, TP_ID) {}
    TP_OBJECT("manager")
    ql::ILayer* CreateLayer() override { return nullptr; }
    ql::IModel* CreateModel() override { return nullptr; }
    ql::IView* CreateView() override { return nullptr; }
    ql::IMask* CreateMask() override { return nullptr; }
};

class PaletteManager : public ql::IPaletteManager {
public:
    // Filled at construction, before the plug-in manager sees the object, so teardown has products
    // to destroy.
    PaletteManager() { AddProducts<Palette>(products); }
    TP_OBJECT("manager")
    TP_MANAGER_NAMES
    TP_HOST(8) TP_HOST(9) TP_HOST(10)
    const char* GetPaletteClassName() override { return TP_CLASS; }
    bool IsSingleton() override { return false; }
    bool HostQuery13(ql::IObject*) override { return false; }
    ql::IPalette* CreatePalette() override { return nullptr; }
    ql::IList* GetPalettes() override { return &products; }
    ql::TList products;
};

class BrushManager : public ql::IBrushManager {
public:
    BrushManager() { AddProducts<Brush>(products); }
    TP_OBJECT("manager")
    TP_MANAGER_NAMES
    TP_HOST(8) TP_HOST(9) TP_HOST(10) TP_HOST(11)
    bool IsSingleton() override { return false; }
    bool HostQuery13(ql::IObject*) override { return false; }
    ql::IBrush* CreateBrush() override { return nullptr; }
    ql::IList* GetBrushes() override { return &products; }
    ql::TList products;
};

class TriggerManager : public ql::ITriggerManager {
public:
    TriggerManager() { AddProducts<Trigger>(products); }
    TP_OBJECT("manager")
    TP_MANAGER_NAMES
    TP_HOST(8) TP_HOST(9) TP_HOST(10) TP_HOST(11)
    int GetTriggerCount() override { return 0; }
    ql::ITrigger* CreateTrigger(int) override { return nullptr; }
    ql::IList* GetTriggers() override { return &products; }
    ql::TList products;
};

class ToolManager : public ql::IToolManager {
public:
    ToolManager() { AddProducts<Tool>(products); }
    TP_OBJECT("manager")
    TP_MANAGER_NAMES
    TP_HOST(8) TP_HOST(9) TP_HOST(10)
    int GetToolCount() override { return 0; }
    ql::ITool* CreateTool(int) override { return nullptr; }
    ql::IList* GetTools() override { return &products; }
    TP_HOST(14) TP_HOST(15)
    ql::TList products;
};

class FormatManager : public ql::IFormatManager {
public:
    TP_OBJECT("manager")
    const char* GetName() override { return TP_CLASS; }
    const char* GetCaption() override { return TP_ID; }
    const char* GetImportFilter() override { return ""; }
    bool CanImportName(const char*) override { return false; }
    void CollectLayerManagers(ql::IList*, ql::IList*, ql::IObject*) override {}
    void Reserved8(ql::IObject*, ql::IObject*, ql::IObject*, ql::IObject*) override {}
    // Import and export always fail and no name or file is accepted, so a format variant only
    // registers and is destroyed.
    bool Import(ql::IModel*, const char*, ql::IObject*) override { return false; }
    const char* GetExportFilter() override { return ""; }
    bool CanExport(ql::IModel*) override { return false; }
    bool Export(const char*, ql::IModel*, ql::IObject*) override { return false; }
    bool CanImportFile(ql::IObject*, const char*, ql::IObject*) override { return false; }
};

class FilerManager : public ql::IFilerManager {
public:
    // No products, so teardown logs just "destroy manager <id>".
    TP_OBJECT("manager")
    TP_HOST(3) TP_HOST(4) TP_HOST(5) TP_HOST(6) TP_HOST(7)
};

class ConvertManager : public ql::IConvertManager {
public:
    TP_OBJECT("manager")
    TP_HOST(3) TP_HOST(4) TP_HOST(5) TP_HOST(6) TP_HOST(7) TP_HOST(8)
};

template <class Manager>
ql::IObject* Create()
{
    // Logged before allocating, so reaching the creation export shows even if nothrow new yields
    // null; the scan tests check rejected variants never log it.
    Record("create");
    return new (std::nothrow) Manager();
}

}  // namespace

#ifndef TP_NO_GET_TYPE
// Logs "type" on each call; the scan test uses its position to see the window came first, and a
// variant built with TP_NO_GET_TYPE lacks this export.
QL_EXPORT int GetPlugInType()
{
    Record("type");
    return TP_KIND;
}
#endif

QL_EXPORT void SetWindowHandle(platform::WindowHandle window)
{
    // 64 bytes hold "window " plus any pointer as %p prints it; the scan test expects the form
    // "0x1234".
    char text[64];
    std::snprintf(text, sizeof text, "window %p", static_cast<void*>(window));
    Record(text);
}

// The creation export the variant offers, named by TP_EXPORT (1..10 as the
// kind codes); by default the one that matches its kind.
#ifndef TP_EXPORT
#define TP_EXPORT TP_KIND
#endif
#if TP_EXPORT == 1
// Only one creation export is compiled per variant; when TP_EXPORT differs from TP_KIND the module
// declares one kind but exports another kind's creator, and a value outside 1 to 10 leaves no
// creation export at all.
QL_EXPORT ql::IDocumentManager* CreateDocumentManager() { return static_cast<ql::IDocumentManager*>(Create<DocumentManager>()); }
#elif TP_EXPORT == 2
QL_EXPORT ql::IPageManager* CreatePageManager() { return static_cast<ql::IPageManager*>(Create<PageManager>()); }
#elif TP_EXPORT == 3
QL_EXPORT ql::ILayerManager* CreateLayerManager() { return static_cast<ql::ILayerManager*>(Create<LayerManager>()); }
#elif TP_EXPORT == 4
QL_EXPORT ql::IPaletteManager* CreatePaletteManager() { return static_cast<ql::IPaletteManager*>(Create<PaletteManager>()); }
#elif TP_EXPORT == 5
QL_EXPORT ql::IBrushManager* CreateBrushManager() { return static_cast<ql::IBrushManager*>(Create<BrushManager>()); }
#elif TP_EXPORT == 6
QL_EXPORT ql::ITriggerManager* CreateTriggerManager() { return static_cast<ql::ITriggerManager*>(Create<TriggerManager>()); }
#elif TP_EXPORT == 7
QL_EXPORT ql::IToolManager* CreateToolManager() { return static_cast<ql::IToolManager*>(Create<ToolManager>()); }
#elif TP_EXPORT == 8
QL_EXPORT ql::IFormatManager* CreateFormatManager() { return static_cast<ql::IFormatManager*>(Create<FormatManager>()); }
#elif TP_EXPORT == 9
QL_EXPORT ql::IFilerManager* CreateFilerManager() { return static_cast<ql::IFilerManager*>(Create<FilerManager>()); }
#elif TP_EXPORT == 10
QL_EXPORT ql::IConvertManager* CreateConvertManager() { return static_cast<ql::IConvertManager*>(Create<ConvertManager>()); }
#endif
