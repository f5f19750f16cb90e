/*
 * Test-side helpers for the scan tests: an exported recorder that the test plug-ins call to append
 * to one static event log, a scratch tree filled with built variants named tp_<id>.so or with raw
 * files, and listings of registry names.
 */
#include "TestPlugIns.h"

// Default visibility lets the plug-ins' weak declaration of this function bind to the test
// program.
extern "C" __attribute__((visibility("default"))) void QuorlinTestRecord(const char* event)
{
    testing_plugins::Events().push_back(event);
}

namespace testing_plugins {

namespace fs = std::filesystem;

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

void PlugInTree::Add(const std::string& id, const std::string& relativePath)
{
    scratch.Copy(fs::path(TEST_PLUGIN_DIR) / ("tp_" + id + ".so"), relativePath);
}

void PlugInTree::AddFile(const std::string& relativePath, const std::string& content)
{
    scratch.Write(relativePath, content);
}

std::vector<std::string> Ids(ql::IList* registry, const char* (*name)(ql::IObject*))
{
    std::vector<std::string> ids;
    ql::ForEach(registry, [&](ql::IObject* manager) { ids.push_back(name(manager)); });
    return ids;
}

std::vector<std::string> LayerIds(qlpim::IPlugInManager* manager)
{
    return Ids(manager->GetLayerManagers(),
               [](ql::IObject* m) { return static_cast<ql::ILayerManager*>(m)->GetDisplayName(); });
}

}  // namespace testing_plugins
