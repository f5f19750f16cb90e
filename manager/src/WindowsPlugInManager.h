#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Module.h"
#include "qlpim/PlugInManager.h"

namespace qlpim {

// Finds, loads and registers the plug-in modules below a directory, and
// unloads them again once every manager has ended.
class WindowsPlugInManager : public IPlugInManager {
public:
    // Null when memory runs out; whatever the scan had loaded is then
    // ended again.
    static WindowsPlugInManager* Create(const char* directory, platform::WindowHandle window);
    ~WindowsPlugInManager() override;
    void Destroy() override;

private:
    static constexpr int kKinds = 10;

    explicit WindowsPlugInManager(platform::WindowHandle window);
    void Scan(const std::string& directory);
    void LoadModule(const std::string& path);
    std::string Register(platform::ModuleHandle module, int kind);
    void EndManagers();

    platform::WindowHandle window;
    std::array<std::vector<platform::ModuleHandle>, kKinds> modules;
};

}  // namespace qlpim
