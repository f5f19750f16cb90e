/*
 * Lists a directory's entry names, "." and ".." included, each with a flag telling whether it is a
 * directory, appending them to the caller's vector.
 */
#include "platform/Directory.h"

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

bool IsRealDirectory(const std::string& parent, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    // Only an unknown entry type costs an lstat; lstat does not follow links, so a link to a
    // directory is not flagged as a directory.
    if (entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    return lstat((parent + "/" + entry.d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries)
{
    DIR* directory = opendir(path.c_str());
    if (!directory)
        return false;
    while (const dirent* entry = readdir(directory))
        entries.push_back({entry->d_name, IsRealDirectory(path, *entry)});
    closedir(directory);
    return true;
}

}  // namespace platform
