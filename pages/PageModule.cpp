#include <cstring>
#include <new>

#include "Page.h"
#include "PagePropertyDialog.h"
#include "ql/Export.h"
#include "ql/PlugIn.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

// Built twice: once as the board page module, once as the buffer page module.
#if defined(WYN_BOARD_PAGE)
#define PAGE_CLASS WYNBoardPage
#define PAGE_MANAGER_CLASS WYNBoardPageManager
#define PAGE_DATA WYNBoardPageData
#define PAGE_CLASS_NAME "WYNBoardPage"
#define PAGE_DISPLAY_NAME "WYN ボードページ"
#define PAGE_CAPTION "ボードページの設定"
#define PAGE_OFFERED_SIZE {640, 480}
#elif defined(WYN_BUFFER_PAGE)
#define PAGE_CLASS WYNBufferPage
#define PAGE_MANAGER_CLASS WYNBufferPageManager
#define PAGE_DATA WYNBufferPageData
#define PAGE_CLASS_NAME "WYNBufferPage"
#define PAGE_DISPLAY_NAME "WYN バッファページ"
#define PAGE_CAPTION "バッファページの設定"
#define PAGE_OFFERED_SIZE {256, 256}
#else
#error "build as the board page or the buffer page"
#endif

namespace pages {

namespace {

#if defined(WYN_BOARD_PAGE)
const char* const kDefaultLayers[] = {"BasicGroupLayer", "WYNRouteMapLayer", "BasicGroupLayer"};
const char* const kFirstLayerNames[] = {"背景", "ルートマップ", "キャラクタ類"};
#else
const char* const kDefaultLayers[] = {"TipPaletteLayer"};
const char* const kFirstLayerNames[] = {"チップバッファ"};
#endif

constexpr int kFirstLayerCount = sizeof kFirstLayerNames / sizeof kFirstLayerNames[0];
constexpr int kMinimumSide = 1;
constexpr int kMaximumSide = ql::kMaxPageSide;

// Four bytes that are exchanged with the page property and saved, never read.
struct PAGE_DATA {
    uint8_t bytes[4];
};

using PageProperty = ql::TProperty<ql::IPageProperty, PAGE_DATA>;

class PAGE_CLASS : public ql::TPage<PageProperty> {
public:
    // The page's first layers get the kind's fixed names, later ones the
    // generic base name and number.
    void NameNewLayer(ql::ILayer* layer, const char* baseName) override
    {
        if (namedLayerCount >= 0 && namedLayerCount < kFirstLayerCount) {
            layer->SetName(kFirstLayerNames[namedLayerCount]);
            namedLayerCount = ql::NextCount(namedLayerCount);
            return;
        }
        TPage::NameNewLayer(layer, baseName);
    }

    // The whole pixel memory, row padding included, goes black.
    void DrawBackground(ql::DrawSurface* surface, ql::IObject*, ql::IObject*) override
    {
        if (surface && surface->pixels && surface->stride > 0 && surface->height > 0)
            std::memset(surface->pixels, 0, static_cast<size_t>(surface->stride) * surface->height);
    }
};

// The size dialog: both sides between 1 and 4096. Values out of that range
// are refused, so that no page asks its layers for pictures of sizes no
// editor can hold.
class PageSizeProcedure : public platform::DialogProcedure {
public:
    explicit PageSizeProcedure(ql::Extent size) : size(size) {}

    void OnStart(platform::Dialog& dialog) override
    {
        dialog.SetUpDownRange(kWidthUpDown, kMinimumSide, kMaximumSide);
        dialog.SetUpDownPosition(kWidthUpDown, size.width);
        dialog.SetUpDownRange(kHeightUpDown, kMinimumSide, kMaximumSide);
        dialog.SetUpDownPosition(kHeightUpDown, size.height);
    }
    void OnCommand(platform::Dialog&, int, platform::Notification) override {}
    void OnOk(platform::Dialog& dialog) override
    {
        bool widthOk = false;
        bool heightOk = false;
        const int width = dialog.Int(kWidthEdit, &widthOk, false);
        const int height = dialog.Int(kHeightEdit, &heightOk, false);
        if (!widthOk || !heightOk || !InRange(width) || !InRange(height))
            return;
        size = ql::Extent{width, height};
        dialog.End(platform::kIdOk);
    }
    void OnCancel(platform::Dialog& dialog) override { dialog.End(platform::kIdCancel); }

    ql::Extent size;

private:
    static bool InRange(int side) { return side >= kMinimumSide && side <= kMaximumSide; }
};

ql::ILayerManager* FindLayerManager(ql::IList* layerManagers, const char* className)
{
    return static_cast<ql::ILayerManager*>(ql::FindIf(layerManagers, [&](ql::IObject* manager) {
        return std::strcmp(static_cast<ql::ILayerManager*>(manager)->GetLayerClassName(), className) == 0;
    }));
}

class PAGE_MANAGER_CLASS : public ql::TPageManager<PAGE_CLASS> {
public:
    const char* GetProductClassName() override { return PAGE_CLASS_NAME; }
    const char* GetDisplayName() override { return PAGE_DISPLAY_NAME; }
    int GetVersion() override { return 16; }
    void GetPanelRect(ql::Rect* out) override { *out = ql::Rect{0, 0, 0, 0}; }
    void SetPanelRect(const ql::Rect*) override {}
    const char* GetPageClassName() override { return PAGE_CLASS_NAME; }
    bool IsOwnKind(ql::IPage* page) override { return dynamic_cast<PAGE_CLASS*>(page) != nullptr; }
    bool HostQuery1(ql::IObject*) override { return true; }

    // A page without a size is offered the kind's size; the size shown is
    // written back whether or not the dialog was confirmed.
    bool QueryPageProperty(ql::IPage*, ql::IPageProperty*, ql::PageInfo* info) override
    {
        ql::Extent size = info->size;
        if (size.width == 0 || size.height == 0)
            size = PAGE_OFFERED_SIZE;
        PageSizeProcedure procedure(size);
        const int result = platform::ServiceFor(platform::ModuleWindow())
                               .RunModal(PagePropertyDialog(PAGE_CAPTION), procedure);
        info->size = result == platform::kIdOk ? procedure.size : size;
        return result == platform::kIdOk;
    }

    // Kinds that are not installed are left out without notice.
    void GetDefaultLayerManagers(ql::IList* out, ql::IList* layerManagers) override
    {
        for (const char* className : kDefaultLayers)
            if (ql::ILayerManager* manager = FindLayerManager(layerManagers, className))
                out->Add(manager);
    }
};

}  // namespace

}  // namespace pages

QL_EXPORT int GetPlugInType()
{
    return ql::pkPage;
}

QL_EXPORT ql::IPageManager* CreatePageManager()
{
    return new (std::nothrow) pages::PAGE_MANAGER_CLASS();
}

QL_EXPORT void SetWindowHandle(platform::WindowHandle window)
{
    platform::SetModuleWindow(window);
}
