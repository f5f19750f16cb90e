/*
 * Tests platform::ReplaceFile, which writes a buffer to a path and returns an empty string on
 * success or a reason on failure. Each test runs in a fresh temporary directory made by the
 * fixture, and counting that directory's entries shows whether a write, or a failed write, left a
 * temporary file behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/File.h"

namespace {

namespace fs = std::filesystem;

// A directory of the test's own, removed with it.
class ReplaceFileTest : public ::testing::Test {
protected:
    ReplaceFileTest()
    {
        // The random seed and the test name keep each test's directory apart, and remove_all
        // clears anything already at that path before it is made again.
        directory = fs::temp_directory_path() /
                    ("replace-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    ~ReplaceFileTest() override { fs::remove_all(directory); }

    static std::string Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Counts every entry directly inside the directory, subdirectories included, so a result of 1
    // means only the target is there.
    int Entries() const { return static_cast<int>(std::distance(fs::directory_iterator(directory), {})); }

    fs::path directory;
};

TEST_F(ReplaceFileTest, WritesANewFileAndReplacesAnOldOne)
{
    const fs::path target = directory / "map.nbx";
    ASSERT_EQ(platform::ReplaceFile(target.string(), "first", 5), "");
    EXPECT_EQ(Contents(target), "first");
    // A zero-length write still has to replace the old five bytes, which leaves an empty file.
    ASSERT_EQ(platform::ReplaceFile(target.string(), "", 0), "");
    EXPECT_EQ(Contents(target), "");
    EXPECT_EQ(Entries(), 1) << "no temporary file is left beside it";
}

TEST_F(ReplaceFileTest, AFailureSaysWhyAndLeavesEverythingAsItWas)
{
    const fs::path missing = directory / "no-such-directory" / "map.nbx";
    EXPECT_EQ(platform::ReplaceFile(missing.string(), "x", 1), "cannot write (No such file or directory)");

    // A directory in the target's place cannot be replaced by a file.
    const fs::path occupied = directory / "occupied";
    fs::create_directory(occupied);
    fs::create_directory(occupied / "inside");
    // Only some non-empty reason is required here, not its wording.
    EXPECT_NE(platform::ReplaceFile(occupied.string(), "x", 1), "");
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    EXPECT_EQ(Entries(), 1) << "no temporary file is left beside it";
}

}  // namespace
