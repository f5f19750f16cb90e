#pragma once

#include <string>

namespace platform {

// Directory of the module file this copy of the platform layer is linked
// into, without a trailing slash, as the module's own instance handle gives
// it: a plug-in's own directory, or the running program's for code linked
// into the program. "." when unknown.
std::string ModuleDirectory();

}  // namespace platform
