/*
 * Tests how a page writes and reads its binary record, numbers the names of new layers, passes its
 * size to new layers, exchanges its property data and is created by its manager. Record writes a
 * page and checks the version it reports, so most tests compare whole records byte for byte
 * against hex text. The record holds, in order and little-endian, a 4-byte name length and the
 * name, a default-page byte, a 4-byte layer name count, 4 data bytes, and a 4-byte width and
 * height.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/ByteStream.h"
#include "support/NullParts.h"

namespace {

using test_support::ByteReader;
using test_support::Bytes;
using test_support::ByteWriter;
using test_support::Hex;
using test_support::RejectedRecord;

using PageData = test_support::PageBytes;
using PageProperty = test_support::NullPageProperty;
// Same size as the page's own data but a different type, so only the property type can tell them
// apart.
struct OtherData {
    unsigned char bytes[4];
};
using OtherProperty = ql::TProperty<ql::IPageProperty, OtherData>;

using TestPage = test_support::NullPage;

class TestPageManager : public test_support::NullPageManager<> {
public:
    TestPageManager() : NullPageManager("TestPage") {}
};

// Builds names from hex so byte values outside ASCII are spelled exactly.
std::string Text(const char* hex)
{
    const Bytes bytes = Hex(hex);
    return std::string(bytes.begin(), bytes.end());
}

// Two different multi-byte base names, to check that numbering is kept per base name.
const std::string kGroup = Text("95 57 8F 80 83 4F 83 8B 81 5B 83 76");
const std::string kRGBImage = Text("52 47 42 83 43 83 81 81 5B 83 57");

// Write must succeed and report version 100, the version the tests pass back to Read.
Bytes Record(ql::IPage& page)
{
    ByteWriter writer;
    int version = 0;
    EXPECT_TRUE(page.Write(&writer, &version));
    EXPECT_EQ(version, 100);
    return writer.bytes;
}

// The layer is destroyed on return, so its name is copied into the result first.
std::string NameLayer(ql::IPage& page, const std::string& baseName)
{
    test_support::NullLayer layer;
    page.NameNewLayer(&layer, baseName.c_str());
    return layer.GetName();
}

void SetData(ql::IPage& page, PageData data)
{
    PageProperty property;
    property.data = data;
    page.SetProperty(&property);
}

TEST(PageRecord, NewPageWritesTwentyOneBytes)
{
    TestPage page;
    // All-zero fields add up to 4 + 1 + 4 + 4 + 4 + 4 = 21 bytes.
    EXPECT_EQ(Record(page), Hex("00 00 00 00  00  00 00 00 00  00 00 00 00  00 00 00 00 00 00 00 00"));
}

TEST(PageRecord, FieldsInOrder)
{
    TestPage page;
    page.SetName(Text("83 79 81 5B 83 57").c_str());
    page.SetDefaultPage(true);
    page.SetTransientFlag(true);
    NameLayer(page, "A");
    NameLayer(page, "B");
    SetData(page, PageData{{1, 2, 3, 4}});
    const ql::Extent size{640, 480};
    page.SetSize(&size);
    // 640 is 0x280 and 480 is 0x1E0 little-endian; the count 2 comes from the two layers named,
    // and the transient flag set above has no byte in the record.
    EXPECT_EQ(Record(page), Hex("06 00 00 00  83 79 81 5B 83 57  01  02 00 00 00  01 02 03 04"
                                "  80 02 00 00  E0 01 00 00"));
}

TEST(PageRecord, RoundTripKeepsEverythingSaved)
{
    const Bytes record = Hex("03 00 00 00 61 62 63  01  05 00 00 00  09 08 07 06  00 01 00 00  00 10 00 00");
    TestPage page;
    ByteReader reader(record);
    ASSERT_TRUE(page.Read(&reader, 100));
    EXPECT_EQ(reader.RemainingBytes(), 0);
    EXPECT_STREQ(page.GetName(), "abc");
    EXPECT_TRUE(page.IsDefaultPage());
    // The record has no transient byte, so the read page keeps it false.
    EXPECT_FALSE(page.GetTransientFlag());
    ql::Extent size{};
    // 00 01 00 00 is 256 and 00 10 00 00 is 4096.
    EXPECT_EQ(*page.GetSize(&size), (ql::Extent{256, 4096}));
    PageProperty property;
    ASSERT_EQ(page.GetProperty(&property), &property);
    EXPECT_EQ(Bytes(property.data.bytes, property.data.bytes + 4), Hex("09 08 07 06"));
    EXPECT_EQ(Record(page), record);
}

TEST(PageRecord, LongestNameRoundTrips)
{
    TestPage page;
    // A name of exactly the limit must survive a write and a read.
    const std::string name(ql::kPageNameLimit, 'n');
    page.SetName(name.c_str());
    TestPage copy;
    ByteReader reader(Record(page));
    ASSERT_TRUE(copy.Read(&reader, 100));
    EXPECT_EQ(copy.GetName(), name);
}

class PageRejectedRecord : public testing::TestWithParam<RejectedRecord> {};

// A rejected record changes nothing and its name is never allocated: a name
// length beyond the limit or beyond what the reader still holds refuses it.
TEST_P(PageRejectedRecord, LeavesThePageAsItWas)
{
    TestPage page;
    // A name and one named layer give a refused read some state that must survive.
    page.SetName("kept");
    NameLayer(page, "A");
    test_support::ExpectRefusedUnchanged(page, GetParam(), Record);
}

// 0x400 is 1024 and 0x3FF is 1023; the size cases carry widths 0xFC20 = 64544 and 0x1001 = 4097.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageRejectedRecord,
    testing::Values(RejectedRecord{"name of 1024 bytes", "00 04 00 00  61 61 61 61"},
                    RejectedRecord{"name length of minus one", "FF FF FF FF  61"},
                    RejectedRecord{"name length with the top bit", "00 00 00 80  61"},
                    RejectedRecord{"empty stream", ""},
                    RejectedRecord{"ends inside the name length", "03 00"},
                    RejectedRecord{"name longer than the data", "10 00 00 00  61 62 63"},
                    RejectedRecord{"longest name length over one byte", "FF 03 00 00  61"},
                    RejectedRecord{"name length with no name", "01 00 00 00"},
                    RejectedRecord{"width of 64544", "00 00 00 00  00  00 00 00 00  00 00 00 00  20 FC 00 00  10 00 00 00"},
                    RejectedRecord{"width one past the longest side",
                                   "00 00 00 00  00  00 00 00 00  00 00 00 00  01 10 00 00  10 00 00 00"},
                    RejectedRecord{"negative height", "00 00 00 00  00  00 00 00 00  00 00 00 00  10 00 00 00  FF FF FF FF"},
                    RejectedRecord{"ends inside the height", "00 00 00 00  00  00 00 00 00  00 00 00 00  10 00 00 00  10"}),
    test_support::CaseName);

// Only what could be loaded again is written.
TEST(PageRecord, SizeNoPageMayHaveIsNotWritten)
{
    // Too wide, a negative height, and the smallest int as width each make Write fail.
    for (const ql::Extent size : {ql::Extent{4097, 1}, ql::Extent{1, -1}, ql::Extent{INT32_MIN, 0}}) {
        TestPage page;
        page.SetSize(&size);
        ByteWriter writer;
        int version = 0;
        EXPECT_FALSE(page.Write(&writer, &version)) << size.width << " x " << size.height;
    }
}

// A stored count at the largest 32-bit value stays there: naming one more
// layer must not overflow it.
TEST(PageNames, CountAtTheLargestValueStaysThere)
{
    TestPage page;
    // The layer name count field is FF FF FF 7F, which is 2147483647.
    ByteReader reader(Hex("00 00 00 00  00  FF FF FF 7F  00 00 00 00  00 00 00 00 00 00 00 00"));
    ASSERT_TRUE(page.Read(&reader, 100));
    // Naming still works and gives suffix 1, while the count is left at its top value.
    EXPECT_EQ(NameLayer(page, kGroup), kGroup + "1");
    EXPECT_EQ(Record(page), Hex("00 00 00 00  00  FF FF FF 7F  00 00 00 00  00 00 00 00 00 00 00 00"));
}

TEST(PageNames, LongNameIsCutWholeCharactersFirst)
{
    TestPage page;
    page.SetName(std::string(1100, 'a').c_str());
    // 1100 single-byte characters are cut to exactly the limit.
    EXPECT_EQ(std::string(page.GetName()), std::string(ql::kPageNameLimit, 'a'));

    // The two-byte character that would end at byte 1024 is left out whole.
    const std::string split = std::string(ql::kPageNameLimit - 1, 'a') + Text("83 79") + "b";
    page.SetName(split.c_str());
    EXPECT_EQ(std::string(page.GetName()), std::string(ql::kPageNameLimit - 1, 'a'));
}

TEST(PageNames, EachBaseNameIsNumberedSeparately)
{
    TestPage page;
    EXPECT_EQ(NameLayer(page, kGroup), kGroup + "1");
    EXPECT_EQ(NameLayer(page, kRGBImage), kRGBImage + "1");
    EXPECT_EQ(NameLayer(page, kGroup), kGroup + "2");
    // The count is 3, one per layer named, while the suffixes go 1, 1, 2.
    EXPECT_EQ(Record(page), Hex("00 00 00 00  00  03 00 00 00  00 00 00 00  00 00 00 00 00 00 00 00"));
}

TEST(PageNames, NumbersStartAgainAfterReading)
{
    TestPage page;
    NameLayer(page, kGroup);
    NameLayer(page, kGroup);
    NameLayer(page, kRGBImage);

    TestPage reloaded;
    ByteReader reader(Record(page));
    ASSERT_TRUE(reloaded.Read(&reader, 100));
    // Per-name numbers are not in the record, so they restart at 1, while the count read back as 3
    // becomes 4.
    EXPECT_EQ(NameLayer(reloaded, kGroup), kGroup + "1");
    EXPECT_EQ(Record(reloaded), Hex("00 00 00 00  00  04 00 00 00  00 00 00 00  00 00 00 00 00 00 00 00"));
}

TEST(PageLayers, NewLayersGetThePageSize)
{
    TestPage page;
    const ql::Extent size{800, 600};
    page.SetSize(&size);
    using Init = void (*)(ql::IPage&, ql::LayerInfo*);
    // All three initialisers must replace the layer size with the page size and leave the name.
    const Init inits[] = {
        [](ql::IPage& p, ql::LayerInfo* info) { p.InitModelProperty(nullptr, nullptr, info); },
        [](ql::IPage& p, ql::LayerInfo* info) { p.InitViewProperty(nullptr, nullptr, info); },
        [](ql::IPage& p, ql::LayerInfo* info) { p.InitMaskProperty(nullptr, nullptr, info); },
    };
    for (Init init : inits) {
        ql::LayerInfo info{"layer", {32, 16}};
        init(page, &info);
        EXPECT_EQ(info.size, size);
        EXPECT_STREQ(info.name, "layer");
    }
}

TEST(PageProperty, ExchangesOnlyItsOwnDataType)
{
    TestPage page;
    SetData(page, PageData{{1, 2, 3, 4}});

    OtherProperty other;
    other.data = OtherData{{9, 9, 9, 9}};
    // A property of another data type is refused and its data left as it was.
    EXPECT_EQ(page.GetProperty(&other), nullptr);
    EXPECT_EQ(other.data.bytes[0], 9);
    // Setting it is ignored too, as the created property below still holds 01 02 03 04.
    page.SetProperty(&other);

    // The created property comes back filled from the page's data and is destroyed by the caller.
    ql::IPageProperty* created = page.CreateProperty();
    ASSERT_NE(dynamic_cast<PageProperty*>(created), nullptr);
    EXPECT_EQ(page.GetProperty(created), created);
    EXPECT_EQ(Bytes(static_cast<PageProperty*>(created)->data.bytes, static_cast<PageProperty*>(created)->data.bytes + 4),
              Hex("01 02 03 04"));
    created->Destroy();
}

TEST(PageManager, MakesPagesOfItsKindAndOwnsNoneOfThem)
{
    auto* manager = new TestPageManager();
    ql::IPage* page = manager->CreatePage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(manager->IsOwnKind(page));
    EXPECT_STREQ(page->GetName(), "");
    EXPECT_FALSE(page->IsDefaultPage());
    EXPECT_EQ(page->GetLayers()->GetCount(), 0);
    manager->GetPages()->Add(page);
    // The page stays usable after the manager is destroyed, though it was added to the manager's
    // page list.
    manager->Destroy();

    test_support::NullLayer layer;
    // The layer is on the stack; destroying the page must leave it alive and usable.
    page->GetLayers()->Add(&layer);
    page->Destroy();
    layer.SetName("still here");
    EXPECT_STREQ(layer.GetName(), "still here");
}

}  // namespace
