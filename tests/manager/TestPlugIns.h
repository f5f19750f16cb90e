#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "qlpim/PlugIns.h"
#include "support/ScratchDirectory.h"

namespace testing_plugins {

// Events reported by the test plug-ins, in order ("create layer_a", ...).
std::vector<std::string>& Events();

// A scratch directory tree of plug-in modules, removed when the test ends.
class PlugInTree {
public:
    const std::filesystem::path& Root() const { return scratch.Path(); }
    // Copies a built test plug-in (by id, e.g. "layer_a") to a relative path.
    void Add(const std::string& id, const std::string& relativePath);
    void AddFile(const std::string& relativePath, const std::string& content);

private:
    test_support::ScratchDirectory scratch{"scan"};
};

// The plug-in manager of one test, ended when the test ends or at End.
class Manager : public qlpim::PlugIns {
public:
    explicit Manager(const std::string& directory, platform::WindowHandle window = nullptr)
        : PlugIns(directory.c_str(), window)
    {
    }
    void End() { reset(); }
};

// The display names (test ids) of a registry, in order.
std::vector<std::string> Ids(ql::IList* registry, const char* (*name)(ql::IObject*));
std::vector<std::string> LayerIds(qlpim::IPlugInManager* manager);

}  // namespace testing_plugins
