#include "Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

#include "Host.h"

namespace quorlin {

std::vector<unsigned char> ReadRegularFile(const std::string& path, std::uintmax_t maximumSize,
                                           const std::string& what)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw Failure(path + ": no such file");
    if (error)
        throw Failure(path + ": " + error.message());
    if (!std::filesystem::is_regular_file(status))
        throw Failure(path + ": not a regular file");
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        throw Failure(path + ": " + error.message());
    if (size > maximumSize)
        throw Failure(path + ": larger than " + what + " can be (" + std::to_string(maximumSize) + " bytes)");
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw Failure(path + ": cannot read");
    return bytes;
}

void ExpectDistinctFiles(const std::string& input, const std::string& output)
{
    std::error_code error;
    if (std::filesystem::equivalent(input, output, error))
        throw BadArgument(output + ": the same file as the input " + input + "; the output must be another file");
}

namespace {

// A clash with an existing name is retried; this many clashes in a row mean
// something else is wrong.
constexpr int kTemporaryNameAttempts = 100;

std::string SystemError(const std::string& path, const char* what)
{
    return path + ": " + what + " (" + std::strerror(errno) + ")";
}

// A file of its own beside the target: created exclusively under a random
// name, so that no file of the user's is ever opened, and removed when it
// goes unless it was renamed over the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : target(target)
    {
        const std::filesystem::path directory = std::filesystem::path(target).parent_path();
        std::random_device random;
        for (int attempt = 0; attempt < kTemporaryNameAttempts && !file; ++attempt) {
            path = (directory / RandomName(random)).string();
            file = std::fopen(path.c_str(), "wbx");
            if (!file && errno != EEXIST)
                throw Failure(SystemError(target, "cannot write"));
        }
        if (!file)
            throw Failure(target + ": cannot write (no free temporary name beside it)");
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (file)
            std::fclose(file);
        if (!renamed)
            std::remove(path.c_str());
    }

    void Write(const std::vector<unsigned char>& bytes)
    {
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const bool closed = std::fclose(std::exchange(file, nullptr)) == 0;
        if (!written || !closed)
            throw Failure(SystemError(target, "cannot write"));
    }

    void ReplaceTarget()
    {
        if (std::rename(path.c_str(), target.c_str()) != 0)
            throw Failure(SystemError(target, "cannot write"));
        renamed = true;
    }

private:
    static std::string RandomName(std::random_device& random)
    {
        char name[32];
        std::snprintf(name, sizeof name, ".quorlin-%08x%08x.tmp", random(), random());
        return name;
    }

    std::string target;
    std::string path;
    std::FILE* file = nullptr;
    bool renamed = false;
};

}  // namespace

void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes)
{
    TemporaryFile temporary(path);
    temporary.Write(bytes);
    temporary.ReplaceTarget();
}

}  // namespace quorlin
