/*
 * Checks how the plug-in manager broadcasts layer and page notifications through a document. Each
 * test builds a fixed two-page tree, calls one Notify operation, and compares the Notify calls
 * that every probe model recorded in the shared log with the expected broadcast. Layers are built
 * by hand with a probe model, view and mask, and are ended through the plug-in manager in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "LocalKinds.h"

namespace lifecycle_test {

// Lets gtest print the recorded and expected calls when the logs differ; it is defined in the
// probes' namespace so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    return out << "{receiver " << heard.receiver << ", type " << heard.type << ", obj " << heard.obj << ", other "
               << heard.other << "}";
}

namespace {

// A document whose first page holds one plain layer and whose second page
// holds a group with two children.
class Notifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is shared by the whole program, so calls left by earlier tests are dropped
        // first.
        Heards().clear();
        group->GetChildren()->Add(firstChild);
        group->GetChildren()->Add(secondChild);
        firstPage.GetLayers()->Add(plain);
        secondPage.GetLayers()->Add(group);
        document.GetPages()->Add(&firstPage);
        document.GetPages()->Add(&secondPage);
    }
    void TearDown() override
    {
        // Ends every layer that NewLayer made, the replacement included, together with its parts.
        for (ql::ILayer* layer : made)
            plugIns.DestroyLayer(layer);
    }

    ql::ILayer* NewLayer(bool isGroup = false)
    {
        auto* layer = new ProbeLayer(isGroup);
        layer->SetModel(new ProbeModel());
        layer->SetView(new ProbeView());
        layer->SetMask(new ProbeMask());
        made.push_back(layer);
        return layer;
    }

    // One broadcast: every layer model of the document, children before
    // their group.
    std::vector<Heard> Broadcast(ql::NotifyType type, ql::ILayer* about, ql::ILayer* replaced = nullptr)
    {
        // Only a replacement carries a second object, the model of the layer being replaced;
        // otherwise it stays null.
        ql::IObject* other = replaced ? replaced->GetModel() : nullptr;
        std::vector<Heard> heards;
        // The expected order: the first page's layer, then the group's children in list order,
        // then the group itself.
        for (ql::ILayer* receiver : {plain, firstChild, secondChild, group})
            heards.push_back({receiver->GetModel(), type, about->GetModel(), other});
        return heards;
    }

    LocalPlugInManager plugIns;
    // Declared before the layer members, whose initializers call NewLayer and push into this
    // vector; members are built in declaration order.
    std::vector<ql::ILayer*> made;
    ql::ILayer* plain = NewLayer();
    ql::ILayer* group = NewLayer(true);
    ql::ILayer* firstChild = NewLayer();
    ql::ILayer* secondChild = NewLayer();
    ProbePage firstPage;
    ProbePage secondPage;
    ProbeDocument document;
};

TEST_F(Notifications, ModifiedReachesEveryModelWithChildrenBeforeTheirGroup)
{
    plugIns.NotifyLayerModified(firstChild, &document);
    EXPECT_EQ(Heards(), Broadcast(ql::ntModified, firstChild));
}

TEST_F(Notifications, DestroyedLayerIsToldToo)
{
    plugIns.NotifyLayerDestroyed(group, &document);
    EXPECT_EQ(Heards(), Broadcast(ql::ntDestroyed, group));
}

TEST_F(Notifications, ReplacedPassesTheNewModelFirstAndTheOldOneSecond)
{
    ql::ILayer* replacement = NewLayer();
    plugIns.NotifyLayerReplaced(replacement, plain, &document);
    // The new layer's model travels as obj and the old layer's as other.
    EXPECT_EQ(Heards(), Broadcast(ql::ntReplaced, replacement, plain));
}

TEST_F(Notifications, PageDestroyedBroadcastsForEachChildThenForTheGroup)
{
    plugIns.NotifyPageDestroyed(&secondPage, &document);
    std::vector<Heard> expected;
    // The destroyed page holds the group, so there is one full broadcast for each layer on it,
    // children first; the plain layer on the other page hears them all but is never the subject.
    for (ql::ILayer* about : {firstChild, secondChild, group}) {
        const std::vector<Heard> broadcast = Broadcast(ql::ntDestroyed, about);
        expected.insert(expected.end(), broadcast.begin(), broadcast.end());
    }
    EXPECT_EQ(Heards(), expected);
}

TEST_F(Notifications, DocumentWithoutPagesTellsNobody)
{
    ProbeDocument empty;
    const std::function<void()> operations[] = {
        [&] { plugIns.NotifyLayerModified(plain, &empty); },
        [&] { plugIns.NotifyLayerDestroyed(group, &empty); },
        [&] { plugIns.NotifyLayerReplaced(plain, group, &empty); },
        [&] { plugIns.NotifyPageDestroyed(&secondPage, &empty); },
    };
    for (const auto& operation : operations)
        operation();
    // With no pages in the document there is no model to tell, whatever layer or page is named.
    EXPECT_TRUE(Heards().empty());
}

}  // namespace
}  // namespace lifecycle_test
