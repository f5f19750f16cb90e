/*
 * Replaces a file by creating a new temporary beside the target, writing all bytes to it, closing
 * it and renaming it over the target. ReplaceFile runs these steps in that order and returns the
 * first error text, or an empty string on success. On any failure the TemporaryFile destructor
 * removes the temporary file.
 */
#include "platform/File.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

namespace platform {

namespace {

// A clash with an existing name is retried; this many clashes in a row mean
// something else is wrong.
constexpr int kTemporaryNameAttempts = 100;

std::string SystemError(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

std::string RandomName(std::random_device& random)
{
    char name[32];
    // Two random 32-bit values give 16 hex digits, and the whole name fits in the 32-byte buffer.
    std::snprintf(name, sizeof name, ".quorlin-%08x%08x.tmp", random(), random());
    return name;
}

// The temporary file goes with this object unless it was renamed over the
// target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : target(target) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (file)
            std::fclose(file);
        if (!path.empty() && !renamed)
            std::remove(path.c_str());
    }

    std::string Create()
    {
        const std::filesystem::path directory = std::filesystem::path(target).parent_path();
        std::random_device random;
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            const std::string name = (directory / RandomName(random)).string();
            // Mode "x" fails when the name already exists, so a clash is noticed instead of
            // overwriting another file.
            file = std::fopen(name.c_str(), "wbx");
            if (file) {
                path = name;
                return {};
            }
            // Any error other than a name clash ends the attempts at once.
            if (errno != EEXIST)
                return SystemError("cannot write");
        }
        return "cannot write (no free temporary name beside it)";
    }

    std::string Write(const void* bytes, std::size_t size)
    {
        // A zero-size write skips fwrite; fclose runs either way, so buffered write errors surface
        // and the handle is released before the rename.
        const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
        const bool closed = std::fclose(std::exchange(file, nullptr)) == 0;
        return written && closed ? std::string() : SystemError("cannot write");
    }

    std::string ReplaceTarget()
    {
        // On failure the temporary file is left for the destructor to remove.
        if (std::rename(path.c_str(), target.c_str()) != 0)
            return SystemError("cannot write");
        renamed = true;
        return {};
    }

private:
    std::string target;
    std::string path;
    std::FILE* file = nullptr;
    bool renamed = false;
};

}  // namespace

std::string ReplaceFile(const std::string& target, const void* bytes, std::size_t size)
{
    TemporaryFile temporary(target);
    std::string error = temporary.Create();
    if (error.empty())
        error = temporary.Write(bytes, size);
    if (error.empty())
        error = temporary.ReplaceTarget();
    return error;
}

}  // namespace platform
