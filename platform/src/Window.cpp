/*
 * Keeps one process-wide window handle: SetModuleWindow stores it and ModuleWindow returns it,
 * null until set.
 */
#include "platform/Window.h"

namespace platform {

namespace {

WindowHandle moduleWindow = nullptr;

}  // namespace

void SetModuleWindow(WindowHandle window)
{
    moduleWindow = window;
}

WindowHandle ModuleWindow()
{
    return moduleWindow;
}

}  // namespace platform
