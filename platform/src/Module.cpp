#include "platform/Module.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace platform {

// Only regular files are opened: a pipe or device under a module's name
// would block the loader for ever.
ModuleHandle LoadModule(const char* path)
{
    struct stat info {};
    if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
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
