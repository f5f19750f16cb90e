#include <cstring>
#include <new>

#include "Document.h"
#include "ql/Export.h"
#include "ql/PlugIn.h"
#include "platform/Window.h"

namespace {

// The board game keeps four bytes of document settings that nothing reads.
struct WYNDocumentData {
    unsigned char bytes[4];
};

using WYNDocumentProperty = ql::TProperty<ql::IDocumentProperty, WYNDocumentData>;

// The board-game document: a board page and a tip buffer page. Its record is
// empty; pages and palettes carry everything that is saved.
class WYNDocument : public ql::TDocument<WYNDocumentProperty> {
public:
    bool Write(ql::IWriter*, int* version) override
    {
        *version = 100;
        return true;
    }

    bool Read(ql::IReader*, int) override { return true; }

    // The two pages a new document starts with get their own names; later
    // pages are numbered as if those two had been the first and second.
    void NameNewPage(ql::IPage* page) override
    {
        if (pageCounter == 0)
            page->SetName("ボード");
        else if (pageCounter == 1)
            page->SetName("チップ");
        else
            page->SetName(PageName(int64_t{pageCounter} + 1).c_str());
        pageCounter = ql::NextCount(pageCounter);
    }
};

ql::IPageManager* FindPageManager(ql::IList* managers, const char* pageClassName)
{
    return static_cast<ql::IPageManager*>(ql::FindIf(managers, [pageClassName](ql::IObject* item) {
        auto* manager = dynamic_cast<ql::IPageManager*>(item);
        return manager && std::strcmp(manager->GetPageClassName(), pageClassName) == 0;
    }));
}

class WYNDocumentManager : public ql::TDocumentManager<WYNDocument> {
public:
    const char* GetProductClassName() override { return "WYNDocument"; }
    const char* GetDisplayName() override { return "WYNドキュメント"; }
    int GetVersion() override { return 16; }
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{0, 0, 0, 0}; }
    void SetPanelRect(const ql::Rect*) override {}
    const char* GetDocumentClassName() override { return "WYNDocument"; }
    bool IsOwnKind(ql::IDocument*) override { return false; }
    bool QueryDocumentProperty(ql::IDocument*, ql::IDocumentProperty*, ql::DocumentInfo*) override { return true; }

    // A page kind that is not installed is left out.
    void GetDefaultPageManagers(ql::IList* out, ql::IList* availablePageManagers) override
    {
        for (const char* pageClassName : {"WYNBoardPage", "WYNBufferPage"}) {
            if (ql::IPageManager* manager = FindPageManager(availablePageManagers, pageClassName))
                out->Add(manager);
        }
    }

    bool HostQuery1(ql::IObject*) override { return true; }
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
