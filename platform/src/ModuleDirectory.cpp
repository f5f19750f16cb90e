#include "platform/ModuleDirectory.h"

#include <dlfcn.h>
#include <link.h>

#include "platform/Process.h"

namespace platform {

// Every module links its own hidden copy of this function, so the module
// that holds its code is the caller's. The loader names the program itself
// only as it was started, so the program's directory comes from the system.
std::string ModuleDirectory()
{
    Dl_info info{};
    link_map* module = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&ModuleDirectory), &info, reinterpret_cast<void**>(&module),
                RTLD_DL_LINKMAP) == 0 ||
        !module || !module->l_name || module->l_name[0] == '\0')
        return ExecutableDirectory();
    const std::string path = module->l_name;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace platform
