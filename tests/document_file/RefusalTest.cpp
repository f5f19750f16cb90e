/*
 * Checks that saving refuses any document that could not be loaded again, and that loading gives
 * null for damaged streams. The Refusal fixture clears the error list before each test and, after
 * it, expects no registered objects, so every test must sweep or destroy each document it makes.
 * DamagedStream saves the board-game document, finds its block offsets and loads the undamaged
 * bytes first. It then changes one field, or appends bytes, and expects no document and no report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "ByteText.h"
#include "Documents.h"
#include "ql/Limits.h"

namespace document_file_test {
namespace {

class Refusal : public ::testing::Test {
protected:
    void SetUp() override { Errors().clear(); }
    // This runs after the DamagedStream cases too, so a loader that refused a stream but left its
    // partly built objects registered fails here.
    void TearDown() override { EXPECT_EQ(RegisteredProducts(plugIns.get()), 0) << "objects left registered"; }

    // SaveDocument's answer; the bytes written are dropped.
    bool Saves(ql::IDocument* document, ql::IWriter* writer = nullptr)
    {
        // own holds null when the caller passes a writer, so only a writer created here is held by
        // own.
        ql::Owned<ql::IWriter> own(writer ? nullptr : QLCreateStandardWriter());
        return plugIns->SaveDocument(writer ? writer : own.get(), document);
    }

    PlugIns plugIns{PLUGIN_DIR};
};

// --- saves that could not be loaded again -----------------------------------

TEST_F(Refusal, ObjectWithoutARegisteredCreatorIsNotSaved)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ASSERT_TRUE(Saves(document));
    ql::IPage* board = PageAt(document, 0);
    ql::ILayerManager* groups = plugIns.LayerKind("BasicGroupLayer");

    // Creating a layer and putting it in a list does not register it; only AddLayer does, and the
    // save turns true once it has run.
    ql::ILayer* stray = plugIns->CreateLayer(groups);
    board->GetLayers()->Add(stray);
    EXPECT_FALSE(Saves(document)) << "a layer no manager made";
    plugIns->AddLayer(groups, stray);
    EXPECT_TRUE(Saves(document));

    ql::IPage* strayPage = plugIns->CreatePage(plugIns.PageKind("WYNBufferPage"));
    document->GetPages()->Add(strayPage);
    EXPECT_FALSE(Saves(document)) << "a page no manager made";
    plugIns->AddPage(plugIns.PageKind("WYNBufferPage"), strayPage);
    EXPECT_TRUE(Saves(document));
    plugIns->SweepDocument(document);

    // The first document is already swept, so destroying this unregistered one leaves the TearDown
    // count at zero.
    ql::IDocument* unregistered = plugIns->CreateDocument(plugIns.DocumentKind("WYNDocument"));
    EXPECT_FALSE(Saves(unregistered)) << "a document no manager made";
    plugIns->DestroyDocument(unregistered);
}

// A chain of groups, each the only child of the one before.
ql::IDocument* GroupChain(PlugIns& plugIns, int groups)
{
    ql::IDocument* document = MakeEmptyDocument(plugIns);
    ql::IPageManager* pages = plugIns.PageKind("WYNBufferPage");
    ql::IPage* page = plugIns->CreatePage(pages);
    plugIns->AddPage(pages, page);
    document->GetPages()->Add(page);
    ql::ILayerManager* kind = plugIns.LayerKind("BasicGroupLayer");
    ql::IList* layers = page->GetLayers();
    // With groups 3 the page list holds one group, its child list a second and that list a third,
    // so lists reach 3 deep below the page's own list. Each group is registered so that only the
    // depth can stop a save.
    for (int i = 0; i < groups; ++i) {
        ql::ILayer* group = plugIns->CreateLayer(kind);
        plugIns->AddLayer(kind, group);
        layers->Add(group);
        // Moving down makes the next group the only child of the one just added.
        layers = group->GetChildren();
    }
    return document;
}

// Loading accepts lists nested 256 deep below the page's own; saving refuses
// what loading would, so that no saved file fails to load.
TEST_F(Refusal, GroupsNestedDeeperThanLoadingAcceptsAreNotSaved)
{
    ql::IDocument* deepest = GroupChain(plugIns, 256);
    const Bytes saved = Save(plugIns.get(), deepest);
    plugIns->SweepDocument(deepest);
    ql::IDocument* loaded = Load(plugIns.get(), saved);
    ASSERT_NE(loaded, nullptr) << "the deepest tree that saves also loads";
    // Saving the loaded document again must give the same bytes, so the depth check loses nothing
    // on the way.
    EXPECT_EQ(Save(plugIns.get(), loaded), saved);
    plugIns->SweepDocument(loaded);

    ql::IDocument* tooDeep = GroupChain(plugIns, 257);
    EXPECT_FALSE(Saves(tooDeep));
    plugIns->SweepDocument(tooDeep);
    // A refused save adds no missing-plug-in report.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Refusal, RecordItsObjectRefusesIsNotSaved)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    // One past the largest page side is a value the page's own record would refuse on loading, so
    // the save is refused first.
    const ql::Extent wide{ql::kMaxPageSide + 1, 10};
    PageAt(document, 1)->SetSize(&wide);
    EXPECT_FALSE(Saves(document));
    plugIns->SweepDocument(document);
}

// A standard writer that refused a write (out of memory, past its size
// limit, a negative size) holds no document, whatever came after.
TEST_F(Refusal, WriterThatFailedGivesAFailedSave)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    const char byte = 0;
    // A negative size makes the writer fail. The save afterwards must still report failure even
    // though its own writes succeed.
    writer->WriteBytes(&byte, -1);
    EXPECT_FALSE(Saves(document, writer.get()));
    plugIns->SweepDocument(document);
}

// --- damaged streams --------------------------------------------------------

struct Damage {
    const char* name;
    // blocks holds the offsets of the undamaged stream, indexed by BoardBlock.
    std::function<void(Bytes& stream, const std::vector<std::size_t>& blocks)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

// The blocks of the board-game document as MakeDocument gives it.
enum BoardBlock : std::size_t {
    // The blocks in stream order. kBoardBlocks is their count, 13, which the test checks against
    // the saved stream.
    kDocumentBlock,
    kPageList,
    kBoardPage,
    kBoardLayers,
    kBackground,
    kBackgroundChildren,
    kRouteMap,
    kCharacters,
    kCharactersChildren,
    kBufferPage,
    kBufferLayers,
    kTipPalette,
    kPaletteList,
    kBoardBlocks
};

// Offsets in a block: L, n, then the header's 32-bit fields.
constexpr std::size_t kHeaderSizeField = 4;
// Field(2) is 8 + 8 = 16: past L and n, the third header field.
constexpr std::size_t Field(int index) { return 8 + 4 * static_cast<std::size_t>(index); }

class DamagedStream : public Refusal, public ::testing::WithParamInterface<Damage> {};

// A damaged stream gives no document and no missing-plug-in report, and
// leaves nothing registered.
TEST_P(DamagedStream, LoadsAsNullWithoutAReport)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    Bytes stream = Save(plugIns.get(), document);
    plugIns->SweepDocument(document);
    // Offsets are taken before damage; damages that append bytes leave them valid.
    const std::vector<std::size_t> blocks = BlockOffsets(stream);
    ASSERT_EQ(blocks.size(), kBoardBlocks);
    // The undamaged stream must load, so a null afterwards comes from the damage alone.
    ql::IDocument* sound = Load(plugIns.get(), stream);
    ASSERT_NE(sound, nullptr);
    plugIns->SweepDocument(sound);

    GetParam().apply(stream, blocks);
    EXPECT_EQ(Load(plugIns.get(), stream), nullptr);
    // A damaged stream is not mistaken for a missing plug-in.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The document has two pages and three board layers, so counts of 1 and 3, or 2 and 4, fall on
// either side of the truth.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStream,
    ::testing::Values(
        Damage{"page_count_smaller_than_the_pages",
               [](Bytes& s, const auto& b) { PutInt32(s, b[kPageList] + Field(2), 1); }},
        Damage{"page_count_larger_than_the_pages",
               [](Bytes& s, const auto& b) { PutInt32(s, b[kPageList] + Field(2), 3); }},
        Damage{"layer_count_smaller_than_the_layers",
               [](Bytes& s, const auto& b) { PutInt32(s, b[kBoardLayers] + Field(2), 2); }},
        Damage{"layer_count_larger_than_the_layers",
               [](Bytes& s, const auto& b) { PutInt32(s, b[kBoardLayers] + Field(2), 4); }},
        Damage{"children_count_where_there_are_none",
               [](Bytes& s, const auto& b) { PutInt32(s, b[kBackgroundChildren] + Field(2), 1); }},
        Damage{"negative_palette_count", [](Bytes& s, const auto& b) { PutInt32(s, b[kPaletteList] + Field(2), -1); }},
        Damage{"list_marker_other_than_one",
               [](Bytes& s, const auto& b) { PutInt32(s, b[kPageList] + Field(1), 2); }},
        Damage{"document_header_size_field",
               [](Bytes& s, const auto& b) { PutInt32(s, b[kDocumentBlock] + Field(0), 76); }},
        Damage{"page_header_size_field", [](Bytes& s, const auto& b) { PutInt32(s, b[kBoardPage] + Field(0), 80); }},
        Damage{"list_header_size_field", [](Bytes& s, const auto& b) { PutInt32(s, b[kBoardLayers] + Field(0), 16); }},
        Damage{"layer_block_with_another_header_size",
               [](Bytes& s, const auto& b) { PutInt32(s, b[kRouteMap] + kHeaderSizeField, 80); }},
        Damage{"empty_class_name",
               [](Bytes& s, const auto& b) { std::fill_n(s.begin() + b[kBufferPage] + Field(3), 64, 0); }},
        Damage{"class_name_with_a_control_byte", [](Bytes& s, const auto& b) { s[b[kTipPalette] + Field(5)] = 0x01; }},
        Damage{"one_byte_after_the_palette_list", [](Bytes& s, const auto&) { s.push_back(0); }},
        Damage{"a_block_after_the_palette_list",
               [](Bytes& s, const auto&) {
                   // An L of 16 covers the four fields after it, so the extra block is well
                   // framed. It is refused only for standing after the palette list.
                   const Bytes block = Int32s({16, 12, 12, 1, 0});
                   s.insert(s.end(), block.begin(), block.end());
               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace document_file_test
