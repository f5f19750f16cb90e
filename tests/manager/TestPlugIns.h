#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "qlpim/PlugInManager.h"

namespace testing_plugins {

// Events reported by the test plug-ins, in order ("create layer_a", ...).
std::vector<std::string>& Events();

// A scratch directory tree, removed when the test ends.
class PlugInTree {
public:
    PlugInTree();
    PlugInTree(const PlugInTree&) = delete;
    PlugInTree& operator=(const PlugInTree&) = delete;
    ~PlugInTree();

    const std::filesystem::path& Root() const { return root; }
    // Copies a built test plug-in (by id, e.g. "layer_a") to a relative path.
    void Add(const std::string& id, const std::string& relativePath);
    void AddFile(const std::string& relativePath, const std::string& content);

private:
    std::filesystem::path root;
};

// The plug-in manager of one test, ended when the test ends.
class Manager {
public:
    explicit Manager(const std::string& directory, platform::WindowHandle window = nullptr);
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    ~Manager();

    qlpim::IPlugInManager* operator->() const { return manager; }
    qlpim::IPlugInManager* get() const { return manager; }
    void End();

private:
    qlpim::IPlugInManager* manager;
};

// The display names (test ids) of a registry, in order.
std::vector<std::string> Ids(ql::IList* registry, const char* (*name)(ql::IObject*));
std::vector<std::string> LayerIds(qlpim::IPlugInManager* manager);

}  // namespace testing_plugins
