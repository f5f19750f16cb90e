#pragma once

#include <new>

#include "ql/Export.h"
#include "ql/Layer.h"
#include "ql/PlugIn.h"
#include "platform/Window.h"

// The three entry points of a layer plug-in module, for a manager class that
// can be made with no arguments.
#define QL_LAYER_MODULE(ManagerClass)                                        \
    QL_EXPORT int GetPlugInType() { return ql::pkLayer; }                    \
    QL_EXPORT ql::ILayerManager* CreateLayerManager()                        \
    {                                                                        \
        return new (std::nothrow) ManagerClass();                            \
    }                                                                        \
    QL_EXPORT void SetWindowHandle(platform::WindowHandle window)            \
    {                                                                        \
        platform::SetModuleWindow(window);                                   \
    }
