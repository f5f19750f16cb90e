/*
 * Checks how LoadPicturePlugins walks a directory of modules built from the fake reader in its
 * several forms: which ones it keeps, in what order, and when it unloads them. Kept plug-ins are
 * seen through PictureFileFilters, which must list bitmaps first, then each plug-in's file type,
 * then all files. The modules still mapped into the process are read from /proc/self/maps, so
 * refused or released modules can be seen to be unloaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "PicturePlugins.h"
#include "PictureTestSupport.h"
#include "platform/Module.h"
#include "platform/ModuleDirectory.h"
#include "platform/Process.h"
#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;
using namespace pictures_test;
using Filters = std::vector<std::pair<std::string, std::string>>;

// Descriptions of the bitmap and all-files filters, as hex for Text.
constexpr const char* kBitmapsHex = "57696e646f7773837283628367837d83628376282a2e626d7029";
constexpr const char* kAllFilesHex = "82b782d782c482cc837483408343838b282a2e2a29";

fs::path Reader(const std::string& form)
{
    // READER_DIR is set by the build and holds one module for each form of the fake reader.
    return fs::path(READER_DIR) / (form + ".spi");
}

Filters FiltersOf(const route_map::PicturePlugins& plugins)
{
    Filters filters;
    for (const auto& filter : route_map::PictureFileFilters(plugins))
        filters.emplace_back(filter.description, filter.pattern);
    return filters;
}

// The file types of the dialog with the named readers' types between the
// bitmaps and all files.
Filters FiltersWith(const std::vector<std::string>& names)
{
    // The fake reader answers type number 2 with *.name and number 3 with name pictures, which is
    // the pair added for each name.
    Filters filters{{Text(kBitmapsHex), "*.bmp"}};
    for (const auto& name : names)
        filters.emplace_back(name + " pictures", "*." + name);
    filters.emplace_back(Text(kAllFilesHex), "*.*");
    return filters;
}

// Mapped files of the process below a directory.
std::vector<std::string> MappedBelow(const fs::path& directory)
{
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> mapped;
    for (std::string line; std::getline(maps, line);) {
        // Keeps the part of the line from the directory on, which is the mapped file's path; a
        // module mapped in several segments appears several times.
        const std::size_t path = line.find(directory.string());
        if (path != std::string::npos)
            mapped.push_back(line.substr(path));
    }
    return mapped;
}

TEST(PluginLoad, NoPluginsGiveBitmapsAndAllFiles)
{
    test_support::ScratchDirectory directory("readers");
    EXPECT_EQ(FiltersOf(route_map::LoadPicturePlugins(directory.Path().string())), FiltersWith({}));
    // A directory that does not exist gives the same two filters as an empty one.
    EXPECT_EQ(FiltersOf(route_map::LoadPicturePlugins((directory.Path() / "missing").string())), FiltersWith({}));
}

TEST(PluginLoad, OnlyModulesThatSpeakTheProtocolAreKept)
{
    test_support::ScratchDirectory directory("readers");
    directory.Copy(Reader("alpha"), "alpha.spi");
    // Of these only alpha is kept: the other fake forms are built to be refused, beta's name does
    // not end in .spi, and text.spi and folder.spi are not modules.
    directory.Copy(Reader("wrong_version"), "wrong_version.spi");
    directory.Copy(Reader("without_preview"), "without_preview.spi");
    directory.Copy(Reader("without_info"), "without_info.spi");
    directory.Copy(Reader("beta"), "beta.so");
    directory.Write("text.spi", "not a module");
    fs::create_directory(directory.Path() / "folder.spi");
    const route_map::PicturePlugins plugins = route_map::LoadPicturePlugins(directory.Path().string());
    EXPECT_EQ(FiltersOf(plugins), FiltersWith({"alpha"}));
    for (const std::string& mapped : MappedBelow(directory.Path()))
        EXPECT_EQ(fs::path(mapped).filename(), "alpha.spi") << "refused modules are unloaded at once";
}

TEST(PluginLoad, SubdirectoriesComeBeforeTheDirectorysOwnPlugins)
{
    test_support::ScratchDirectory directory("readers");
    directory.Copy(Reader("beta"), "beta.spi");
    directory.Copy(Reader("alpha"), "deeper/alpha.spi");
    // The subdirectory's alpha comes before beta from the directory itself.
    EXPECT_EQ(FiltersOf(route_map::LoadPicturePlugins(directory.Path().string())), FiltersWith({"alpha", "beta"}));
}

TEST(PluginLoad, SymbolicLinkLoopsEndTheWalk)
{
    test_support::ScratchDirectory directory("readers");
    directory.Copy(Reader("alpha"), "sub/alpha.spi");
    // loop points back to the top, self points at sub itself, and dangling.spi points at nothing;
    // alpha must still be found exactly once.
    fs::create_directory_symlink(directory.Path(), directory.Path() / "sub" / "loop");
    fs::create_directory_symlink(directory.Path() / "sub", directory.Path() / "sub" / "self");
    fs::create_symlink(directory.Path() / "nowhere", directory.Path() / "dangling.spi");
    EXPECT_EQ(FiltersOf(route_map::LoadPicturePlugins(directory.Path().string())), FiltersWith({"alpha"}));
}

TEST(PluginLoad, PathsBeyondTheLimitAreSkipped)
{
    test_support::ScratchDirectory directory("readers");
    // A 250-character directory name puts alpha past the path limit, so only beta is kept.
    directory.Copy(Reader("alpha"), std::string(250, 'd') + "/alpha.spi");
    directory.Copy(Reader("beta"), "beta.spi");
    EXPECT_EQ(FiltersOf(route_map::LoadPicturePlugins(directory.Path().string())), FiltersWith({"beta"}));
}

TEST(PluginLoad, APluginThatNeverStopsNamingFileTypesIsAskedForSixtyFour)
{
    test_support::ScratchDirectory directory("readers");
    directory.Copy(Reader("endless_types"), "endless.spi");
    const Filters filters = FiltersOf(route_map::LoadPicturePlugins(directory.Path().string()));
    // The endless form keeps answering, so the loader stops after kMaxPluginFileTypes pairs, which
    // sit between the bitmap and all-files filters.
    ASSERT_EQ(filters.size(), 2u + route_map::kMaxPluginFileTypes);
    // The endless form answers even numbers with *.x and odd ones with X, so the first pair, from
    // numbers 2 and 3, is X with *.x.
    EXPECT_EQ(filters[1], (std::pair<std::string, std::string>{"X", "*.x"}));
}

TEST(PluginLoad, ModulesStayLoadedWhileTheListLivesAndGoWithIt)
{
    test_support::ScratchDirectory directory("readers");
    directory.Copy(Reader("alpha"), "alpha.spi");
    {
        const route_map::PicturePlugins plugins = route_map::LoadPicturePlugins(directory.Path().string());
        ASSERT_EQ(plugins.size(), 1u);
        // While the list lives the module is mapped; once the list goes out of scope, nothing
        // below the directory is.
        EXPECT_FALSE(MappedBelow(directory.Path()).empty());
    }
    EXPECT_EQ(MappedBelow(directory.Path()), std::vector<std::string>{});
}

TEST(ModuleDirectory, IsTheModulesOwnDirectoryOrTheProgramsForCodeInTheProgram)
{
    test_support::ScratchDirectory directory("readers");
    const fs::path copy = directory.Copy(Reader("alpha"), "sub/alpha.spi");
    // Loaded directly rather than through the plug-in list, to call ReaderDirectory, which reports
    // platform::ModuleDirectory as seen from inside the module.
    platform::ModuleHandle module = platform::LoadModule(copy.c_str(), nullptr);
    ASSERT_NE(module, nullptr);
    auto readerDirectory = reinterpret_cast<void (*)(char*, int32_t)>(platform::FindSymbol(module, "ReaderDirectory"));
    ASSERT_NE(readerDirectory, nullptr);
    char found[4096] = {};
    // Copy cuts the path to the buffer's length less one and ends it with a zero byte.
    readerDirectory(found, sizeof found);
    platform::UnloadModule(module);
    EXPECT_EQ(std::string(found), (directory.Path() / "sub").string());
    // Called from the test program itself, ModuleDirectory gives the executable's directory.
    EXPECT_EQ(platform::ModuleDirectory(), platform::ExecutableDirectory());
}

}  // namespace
