/*
 * Maps a whole regular file read-only, releasing any earlier mapping first. Release unmaps the
 * view, closes the file and resets the fields, so calling it again does nothing.
 */
#include "platform/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileMapping::~FileMapping()
{
    Release();
}

// The view goes first, then the file, each only if present.
void FileMapping::Release()
{
    if (view)
        munmap(view, size);
    if (file >= 0)
        close(file);
    file = -1;
    view = nullptr;
    size = 0;
}

FileMappingResult FileMapping::Map(const std::string& path)
{
    Release();
    // O_NONBLOCK keeps the open from blocking on a FIFO or a device; such files are then refused
    // for not being regular.
    file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return FileMappingResult::NotOpened;
    struct stat info {};
    const bool sized = fstat(file, &info) == 0;
    if (sized && !S_ISREG(info.st_mode)) {
        Release();
        return FileMappingResult::NotOpened;
    }
    // An empty file cannot be mapped, so it reports NotMapped, as does a failed fstat.
    if (!sized || info.st_size <= 0) {
        Release();
        return FileMappingResult::NotMapped;
    }
    const std::size_t length = static_cast<std::size_t>(info.st_size);
    void* mapped = mmap(nullptr, length, PROT_READ, MAP_SHARED, file, 0);
    if (mapped == MAP_FAILED) {
        Release();
        return FileMappingResult::NotMapped;
    }
    view = mapped;
    size = length;
    return FileMappingResult::Mapped;
}

}  // namespace platform
