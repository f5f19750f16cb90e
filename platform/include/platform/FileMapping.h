#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// How mapping a file went.
enum class FileMappingResult {
    Mapped,
    NotOpened,  // missing, unreadable, or not a regular file
    NotMapped,  // opened, but its size could not be read or it could not be mapped (an empty file cannot)
};

// A whole file mapped read-only, as a read-only view of a file mapping: the
// file stays open while the view lives, and both go with the object.
class FileMapping {
public:
    FileMapping() = default;
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Maps the file at path; on failure the object stays without a view.
    // Only existing regular files are opened, never a directory or a device,
    // and opening never blocks on a pipe.
    FileMappingResult Map(const std::string& path);

    const uint8_t* Bytes() const { return static_cast<const uint8_t*>(view); }
    std::size_t Size() const { return size; }

private:
    void Release();

    int file = -1;
    void* view = nullptr;
    std::size_t size = 0;
};

}  // namespace platform
