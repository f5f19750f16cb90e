#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qlpim/PlugInManager.h"
#include "support/NullParts.h"

namespace {

using Log = std::vector<std::string>;

// A part of a layer, or any object, that writes its name into the log when
// it is ended instead of going away, so that the test sees the order.
template <class Base>
class Logged : public Base {
public:
    // Holds a reference to the test's log, so the log must outlive the object.
    Logged(Log& log, std::string name) : log(log), name(std::move(name)) {}
    // Only records the name and frees nothing, so stack objects can be passed in, and heap ones
    // must be deleted by the test.
    void Destroy() override { log.push_back(name); }
    Log& log;
    std::string name;
};

class Command : public ql::ICommand {
public:
    explicit Command(Log& log) : log(log) {}
    void Destroy() override { log.push_back("ended"); }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    void HostOperation3(ql::IObject*) override {}
    void HostOperation4(ql::IObject*) override {}
    void HostOperation5(ql::IObject*) override {}
    void HostOperation6(ql::IObject*) override {}
    // Logs the argument it runs with, so a test can see the value was passed through.
    void Run(int argument) override { log.push_back("run " + std::to_string(argument)); }
    void HostOperation8(ql::IObject*) override {}
    void HostOperation9(ql::IObject*) override {}
    void HostOperation10(ql::IObject*) override {}
    Log& log;
};

ql::Owned<ql::IClient> NewClient()
{
    ql::Owned<ql::IClient> client(QLCreateClient());
    EXPECT_NE(client, nullptr);
    return client;
}

TEST(Client, StartsWithNothingSetAndKeepsEachPointApart)
{
    ql::Owned<ql::IClient> client = NewClient();
    // Filled with 9s first so the zeros read back prove the getter wrote them; the getter also
    // returns the pointer it was given.
    ql::Point point{9, 9};
    EXPECT_EQ(client->GetFirstPoint(&point), &point);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    EXPECT_EQ(client->GetFirstHandle(), nullptr);
    EXPECT_EQ(client->GetSecondHandle(), nullptr);
    EXPECT_FALSE(client->IsBusy());
    EXPECT_EQ(client->GetObjects()->GetCount(), 0);

    const ql::Point first{3, 4};
    // Extreme values such as 2147483647 are stored unchanged.
    const ql::Point second{-7, 2147483647};
    client->SetFirstPoint(&first);
    client->GetSecondPoint(&point);
    EXPECT_EQ(point.x, 0) << "the second point is its own";
    client->SetSecondPoint(&second);
    client->GetFirstPoint(&point);
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, 4);
    client->GetSecondPoint(&point);
    EXPECT_EQ(point.x, -7);
    EXPECT_EQ(point.y, 2147483647);
    // The setter and the getter both accept null, and the getter then returns null.
    client->SetFirstPoint(nullptr);
    EXPECT_EQ(client->GetSecondPoint(nullptr), nullptr);

    client->SetBusy();
    EXPECT_TRUE(client->IsBusy());
    client->ClearBusy();
    EXPECT_FALSE(client->IsBusy());
}

// The handles, the listed objects and the texts are the host's: ending the
// client ends none of them.
TEST(Client, EndingItLeavesItsHandlesAndListedObjectsAlive)
{
    Log log;
    Logged<ql::TPair> first(log, "first");
    Logged<ql::TPair> second(log, "second");
    Logged<ql::TPair> listed(log, "listed");
    ql::IClient* client = QLCreateClient();
    ASSERT_NE(client, nullptr);
    client->SetFirstHandle(&first);
    client->SetSecondHandle(&second);
    EXPECT_EQ(client->GetFirstHandle(), &first);
    EXPECT_EQ(client->GetSecondHandle(), &second);
    client->GetObjects()->Add(&listed);
    EXPECT_EQ(client->GetObjects()->Front(), &listed);
    client->SetFirstText("a text the host keeps");
    client->SetSecondText(nullptr);
    client->Destroy();
    // An empty log means that Destroy was called on none of the handles and not on the listed
    // object.
    EXPECT_TRUE(log.empty());
}

TEST(Client, RunAndReleaseRunsACommandAndEndsWhatItIsGiven)
{
    ql::Owned<ql::IClient> client = NewClient();
    Log log;
    Command command(log);
    client->RunAndRelease(&command, 42);
    // The command runs before it is ended, with the argument 42 passed through.
    EXPECT_EQ(log, (Log{"run 42", "ended"}));
    EXPECT_EQ(client->GetFirstHandle(), nullptr) << "the client keeps nothing of it";

    // An object that is no command is only ended.
    log.clear();
    Logged<ql::TPair> plain(log, "ended");
    client->RunAndRelease(&plain, 1);
    EXPECT_EQ(log, (Log{"ended"}));
    // A null object is accepted.
    client->RunAndRelease(nullptr, 1);
}

// The client ends a layer's mask before its view; the plug-in manager ends
// the view first.
TEST(Client, DestroyLayerEndsTheModelTheMaskTheViewThenTheLayer)
{
    ql::Owned<ql::IClient> client = NewClient();
    Log log;
    auto* layer = new Logged<test_support::NullLayer>(log, "layer");
    layer->SetModel(new Logged<test_support::NullModel<>>(log, "model"));
    layer->SetView(new Logged<test_support::NullView<>>(log, "view"));
    layer->SetMask(new Logged<test_support::NullMask>(log, "mask"));
    // Captured before DestroyLayer because the Logged parts are not freed by it, and the test
    // deletes them itself.
    ql::IModel* model = layer->GetModel();
    ql::IView* view = layer->GetView();
    ql::IMask* mask = layer->GetMask();
    client->DestroyLayer(layer);
    EXPECT_EQ(log, (Log{"model", "mask", "view", "layer"}));
    // Deleted through the Logged type they were made as.
    delete static_cast<Logged<test_support::NullModel<>>*>(model);
    delete static_cast<Logged<test_support::NullView<>>*>(view);
    delete static_cast<Logged<test_support::NullMask>*>(mask);
    delete layer;
    // A null layer is accepted.
    client->DestroyLayer(nullptr);
}

}  // namespace
