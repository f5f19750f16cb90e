#pragma once

namespace platform {

using ModuleHandle = void*;

// File name ending of loadable modules on this platform.
inline constexpr const char kModuleSuffix[] = ".so";

// Null when the file is not a module that can be loaded.
ModuleHandle LoadModule(const char* path);
void* FindSymbol(ModuleHandle module, const char* name);
void UnloadModule(ModuleHandle module);

}  // namespace platform
