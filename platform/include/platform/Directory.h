#pragma once

#include <string>
#include <vector>

namespace platform {

struct DirectoryEntry {
    std::string name;
    // Only real directories; a symbolic link is never taken for one, so a
    // walk over the tree cannot loop.
    bool isDirectory;
};

// Entries in the order the system lists them, "." and ".." included.
// False when the directory cannot be listed.
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries);

}  // namespace platform
