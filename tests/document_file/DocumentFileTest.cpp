/*
 * Tests the document file format end to end: each test builds a document through the installed
 * plug-ins, saves it to bytes and sweeps it, then checks the bytes block by block or loads them
 * back. A stream is a run of blocks. Each block holds an int32 L counting the bytes after itself,
 * an int32 n giving the header's size, the n-byte header, and the rest as payload. Tests that
 * damage a saved stream check that Load returns null, which errors it reports, and, through the
 * fixture, that nothing stays registered.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "ByteText.h"
#include "Documents.h"

namespace document_file_test {
namespace {

// "プラグインが見つかりません: " in Shift-JIS.
const Bytes kMissingPlugIn = Raw({0x83, 0x76, 0x83, 0x89, 0x83, 0x4F, 0x83, 0x43, 0x83, 0x93, 0x82, 0xAA, 0x8C,
                                  0xA9, 0x82, 0xC2, 0x82, 0xA9, 0x82, 0xE8, 0x82, 0xDC, 0x82, 0xB9, 0x82, 0xF1,
                                  0x3A, 0x20});

// The text Load reports for a class it cannot find: the message prefix followed by the name as it
// stood in the field.
std::string MissingMessage(const std::string& name)
{
    return std::string(kMissingPlugIn.begin(), kMissingPlugIn.end()) + name;
}

// Each header starts with its own size: a list header is three int32s, so 12, then 1, then the
// item count.
Bytes ListHeader(int32_t count) { return Int32s({12, 1, count}); }
// The name field is 64 bytes, which with the leading int32s gives the first value: 16 + 64 = 80
// for a document, 12 + 64 = 76 for a page, 20 + 64 = 84 for a layer. Terminated covers the field
// only up to the name's zero.
Bytes DocumentHeader(const char* name) { return Int32s({80, 100, 0, 0}) + Terminated(name); }
Bytes PageHeader(const char* name) { return Int32s({76, 100, 0}) + Terminated(name); }
Bytes LayerHeader(const char* name) { return Int32s({84, 100, 100, 100, 100}) + Terminated(name); }

struct Block {
    Bytes header;
    Bytes payload;
};

// The stream cut into its blocks along their L and n fields.
std::vector<Block> Blocks(const Bytes& stream)
{
    std::vector<Block> blocks;
    std::size_t at = 0;
    while (at + 8 <= stream.size()) {
        const Bytes fields = Slice(stream, at, 8);
        int32_t length = 0;
        int32_t headerSize = 0;
        std::memcpy(&length, fields.data(), 4);
        std::memcpy(&headerSize, fields.data() + 4, 4);
        // A length too small for its own header, or one that runs past the stream, ends the walk;
        // the check below then fails because the blocks stop short.
        if (length < 4 + headerSize || at + 4 + static_cast<std::size_t>(length) > stream.size())
            break;
        blocks.push_back({Slice(stream, at + 8, static_cast<std::size_t>(headerSize)),
                          Slice(stream, at + 8 + static_cast<std::size_t>(headerSize),
                                static_cast<std::size_t>(length - 4 - headerSize))});
        // The next block starts past L and the bytes it counts: a document block with L 84 spans
        // 88 bytes.
        at += 4 + static_cast<std::size_t>(length);
    }
    EXPECT_EQ(at, stream.size()) << "the blocks do not cover the stream";
    return blocks;
}

class DocumentFile : public ::testing::Test {
protected:
    // Each test starts with no recorded errors, so its checks of Errors() see only its own loads.
    void SetUp() override { Errors().clear(); }
    // Every test must sweep the documents it made, and a failed load must also leave nothing
    // registered.
    void TearDown() override { EXPECT_EQ(RegisteredProducts(plugIns.get()), 0) << "objects left registered"; }

    PlugIns plugIns{PLUGIN_DIR};
};

// Headers compare up to the class name's terminator: the bytes after it are
// not part of the format.
TEST_F(DocumentFile, DefaultBoardDocumentHasOneBlockPerObjectAndAListBlockPerList)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ASSERT_NE(document, nullptr);
    const std::vector<Block> blocks = Blocks(Save(plugIns.get(), document));
    plugIns->SweepDocument(document);

    // Blocks come depth-first: an object's block, then a list block whose count says how many
    // items follow, each with its own blocks. No list block follows the route map layer, while one
    // follows each group layer.
    const std::vector<Bytes> expected = {
        DocumentHeader("WYNDocument"),
        ListHeader(2),
        PageHeader("WYNBoardPage"),
        ListHeader(3),
        LayerHeader("BasicGroupLayer"),
        ListHeader(0),
        LayerHeader("WYNRouteMapLayer"),
        LayerHeader("BasicGroupLayer"),
        ListHeader(0),
        PageHeader("WYNBufferPage"),
        ListHeader(1),
        LayerHeader("TipPaletteLayer"),
        ListHeader(0),
    };
    ASSERT_EQ(blocks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        EXPECT_EQ(Slice(blocks[i].header, 0, expected[i].size()), expected[i]);
        // The header's first int32 must equal the header's actual size, n.
        EXPECT_EQ(Int32s({static_cast<int32_t>(blocks[i].header.size())}), Slice(expected[i], 0, 4));
    }
    // The board-game document's record is empty; list blocks have no payload.
    EXPECT_TRUE(blocks[0].payload.empty());
    EXPECT_TRUE(blocks[1].payload.empty());
    EXPECT_TRUE(blocks[12].payload.empty());
}

TEST_F(DocumentFile, PageListBlockOfTwoPagesFollowsTheDocumentBlock)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ASSERT_NE(document, nullptr);
    const Bytes stream = Save(plugIns.get(), document);
    plugIns->SweepDocument(document);

    // L = 4 + 80, n = 80, then the document header; the record is empty.
    EXPECT_EQ(Slice(stream, 0, 8 + 16 + 12), Int32s({84, 80}) + DocumentHeader("WYNDocument"));
    // Offset 88 is just past the document block; the bytes are L 16, n 12 and the list header 12,
    // 1, 2, all little-endian.
    EXPECT_EQ(Slice(stream, 88, 20), Raw({0x10, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x0C, 0x00,
                                          0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}));
}

// A group's model and mask records are empty: its block holds the layer
// record alone, and its (empty) children follow as a list block.
TEST_F(DocumentFile, GroupWithNoChildrenIsItsLayerRecordAndAnEmptyList)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ASSERT_NE(document, nullptr);
    const std::vector<Block> blocks = Blocks(Save(plugIns.get(), document));
    plugIns->SweepDocument(document);
    ASSERT_GE(blocks.size(), 6u);

    const Bytes background = Raw({0x94, 0x77, 0x8C, 0x69});
    // The record is compared byte for byte, so any change to what a group layer writes must change
    // this expectation too.
    const Bytes record = Int32s({4}) + background + Int32s({0, 0}) + Raw({0}) + Int32s({0, 0, 255}) + Raw({1});
    EXPECT_EQ(blocks[4].payload, record);
    EXPECT_EQ(blocks[5].header, ListHeader(0));
    EXPECT_TRUE(blocks[5].payload.empty());
}

TEST_F(DocumentFile, EmptyDocumentIsThreeBlocksAndLoadsWithEmptyLists)
{
    ql::IDocument* document = MakeEmptyDocument(plugIns);
    const Bytes stream = Save(plugIns.get(), document);
    plugIns->SweepDocument(document);

    // One 88-byte document block and two list blocks of 4 + 16 bytes each.
    ASSERT_EQ(stream.size(), 88u + 20u + 20u);
    EXPECT_EQ(Slice(stream, 0, 36), Int32s({84, 80}) + DocumentHeader("WYNDocument"));
    EXPECT_EQ(Slice(stream, 88, 40), Int32s({16, 12}) + ListHeader(0) + Int32s({16, 12}) + ListHeader(0));

    ql::IDocument* loaded = Load(plugIns.get(), stream);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPages()->GetCount(), 0);
    EXPECT_EQ(loaded->GetPalettes()->GetCount(), 0);
    // The loaded document must map back to the creator registered for its class name.
    EXPECT_EQ(plugIns->FindDocumentCreator(loaded), plugIns.DocumentKind("WYNDocument"));
    EXPECT_TRUE(Errors().empty());
    plugIns->SweepDocument(loaded);
}

struct Sample {
    const char* name;
    ql::IDocument* (*make)(PlugIns&);
};

void PrintTo(const Sample& sample, std::ostream* out)
{
    *out << sample.name;
}

class RoundTrip : public DocumentFile, public ::testing::WithParamInterface<Sample> {};

TEST_P(RoundTrip, SaveLoadSaveGivesTheSameTreeAndTheSameBytes)
{
    // Describe gives a text form of the tree; comparing it and the second save's bytes catches
    // both lost content and an encoding that changes on a second save.
    ql::IDocument* document = GetParam().make(plugIns);
    ASSERT_NE(document, nullptr);
    const std::string tree = Describe(plugIns.get(), document);
    const Bytes first = Save(plugIns.get(), document);
    plugIns->SweepDocument(document);

    ql::IDocument* loaded = Load(plugIns.get(), first);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Describe(plugIns.get(), loaded), tree);
    EXPECT_EQ(Save(plugIns.get(), loaded), first);
    EXPECT_TRUE(Errors().empty());
    plugIns->SweepDocument(loaded);
}

// The name generator turns each Sample into the test's name: Board, NestedGroups or Empty.
INSTANTIATE_TEST_SUITE_P(Documents, RoundTrip,
                         ::testing::Values(Sample{"Board", MakeBoardDocument},
                                           Sample{"NestedGroups", MakeNestedGroupsDocument},
                                           Sample{"Empty", MakeEmptyDocument}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentFile, NestedGroupsComeBackAtTheirDepth)
{
    ql::IDocument* document = MakeNestedGroupsDocument(plugIns);
    ASSERT_NE(document, nullptr);
    const Bytes stream = Save(plugIns.get(), document);
    plugIns->SweepDocument(document);

    ql::IDocument* loaded = Load(plugIns.get(), stream);
    ASSERT_NE(loaded, nullptr);
    // Walks to the inner group: the first layer of the first page, then its first child, then that
    // child's second child.
    ql::ILayer* background = LayerAt(PageAt(loaded, 0)->GetLayers(), 0);
    ql::ILayer* outer = LayerAt(background->GetChildren(), 0);
    ql::ILayer* inner = LayerAt(outer->GetChildren(), 1);
    ASSERT_NE(inner, nullptr);
    ql::Point at{};
    // GetPosition fills at as well as returning a point; x is read through the return and y from
    // at.
    EXPECT_EQ(inner->GetPosition(&at)->x, 5);
    EXPECT_EQ(at.y, -7);
    EXPECT_EQ(inner->GetOpacity(), 128);
    EXPECT_EQ(inner->GetChildren()->GetCount(), 2);
    EXPECT_EQ(LayerAt(inner->GetChildren(), 1)->GetChildren()->GetCount(), 0);
    plugIns->SweepDocument(loaded);
}

struct Rename {
    const char* installed;
    const char* missing;
};

void PrintTo(const Rename& rename, std::ostream* out)
{
    *out << rename.installed << " as " << rename.missing;
}

class MissingClass : public DocumentFile, public ::testing::WithParamInterface<Rename> {};

TEST_P(MissingClass, IsReportedOnceAndNothingIsLeft)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ASSERT_NE(document, nullptr);
    Bytes stream = Save(plugIns.get(), document);
    plugIns->SweepDocument(document);

    const std::string missing = GetParam().missing;
    // FindName takes the first place the name stands, so for BasicGroupLayer only the first group
    // is renamed.
    const std::size_t field = FindName(stream, GetParam().installed);
    ASSERT_NE(field, std::string::npos);
    // Each missing name has the installed one's length, so the copy keeps the terminator and
    // changes only the last letter.
    std::copy(missing.begin(), missing.end(), stream.begin() + static_cast<std::ptrdiff_t>(field));

    EXPECT_EQ(Load(plugIns.get(), stream), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{MissingMessage(missing)});
}

// Covers each class the board document saves: the document, both pages and the three layer kinds.
INSTANTIATE_TEST_SUITE_P(Kinds, MissingClass,
                         ::testing::Values(Rename{"WYNDocument", "WYNDocumenX"},
                                           Rename{"WYNBoardPage", "WYNBoardPagX"},
                                           Rename{"WYNBufferPage", "WYNBufferPagX"},
                                           Rename{"BasicGroupLayer", "BasicGroupLayeX"},
                                           Rename{"WYNRouteMapLayer", "WYNRouteMapLayeX"},
                                           Rename{"TipPaletteLayer", "TipPaletteLayeX"}),
                         [](const auto& info) { return std::string(info.param.installed); });

struct NameField {
    const char* className;
    std::size_t letters;  // of the 64-byte field, the rest being zeros
    bool reported;
};

void PrintTo(const NameField& field, std::ostream* out)
{
    *out << field.letters << " letters in the field of " << field.className;
}

class ClassNameField : public DocumentFile, public ::testing::WithParamInterface<NameField> {};

// 63 bytes is the longest name a field holds; a field of 64 letters has no
// terminator and is refused before any lookup.
TEST_P(ClassNameField, LongestNameIsLookedUpAndAnUnterminatedOneRefused)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ASSERT_NE(document, nullptr);
    Bytes stream = Save(plugIns.get(), document);
    plugIns->SweepDocument(document);

    const std::size_t field = FindName(stream, GetParam().className);
    ASSERT_NE(field, std::string::npos);
    // The 64 bytes from the field's start must lie inside the stream before they are overwritten.
    ASSERT_LE(field + 64, stream.size());
    const std::string letters(GetParam().letters, 'A');
    // Zeroing the field first means 63 letters keep a zero at byte 63 as terminator, while 64
    // letters leave none.
    std::fill_n(stream.begin() + static_cast<std::ptrdiff_t>(field), 64, 0);
    std::copy(letters.begin(), letters.end(), stream.begin() + static_cast<std::ptrdiff_t>(field));

    EXPECT_EQ(Load(plugIns.get(), stream), nullptr);
    if (GetParam().reported)
        EXPECT_EQ(Errors(), std::vector<std::string>{MissingMessage(letters)});
    else
        EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Fields, ClassNameField,
                         ::testing::Values(NameField{"WYNDocument", 63, true}, NameField{"WYNDocument", 64, false},
                                           NameField{"WYNBufferPage", 63, true},
                                           NameField{"WYNBufferPage", 64, false},
                                           NameField{"WYNRouteMapLayer", 63, true},
                                           NameField{"WYNRouteMapLayer", 64, false}),
                         [](const auto& info) {
                             // Names need the letter count too, as each class appears twice:
                             // WYNDocument_63 and WYNDocument_64.
                             return std::string(info.param.className) + "_" + std::to_string(info.param.letters);
                         });

}  // namespace
}  // namespace document_file_test
