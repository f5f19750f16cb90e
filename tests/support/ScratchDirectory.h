#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace test_support {

// A directory of a test's own below the system's temporary directory, made
// under a name no other directory has, and removed with everything in it
// when the test ends.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& purpose)
    {
        namespace fs = std::filesystem;
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path candidate = fs::temp_directory_path() / ("quorlin-" + purpose + "-" + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                root = candidate;
                return;
            }
        }
        throw std::runtime_error("no scratch directory for " + purpose);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    const std::filesystem::path& Path() const { return root; }

    // Copies a file to a path relative to the directory, making the
    // directories on the way; returns the copy's path.
    std::filesystem::path Copy(const std::filesystem::path& file, const std::filesystem::path& relative) const
    {
        const std::filesystem::path target = Prepare(relative);
        std::filesystem::copy_file(file, target);
        return target;
    }

    // Writes a file of the given bytes at a path relative to the directory.
    std::filesystem::path Write(const std::filesystem::path& relative, const std::string& bytes) const
    {
        const std::filesystem::path target = Prepare(relative);
        std::ofstream(target, std::ios::binary) << bytes;
        return target;
    }

private:
    std::filesystem::path Prepare(const std::filesystem::path& relative) const
    {
        const std::filesystem::path target = root / relative;
        std::filesystem::create_directories(target.parent_path());
        return target;
    }

    std::filesystem::path root;
};

}  // namespace test_support
