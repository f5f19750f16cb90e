/*
 * Checks and moves file contents for the host, turning each filesystem problem into a Failure or
 * BadArgument that names the path. Reading first confirms a regular file, then compares its size
 * with the caller's limit before any buffer is allocated. Writing goes through
 * platform::ReplaceFile, and any message it returns becomes the failure.
 */
#include "Files.h"

#include <filesystem>
#include <fstream>

#include "Host.h"
#include "platform/File.h"

namespace quorlin {

void ExpectRegularFile(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before error, because a missing path sets error as well; this order gives "no such
    // file" instead of the system's message.
    if (status.type() == std::filesystem::file_type::not_found)
        throw Failure(path + ": no such file");
    if (error)
        throw Failure(path + ": " + error.message());
    // Directories, devices and other non-regular files are refused.
    if (!std::filesystem::is_regular_file(status))
        throw Failure(path + ": not a regular file");
}

std::vector<unsigned char> ReadRegularFile(const std::string& path, std::uintmax_t maximumSize,
                                           const std::string& what)
{
    ExpectRegularFile(path);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        throw Failure(path + ": " + error.message());
    // Checked before allocating, so an oversized file is refused without being read;
    // LoadDocumentFile's limit keeps its size within int.
    if (size > maximumSize)
        throw Failure(path + ": larger than " + what + " can be (" + std::to_string(maximumSize) + " bytes)");
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A short read, such as a file that shrank after its size was taken, fails here.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw Failure(path + ": cannot read");
    return bytes;
}

void ExpectDistinctFiles(const std::string& input, const std::string& output)
{
    std::error_code error;
    // Compares the files themselves, so two spellings of one path still clash; when the output
    // does not exist yet, this returns false and the command goes on.
    if (std::filesystem::equivalent(input, output, error))
        throw BadArgument(output + ": the same file as the input " + input + "; the output must be another file");
}

void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::string error = platform::ReplaceFile(path, bytes.data(), bytes.size());
    // An empty message means the replace succeeded.
    if (!error.empty())
        throw Failure(path + ": " + error);
}

}  // namespace quorlin
