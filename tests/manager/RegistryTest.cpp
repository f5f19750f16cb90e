/*
 * Checks the plug-in manager's registry over a tree of test plug-ins. It covers finding manager
 * kinds by position and by product class name, the messages a failed lookup sends to the installed
 * handler, and the records that tie pages to the page manager that made them. The tree is built
 * once per suite. Each test gets a fresh Manager over the tree's root and installs RecordMessage,
 * so messages holds only that test's reports.
 */
#include <gtest/gtest.h>

#include "TestPlugIns.h"

namespace {

using testing_plugins::Manager;
using testing_plugins::PlugInTree;

// A page that only needs an identity.
class FakePage : public ql::IPage {
public:
    // Every method is inert; the page serves only as a key in the creator records.
    void Destroy() override {}
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    const char* GetName() override { return ""; }
    void SetName(const char*) override {}
    ql::IPageProperty* CreateProperty() override { return nullptr; }
    ql::IPageProperty* GetProperty(ql::IPageProperty*) override { return nullptr; }
    void SetProperty(ql::IPageProperty*) override {}
    bool Write(ql::IWriter*, int*) override { return true; }
    bool Read(ql::IReader*, int) override { return true; }
    ql::Extent* GetSize(ql::Extent* out) override { return out; }
    void SetSize(const ql::Extent*) override {}
    void SetDefaultPage(bool) override {}
    bool IsDefaultPage() override { return false; }
    void SetTransientFlag(bool) override {}
    bool GetTransientFlag() override { return false; }
    ql::IList* GetLayers() override { return nullptr; }
    void InitModelProperty(ql::IModel*, ql::IModelProperty*, ql::LayerInfo*) override {}
    void InitViewProperty(ql::IView*, ql::IViewProperty*, ql::LayerInfo*) override {}
    void InitMaskProperty(ql::IMask*, ql::IMaskProperty*, ql::LayerInfo*) override {}
    void NameNewLayer(ql::ILayer*, const char*) override {}
    void DrawBackground(ql::DrawSurface*, ql::IObject*, ql::IObject*) override {}
};

// Shared by the handler and the tests; SetUp empties it before each test.
std::vector<std::string> messages;

void RecordMessage(qlpim::IPlugInManager*, const char* message)
{
    messages.push_back(message);
}

class RegistryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Built once and shared by every test in the suite; each test's Manager reads it through
        // Root().
        tree = new PlugInTree();
        // The twin answers the same class name as layer_a and is found first.
        tree->Add("layer_twin", "first/twin.so");
        tree->Add("layer_a", "a.so");
        tree->Add("layer_b", "b.so");
        tree->Add("page", "page.so");
        tree->Add("format", "format.so");
    }
    static void TearDownTestSuite()
    {
        delete tree;
        tree = nullptr;
    }
    void SetUp() override
    {
        messages.clear();
        manager->SetErrorHandler(RecordMessage);
    }

    static PlugInTree* tree;
    Manager manager{tree->Root()};
};

PlugInTree* RegistryTest::tree = nullptr;

