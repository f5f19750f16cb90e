/*
 * Builds the host's plug-in manager over a directory that is checked first, keeps the manager's
 * error reports in one file-level string that TakeLastError hands out and clears, and carries out
 * the plugins command. The constructor installs the error handler after the base is built, so only
 * reports made after that point are kept. The command walks a table of registries; each row pairs
 * a title with the manager's list getter and a function that names one entry. It prints each
 * list's count and names, then the modules the scan skipped.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "Host.h"
#include "platform/Text.h"

namespace quorlin {

namespace {

// Shared by KeepError and TakeLastError; it holds only the latest report, because each new message
// replaces the one before.
std::string lastError;

// The manager argument is not used; the message arrives in Shift JIS and is kept as UTF-8.
void KeepError(qlpim::IPlugInManager*, const char* message)
{
    lastError = platform::ShiftJisToUtf8(message);
}

// The manager scans whatever it is given and finds nothing where there is no
// directory; a user who named a wrong one is told so instead.
const char* ExistingDirectory(const std::string& directory)
{
    // The error_code overloads report a filesystem error as false instead of throwing, so such a
    // path is refused with one of the two messages below.
    std::error_code error;
    if (!std::filesystem::exists(directory, error))
        throw Failure(directory + ": no such plug-in directory");
    if (!std::filesystem::is_directory(directory, error))
        throw Failure(directory + ": a plug-in directory must be a directory");
    // The pointer belongs to the caller's string and is passed straight into the base constructor.
    return directory.c_str();
}

}  // namespace

std::string TakeLastError()
{
    // Leaves an empty string behind, so a second call with no report in between returns empty.
    return std::exchange(lastError, std::string());
}

PlugIns::PlugIns(const std::string& directory, platform::WindowHandle window)
    : qlpim::PlugIns(ExistingDirectory(directory), window)
{
    // The handler is set only after this check, so messages from the scan itself are not kept.
    if (!*this)
        throw Failure("out of memory");
    get()->SetErrorHandler(KeepError);
}

namespace {

// One section of the plugins listing: its title, the manager member that returns that kind's list,
// and a function turning one entry into the name printed.
struct Registry {
    const char* title;
    ql::IList* (qlpim::IPlugInManager::*list)();
    const char* (*className)(ql::IObject* manager);
};

// The entry is cast to Manager without any check, so this function must be paired only with the
// list of that kind.
template <class Manager>
const char* ProductName(ql::IObject* manager)
{
    return static_cast<Manager*>(manager)->GetProductClassName();
}

// The listing follows this order; filer and convert entries print "-" because no name is taken
// from them.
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

// A module file the scan passed over is what a user most wants to hear about
// when a kind is missing from the registries.
void PrintSkippedModules(qlpim::IPlugInManager* manager)
{
    // Printed after every registry; indices run from 0 to count minus 1.
    for (int i = 0; i < manager->GetSkippedModuleCount(); ++i)
        std::printf("skipped: %s: %s\n", manager->GetSkippedModulePath(i), manager->GetSkippedModuleReason(i));
}

}  // namespace

int ListPlugIns(const Invocation& invocation)
{
    // With no argument, the invocation's plug-in directory is listed; a single argument replaces
    // it, so "plugins DIR" scans DIR.
    if (invocation.arguments.size() > 1)
        throw UsageError("plugins takes at most one directory");
    const std::string directory =
        invocation.arguments.empty() ? invocation.pluginDirectory : invocation.arguments[0];
    PlugIns plugIns(directory);
    for (const auto& registry : kRegistries) {
        // Calls through the member pointer; for the first row this is GetDocumentManagers.
        ql::IList* managers = (plugIns.get()->*registry.list)();
        std::printf("%s managers: %d\n", registry.title, managers->GetCount());
        int index = 0;
        ql::ForEach(managers, [&](ql::IObject* manager) {
            // The index restarts at 0 for each registry, because it is declared inside the loop.
            std::printf("  %d  %s\n", index++, platform::ShiftJisToUtf8(registry.className(manager)).c_str());
        });
    }
    PrintSkippedModules(plugIns.get());
    return 0;
}

}  // namespace quorlin
