#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// Paths are formed in buffers of this many bytes, terminator included, as
// on the system the plug-in modules were designed for.
inline constexpr std::size_t kPathLimit = 260;

// Called for each file a walk finds; fits is false when its path is longer
// than kPathLimit - 1 bytes, and then the file is only named, never used.
using WalkVisit = std::function<void(const std::string& path, bool fits)>;

// Walks the tree below a directory depth first, the way plug-in modules are
// searched: in each directory, first every subdirectory (recursively), then
// every entry whose name ends in suffix, both in listing order. Only real
// directories are entered, never a symbolic link, and no path grows beyond
// the limit, so the walk ends on any tree, loops of links included. A
// directory whose path leaves no room for a name below it is not listed.
void WalkFiles(const std::string& directory, const std::string& suffix, const WalkVisit& visit);

}  // namespace platform