TEST_F(RegistryTest, ManagersAreFoundByPosition)
{
    ql::IList* layers = manager->GetLayerManagers();
    const int count = layers->GetCount();
    // Three layer kinds are expected, one for each layer entry added to the tree.
    ASSERT_EQ(count, 3);
    // A negative index gives the first kind and any index from the count upward gives null; for
    // example, -5 gives the front, while 3 and 10 give null.
    struct Case {
        int index;
        ql::IObject* expected;
    } cases[] = {
        {-5, layers->Front()}, {0, layers->Front()}, {count - 1, layers->Back()}, {count, nullptr}, {count + 7, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager->GetLayerManagerAt(c.index), c.expected) << c.index;
    // No document kinds are registered, so even index 0 gives null.
    EXPECT_EQ(manager->GetDocumentManagerAt(0), nullptr) << "empty registry";
}

TEST_F(RegistryTest, PositionOfAManager)
{
    ql::ILayerManager* last = manager->GetLayerManagerAt(2);
    EXPECT_EQ(manager->GetLayerManagerIndex(last), 2);
    // A layer kind cast to a page kind is not in the page list, so its index is -1, the same as
    // for null.
    EXPECT_EQ(manager->GetPageManagerIndex(reinterpret_cast<ql::IPageManager*>(last)), -1);
    EXPECT_EQ(manager->GetPageManagerIndex(nullptr), -1);
}

TEST_F(RegistryTest, ClassNameLookupTakesTheFirstRegisteredAndComparesBytes)
{
    // Both layer_twin and layer_a answer this name, and the earlier registration wins.
    ql::ILayerManager* found = manager->FindLayerManagerByProductClassName("LayerKind");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetDisplayName(), "layer_twin");
    EXPECT_STREQ(manager->FindLayerManagerByProductClassName("OtherLayerKind")->GetDisplayName(), "layer_b");
    EXPECT_TRUE(messages.empty());

    // Names are compared byte for byte, so a change of case or a trailing space finds nothing, and
    // each failed lookup sends one message.
    EXPECT_EQ(manager->FindLayerManagerByProductClassName("layerkind"), nullptr);
    EXPECT_EQ(manager->FindLayerManagerByProductClassName("LayerKind "), nullptr);
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(RegistryTest, MissingPlugInIsReportedInShiftJis)
{
    EXPECT_EQ(manager->FindPageManagerByProductClassName("WYNBoardPage"), nullptr);
    // The message is a fixed Shift-JIS prefix followed by the class name as given.
    ASSERT_EQ(messages.size(), 1u);
    // "プラグインが見つかりません: " then the class name.
    const unsigned char expected[] = {0x83, 0x76, 0x83, 0x89, 0x83, 0x4F, 0x83, 0x43, 0x83, 0x93, 0x82, 0xAA, 0x8C,
                                      0xA9, 0x82, 0xC2, 0x82, 0xA9, 0x82, 0xE8, 0x82, 0xDC, 0x82, 0xB9, 0x82, 0xF1,
                                      0x3A, 0x20, 'W',  'Y',  'N',  'B',  'o',  'a',  'r',  'd',  'P',  'a',  'g',
                                      'e'};
    EXPECT_EQ(messages[0], std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST_F(RegistryTest, EveryKindReportsItsMissingClassNames)
{
    EXPECT_EQ(manager->FindDocumentManagerByProductClassName("D"), nullptr);
    EXPECT_EQ(manager->FindPaletteManagerByProductClassName("P"), nullptr);
    ASSERT_EQ(messages.size(), 2u);
    // Each message ends with the class name, so its last byte shows which lookup reported it.
    EXPECT_EQ(messages[0].back(), 'D');
    EXPECT_EQ(messages[1].back(), 'P');
}

TEST_F(RegistryTest, ReportsCanBeSwitchedOff)
{
    // With no handler, neither a failed lookup nor a direct Error call records anything.
    manager->SetErrorHandler(nullptr);
    EXPECT_EQ(manager->FindLayerManagerByProductClassName("nothing"), nullptr);
    manager->Error("direct");
    EXPECT_TRUE(messages.empty());
}

TEST_F(RegistryTest, FormatSearchIsQuiet)
{
    // Format search also matches exactly, but a miss sends no message.
    EXPECT_NE(manager->SearchFormatManager("FormatKind"), nullptr);
    EXPECT_EQ(manager->SearchFormatManager("formatkind"), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(RegistryTest, ProductsAreRecordedOnlyWithRegisteredManagers)
{
    FakePage page;
    ql::IPageManager* registered = manager->GetPageManagerAt(0);
    ql::IPageManager* stranger = reinterpret_cast<ql::IPageManager*>(manager->GetLayerManagerAt(0));

    // A page manager that is not registered as one records nothing.
    manager->AddPage(stranger, &page);
    EXPECT_EQ(manager->FindPageCreator(&page), nullptr);

    manager->AddPage(registered, &page);
    // With a registered manager, the page is found under its creator and added to that manager's
    // list.
    EXPECT_EQ(manager->FindPageCreator(&page), registered);
    EXPECT_EQ(registered->GetPages()->GetCount(), 1);

    manager->RemovePage(&page);
    EXPECT_EQ(manager->FindPageCreator(&page), nullptr);
    // Removing a page that is no longer recorded leaves the count at zero.
    manager->RemovePage(&page);
    EXPECT_EQ(registered->GetPages()->GetCount(), 0);
}

TEST_F(RegistryTest, RemovingForgetsOneRecordAtATime)
{
    FakePage page;
    ql::IPageManager* registered = manager->GetPageManagerAt(0);
    manager->AddPage(registered, &page);
    // Adding the same page twice keeps two records, so the first removal leaves one and only the
    // second forgets the creator.
    manager->AddPage(registered, &page);
    manager->RemovePage(&page);
    EXPECT_EQ(registered->GetPages()->GetCount(), 1);
    manager->RemovePage(&page);
    EXPECT_EQ(manager->FindPageCreator(&page), nullptr);
}

}  // namespace
