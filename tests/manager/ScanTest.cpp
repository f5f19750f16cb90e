/*
 * Checks how the plug-in manager scans a directory tree: the order in which modules are found,
 * which files it opens, the reasons it records for rejected modules, and the order of teardown.
 * Each test builds a scratch tree with PlugInTree, copying built test plug-in variants or raw
 * files into it, then constructs a Manager over the tree's root. The test plug-ins log create,
 * type, window, destroy and unload steps into the process-wide Events log, which ScanTest empties
 * first. Tests then compare event positions. Two tests without the fixture run against PLUGIN_DIR,
 * the build's real plug-ins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include <sys/stat.h>

#include "TestPlugIns.h"
#include "platform/Dialog.h"

namespace {

using testing_plugins::Events;
using testing_plugins::LayerIds;
using testing_plugins::Manager;
using testing_plugins::PlugInTree;

// Events() is one static vector for the whole test program, so SetUp empties it; otherwise events
// left from an earlier test could satisfy the index checks.
class ScanTest : public ::testing::Test {
protected:
    void SetUp() override { Events().clear(); }
    // A fresh scratch tree per test, so files added by one test never reach another test's scan.
    PlugInTree tree;
};

// Sums all ten registries: 0 when nothing registered, 11 for the teardown tree (ten kinds plus a
// second layer module), 9 for the build's directory.
int CountRegistered(qlpim::IPlugInManager* manager)
{
    // Listed in the order of the kind codes 1 to 10 that the test plug-in's creation exports use.
    ql::IList* registries[] = {
        manager->GetDocumentManagers(), manager->GetPageManagers(),    manager->GetLayerManagers(),
        manager->GetPaletteManagers(),  manager->GetBrushManagers(),   manager->GetTriggerManagers(),
        manager->GetToolManagers(),     manager->GetFormatManagers(),  manager->GetFilerManagers(),
        manager->GetConvertManagers(),
    };
    int count = 0;
    for (ql::IList* registry : registries)
        count += registry->GetCount();
    return count;
}

// The skipped modules as (file name, reason).
std::vector<std::pair<std::string, std::string>> Skipped(qlpim::IPlugInManager* manager)
{
    // Keeps only each file name, so expectations need not know the scratch root; the full path is
    // checked once, in the truncated-module test.
    std::vector<std::pair<std::string, std::string>> skipped;
    for (int i = 0; i < manager->GetSkippedModuleCount(); ++i)
        skipped.emplace_back(std::filesystem::path(manager->GetSkippedModulePath(i)).filename().string(),
                             manager->GetSkippedModuleReason(i));
    return skipped;
}

// Position of the first event equal to the text, or npos; a repeated event only ever yields its
// first place.
size_t IndexOfEvent(const std::string& event)
{
    auto found = std::find(Events().begin(), Events().end(), event);
    return found == Events().end() ? std::string::npos : static_cast<size_t>(found - Events().begin());
}

TEST_F(ScanTest, SubdirectoriesAreSearchedDepthFirstBeforeTheDirectorysOwnModules)
{
    // a.so lies in the root, b.so one level down and c.so two levels down; the expected order,
    // deepest first and the root's own module last, shows each subdirectory is scanned before its
    // parent's modules.
    tree.Add("layer_a", "a.so");
    tree.Add("layer_b", "sub/b.so");
    tree.Add("layer_twin", "sub/deeper/c.so");
    Manager manager(tree.Root());
    EXPECT_EQ(LayerIds(manager.get()), (std::vector<std::string>{"layer_twin", "layer_b", "layer_a"}));
}

TEST_F(ScanTest, EveryModuleIsAskedForItsKindAfterReceivingTheWindow)
{
    tree.Add("layer_a", "a.so");
    tree.Add("page", "sub/p.so");
    tree.Add("kind_11", "k.so");
    // A bare number that is never dereferenced; SetWindowHandle prints it with %p and Record
    // appends the id, giving "window 0x1234 layer_a".
    auto window = reinterpret_cast<platform::WindowHandle>(0x1234);
    Manager manager(tree.Root(), window);
    for (const char* id : {"layer_a", "page", "kind_11"}) {
        size_t given = IndexOfEvent(std::string("window 0x1234 ") + id);
        size_t asked = IndexOfEvent(std::string("type ") + id);
        ASSERT_NE(given, std::string::npos) << id;
        ASSERT_NE(asked, std::string::npos) << id;
        // This must hold even for kind_11, whose kind is rejected only after it is asked.
        EXPECT_LT(given, asked) << id;
    }
}

TEST_F(ScanTest, ModulesThatAreNoPlugInsLeaveNoTrace)
{
    // Two files that are no modules by content, four rejected variants, and a working layer
    // plug-in under a .txt name; none may register anything.
    tree.AddFile("text.so", "not a module");
    tree.AddFile("empty.so", "");
    tree.Add("kind_11", "kind_11.so");
    tree.Add("kind_0", "kind_0.so");
    tree.Add("no_type", "no_type.so");
    tree.Add("page_exports_layer", "page_exports_layer.so");
    tree.Add("layer_a", "notamodule.txt");
    Manager manager(tree.Root());

    EXPECT_EQ(CountRegistered(manager.get()), 0);
    // Each rejected variant was loaded, since it logged events, so it must also be unloaded and
    // must never reach its creation export.
    for (const char* id : {"kind_11", "kind_0", "no_type", "page_exports_layer"}) {
        EXPECT_NE(IndexOfEvent(std::string("unload ") + id), std::string::npos) << id << " stays loaded";
        EXPECT_EQ(IndexOfEvent(std::string("create ") + id), std::string::npos) << id << " made a manager";
    }
    EXPECT_EQ(IndexOfEvent("type no_type"), std::string::npos);
    // notamodule.txt holds the working layer_a plug-in, so the missing type event shows the file
    // was never loaded; it is not among the six skipped either.
    EXPECT_EQ(IndexOfEvent("type layer_a"), std::string::npos) << "only module files are loaded";

    auto skipped = Skipped(manager.get());
    // Sorted by file name then reason, since scan order is not under test here; the expected list
    // is in the same alphabetical order.
    std::sort(skipped.begin(), skipped.end());
    ASSERT_EQ(skipped.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"empty.so", "empty file"},
        {"kind_0.so", "GetPlugInType answered 0, which is no plug-in kind"},
        {"kind_11.so", "GetPlugInType answered 11, which is no plug-in kind"},
        {"no_type.so", "it exports no GetPlugInType"},
        {"page_exports_layer.so", "it exports no CreatePageManager"},
        {"text.so", "not an ELF file"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(skipped[i].first, expected[i].first);
        // Reasons are matched as substrings, so the manager may add detail around the expected
        // text.
        EXPECT_NE(skipped[i].second.find(expected[i].second), std::string::npos)
            << skipped[i].first << ": " << skipped[i].second;
    }
}

// The system loader maps a module's segments without looking at the file's
// size; a cut module would kill the process. It is skipped with the reason,
// and the scan goes on.
TEST_F(ScanTest, TruncatedModuleIsSkippedWithTheReasonAndTheRestLoads)
{
    // The cut copy comes from a full-sized real module; the size assertion makes sure that keeping
    // 5000 bytes really truncates it.
    std::ifstream module(std::string(PLUGIN_DIR) + "/WYNDocument.so", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(module), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 5000u);
    tree.AddFile("cut/WYNDocument.so", bytes.substr(0, 5000));
    tree.Add("layer_a", "a.so");
    Manager manager(tree.Root());
    // The scan continues past the bad module: layer_a still registers, and no document manager
    // comes from the cut copy.
    EXPECT_EQ(LayerIds(manager.get()), std::vector<std::string>{"layer_a"});
    EXPECT_EQ(manager->GetDocumentManagers()->GetCount(), 0);
    const auto skipped = Skipped(manager.get());
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].first, "WYNDocument.so");
    EXPECT_NE(skipped[0].second.find("beyond the file"), std::string::npos) << skipped[0].second;
    // The stored path is the full path under the root; indexes past either end, 1 and -1, give
    // nullptr.
    EXPECT_EQ(std::string(manager->GetSkippedModulePath(0)), (tree.Root() / "cut" / "WYNDocument.so").string());
    EXPECT_EQ(manager->GetSkippedModulePath(1), nullptr);
    EXPECT_EQ(manager->GetSkippedModuleReason(-1), nullptr);
}

// Mapped files of this process whose path lies below the directory.
std::vector<std::string> MappedBelow(const std::filesystem::path& directory)
{
    // canonical resolves links because the kernel lists mapped files by their resolved paths; the
    // trailing slash stops a sibling directory whose name merely starts the same from matching.
    const std::string prefix = std::filesystem::canonical(directory).string() + "/";
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> mapped;
    for (std::string line; std::getline(maps, line);) {
        const size_t path = line.find(prefix);
        if (path != std::string::npos)
            mapped.push_back(line.substr(path));
    }
    return mapped;
}

// Teardown's unloading takes effect: no module of the directory stays mapped,
// and with it none of the module-wide state (the window handle, the dialog
// service it points to) outlives the plug-in manager.
TEST(ReleasePlugIns, NoModuleStaysMappedAfterDestroy)
{
    platform::HeadlessDialogService dialogs;
    Manager manager(PLUGIN_DIR, &dialogs);
    // Checking that modules are mapped first keeps the final empty check from passing merely
    // because nothing was ever loaded.
    ASSERT_FALSE(MappedBelow(PLUGIN_DIR).empty());
    // A document is made and swept before End, so the modules have been used and not merely
    // loaded.
    ql::IDocument* document =
        manager->MakeDocument(manager->FindDocumentManagerByProductClassName("WYNDocument"));
    ASSERT_NE(document, nullptr) << "the page dialogs ran";
    manager->SweepDocument(document);
    manager.End();
    EXPECT_EQ(MappedBelow(PLUGIN_DIR), std::vector<std::string>{});
}

TEST_F(ScanTest, UnlistableOrMissingDirectoriesGiveEmptyRegistries)
{
    tree.AddFile("plain-file", "x");
    // A path that does not exist and a path naming a regular file both cannot be listed, yet the
    // manager is still built and registers nothing.
    for (auto directory : {tree.Root() / "missing", tree.Root() / "plain-file"}) {
        Manager manager(directory.string());
        ASSERT_NE(manager.get(), nullptr);
        EXPECT_EQ(CountRegistered(manager.get()), 0);
    }
    Manager nullDirectory(std::string{});
    EXPECT_EQ(CountRegistered(nullDirectory.get()), 0);
}

TEST_F(ScanTest, SymbolicLinkLoopsEndTheScan)
{
    namespace fs = std::filesystem;
    tree.Add("layer_a", "sub/a.so");
    // sub/loop points back to the root and sub/self to sub itself, so following directory links
    // would revisit the tree without end; dangling.so points nowhere.
    fs::create_directory_symlink(tree.Root(), tree.Root() / "sub" / "loop");
    fs::create_directory_symlink(tree.Root() / "sub", tree.Root() / "sub" / "self");
    fs::create_symlink(tree.Root() / "nowhere", tree.Root() / "dangling.so");
    Manager manager(tree.Root());
    // layer_a appears exactly once, so neither loop led to a repeated registration.
    EXPECT_EQ(LayerIds(manager.get()), std::vector<std::string>{"layer_a"});
}

TEST_F(ScanTest, OnlyRegularFilesAreOpenedAsModules)
{
    namespace fs = std::filesystem;
    tree.Add("layer_a", "a.so");
    // A FIFO with a module's name: opening it for reading with no writer would block the scan.
    ASSERT_EQ(mkfifo((tree.Root() / "pipe.so").c_str(), 0600), 0);
    fs::create_directory(tree.Root() / "folder.so");
    fs::create_symlink("/dev/zero", tree.Root() / "device.so");
    Manager manager(tree.Root());
    EXPECT_EQ(LayerIds(manager.get()), std::vector<std::string>{"layer_a"});
}

TEST_F(ScanTest, PathsBeyondTheLimitAreSkipped)
{
    // The 240-byte directory puts every path inside it over the limit, so it is not searched; the
    // 200-byte directory fits, and only the 43-byte module name takes the full path over, so that
    // module alone is listed as skipped.
    const std::string longName(240, 'd');
    const std::string longModule = std::string(40, 'm') + ".so";
    tree.Add("layer_a", longName + "/a.so");
    tree.Add("layer_b", std::string(200, 'd') + "/" + longModule);
    tree.Add("layer_twin", "short/c.so");
    Manager manager(tree.Root());
    EXPECT_EQ(LayerIds(manager.get()), std::vector<std::string>{"layer_twin"});
    EXPECT_EQ(Skipped(manager.get()), (std::vector<std::pair<std::string, std::string>>{
                                          {longModule, "the path is longer than 259 bytes"}}))
        << "a module file is listed; a directory too long to search is not";
}

TEST_F(ScanTest, TeardownEndsManagersKindByKindThenUnloadsModules)
{
    // layer_a sits in sub/ and so is scanned before every root module, yet the expected unloads
    // put it after document and page: modules are unloaded in kind order, not in the order they
    // were found.
    tree.Add("layer_a", "sub/layer_a.so");
    for (const char* id : {"document", "page", "layer_b", "palette", "brush", "trigger", "tool", "format", "filer",
                           "convert"})
        tree.Add(id, std::string(id) + ".so");
    Manager manager(tree.Root());
    ASSERT_EQ(CountRegistered(manager.get()), 11);
    // Construction events are cleared so that only teardown events are compared.
    Events().clear();
    manager.End();

    // Palette, brush, trigger and tool managers each hold two products, so each logs two product
    // destroys, e.g. "destroy palette palette", before its own; modules unload only after the last
    // manager ends.
    const std::vector<std::string> expected = {
        "destroy manager document", "destroy manager page", "destroy manager layer_a", "destroy manager layer_b",
        "destroy palette palette",  "destroy palette palette", "destroy manager palette",
        "destroy brush brush",      "destroy brush brush",     "destroy manager brush",
        "destroy trigger trigger",  "destroy trigger trigger", "destroy manager trigger",
        "destroy tool tool",        "destroy tool tool",       "destroy manager tool",
        "destroy manager format",   "destroy manager filer",   "destroy manager convert",
        "unload document",          "unload page",             "unload layer_a",
        "unload layer_b",           "unload palette",          "unload brush",
        "unload trigger",           "unload tool",             "unload format",
        "unload filer",             "unload convert",
    };
    EXPECT_EQ(Events(), expected);
}

TEST(ReleasePlugIns, TheBuildsPlugInDirectoryRegistersTheNineManagers)
{
    Manager manager(PLUGIN_DIR);
    // Compared as multisets: registration order is free, but a name registered twice would fail.
    auto names = [](ql::IList* registry, const char* (*name)(ql::IObject*)) {
        auto ids = testing_plugins::Ids(registry, name);
        return std::multiset<std::string>(ids.begin(), ids.end());
    };
    EXPECT_EQ(names(manager->GetDocumentManagers(),
                    [](ql::IObject* m) { return static_cast<ql::IDocumentManager*>(m)->GetDocumentClassName(); }),
              (std::multiset<std::string>{"WYNDocument"}));
    EXPECT_EQ(names(manager->GetPageManagers(),
                    [](ql::IObject* m) { return static_cast<ql::IPageManager*>(m)->GetPageClassName(); }),
              (std::multiset<std::string>{"WYNBoardPage", "WYNBufferPage"}));
    EXPECT_EQ(names(manager->GetLayerManagers(),
                    [](ql::IObject* m) { return static_cast<ql::ILayerManager*>(m)->GetLayerClassName(); }),
              (std::multiset<std::string>{"BasicGroupLayer", "RGBImageLayer", "TipPaletteLayer", "TipCanvasLayer",
                                          "WYNRouteMapLayer"}));
    EXPECT_EQ(names(manager->GetFormatManagers(),
                    [](ql::IObject* m) { return static_cast<ql::IFormatManager*>(m)->GetName(); }),
              (std::multiset<std::string>{"WYNRouteMapToSExpFormat"}));
    // The counts 1 + 2 + 5 + 1 make 9, so every other registry must be empty.
    EXPECT_EQ(CountRegistered(manager.get()), 9);
}

}  // namespace
