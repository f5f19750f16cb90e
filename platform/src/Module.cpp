#include "platform/Module.h"

#include "platform/ModuleFile.h"

#include <dlfcn.h>

namespace platform {

// The file is checked first: only a regular file whose segments all lie
// inside it reaches the loader, which would otherwise block on a pipe or
// die touching the missing end of a truncated module.
ModuleHandle LoadModule(const char* path, std::string* reason)
{
    if (!CheckModuleFile(path, reason))
        return nullptr;
    ModuleHandle module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module && reason) {
        const char* message = dlerror();
        *reason = message ? message : "the loader refused the module";
    }
    return module;
}

void* FindSymbol(ModuleHandle module, const char* name)
{
    return module ? dlsym(module, name) : nullptr;
}

void UnloadModule(ModuleHandle module)
{
    if (module)
        dlclose(module);
}

}  // namespace platform
