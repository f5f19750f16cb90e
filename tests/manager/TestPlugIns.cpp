#include "TestPlugIns.h"

#include <fstream>
#include <random>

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

PlugInTree::PlugInTree()
{
    std::random_device random;
    root = fs::temp_directory_path() / ("quorlin-scan-" + std::to_string(random()));
    fs::create_directories(root);
}

PlugInTree::~PlugInTree()
{
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void PlugInTree::Add(const std::string& id, const std::string& relativePath)
{
    fs::path target = root / relativePath;
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::path(TEST_PLUGIN_DIR) / ("tp_" + id + ".so"), target);
}

void PlugInTree::AddFile(const std::string& relativePath, const std::string& content)
{
    fs::path target = root / relativePath;
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << content;
}

Manager::Manager(const std::string& directory, platform::WindowHandle window)
    : manager(QLCreatePlugInManager(directory.c_str(), window))
{
}

Manager::~Manager()
{
    End();
}

void Manager::End()
{
    if (manager)
        manager->Destroy();
    manager = nullptr;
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
