/*
 * Walks a directory tree depth first, visiting the files whose names end in a suffix;
 * subdirectories are walked before the files of the directory itself. Paths at or over kPathLimit
 * are not descended into, and visit gets a flag telling whether the file's path fits within the
 * limit.
 */
#include "platform/DirectoryWalk.h"

#include <vector>

#include "platform/Directory.h"

namespace platform {

namespace {

bool IsDotEntry(const std::string& name)
{
    return name == "." || name == "..";
}

bool EndsWith(const std::string& name, const std::string& suffix)
{
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool Fits(const std::string& path)
{
    return path.size() < kPathLimit;
}

}  // namespace

void WalkFiles(const std::string& directory, const std::string& suffix, const WalkVisit& visit)
{
    std::vector<DirectoryEntry> entries;
    // The directory plus "/" and at least one more character must stay under the limit, or nothing
    // is listed.
    if (directory.size() + 2 >= kPathLimit || !ListDirectory(directory, entries))
        return;
    for (const auto& entry : entries) {
        const std::string path = directory + "/" + entry.name;
        // Skipping the dot entries keeps the walk from looping on itself or climbing to the
        // parent.
        if (entry.isDirectory && !IsDotEntry(entry.name) && Fits(path))
            WalkFiles(path, suffix, visit);
    }
    for (const auto& entry : entries) {
        if (EndsWith(entry.name, suffix) && !IsDotEntry(entry.name)) {
            const std::string path = directory + "/" + entry.name;
            visit(path, Fits(path));
        }
    }
}

}  // namespace platform
