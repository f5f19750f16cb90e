/*
 * Finds the running program's directory by reading the /proc/self/exe link and cutting at the last
 * slash, giving "." when either fails.
 */
#include "platform/Process.h"

#include <climits>
#include <unistd.h>

namespace platform {

std::string ExecutableDirectory()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string executable(path, static_cast<size_t>(length));
    size_t slash = executable.rfind('/');
    return slash == std::string::npos ? "." : executable.substr(0, slash);
}

}  // namespace platform
