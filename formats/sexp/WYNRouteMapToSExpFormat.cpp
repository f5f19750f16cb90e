#include <new>

#include "ql/Export.h"
#include "ql/Format.h"
#include "ql/PlugIn.h"
#include "platform/Window.h"

namespace {

class WYNRouteMapToSExpFormat : public ql::IFormatManager {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    const char* GetName() override { return "WYNRouteMapToSExpFormat"; }
    const char* GetCaption() override { return "Nemb S式"; }
    const char* GetImportFilter() override { return kFilter; }
    bool CanImportName(const char*) override { return false; }
    void CollectLayerManagers(ql::IList*, ql::IList*, ql::IObject*) override {}
    void Reserved8(ql::IObject*, ql::IObject*, ql::IObject*, ql::IObject*) override {}
    bool Import(ql::IModel*, const char*, ql::IObject*) override { return false; }
    const char* GetExportFilter() override { return kFilter; }
    bool CanExport(ql::IModel*) override { return false; }
    bool Export(const char*, ql::IModel*, ql::IObject*) override { return false; }
    bool CanImportFile(ql::IObject*, const char*, ql::IObject*) override { return false; }

private:
    static constexpr char kFilter[] = "Nemb S式(*.nbx)\0*.nbx\0";
};

}  // namespace

QL_EXPORT int GetPlugInType()
{
    return ql::pkFormat;
}

QL_EXPORT ql::IFormatManager* CreateFormatManager()
{
    return new (std::nothrow) WYNRouteMapToSExpFormat();
}

QL_EXPORT void SetWindowHandle(platform::WindowHandle window)
{
    platform::SetModuleWindow(window);
}
