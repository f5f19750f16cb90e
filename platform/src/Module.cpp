#include "platform/Module.h"

#include <dlfcn.h>

namespace platform {

ModuleHandle LoadModule(const char* path)
{
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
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
