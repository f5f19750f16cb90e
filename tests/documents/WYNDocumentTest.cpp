/*
 * Loads the WYNDocument plugin module, checks its exported entry points and plugin type, and makes
 * one manager and one document for each test, releasing them in TearDown. The tests check the
 * manager's fixed answers, which installed page managers it picks as defaults, the fixed names of
 * the first two pages, an empty record whose read resets naming, and that attributes and
 * properties work as for any document.
 */
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Module.h"
#include "ql/Document.h"
#include "ql/PlugIn.h"
#include "support/ByteStream.h"
#include "support/NullParts.h"

namespace {

using test_support::ByteReader;
using test_support::Bytes;
using test_support::ByteWriter;
using test_support::Hex;

// Turns spaced hex pairs into a string, so names with bytes outside ASCII can be compared.
std::string Text(const char* hex)
{
    const Bytes bytes = Hex(hex);
    return std::string(bytes.begin(), bytes.end());
}

// The names expected for the first page, the second page and each later page before its number.
const std::string kBoard = Text("83 7B 81 5B 83 68");
const std::string kTip = Text("83 60 83 62 83 76");
const std::string kPage = Text("83 79 81 5B 83 57");

using TestPage = test_support::NullPage;

// A page manager that only answers its class name.
using NamedPageManager = test_support::NullPageManager<>;

class WYNDocumentModule : public testing::Test {
protected:
    void SetUp() override
    {
        module = platform::LoadModule(PLUGIN_DIR "/WYNDocument.so", nullptr);
        // An ASSERT failure here stops SetUp partway through, which is why TearDown checks each
        // handle before releasing it.
        ASSERT_NE(module, nullptr);
        auto type = reinterpret_cast<int (*)()>(platform::FindSymbol(module, "GetPlugInType"));
        auto create = reinterpret_cast<ql::IDocumentManager* (*)()>(
            platform::FindSymbol(module, "CreateDocumentManager"));
        ASSERT_NE(type, nullptr);
        ASSERT_NE(create, nullptr);
        // This export is only checked for being present; it is never called.
        ASSERT_NE(platform::FindSymbol(module, "SetWindowHandle"), nullptr);
        ASSERT_EQ(type(), ql::pkDocument);
        manager = create();
        ASSERT_NE(manager, nullptr);
        document = manager->CreateDocument();
        ASSERT_NE(document, nullptr);
    }

    // Releases the document, then the manager, then the module, since the code of the first two
    // lives in the module.
    void TearDown() override
    {
        if (document)
            document->Destroy();
        if (manager)
            manager->Destroy();
        if (module)
            platform::UnloadModule(module);
    }

