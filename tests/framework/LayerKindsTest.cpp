#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/PlaceholderKind.h"
#include "qlpim/PlugIns.h"
#include "support/ByteStream.h"

namespace framework_test {
namespace {

// The layer kinds of the board-game editor other than the group: each
// answers with its own names, default tool and page-size behaviour, and
// with the templates' answers for the rest. Display names are the Shift-JIS bytes
// written out in hex.
struct KindCase {
    const char* name;
    const char* displayName;
    const char* defaultTool;
    bool followsPageSize;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class LayerKindModules : public ::testing::TestWithParam<KindCase> {
protected:
    qlpim::PlugIns plugIns{PLUGIN_DIR, nullptr};
};

TEST_P(LayerKindModules, KindAnswersWithItsOwnNamesAndToolAndPageSize)
{
    const KindCase& c = GetParam();
    ql::ILayerManager* kind = plugIns->FindLayerManagerByProductClassName(c.name);
    ASSERT_NE(kind, nullptr);
    const std::string displayName = kind->GetDisplayName();
    EXPECT_EQ(test_support::Bytes(displayName.begin(), displayName.end()), test_support::Hex(c.displayName));
    EXPECT_STREQ(kind->GetLayerClassName(), c.name);
    EXPECT_STREQ(kind->GetDefaultToolClassName(), c.defaultTool);
    EXPECT_EQ(kind->GetVersion(), 16);
    ql::ILayer* layer = kind->CreateLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->FollowsPageSize(), c.followsPageSize);
    EXPECT_FALSE(layer->HasChildren());
    EXPECT_TRUE(kind->IsEditable(layer));
    layer->Destroy();
}

// "RGBイメージ", "チップバッファ", "チップキャンバス", "WYNルートマップ".
INSTANTIATE_TEST_SUITE_P(
    Kinds, LayerKindModules,
    ::testing::Values(
        KindCase{"RGBImageLayer", "52 47 42 83 43 83 81 81 5B 83 57", "MatrixSelectBoxFill", false},
        KindCase{"TipPaletteLayer", "83 60 83 62 83 76 83 6F 83 62 83 74 83 40", "MatrixSelectBoxFill", false},
        KindCase{"TipCanvasLayer", "83 60 83 62 83 76 83 4C 83 83 83 93 83 6F 83 58", "MatrixSelectBoxFill",
                        false},
        KindCase{"WYNRouteMapLayer", "57 59 4E 83 8B 81 5B 83 67 83 7D 83 62 83 76", "GraphNodeSelector", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct StandInKind {
    static constexpr bool kFollowsPageSize = true;
};
using StandInModel = ql::TPlaceholderModel<StandInKind>;

// A test kind's model keeps its extent through a save and a load: its
// record is the width and the height, little-endian.
TEST(PlaceholderModel, RecordIsTheExtentAndReadsBack)
{
    StandInModel model;
    const ql::Extent size{640, 4096};
    model.SetExtent(&size);
    test_support::ByteWriter writer;
    int version = 0;
    ASSERT_TRUE(model.Write(&writer, &version));
    EXPECT_EQ(version, 100);
    EXPECT_EQ(writer.bytes, test_support::Hex("80 02 00 00  00 10 00 00"));

    StandInModel copy;
    test_support::ByteReader reader(writer.bytes);
    ASSERT_TRUE(copy.Read(&reader, 100));
    ql::Extent read{0, 0};
    copy.GetExtent(&read);
    EXPECT_EQ(read, size);
}

TEST(PlaceholderModel, ExtentNoPictureMayHaveIsNeitherWrittenNorRead)
{
    StandInModel model;
    const ql::Extent wide{ql::kMaxPictureSide + 1, 1};
    model.SetExtent(&wide);
    test_support::ByteWriter writer;
    int version = 0;
    EXPECT_FALSE(model.Write(&writer, &version));

    for (const char* record : {"01 40 00 00  01 00 00 00", "01 00 00 00  FF FF FF FF", "01 00 00 00  01"}) {
        StandInModel read;
        test_support::ByteReader reader(test_support::Hex(record));
        EXPECT_FALSE(read.Read(&reader, 100)) << record;
        ql::Extent extent{-1, -1};
        read.GetExtent(&extent);
        EXPECT_EQ(extent, (ql::Extent{0, 0})) << record;
    }
}

}  // namespace
}  // namespace framework_test
