/*
 * These tests load the built plug-in modules through qlpim::PlugIns, with a headless dialog
 * service standing in for the main window. They make the board-game document, its pages and its
 * layers, and check the names, the creating managers, the sizes and the order in which dialogs
 * open. The BoardGame fixture loads a plug-in directory, looks up the managers by product class
 * name and queues one dialog script per dialog, in the order the modules open them. TearDown
 * checks that every manager's product list is empty again, so each test must sweep or destroy
 * everything it made. Parameterised suites cover the sizes a page dialog shows, the range of sides
 * it accepts and how a page clears its background; the last test loads a module with no window at
 * all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Sjis.h"
#include "layers/tip/TipMatrixModelData.h"
#include "platform/Dialog.h"
#include "platform/Module.h"
#include "qlpim/PlugIns.h"
#include "support/ScratchDirectory.h"

// The board-game document with its two page kinds, as the host meets them:
// the built modules, with a headless dialog service as the main window.
namespace lifecycle_test {
namespace {

namespace fs = std::filesystem;
using platform::DialogAction;

// Expected page names, layer names and dialog captions, compared byte for byte with GetName and
// with the captions the dialog service records. The board's first layers are kBackground,
// kRouteMap and kCharacters, in that order.
const std::string kBoard = Sjis("83 7B 81 5B 83 68");
const std::string kTip = Sjis("83 60 83 62 83 76");
const std::string kBackground = Sjis("94 77 8C 69");
const std::string kRouteMap = Sjis("83 8B 81 5B 83 67 83 7D 83 62 83 76");
const std::string kCharacters = Sjis("83 4C 83 83 83 89 83 4E 83 5E 97 DE");
const std::string kTipBuffer = Sjis("83 60 83 62 83 76 83 6F 83 62 83 74 83 40");
// kStandardGroup followed by a number is the name given to a group layer added after the first
// layers.
const std::string kStandardGroup = Sjis("95 57 8F 80 83 4F 83 8B 81 5B 83 76");
// Appended to the source layer's name to name its clone.
const std::string kCopy = Sjis("20 83 52 83 73 81 5B");
const std::string kBoardCaption = Sjis("83 7B 81 5B 83 68 83 79 81 5B 83 57 82 CC 90 DD 92 E8");
const std::string kBufferCaption = Sjis("83 6F 83 62 83 74 83 40 83 79 81 5B 83 57 82 CC 90 DD 92 E8");
const std::string kTipBufferCaption = Sjis("83 60 83 62 83 76 83 6F 83 62 83 74 83 40 82 CC 90 DD 92 E8");
// "ルートマップの設定", the board's route map settings.
const std::string kRouteMapCaption = Sjis("83 8B 81 5B 83 67 83 7D 83 62 83 76 82 CC 90 DD 92 E8");

// Controls of the page size dialog.
constexpr int kWidthEdit = 1000;
constexpr int kHeightEdit = 1001;
// The up-down controls carry the 1..4096 range that PageDialogShows checks and that
// PageDialogTyped probes.
constexpr int kWidthUpDown = 1002;
constexpr int kHeightUpDown = 1003;

// Copies the list's items into a vector in ForEach order, cast with static_cast and without any
// check, so the caller must name the items' real type.
template <class Element>
std::vector<Element*> Elements(ql::IList* list)
{
    std::vector<Element*> elements;
    ql::ForEach(list, [&](ql::IObject* element) { elements.push_back(static_cast<Element*>(element)); });
    return elements;
}

ql::Extent ExtentOf(ql::ILayer* layer)
{
    // Starts at {-1, -1}, so a model that writes no extent fails every comparison against a real
    // size.
    ql::Extent extent{-1, -1};
    layer->GetModel()->GetExtent(&extent);
    return extent;
}

// Types width and height as raw text and then presses OK; passing text lets the tests feed empty,
// zero and overflowing values.
platform::DialogScript TypedSize(const std::string& width, const std::string& height)
{
    return {DialogAction::SetText(kWidthEdit, width), DialogAction::SetText(kHeightEdit, height),
            DialogAction::Press(platform::kIdOk)};
}

// A plug-in directory holding copies of some of the built modules.
class ModuleSubset {
public:
    // Copies each named module from PLUGIN_DIR into a scratch directory so that Load can be
    // pointed at a subset of the modules. Names are given without ".so".
    explicit ModuleSubset(const std::vector<std::string>& modules)
    {
        for (const auto& module : modules)
            scratch.Copy(fs::path(PLUGIN_DIR) / (module + ".so"), module + ".so");
    }
    std::string Path() const { return scratch.Path().string(); }

private:
    test_support::ScratchDirectory scratch{"lifecycle"};
};

class BoardGame : public ::testing::Test {
protected:
    // Skipped when Load never ran. The leak count must come before owner.reset(), because plugIns
    // points into the PlugIns object that the reset destroys.
    void TearDown() override
    {
        if (!plugIns)
            return;
        EXPECT_EQ(Registered(), 0) << "every test sweeps what it made";
        owner.reset();
    }

    // Fatal asserts here return only from Load, so every caller wraps it in
    // ASSERT_NO_FATAL_FAILURE. The route map manager is looked up after the check and may be null,
    // as it is when the route map module is left out.
    void Load(const std::string& directory = PLUGIN_DIR)
    {
        owner.emplace(directory.c_str(), &dialogs);
        plugIns = owner->get();
        ASSERT_NE(plugIns, nullptr);
        documents = plugIns->FindDocumentManagerByProductClassName("WYNDocument");
        boardPages = plugIns->FindPageManagerByProductClassName("WYNBoardPage");
        bufferPages = plugIns->FindPageManagerByProductClassName("WYNBufferPage");
        groups = plugIns->FindLayerManagerByProductClassName("BasicGroupLayer");
        ASSERT_TRUE(documents && boardPages && bufferPages && groups);
        routeMaps = plugIns->FindLayerManagerByProductClassName("WYNRouteMapLayer");
    }

    // Documents, pages and layers held by the product lists of their managers.
    int Registered()
    {
        // Sums the product-list counts over every document, page and layer manager, so anything
        // still registered by any module counts.
        int count = 0;
        for (auto* m : Elements<ql::IDocumentManager>(plugIns->GetDocumentManagers()))
            count += m->GetDocuments()->GetCount();
        for (auto* m : Elements<ql::IPageManager>(plugIns->GetPageManagers()))
            count += m->GetPages()->GetCount();
        for (auto* m : Elements<ql::ILayerManager>(plugIns->GetLayerManagers()))
            count += m->GetLayers()->GetCount();
        return count;
    }

    // A document with its two default pages, each dialog answered by a script.
    // The board page's dialog, its route map's settings, the buffer page's.
    ql::IDocument* NewDocument(platform::DialogScript board = {}, platform::DialogScript buffer = {},
                               platform::DialogScript routeMap = {})
    {
        // Queued in the order the dialogs open, not the order of the parameters. The board page
        // opens first, then its route map layer's settings, then the buffer page. The tip buffer
        // layer's dialog, which comes fourth, gets no script.
        dialogs.QueueScript(std::move(board));
        dialogs.QueueScript(std::move(routeMap));
        dialogs.QueueScript(std::move(buffer));
        return plugIns->MakeDocument(documents);
    }

    // Declared before owner, so it is destroyed after it and never dies while the PlugIns that was
    // given it still exists.
    platform::HeadlessDialogService dialogs;
    std::optional<qlpim::PlugIns> owner;
    qlpim::IPlugInManager* plugIns = nullptr;
    ql::IDocumentManager* documents = nullptr;
    ql::IPageManager* boardPages = nullptr;
    ql::IPageManager* bufferPages = nullptr;
    ql::ILayerManager* groups = nullptr;
    ql::ILayerManager* routeMaps = nullptr;
};

TEST_F(BoardGame, NewDocumentHasTheBoardThenTheTipBufferWithTheirFirstLayers)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    ASSERT_NE(routeMaps, nullptr);
    ql::IDocument* document = NewDocument(TypedSize("800", "600"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(plugIns->FindDocumentCreator(document), documents);

    const auto pages = Elements<ql::IPage>(document->GetPages());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->GetName(), kBoard);
    EXPECT_EQ(pages[1]->GetName(), kTip);
    EXPECT_EQ(plugIns->FindPageCreator(pages[0]), boardPages);
    EXPECT_EQ(plugIns->FindPageCreator(pages[1]), bufferPages);
    for (ql::IPage* page : pages)
        EXPECT_TRUE(page->IsDefaultPage());
    // Width and height of 800 and 600 come from the typed script. The buffer page got no script
    // and shows its own 256 x 256 size.
    ql::Extent size{0, 0};
    EXPECT_EQ(*pages[0]->GetSize(&size), (ql::Extent{800, 600}));
    EXPECT_EQ(*pages[1]->GetSize(&size), (ql::Extent{256, 256}));

    const auto board = Elements<ql::ILayer>(pages[0]->GetLayers());
    ASSERT_EQ(board.size(), 3u);
    // Pairs each board layer, in order, with the name it must carry and the manager that must have
    // made it.
    const struct {
        const std::string& name;
        ql::ILayerManager* kind;
    } expected[] = {{kBackground, groups}, {kRouteMap, routeMaps}, {kCharacters, groups}};
    for (size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(board[i]->GetName(), expected[i].name) << "layer " << i;
        EXPECT_EQ(plugIns->FindLayerCreator(board[i]), expected[i].kind) << "layer " << i;
        EXPECT_TRUE(board[i]->FollowsPageSize());
    }
    // The route map layer follows the page size, so its model's extent equals the typed 800 x 600.
    EXPECT_EQ(ExtentOf(board[1]), (ql::Extent{800, 600}));

    const auto buffer = Elements<ql::ILayer>(pages[1]->GetLayers());
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[0]->GetName(), kTipBuffer);
    EXPECT_STREQ(plugIns->FindLayerCreator(buffer[0])->GetLayerClassName(), "TipPaletteLayer");
    EXPECT_EQ(ExtentOf(buffer[0]), (ql::Extent{256, 256}));

    // Each first layer's own dialog runs after its page's; the tip buffer's
    // offers 16 x 16 tips filling the page.
    ASSERT_EQ(dialogs.Records().size(), 4u);
    EXPECT_EQ(dialogs.Records()[0].caption, kBoardCaption);
    EXPECT_EQ(dialogs.Records()[1].caption, kRouteMapCaption);
    EXPECT_EQ(dialogs.Records()[2].caption, kBufferCaption);
    EXPECT_EQ(dialogs.Records()[3].caption, kTipBufferCaption);
    // The property object is made by the model itself and then filled from it. A failed cast means
    // the model's property is not the tip matrix type.
    ql::Owned<ql::IModelProperty> tips(buffer[0]->GetModel()->CreateProperty());
    buffer[0]->GetModel()->GetProperty(tips.get());
    const auto* grid = dynamic_cast<tip::TipMatrixModelProperty*>(tips.get());
    ASSERT_NE(grid, nullptr);
    // 16 columns of 16 px tips make 256 px, and so do 16 rows, matching the buffer page's 256 x
    // 256.
    EXPECT_EQ((std::vector<int32_t>{grid->data.columns, grid->data.rows, grid->data.tipWidth, grid->data.tipHeight}),
              (std::vector<int32_t>{16, 16, 16, 16}));
    // The sweep must leave every product list empty, or TearDown fails.
    plugIns->SweepDocument(document);
}

TEST_F(BoardGame, CancelledBufferPageEndsTheWholeDocument)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    // The board and route map dialogs get empty scripts and are recorded as OK; the buffer page is
    // cancelled. MakeDocument then returns null, and the count of zero shows that the board page
    // made before the cancel is undone too.
    EXPECT_EQ(NewDocument({}, {DialogAction::Press(platform::kIdCancel)}), nullptr);
    ASSERT_EQ(dialogs.Records().size(), 3u);
    EXPECT_EQ(dialogs.Records()[0].result, platform::kIdOk);
    EXPECT_EQ(dialogs.Records()[1].result, platform::kIdOk);
    EXPECT_EQ(dialogs.Records()[2].caption, kBufferCaption);
    EXPECT_EQ(dialogs.Records()[2].result, platform::kIdCancel);
    EXPECT_EQ(Registered(), 0);
}

// The board cannot be made without its route map: cancelling the route
// map's settings ends the whole document before the buffer page is asked.
TEST_F(BoardGame, CancelledRouteMapSettingsEndTheWholeDocument)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    // The route map's script is the third argument.
    EXPECT_EQ(NewDocument({}, {}, {DialogAction::Press(platform::kIdCancel)}), nullptr);
    // Only two records: the buffer page's dialog never opens.
    ASSERT_EQ(dialogs.Records().size(), 2u);
    EXPECT_EQ(dialogs.Records()[1].caption, kRouteMapCaption);
    EXPECT_EQ(dialogs.Records()[1].result, platform::kIdCancel);
    EXPECT_EQ(Registered(), 0);
}

TEST_F(BoardGame, CancelledPageDialogMakesNoPage)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    // CreateDocument makes a document without registering it, as the count of zero below shows, so
    // it is ended with DestroyDocument rather than swept.
    ql::IDocument* document = plugIns->CreateDocument(documents);
    dialogs.QueueScript({DialogAction::Press(platform::kIdCancel)});
    EXPECT_EQ(plugIns->MakePage(boardPages, document), nullptr);
    EXPECT_EQ(Registered(), 0);
    plugIns->DestroyDocument(document);
}

// Layers added after the first ones get the kind's name and a number.
TEST_F(BoardGame, FourthGroupOnTheBoardGetsTheGenericName)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    ql::IDocument* document = NewDocument();
    ASSERT_NE(document, nullptr);
    ql::IPage* board = Elements<ql::IPage>(document->GetPages())[0];
    // The board already holds three layers, two of them groups, yet the added group gets the
    // number 1, because the first layers carry their own names.
    ql::ILayer* added = plugIns->MakeLayer(groups, board);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), kStandardGroup + "1");
    EXPECT_EQ(plugIns->FindLayerCreator(added), groups);
    // The added layer is swept on its own before its document.
    plugIns->SweepLayer(added);
    plugIns->SweepDocument(document);
}

TEST_F(BoardGame, CloneIsNamedAsACopyAndRegisteredWithTheSameKind)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    ql::IDocument* document = NewDocument();
    ASSERT_NE(document, nullptr);
    ql::IPage* board = Elements<ql::IPage>(document->GetPages())[0];
    ql::ILayer* routeMap = Elements<ql::ILayer>(board->GetLayers())[1];
    // The source is renamed and given a new extent before cloning, which shows that the clone
    // takes the current name and content rather than defaults.
    routeMap->SetName(kBackground.c_str());
    const ql::Extent content{123, 45};
    routeMap->GetModel()->SetExtent(&content);

    ql::ILayer* copy = plugIns->CloneLayer(routeMap, board);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), kBackground + kCopy);
    EXPECT_EQ(plugIns->FindLayerCreator(copy), routeMaps);
    EXPECT_EQ(ExtentOf(copy), content);
    // Model, view and mask are each distinct objects, so changes to the copy cannot reach the
    // source.
    EXPECT_NE(copy->GetModel(), routeMap->GetModel());
    EXPECT_NE(copy->GetView(), routeMap->GetView());
    EXPECT_NE(copy->GetMask(), routeMap->GetMask());
    // The clone is registered, as FindLayerCreator shows, but is in no page, so it has to be swept
    // by itself.
    EXPECT_EQ(board->GetLayers()->GetCount(), 3) << "the copy is put into no page";

    plugIns->SweepLayer(copy);
    plugIns->SweepDocument(document);
}

TEST_F(BoardGame, CloneOfAnUnregisteredLayerIsNull)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    // CreateLayer registers nothing, so the clone of this layer is null; the bare layer is
    // destroyed, not swept.
    ql::ILayer* bare = plugIns->CreateLayer(routeMaps);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(plugIns->CloneLayer(bare, nullptr), nullptr);
    plugIns->DestroyLayer(bare);
}

TEST_F(BoardGame, WithoutTheRouteMapModuleTheBoardStartsWithTwoGroups)
{
    ModuleSubset modules({"WYNDocument", "WYNBoardPage", "WYNBufferPage", "QLBasicGroupLayer", "QLTipPaletteLayer"});
    ASSERT_NO_FATAL_FAILURE(Load(modules.Path()));
    ASSERT_EQ(routeMaps, nullptr);
    ql::IDocument* document = NewDocument();
    ASSERT_NE(document, nullptr);

    // With no route map manager, both first layers are groups, and the second one still takes the
    // second layer's name.
    const auto board = Elements<ql::ILayer>(Elements<ql::IPage>(document->GetPages())[0]->GetLayers());
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0]->GetName(), kBackground);
    EXPECT_EQ(board[1]->GetName(), kRouteMap) << "the names follow the count, not the kind";
    for (ql::ILayer* layer : board)
        EXPECT_EQ(plugIns->FindLayerCreator(layer), groups);
    plugIns->SweepDocument(document);
}

// The page size passed in and the size the dialog must show and write back.
struct ShownCase {
    const char* name;
    const char* pageKind;
    ql::Extent pageSize;
    ql::Extent shown;
};

// Lets gtest print the case by its name.
void PrintTo(const ShownCase& c, std::ostream* out)
{
    *out << c.name;
}

class PageDialogShows : public BoardGame, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(PageDialogShows, TheSizeOfThePageOrTheKindsSize)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    // No script is queued; as the cancel tests' records show, an unscripted dialog ends with OK,
    // so the query returns true.
    ql::IPageManager* kind = plugIns->FindPageManagerByProductClassName(GetParam().pageKind);
    ql::Owned<ql::IPage> page(kind->CreatePage());
    ql::Owned<ql::IPageProperty> property(page->CreateProperty());
    ql::PageInfo info{};
    info.size = GetParam().pageSize;

    EXPECT_TRUE(kind->QueryPageProperty(page.get(), property.get(), &info));
    EXPECT_EQ(info.size, GetParam().shown);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    const platform::DialogRecord& record = dialogs.Records()[0];
    EXPECT_EQ(record.caption, kind == boardPages ? kBoardCaption : kBufferCaption);
    EXPECT_EQ(record.Control(kWidthEdit)->text, std::to_string(GetParam().shown.width));
    EXPECT_EQ(record.Control(kHeightEdit)->text, std::to_string(GetParam().shown.height));
    for (int upDown : {kWidthUpDown, kHeightUpDown}) {
        EXPECT_EQ(record.Control(upDown)->lower, 1);
        EXPECT_EQ(record.Control(upDown)->upper, 4096);
    }
}

// The board falls back to 640 x 480 and the buffer page to 256 x 256 when either side is zero. A
// size with both sides set is shown as it is.
INSTANTIATE_TEST_SUITE_P(
    BothKinds, PageDialogShows,
    ::testing::Values(ShownCase{"BoardWithoutSize", "WYNBoardPage", {0, 0}, {640, 480}},
                      ShownCase{"BoardWithoutWidth", "WYNBoardPage", {0, 600}, {640, 480}},
                      ShownCase{"BoardWithoutHeight", "WYNBoardPage", {800, 0}, {640, 480}},
                      ShownCase{"BoardWithSize", "WYNBoardPage", {800, 600}, {800, 600}},
                      ShownCase{"BufferWithoutWidth", "WYNBufferPage", {0, 600}, {256, 256}},
                      ShownCase{"BufferWithoutHeight", "WYNBufferPage", {800, 0}, {256, 256}},
                      ShownCase{"BufferWithSize", "WYNBufferPage", {800, 600}, {800, 600}}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return info.param.name; });

// The size shown goes back to the caller even when the user cancels.
TEST_F(BoardGame, CancelledPageDialogStillGivesBackTheSizeItShowed)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    ql::Owned<ql::IPage> page(bufferPages->CreatePage());
    ql::Owned<ql::IPageProperty> property(page->CreateProperty());
    ql::PageInfo info{};
    // The zero width makes the dialog show the fallback size, and that size is written back even
    // though the dialog is cancelled.
    info.size = {0, 600};
    dialogs.QueueScript({DialogAction::Press(platform::kIdCancel)});

    EXPECT_FALSE(bufferPages->QueryPageProperty(page.get(), property.get(), &info));
    EXPECT_EQ(info.size, (ql::Extent{256, 256}));
}

struct TypedCase {
    const char* name;
    const char* width;
    const char* height;
    // Whether OK with these sides makes a page.
    bool made;
};

void PrintTo(const TypedCase& c, std::ostream* out)
{
    *out << c.name;
}

class PageDialogTyped : public BoardGame, public ::testing::WithParamInterface<TypedCase> {};

// Sides outside 1..4096 keep the dialog open on OK; when the user gives up,
// no page is made.
TEST_P(PageDialogTyped, SidesOutsideTheUpDownRangeAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    ql::IDocument* document = plugIns->CreateDocument(documents);
    // Refused sides keep the dialog open after OK. The script then runs out, and the record ends
    // as Cancel, which the result check below tells apart from OK.
    dialogs.QueueScript(TypedSize(GetParam().width, GetParam().height));
    ql::IPage* page = plugIns->MakePage(boardPages, document);

    // A board that is made asks for its route map's settings next.
    ASSERT_EQ(dialogs.Records().size(), GetParam().made ? 2u : 1u);
    EXPECT_EQ(dialogs.Records()[0].result, GetParam().made ? platform::kIdOk : platform::kIdCancel);
    EXPECT_EQ(page != nullptr, GetParam().made);
    if (page) {
        ql::Extent size{0, 0};
        page->GetSize(&size);
        // The accepted text must come back exactly, so "1" and "4096" round-trip through the
        // page's size.
        EXPECT_EQ(std::to_string(size.width), GetParam().width);
        EXPECT_EQ(std::to_string(size.height), GetParam().height);
        plugIns->SweepPage(page);
    }
    plugIns->DestroyDocument(document);
}

// The bounds 1 and 4096 are accepted. Zero, 4097, empty text and 4294967296, which is one past the
// largest 32-bit unsigned value, are refused.
INSTANTIATE_TEST_SUITE_P(
    Sides, PageDialogTyped,
    ::testing::Values(TypedCase{"Smallest", "1", "1", true},
                      TypedCase{"Largest", "4096", "4096", true},
                      TypedCase{"ZeroWidth", "0", "480", false},
                      TypedCase{"ZeroHeight", "640", "0", false},
                      TypedCase{"WidthTooLarge", "4097", "480", false},
                      TypedCase{"HeightTooLarge", "640", "4097", false},
                      TypedCase{"EmptyWidth", "", "480", false},
                      TypedCase{"HugeHeight", "640", "4294967296", false}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return info.param.name; });

class PageBackground : public BoardGame, public ::testing::WithParamInterface<const char*> {};

// Three pixels of three bytes in rows of twelve: three padding bytes a row.
TEST_P(PageBackground, ClearsEveryRowWithItsPaddingAndNothingBeyond)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    ql::Owned<ql::IPage> page(plugIns->FindPageManagerByProductClassName(GetParam())->CreatePage());
    // Three pixels of three bytes take 9 of the 12 stride bytes, leaving 3 padding bytes per row.
    // Four guard bytes sit past the surface's 24-byte size.
    constexpr int kStride = 12;
    constexpr int kHeight = 2;
    constexpr int kGuard = 4;
    // All 28 bytes start as 0xA5, so any byte the clear misses stays visible.
    std::vector<uint8_t> memory(kStride * kHeight + kGuard, 0xA5);
    ql::DrawSurface surface;
    surface.pixels = memory.data();
    surface.width = 3;
    surface.height = kHeight;
    surface.stride = kStride;
    surface.size = kStride * kHeight;
    for (int row = 0; row < kHeight; ++row)
        surface.rows.push_back(memory.data() + row * kStride);

    page->DrawBackground(&surface, nullptr, nullptr);
    // Both rows, padding included, must be zero, while the guard bytes must stay 0xA5.
    EXPECT_EQ(std::vector<uint8_t>(memory.begin(), memory.begin() + kStride * kHeight),
              std::vector<uint8_t>(kStride * kHeight, 0));
    EXPECT_EQ(std::vector<uint8_t>(memory.end() - kGuard, memory.end()), std::vector<uint8_t>(kGuard, 0xA5));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, PageBackground, ::testing::Values("WYNBoardPage", "WYNBufferPage"));

// A module that never received a window runs its dialogs without an owner,
// through its own default service, which confirms the values shown.
TEST(PageModuleWithoutWindow, RunsItsDialogThroughTheDefaultService)
{
    // Loads the board page module directly with no owner window, bypassing PlugIns, so the module
    // never receives the headless service.
    platform::ModuleHandle module =
        platform::LoadModule((std::string(PLUGIN_DIR) + "/WYNBoardPage.so").c_str(), nullptr);
    ASSERT_NE(module, nullptr);
    auto create = reinterpret_cast<ql::IPageManager* (*)()>(platform::FindSymbol(module, "CreatePageManager"));
    ASSERT_NE(create, nullptr);
    {
        // The inner scope destroys the manager before UnloadModule removes the code its destructor
        // runs from.
        ql::Owned<ql::IPageManager> manager(create());
        ql::PageInfo info{};
        // With a null page and property and an empty info, the board's default service confirms
        // the fallback 640 x 480.
        EXPECT_TRUE(manager->QueryPageProperty(nullptr, nullptr, &info));
        EXPECT_EQ(info.size, (ql::Extent{640, 480}));
    }
    platform::UnloadModule(module);
}

}  // namespace
}  // namespace lifecycle_test
