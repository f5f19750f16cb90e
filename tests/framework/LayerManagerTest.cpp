/*
 * Exercises the test layer kind's manager: its factory methods, its layer list and the answers it
 * gives where it adds nothing of its own. Each test gets a fresh TestLayerManager from the member
 * initialiser, and TearDown destroys it. A test that destroys the manager itself must therefore
 * put a new one in its place.
 */
#include <gtest/gtest.h>

#include "PixelBuffer.h"
#include "TestLayerKind.h"

namespace framework_test {
namespace {

class LayerManagerTest : public ::testing::Test {
protected:
    void TearDown() override { manager->Destroy(); }

    ql::ILayerManager* manager = new TestLayerManager();
};

TEST_F(LayerManagerTest, CreatesObjectsOfTheKindsClasses)
{
    ql::ILayer* layer = manager->CreateLayer();
    ql::IModel* model = manager->CreateModel();
    ql::IView* view = manager->CreateView();
    ql::IMask* mask = manager->CreateMask();
    EXPECT_NE(dynamic_cast<TestLayer*>(layer), nullptr);
    EXPECT_NE(dynamic_cast<TestModel*>(model), nullptr);
    EXPECT_NE(dynamic_cast<TestView*>(view), nullptr);
    EXPECT_NE(dynamic_cast<TestMask*>(mask), nullptr);
    // A new layer has a null model and an empty name.
    EXPECT_EQ(layer->GetModel(), nullptr) << "a new layer has no parts";
    EXPECT_STREQ(layer->GetName(), "");
    layer->Destroy();
    model->Destroy();
    view->Destroy();
    mask->Destroy();
}

TEST_F(LayerManagerTest, EachCreateMakesANewObject)
{
    ql::ILayer* first = manager->CreateLayer();
    ql::ILayer* second = manager->CreateLayer();
    EXPECT_NE(first, second);
    first->Destroy();
    second->Destroy();
}

TEST_F(LayerManagerTest, LayerListStartsEmptyAndIsNotFilledByCreation)
{
    ql::ILayer* layer = manager->CreateLayer();
    ASSERT_NE(manager->GetLayers(), nullptr);
    // GetLayers hands back the same list on every call, and CreateLayer does not add to it.
    EXPECT_EQ(manager->GetLayers(), manager->GetLayers());
    EXPECT_EQ(manager->GetLayers()->GetCount(), 0);
    layer->Destroy();
}

TEST_F(LayerManagerTest, DestroyLeavesTheRegisteredLayersAlive)
{
    ql::ILayer* layer = manager->CreateLayer();
    manager->GetLayers()->Add(layer);
    // The layer stays owned by the test: after the manager is gone it must still work, and the
    // test destroys it itself. The replacement manager keeps TearDown from destroying an object
    // twice.
    manager->Destroy();
    manager = new TestLayerManager();
    layer->SetName("still here");
    EXPECT_STREQ(layer->GetName(), "still here");
    layer->Destroy();
}

TEST_F(LayerManagerTest, KindsAnswerAlikeWhereTheyHaveNothingOfTheirOwn)
{
    EXPECT_EQ(manager->GetVersion(), 16);
    EXPECT_STREQ(manager->GetLayerClassName(), manager->GetProductClassName());
    EXPECT_STREQ(manager->GetLayerClassName(), "TestLayer");
    EXPECT_FALSE(manager->HostQuery2(nullptr));
    EXPECT_FALSE(manager->HostQuery3(nullptr));
    const ql::Rect moved{10, 20, 300, 400};
    manager->SetPanelRect(&moved);
    ql::Rect panel{1, 2, 3, 4};
    manager->GetPanelRect(&panel);
    // SetPanelRect keeps nothing, so GetPanelRect overwrites {1, 2, 3, 4} with zeros.
    EXPECT_EQ(panel, (ql::Rect{0, 0, 0, 0})) << "no panel, so no rectangle is kept";
}

TEST_F(LayerManagerTest, SharedOperationsDoNothing)
{
    ql::TDrawSurfaceBuffer surface;
    ASSERT_TRUE(surface.Allocate(4, 4));
    const ql::Rect destination{0, 0, 4, 4};
    manager->DrawIcon(nullptr, surface.Get(), &destination);
    manager->DrawLayerInfo(nullptr, surface.Get());
    manager->ShowPanel(nullptr, true);
    manager->HidePanel(nullptr, true);
    manager->UpdatePanel(nullptr);
    // Each of the 4 rows holds 12 pixel bytes, 4 pixels of 3 each. All must still be zero after
    // the calls with null layers.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(surface.Get()->rows[y][x], 0);
}

}  // namespace
}  // namespace framework_test
