#include <new>

#include "ql/Document.h"
#include "ql/Export.h"
#include "ql/PlugIn.h"
#include "platform/Window.h"

// Built twice: once as the board page module, once as the buffer page module.
#if defined(WYN_BOARD_PAGE)
#define PAGE_CLASS_NAME "WYNBoardPage"
#define PAGE_DISPLAY_NAME "WYN ボードページ"
#elif defined(WYN_BUFFER_PAGE)
#define PAGE_CLASS_NAME "WYNBufferPage"
#define PAGE_DISPLAY_NAME "WYN バッファページ"
#else
#error "build as the board page or the buffer page"
#endif

namespace {

class PageManager : public ql::IPageManager {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    const char* GetProductClassName() override { return PAGE_CLASS_NAME; }
    const char* GetDisplayName() override { return PAGE_DISPLAY_NAME; }
    int GetVersion() override { return 16; }
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{0, 0, 0, 0}; }
    void SetPanelRect(const ql::Rect*) override {}
    const char* GetPageClassName() override { return PAGE_CLASS_NAME; }
    ql::IPage* CreatePage() override { return nullptr; }
    bool IsOwnKind(ql::IPage*) override { return false; }
    bool QueryPageProperty(ql::IPage*, ql::IPageProperty*, ql::PageInfo*) override { return false; }
    void GetDefaultLayerManagers(ql::IList*, ql::IList*) override {}
    bool HostQuery1(ql::IObject*) override { return true; }
    ql::IList* GetPages() override { return &pages; }

private:
    ql::TList pages;
};

}  // namespace

QL_EXPORT int GetPlugInType()
{
    return ql::pkPage;
}

QL_EXPORT ql::IPageManager* CreatePageManager()
{
    return new (std::nothrow) PageManager();
}

QL_EXPORT void SetWindowHandle(platform::WindowHandle window)
{
    platform::SetModuleWindow(window);
}
