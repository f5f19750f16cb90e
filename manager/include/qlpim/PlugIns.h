#pragma once

#include "qlpim/PlugInManager.h"

namespace qlpim {

// Sole ownership of a plug-in manager made by QLCreatePlugInManager: it is
// ended with its own Destroy (teardown and module unloading) when the holder
// goes or is reset. Null when memory ran out while it was made.
class PlugIns {
public:
    PlugIns(const char* directory, platform::WindowHandle window)
        : manager(QLCreatePlugInManager(directory, window))
    {
    }
    PlugIns(const PlugIns&) = delete;
    PlugIns& operator=(const PlugIns&) = delete;
    ~PlugIns() { reset(); }

    IPlugInManager* get() const { return manager; }
    IPlugInManager* operator->() const { return manager; }
    explicit operator bool() const { return manager != nullptr; }

    // Ends the manager now; the holder is null afterwards.
    void reset()
    {
        if (manager)
            manager->Destroy();
        manager = nullptr;
    }

private:
    IPlugInManager* manager;
};

}  // namespace qlpim
