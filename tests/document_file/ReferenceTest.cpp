#include <filesystem>

#include <gtest/gtest.h>

#include "Documents.h"
#include "platform/Module.h"
#include "support/ScratchDirectory.h"

namespace document_file_test {
namespace {

namespace fs = std::filesystem;

// The real modules and the reference layer kind side by side, in a scratch
// directory removed when the test ends.
class PlugInTree {
public:
    PlugInTree()
    {
        for (const auto& entry : fs::directory_iterator(PLUGIN_DIR))
            if (entry.path().extension() == ".so")
                scratch.Copy(entry.path(), entry.path().filename());
        scratch.Copy(REFERENCE_PLUGIN, fs::path(REFERENCE_PLUGIN).filename());
    }

    std::string Directory() const { return scratch.Path().string(); }
    fs::path ReferenceModule() const { return scratch.Path() / fs::path(REFERENCE_PLUGIN).filename(); }

private:
    test_support::ScratchDirectory scratch{"document"};
};

// The reference layer module's own entry points for its model's target; the
// module is the one the plug-in manager loaded, so its classes are the same.
class ReferenceAccess {
public:
    explicit ReferenceAccess(const fs::path& module) : handle(platform::LoadModule(module.c_str(), nullptr))
    {
        set = reinterpret_cast<Set>(platform::FindSymbol(handle, "SetReferenceTarget"));
        get = reinterpret_cast<Get>(platform::FindSymbol(handle, "GetReferenceTarget"));
    }
    ReferenceAccess(const ReferenceAccess&) = delete;
    ReferenceAccess& operator=(const ReferenceAccess&) = delete;
    ~ReferenceAccess() { platform::UnloadModule(handle); }

    bool Ready() const { return set && get; }
    void Refer(ql::ILayer* from, ql::ILayer* to) const { set(from->GetModel(), to->GetModel()); }
    ql::IObject* Target(ql::ILayer* layer) const { return get(layer->GetModel()); }

private:
    using Set = void (*)(ql::IModel*, ql::IObject*);
    using Get = ql::IObject* (*)(ql::IModel*);

    platform::ModuleHandle handle;
    Set set = nullptr;
    Get get = nullptr;
};

class References : public ::testing::Test {
protected:
    void SetUp() override { Errors().clear(); }

    PlugInTree tree;
    PlugIns plugIns{tree.Directory()};
    ReferenceAccess access{tree.ReferenceModule()};
};

// The board page's reference names the buffer page's palette, which the
// stream holds only later; the buffer page's reference points back.
TEST_F(References, ResolveForwardsAndBackwardsAcrossPagesAfterLoad)
{
    ASSERT_TRUE(access.Ready());
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ASSERT_NE(document, nullptr);
    ql::IPage* board = PageAt(document, 0);
    ql::IPage* buffer = PageAt(document, 1);
    ql::ILayer* forward = AddLayer(plugIns, "TestReferenceLayer", board, board->GetLayers());
    ql::ILayer* backward = AddLayer(plugIns, "TestReferenceLayer", buffer, buffer->GetLayers());
    ASSERT_NE(forward, nullptr);
    ASSERT_NE(backward, nullptr);
    access.Refer(forward, LayerAt(buffer->GetLayers(), 0));
    access.Refer(backward, LayerAt(board->GetLayers(), 1));
    const Bytes stream = Save(plugIns.get(), document);
    plugIns->SweepDocument(document);

    ql::IDocument* loaded = Load(plugIns.get(), stream);
    ASSERT_NE(loaded, nullptr);
    ql::IPage* loadedBoard = PageAt(loaded, 0);
    ql::IPage* loadedBuffer = PageAt(loaded, 1);
    ql::ILayer* palette = LayerAt(loadedBuffer->GetLayers(), 0);
    ql::ILayer* routeMap = LayerAt(loadedBoard->GetLayers(), 1);
    EXPECT_EQ(access.Target(LayerAt(loadedBoard->GetLayers(), 3)), palette->GetModel());
    EXPECT_EQ(access.Target(LayerAt(loadedBuffer->GetLayers(), 1)), routeMap->GetModel());
    EXPECT_EQ(Save(plugIns.get(), loaded), stream);
    EXPECT_TRUE(Errors().empty());
    plugIns->SweepDocument(loaded);
    EXPECT_EQ(RegisteredProducts(plugIns.get()), 0);
}

}  // namespace
}  // namespace document_file_test
