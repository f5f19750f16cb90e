#include <cstdio>
#include <string>
#include <utility>

#include "Host.h"
#include "platform/Text.h"

namespace quorlin {

namespace {

std::string lastError;

void KeepError(qlpim::IPlugInManager*, const char* message)
{
    lastError = platform::ShiftJisToUtf8(message);
}

}  // namespace

std::string TakeLastError()
{
    return std::exchange(lastError, std::string());
}

PlugIns::PlugIns(const std::string& directory, platform::WindowHandle window)
    : manager(QLCreatePlugInManager(directory.c_str(), window))
{
    if (!manager)
        throw Failure("out of memory");
    manager->SetErrorHandler(KeepError);
}

PlugIns::~PlugIns()
{
    manager->Destroy();
}

namespace {

struct Registry {
    const char* title;
    ql::IList* (qlpim::IPlugInManager::*list)();
    const char* (*className)(ql::IObject* manager);
};

template <class Manager>
const char* ProductName(ql::IObject* manager)
{
    return static_cast<Manager*>(manager)->GetProductClassName();
}

const Registry kRegistries[] = {
    {"document", &qlpim::IPlugInManager::GetDocumentManagers,
     [](ql::IObject* m) { return static_cast<ql::IDocumentManager*>(m)->GetDocumentClassName(); }},
    {"page", &qlpim::IPlugInManager::GetPageManagers,
     [](ql::IObject* m) { return static_cast<ql::IPageManager*>(m)->GetPageClassName(); }},
    {"layer", &qlpim::IPlugInManager::GetLayerManagers,
     [](ql::IObject* m) { return static_cast<ql::ILayerManager*>(m)->GetLayerClassName(); }},
    {"palette", &qlpim::IPlugInManager::GetPaletteManagers,
     [](ql::IObject* m) { return static_cast<ql::IPaletteManager*>(m)->GetPaletteClassName(); }},
    {"brush", &qlpim::IPlugInManager::GetBrushManagers, ProductName<ql::IBrushManager>},
    {"trigger", &qlpim::IPlugInManager::GetTriggerManagers, ProductName<ql::ITriggerManager>},
    {"tool", &qlpim::IPlugInManager::GetToolManagers, ProductName<ql::IToolManager>},
    {"format", &qlpim::IPlugInManager::GetFormatManagers,
     [](ql::IObject* m) { return static_cast<ql::IFormatManager*>(m)->GetName(); }},
    {"filer", &qlpim::IPlugInManager::GetFilerManagers, [](ql::IObject*) { return "-"; }},
    {"convert", &qlpim::IPlugInManager::GetConvertManagers, [](ql::IObject*) { return "-"; }},
};

}  // namespace

int ListPlugIns(const Invocation& invocation)
{
    if (invocation.arguments.size() > 1)
        throw UsageError("plugins takes at most one directory");
    const std::string directory =
        invocation.arguments.empty() ? invocation.pluginDirectory : invocation.arguments[0];
    PlugIns plugIns(directory);
    for (const auto& registry : kRegistries) {
        ql::IList* managers = (plugIns.get()->*registry.list)();
        std::printf("%s managers: %d\n", registry.title, managers->GetCount());
        int index = 0;
        ql::ForEach(managers, [&](ql::IObject* manager) {
            std::printf("  %d  %s\n", index++, platform::ShiftJisToUtf8(registry.className(manager)).c_str());
        });
    }
    return 0;
}

}  // namespace quorlin
