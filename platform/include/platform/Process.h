#pragma once

#include <string>

namespace platform {

// Directory of the running program, without a trailing slash; "." when unknown.
std::string ExecutableDirectory();

}  // namespace platform
