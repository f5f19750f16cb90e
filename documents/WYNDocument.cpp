#include <new>

#include "ql/Document.h"
#include "ql/Export.h"
#include "ql/PlugIn.h"
#include "platform/Window.h"

namespace {

class WYNDocumentManager : public ql::IDocumentManager {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    const char* GetProductClassName() override { return "WYNDocument"; }
    const char* GetDisplayName() override { return "WYNドキュメント"; }
    int GetVersion() override { return 16; }
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{0, 0, 0, 0}; }
    void SetPanelRect(const ql::Rect*) override {}
    const char* GetDocumentClassName() override { return "WYNDocument"; }
    ql::IDocument* CreateDocument() override { return nullptr; }
    bool IsOwnKind(ql::IDocument*) override { return false; }
    bool QueryDocumentProperty(ql::IDocument*, ql::IDocumentProperty*, ql::DocumentInfo*) override { return true; }
    void GetDefaultPageManagers(ql::IList*, ql::IList*) override {}
    bool HostQuery1(ql::IObject*) override { return true; }
    ql::IList* GetDocuments() override { return &documents; }

private:
    ql::TList documents;
};

}  // namespace

QL_EXPORT int GetPlugInType()
{
    return ql::pkDocument;
}

QL_EXPORT ql::IDocumentManager* CreateDocumentManager()
{
    return new (std::nothrow) WYNDocumentManager();
}

QL_EXPORT void SetWindowHandle(platform::WindowHandle window)
{
    platform::SetModuleWindow(window);
}