    platform::ModuleHandle module = nullptr;
    ql::IDocumentManager* manager = nullptr;
    ql::IDocument* document = nullptr;
};

TEST_F(WYNDocumentModule, ManagerAnswers)
{
    EXPECT_STREQ(manager->GetProductClassName(), "WYNDocument");
    EXPECT_STREQ(manager->GetDocumentClassName(), "WYNDocument");
    EXPECT_EQ(std::string(manager->GetDisplayName()), Text("57 59 4E 83 68 83 4C 83 85 83 81 83 93 83 67"));
    EXPECT_EQ(manager->GetVersion(), 16);
    ql::Rect panel{1, 2, 3, 4};
    manager->GetPanelRect(&panel);
    EXPECT_EQ(panel, (ql::Rect{0, 0, 0, 0}));
    EXPECT_FALSE(manager->IsOwnKind(document));
    EXPECT_TRUE(manager->QueryDocumentProperty(document, nullptr, nullptr));
    EXPECT_TRUE(manager->HostQuery1(nullptr));
    EXPECT_EQ(manager->GetDocuments()->GetCount(), 0);
}

struct DefaultPagesCase {
    std::vector<const char*> installed;
    std::vector<const char*> expected;
};

// Used by gtest to name a failing case; it prints only the installed names.
void PrintTo(const DefaultPagesCase& pages, std::ostream* out)
{
    *out << "installed:";
    for (const char* name : pages.installed)
        *out << " " << name;
}

class WYNDefaultPages : public WYNDocumentModule, public testing::WithParamInterface<DefaultPagesCase> {};

TEST_P(WYNDefaultPages, BoardPageThenBufferPage)
{
    // A deque keeps earlier elements where they are as more are added, so the addresses put into
    // the list stay valid.
    std::deque<NamedPageManager> installed;
    ql::TList available;
    for (const char* name : GetParam().installed)
        available.Add(&installed.emplace_back(name));
    ql::TList out;

    // The choice always comes out as board page then buffer page, whatever the installed order,
    // and only exact, case-sensitive class names match.
    manager->GetDefaultPageManagers(&out, &available);

    std::vector<std::string> chosen;
    ql::ForEach(&out, [&chosen](ql::IObject* item) {
        chosen.push_back(static_cast<NamedPageManager*>(item)->GetPageClassName());
    });
    EXPECT_EQ(chosen, std::vector<std::string>(GetParam().expected.begin(), GetParam().expected.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WYNDefaultPages,
    testing::Values(DefaultPagesCase{{"WYNBoardPage", "WYNBufferPage"}, {"WYNBoardPage", "WYNBufferPage"}},
                    DefaultPagesCase{{"WYNBufferPage", "Other", "WYNBoardPage"}, {"WYNBoardPage", "WYNBufferPage"}},
                    DefaultPagesCase{{"WYNBufferPage"}, {"WYNBufferPage"}},
                    DefaultPagesCase{{"WYNBoardPage"}, {"WYNBoardPage"}},
                    DefaultPagesCase{{"wynboardpage", "WYNBoardPageX"}, {}},
                    DefaultPagesCase{{}, {}}));

TEST_F(WYNDocumentModule, FirstPagesAreBoardAndTip)
{
    TestPage page;
    // The two pages with fixed names also count, so the third and fourth pages are numbered 3 and
    // 4.
    for (const std::string& expected : {kBoard, kTip, kPage + "3", kPage + "4"}) {
        document->NameNewPage(&page);
        EXPECT_EQ(std::string(page.GetName()), expected);
    }
}

TEST_F(WYNDocumentModule, RecordIsEmptyAndCountersStartAgain)
{
    TestPage page;
    document->NameNewPage(&page);
    document->NameNewPage(&page);
    document->SetAttribute("a", "x", 1);

    ByteWriter writer;
    int version = 0;
    EXPECT_TRUE(document->Write(&writer, &version));
    EXPECT_EQ(version, 100);
    // The document writes no bytes at all, attributes and counters included, and sets the version
    // to 100.
    EXPECT_TRUE(writer.bytes.empty());

    // Made here and destroyed at the end of the test, since TearDown only releases the fixture's
    // own document.
    ql::IDocument* reloaded = manager->CreateDocument();
    ByteReader reader(Hex("01 00 00 00"));
    EXPECT_TRUE(reloaded->Read(&reader, 100));
    // Read consumes none of the four bytes, and the reloaded document starts naming again from the
    // board page.
    EXPECT_EQ(reader.RemainingBytes(), 4);
    reloaded->NameNewPage(&page);
    EXPECT_EQ(std::string(page.GetName()), kBoard);
    reloaded->Destroy();
}

TEST_F(WYNDocumentModule, AttributesAndPropertiesBehaveAsEveryDocument)
{
    document->SetAttribute("key", "value", 5);
    // The buffer is zeroed so the five copied bytes are followed by a terminator that STREQ needs.
    char buffer[8] = {};
    EXPECT_TRUE(document->GetAttribute("key", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "value");

    ql::IDocumentProperty* property = document->CreateProperty();
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(document->GetProperty(property), property);
    document->SetProperty(property);
    property->Destroy();
}

}  // namespace
