#pragma once

#include <string>

namespace platform {

using ModuleHandle = void*;

// File name ending of loadable modules on this platform.
inline constexpr const char kModuleSuffix[] = ".so";

// Null when the file is not a module that can be loaded; reason (if not
// null) then says why: what the file check found wrong, or the loader's own
// message.
ModuleHandle LoadModule(const char* path, std::string* reason);
void* FindSymbol(ModuleHandle module, const char* name);
void UnloadModule(ModuleHandle module);

}  // namespace platform
