#pragma once

namespace platform {

class DialogService;

// The host's main window: here, the dialog service through which every
// dialog of a module runs. Null means no owner; dialogs then run through the
// default headless service.
using WindowHandle = DialogService*;

}  // namespace platform

namespace platform {

// The window a module was given through SetWindowHandle; every module has its
// own, as each links its own copy of this layer.
void SetModuleWindow(WindowHandle window);
WindowHandle ModuleWindow();

}  // namespace platform
