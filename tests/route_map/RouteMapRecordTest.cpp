/*
 * Tests the binary record that WYNRouteMapModel writes and reads. The tests check exact bytes for
 * a small map, a write-read-write round trip, reading into a model that already holds stations,
 * and stored picture sizes. They also check that damaged records are refused without overrunning
 * the data or making large allocations, that inconsistent parts are dropped while the rest is
 * read, and that extents which could not be read back are never written. Records are spelled as
 * hex text with spaces, turned into bytes by Hex and written back through Save for comparison. The
 * record has a graph part (head, stations, links, station data), then areas, three pictures and
 * 1024 reserved bytes. The graph part is taken whole or not at all, so later damage can leave the
 * graph already added.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "support/Allocation.h"
#include "RouteMapTestSupport.h"

namespace route_map_test {
namespace {

// Spells a 32-bit value as eight hex digits, least significant byte first, followed by a space, in
// the same style as the records. For example, 640 = 0x280 gives "80020000 " and -10 gives
// "F6FFFFFF ".
std::string Le(int32_t value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // The value is cast to uint32_t before shifting so that negative values shift without sign
        // extension. Shifting by 8 * i picks byte i, lowest byte first.
        const auto byte = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text + " ";
}

// ---- A small map, byte for byte ----

// Station 1 "AB" at (10, 20) with events, stop-over and a text list;
// station 2, named by the model, at (30, 40), forced stop; the link 1 -> 2;
// area 新規地域1 holding 2 then 1; 2 x 1 pictures.
struct SmallMap {
    // Builds the map the record below spells out. Stations added in this order get identifiers 1
    // and 2, so the next identifier ends at 3. The area receives station 2 before station 1, which
    // is why its member list reads 2 then 1.
    SmallMap()
    {
        // Stored as "80020000 E0010000" in the record.
        const ql::Extent extent{640, 480};
        model.SetExtent(&extent);
        WYNRouteMapCell* first = AddStationAt(model, 10, 20);
        first->SetName("AB");
        // Each text is written as a 4-byte length and then its bytes, with no terminator, so "s"
        // becomes "01000000 73".
        first->SetStopEvent("s");
        first->SetPassEvent("p");
        // stopOver and forcedStop take one byte each, giving "01 00" for this station and "00 01"
        // for the second.
        first->stopOver = true;
        first->textList = {"x", "yz"};
        // The second station's name is never set, so it keeps the model's name for a new station,
        // 8 bytes long in the record.
        WYNRouteMapCell* second = AddStationAt(model, 30, 40);
        second->forcedStop = true;
        model.AddLink(first, second);
        WYNRouteMapArea* area = model.AddArea();
        model.AddNodeToArea(second, area);
        model.AddNodeToArea(first, area);
        route_map::WYNRouteMapModelProperty pictures;
        // The pictures are read out, replaced and written back through the property. Fill with 2 x
        // 1 and a start byte gives 8 bytes counting up from that start, for example 01 to 08 for
        // the node picture.
        model.GetProperty(&pictures);
        Fill(pictures.nodePicture, 2, 1, 0x01);
        Fill(pictures.linkPicture, 2, 1, 0x11);
        Fill(pictures.connectionPicture, 2, 1, 0x21);
        model.SetProperty(&pictures);
    }

    WYNRouteMapModel model;
};

// Where the graph's part of the small map's record ends.
constexpr size_t kSmallGraphBytes = 4 + 8 + 8 + 128 + 4 + 2 * 12 + 4 + 8 + 41 + 34;

// The expected record for SmallMap. Its graph part comes to kSmallGraphBytes = 4 + 8 + 8 + 128 + 4
// + 24 + 4 + 8 + 41 + 34 = 263 bytes. Station 1's data is 4 + 6 + 4 + 5 + 5 + 2 + 15 = 41 bytes
// and station 2's is 4 + 12 + 12 + 2 + 4 = 34 bytes.
const std::string kSmallRecord =
    "03000000"                      // next identifier
    "80020000 E0010000"             // extent 640 x 480
    "10000000 10000000"             // node size 16 x 16
    + Zeros(128) +                  // reserved
    "02000000"                      // two stations
    "01000000 0A000000 14000000"    // 1 at (10, 20)
    "02000000 1E000000 28000000"    // 2 at (30, 40)
    "01000000"                      // one link
    "01000000 02000000"             // 1 -> 2
    // station 1: 0, name, extra text, stop event, pass event, stop-over,
    // forced stop, text list
    "00000000"
    "02000000 4142"
    "00000000"
    "01000000 73"
    "01000000 70"
    "01 00"
    "02000000 01000000 78 02000000 797A"
    // station 2, named 新規マス
    "00000000"
    "08000000 90568B4B837D8358"
    "00000000 00000000 00000000"
    "00 01"
    "00000000"
    // one area: name 新規地域1, grey, stations 2 and 1
    "01000000"
    "09000000 90568B4B926E88E631"
    "80808000"
    "02000000 02000000 01000000"
    // node, link and connection pictures
    "02000000 01000000 0102030405060708"
    "02000000 01000000 1112131415161718"
    "02000000 01000000 2122232425262728"
    + Zeros(1024);  // reserved

// Compares hex text rather than raw bytes so that a mismatch prints readably.
TEST(RouteMapRecord, SmallMapByteForByte)
{
    SmallMap map;
    EXPECT_EQ(HexText(Save(map.model)), HexText(Hex(kSmallRecord)));
    // Checks the constant's arithmetic against the record. After the graph come the area count
    // (4), the area name (4 + 9), the colour (4), and the members (count plus two identifiers,
    // 12). Then come three pictures of 8 size bytes plus 8 pixel bytes each, and the reserved
    // 1024.
    EXPECT_EQ(Hex(kSmallRecord).size(), kSmallGraphBytes + 4 + 4 + 9 + 4 + 12 + 3 * 16 + 1024);
}

TEST(RouteMapRecord, WriteReadWriteGivesTheSameBytes)
{
    SmallMap map;
    const Bytes record = Save(map.model);
    WYNRouteMapModel read;
    const LoadResult result = Load(read, record);
    EXPECT_TRUE(result.read);
    // A left of 0 shows the read stopped exactly at the record's end, with nothing unread.
    EXPECT_EQ(result.left, 0);
    // Writing the read model again must give identical bytes, so no field is lost or reordered by
    // the read.
    EXPECT_EQ(HexText(Save(read)), HexText(record));
}

TEST(RouteMapRecord, ReadingIntoAnEmptyModelGivesTheSameMap)
{
    SmallMap map;
    WYNRouteMapModel read;
    ASSERT_TRUE(Load(read, Save(map.model)).read);
    EXPECT_EQ(IdsOf(read), (Ids{1, 2}));
    auto* first = dynamic_cast<WYNRouteMapCell*>(read.FindNode(1));
    auto* second = dynamic_cast<WYNRouteMapCell*>(read.FindNode(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::vector<int32_t>({first->x, first->y, second->x, second->y}),
              (std::vector<int32_t>{10, 20, 30, 40}));
    EXPECT_STREQ(first->GetName(), "AB");
    EXPECT_STREQ(first->GetExtraText(), "");
    EXPECT_STREQ(first->GetStopEvent(), "s");
    EXPECT_STREQ(first->GetPassEvent(), "p");
    EXPECT_TRUE(first->stopOver);
    EXPECT_FALSE(first->forcedStop);
    EXPECT_EQ(first->textList, (std::vector<std::string>{"x", "yz"}));
    // Compared with the model's constant rather than a literal, because the name bytes in the
    // record are in the model's own encoding.
    EXPECT_STREQ(second->GetName(), map.model.kNewStationName);
    EXPECT_TRUE(second->forcedStop);
    EXPECT_TRUE(second->textList.empty());

    EXPECT_EQ(LinkIdsOf(read), (LinkIds{{1, 2}}));
    EXPECT_NE(dynamic_cast<route_map::WYNRouteMapLink*>(LinksOf(read).at(0)), nullptr);
    EXPECT_EQ(read.NextId(), 3);
    EXPECT_EQ(ExtentOf(read), (std::vector<int32_t>{640, 480}));
    EXPECT_EQ(NodeSizeOf(read), (std::vector<int32_t>{16, 16}));

    const std::vector<WYNRouteMapArea*> areas = AreasOf(read);
    ASSERT_EQ(areas.size(), 1u);
    // The area name is compared as raw bytes against the record, with no conversion of its text.
    EXPECT_EQ(HexText(Bytes(areas[0]->name.begin(), areas[0]->name.end())),
              HexText(Hex("90568B4B926E88E631")));
    // The colour is stored as blue, green, red and then a zero byte, matching "80808000" in the
    // record.
    EXPECT_EQ(HexText(Bytes{areas[0]->colour.blue, areas[0]->colour.green, areas[0]->colour.red,
                            areas[0]->colour.zero}),
              HexText(Hex("80808000")));
    // Member order survives the read: 2 before 1, as the area was filled.
    EXPECT_EQ(IdsOf(*areas[0]), (Ids{2, 1}));
    EXPECT_EQ(read.GetNodeArea(first), areas[0]);

    EXPECT_EQ(ValueOf(read.nodePicture), (PictureValue{2, 1, Hex("0102030405060708")}));
    EXPECT_EQ(ValueOf(read.linkPicture), (PictureValue{2, 1, Hex("1112131415161718")}));
    EXPECT_EQ(ValueOf(read.connectionPicture), (PictureValue{2, 1, Hex("2122232425262728")}));
    ExpectWellFormed(read);
}

// Reading adds to what the model holds: stations whose identifiers the
// model does not use yet, the record's areas after the model's own.
TEST(RouteMapRecord, ReadingAddsToTheModel)
{
    // The model below ends with stations 2 (x = 101) and 4 (x = 103) and next identifier 5. So the
    // record's station 1 has a free identifier, but its station 2 does not.
    SmallMap map;
    const Bytes record = Save(map.model);
    WYNRouteMapModel model;
    for (int i = 0; i < 4; ++i)
        AddStationAt(model, 100 + i, 0);
    model.RemoveNode(model.FindNode(1));
    model.RemoveNode(model.FindNode(3));
    auto* mine = dynamic_cast<WYNRouteMapCell*>(model.FindNode(2));
    mine->SetName("mine");
    WYNRouteMapArea* own = model.AddArea();
    model.AddNodeToArea(model.FindNode(2), own);
    // The read returns true although part of the record is dropped. A clash of identifiers is not
    // damage.
    ASSERT_TRUE(Load(model, record).read);
    // Station 2 of the record is dropped, and with it the link and its place
    // in the record's area; station 1 is added after the model's own.
    EXPECT_EQ(IdsOf(model), (Ids{2, 4, 1}));
    // The record's data for its station 2 is not the model's station's.
    EXPECT_EQ(model.FindNode(2), mine);
    // x = 101 is the model's station 2, added second, not the record's (30, 40).
    EXPECT_EQ(mine->x, 101);
    EXPECT_STREQ(mine->GetName(), "mine");
    EXPECT_FALSE(mine->forcedStop);
    EXPECT_STREQ(dynamic_cast<WYNRouteMapCell&>(*model.FindNode(1)).GetName(), "AB");
    // The record's link 1 -> 2 is dropped along with its station 2. It is not redirected to the
    // model's station 2.
    EXPECT_EQ(LinkIdsOf(model), (LinkIds{}));
    // The result is the larger of the model's 5 and the record's 3.
    EXPECT_EQ(model.NextId(), 5);
    const std::vector<WYNRouteMapArea*> areas = AreasOf(model);
    ASSERT_EQ(areas.size(), 2u);
    // The model's own area keeps its place ahead of the record's.
    EXPECT_EQ(areas[0], own);
    EXPECT_EQ(IdsOf(*own), (Ids{2}));
    // The record's area names its stations 2 and 1: the model's 2 and the
    // record's 1.
    EXPECT_EQ(IdsOf(*areas[1]), (Ids{2, 1}));
    ExpectWellFormed(model);
}

// ---- Pictures ----

// A record of an empty map whose three pictures are stored with the given
// size and |width| x |height| x 4 bytes counting up from 0.
std::string PicturesRecord(int32_t width, int32_t height)
{
    // std::abs lets a negative stored side still produce |width| x |height| x 4 pixel bytes. For
    // example, -10 x 5 gives 200 bytes. Each byte is i & 0xFF in two hex digits, so the count
    // wraps at 256.
    std::string pixels;
    const int count = std::abs(width) * std::abs(height) * 4;
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        pixels += kDigits[(i >> 4) & 15];
        pixels += kDigits[i & 15];
    }
    // The head gives next identifier 1, extent 0 x 0 and node size 16 x 16, then the reserved
    // bytes. The three zero counts are stations, links and areas, so the record holds no station
    // data.
    std::string record = "01000000 00000000 00000000 10000000 10000000" + Zeros(128) + "00000000 00000000 00000000";
    for (int i = 0; i < 3; ++i)
        record += Le(width) + Le(height) + pixels;
    return record + Zeros(1024);
}

// width and height are what the record stores; readWidth and readHeight are the size the picture
// must have after reading.
struct PictureCase {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t readWidth;
    int32_t readHeight;
};

// Lets gtest print the case by its name instead of its bytes.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class RouteMapPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(RouteMapPictures, StoredSizesReadAsTheirMagnitude)
{
    const PictureCase& c = GetParam();
    WYNRouteMapModel model;
    // The node picture gets stale 1 x 1 content first, so a read that failed to replace it would
    // show.
    Fill(model.nodePicture, 1, 1, 0xF0);
    const LoadResult result = Load(model, Hex(PicturesRecord(c.width, c.height)));
    ASSERT_TRUE(result.read);
    EXPECT_EQ(result.left, 0);
    // Built the same way as PicturesRecord's pixels. The cast to uint8_t wraps at 256 just as the
    // hex digits do.
    Bytes pixels(static_cast<size_t>(c.readWidth) * c.readHeight * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i);
    for (const ql::TImage32Buffer* picture : {&model.nodePicture, &model.linkPicture, &model.connectionPicture}) {
        EXPECT_EQ(ValueOf(*picture), (PictureValue{c.readWidth, c.readHeight, pixels}));
        EXPECT_EQ(picture->Get()->stride, c.readWidth * 4);
        // The picture keeps one row per line of height and a stride of width x 4 bytes, whatever
        // sign the record gave.
        EXPECT_EQ(picture->Get()->rows.size(), static_cast<size_t>(c.readHeight));
    }
    // Written back with the magnitudes. A negative stored side is not preserved.
    EXPECT_EQ(HexText(Save(model)), HexText(Hex(PicturesRecord(c.readWidth, c.readHeight))));
}

// Each case stores a size and expects its magnitude. Empty stores 0 x 0 with no pixel bytes at
// all.
INSTANTIATE_TEST_SUITE_P(Table, RouteMapPictures,
                         ::testing::Values(PictureCase{"TenByFive", 10, 5, 10, 5},
                                           PictureCase{"NegativeWidth", -10, 5, 10, 5},
                                           PictureCase{"NegativeHeight", 10, -5, 10, 5},
                                           PictureCase{"BothNegative", -3, -2, 3, 2},
                                           PictureCase{"Empty", 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             // The case name becomes the test name's suffix.
                             return std::string(info.param.name);
                         });

// ---- Damaged records ----

// Pieces of a record, to put damaged ones together from. A station's data
// with empty texts, no flags and no text list is 26 bytes.
const std::string kHead = "09000000 00010000 00010000 10000000 10000000" + Zeros(128);
// Two stations: identifier 1 at (1, 1) and identifier 2 at (2, 2), each as identifier, x, y.
const std::string kTwoStations = "02000000 01000000 01000000 01000000 02000000 02000000 02000000";
const std::string kLinkOneTwo = "01000000 01000000 02000000";
// 26 bytes: the leading zero, four empty texts of 4 bytes each, the two flag bytes, and an empty
// text list count.
const std::string kPlainData = "00000000 00000000 00000000 00000000 00000000 00 00 00000000";
// A complete graph part with next identifier 9 and extent 256 x 256, after which only the area and
// later parts can be damaged.
const std::string kGraph = kHead + kTwoStations + kLinkOneTwo + kPlainData + kPlainData;
const std::string kNoAreas = "00000000";
// Three pictures of 0 x 0, each 8 bytes of size and no pixels.
const std::string kNoPictures = Zeros(24);
const std::string kTail = Zeros(1024);
// A station's data whose texts and list are given.
std::string StationData(const std::string& texts, const std::string& list)
{
    // A leading zero, the given texts, both flags clear, then the given text list.
    return "00000000" + texts + "00 00" + list;
}
const std::string kEmptyTexts = "00000000 00000000 00000000 00000000";

// Records whose counts, lengths or sizes claim more than the data holds, or
// values no map may have. Each is refused; the graph part is taken whole or
// not at all, so when the damage lies in it the model stays as it was.
struct DamagedCase {
    const char* name;
    std::string record;
    // True when the damage lies in the graph part. The test then also requires that the model's
    // bytes are unchanged by the failed read.
    bool inGraph;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedRecords : public ::testing::TestWithParam<DamagedCase> {};

// A model that holds a station and an area already.
void Prefill(WYNRouteMapModel& model)
{
    // In a new model this becomes station 1, which the area then holds, so a read must work around
    // an identifier already taken.
    AddStationAt(model, 7, 7);
    model.AddNodeToArea(model.FindNode(1), model.AddArea());
}

TEST_P(DamagedRecords, AreRefusedWithoutReadingOrAllocatingWhatTheyClaim)
{
    const DamagedCase& c = GetParam();
    const Bytes data = Hex(c.record);
    // Each record is tried into an empty model and into one with a station and an area, because
    // reading adds to what the model holds.
    for (bool prefilled : {false, true}) {
        SCOPED_TRACE(prefilled ? "into a model with a station" : "into an empty model");
        WYNRouteMapModel model;
        if (prefilled)
            Prefill(model);
        // Snapshot of the model before the read, compared afterwards when the graph part is
        // damaged.
        const Bytes before = Save(model);
        // Reads from the bytes and records whether any read went past their end.
        CheckedReader reader(data);
        size_t largest = 0;
        bool read = true;
        {
            // The watch lives only around Read, so Largest sees that call's allocations and not
            // the test's own.
            test_support::AllocationWatch watch;
            read = model.Read(&reader, 100);
            largest = watch.Largest();
        }
        EXPECT_FALSE(read);
        EXPECT_FALSE(reader.overran);
        // A bound of 64 KiB shows that a claimed count, length or picture size was checked against
        // the data before it was allocated.
        EXPECT_LE(largest, 64u * 1024);
        ExpectWellFormed(model);
        if (c.inGraph) {
            EXPECT_EQ(HexText(Save(model)), HexText(before));
        }

        // The same bytes are read again through Load, so the support helper's path is held to the
        // same refusal.
        WYNRouteMapModel standard;
        if (prefilled)
            Prefill(standard);
        EXPECT_FALSE(Load(standard, data).read);
        ExpectWellFormed(standard);
    }
}

// Hex sides decode as follows. 0x4001 is 16385, one above the 16384 side that
// PictureOfTheLargestSides uses. FFFFFFFF and 00000080 are negative as signed values. 0x40000000
// squared overflows 32 bits. 00000080 as a picture width is the smallest int32, whose magnitude
// does not fit in int32. Cases end early or lack the tail where the damage is a cut rather than a
// bad count.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedRecords,
    ::testing::Values(
        DamagedCase{"Empty", "", true},
        DamagedCase{"HeadCutShort", "09000000 00010000 00010000 10000000 10000000" + Zeros(60), true},
        DamagedCase{"ExtentTooWide", "09000000 01400000 00010000 10000000 10000000" + Zeros(128) + "00000000 00000000",
                    true},
        DamagedCase{"ExtentNegative", "09000000 00010000 FFFFFFFF 10000000 10000000" + Zeros(128) + "00000000 00000000",
                    true},
        DamagedCase{"NodeSizeTooLarge",
                    "09000000 00010000 00010000 01400000 10000000" + Zeros(128) + "00000000 00000000", true},
        DamagedCase{"NodeSizeNegative",
                    "09000000 00010000 00010000 10000000 00000080" + Zeros(128) + "00000000 00000000", true},
        DamagedCase{"NodeCountBeyondData", kHead + "FFFFFF7F" + kTwoStations.substr(8), true},
        DamagedCase{"NodeCountNegative", kHead + "FEFFFFFF" + kTwoStations.substr(8), true},
        DamagedCase{"LinkCountBeyondData", kHead + kTwoStations + "FFFFFF7F 01000000 02000000", true},
        DamagedCase{"LinkCountNegative", kHead + kTwoStations + "FFFFFFFF 01000000 02000000", true},
        DamagedCase{"NodeDataMissing", kHead + kTwoStations + kLinkOneTwo + kPlainData, true},
        DamagedCase{"NameLengthBeyondData",
                    kHead + kTwoStations + kLinkOneTwo + StationData("FFFFFF7F 00000000 00000000 00000000", "00000000") +
                        kPlainData + kNoAreas + kNoPictures + kTail,
                    true},
        DamagedCase{"NameLengthAboveTheSignedRange",
                    kHead + kTwoStations + kLinkOneTwo + StationData("FFFFFFFF 00000000 00000000 00000000", "00000000") +
                        kPlainData + kNoAreas + kNoPictures + kTail,
                    true},
        DamagedCase{"ExtraTextLengthBeyondData",
                    kHead + kTwoStations + kLinkOneTwo + kPlainData +
                        StationData("00000000 FFFFFF00 00000000 00000000", "00000000") + kNoAreas + kNoPictures + kTail,
                    true},
        DamagedCase{"StopEventLengthBeyondData",
                    kHead + kTwoStations + kLinkOneTwo + kPlainData +
                        StationData("00000000 00000000 00000010 00000000", "00000000") + kNoAreas + kNoPictures + kTail,
                    true},
        DamagedCase{"PassEventLengthBeyondData",
                    kHead + kTwoStations + kLinkOneTwo + kPlainData +
                        StationData("00000000 00000000 00000000 01040000", "00000000") + kNoAreas + kNoPictures,
                    true},
        DamagedCase{"TextListCountBeyondData",
                    kHead + kTwoStations + kLinkOneTwo + StationData(kEmptyTexts, "FFFFFFFF 00000000") + kPlainData +
                        kNoAreas + kNoPictures + kTail,
                    true},
        DamagedCase{"TextListCountOneTooMany",
                    kHead + kTwoStations + kLinkOneTwo + kPlainData + StationData(kEmptyTexts, "02000000 00000000"),
                    true},
        DamagedCase{"TextListLengthBeyondData",
                    kHead + kTwoStations + kLinkOneTwo + StationData(kEmptyTexts, "02000000 01000000 41 FFFFFF7F 42") +
                        kPlainData + kNoAreas + kNoPictures + kTail,
                    true},
        DamagedCase{"AreaCountBeyondData", kGraph + "FFFFFF7F" + kNoPictures + kTail, false},
        DamagedCase{"AreaCountNegative", kGraph + "FFFFFFFF" + kNoPictures + kTail, false},
        DamagedCase{"AreaNameLengthBeyondData",
                    kGraph + "01000000 FFFFFF7F 41 00000000 00000000" + kNoPictures + kTail, false},
        DamagedCase{"AreaNameLengthNegative",
                    kGraph + "01000000 FCFFFFFF 41 00000000 00000000" + kNoPictures + kTail, false},
        DamagedCase{"AreaMemberCountBeyondData",
                    kGraph + "01000000 01000000 41 00000000 FFFFFF3F 01000000" + kNoPictures + kTail, false},
        DamagedCase{"AreaMemberCountNegative",
                    kGraph + "01000000 01000000 41 00000000 FFFFFFFF 01000000" + kNoPictures + kTail, false},
        DamagedCase{"SecondAreaCutShort", kGraph + "02000000 01000000 41 00000000 00000000 05000000 4243", false},
        DamagedCase{"PictureOfTheLargestSidesBeyondData", kGraph + kNoAreas + "00400000 00400000" + kTail, false},
        DamagedCase{"PictureWiderThanAnyPicture", kGraph + kNoAreas + "01400000 01000000 00000000" + kTail, false},
        DamagedCase{"PictureSidesOverflowingTheirProduct", kGraph + kNoAreas + "00000040 00000040" + kTail, false},
        DamagedCase{"PictureWidthOfTheSmallestInteger", kGraph + kNoAreas + "00000080 01000000" + kTail, false},
        DamagedCase{"PictureBeyondData", kGraph + kNoAreas + "64000000 64000000 01020304" + kTail, false},
        DamagedCase{"ThirdPictureMissing", kGraph + kNoAreas + Zeros(16), false},
        DamagedCase{"ReservedBytesCutShort", kGraph + kNoAreas + kNoPictures + Zeros(1023), false}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// The watch the damaged records are measured with sees a picture's pixels.
TEST(DamagedRecordsWatch, SeesALargeAllocation)
{
    // The picture exists before the watch, so only Fill's pixel allocation of 128 x 128 x 4 =
    // 65536 bytes is measured. This is exactly the bound the damaged records must stay within.
    ql::TImage32Buffer picture;
    test_support::AllocationWatch watch;
    Fill(picture, 128, 128, 0);
    EXPECT_GE(watch.Largest(), 128u * 128 * 4);
}

// A valid record cut anywhere: every prefix is refused without a read past
// its end, the graph part is taken whole or not at all, and the model stays
// well formed.
TEST(DamagedRecordsCut, EveryPrefixOfARecordIsRefused)
{
    SmallMap map;
    const Bytes record = Save(map.model);
    // Runs from the empty prefix up to and including the whole record, which alone must read. The
    // small record is 263 + 1105 = 1368 bytes.
    for (size_t cut = 0; cut <= record.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const Bytes prefix(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut));
        WYNRouteMapModel model;
        CheckedReader reader(prefix);
        size_t largest = 0;
        bool read = false;
        {
            test_support::AllocationWatch watch;
            read = model.Read(&reader, 100);
            largest = watch.Largest();
        }
        EXPECT_EQ(read, cut == record.size());
        EXPECT_FALSE(reader.overran);
        EXPECT_LE(largest, 64u * 1024);
        // A cut before the graph part ends adds nothing. From kSmallGraphBytes on, both stations
        // stay even though the read still fails in the areas or pictures.
        EXPECT_EQ(model.GetNodes()->GetCount(), cut < kSmallGraphBytes ? 0 : 2);
        EXPECT_EQ(model.NextId(), cut < kSmallGraphBytes ? 1 : 3);
        ExpectWellFormed(model);

        WYNRouteMapModel prefilled;
        Prefill(prefilled);
        EXPECT_EQ(Load(prefilled, prefix).read, cut == record.size());
        ExpectWellFormed(prefilled);
        // Stops at the first failing cut so a single fault does not repeat for every one of the
        // 1369 prefixes.
        if (::testing::Test::HasFailure())
            break;
    }
}

// ---- Records read cleanly with parts skipped ----

// Records that the reader takes, leaving out what would break the model:
// repeated identifiers, links to stations the record does not hold, self
// and repeated links, area entries naming no station; the next identifier
// ends above every station's. Stations are listed with their data.
struct SkippedCase {
    // Each case gives the record's fields and then the expected result of reading it: identifiers
    // and x values in node order, links, next identifier, and area members.
    const char* name;
    std::string nextId;
    // y is always written as zero.
    std::vector<std::pair<int32_t, int32_t>> stations;  // identifier, x
    LinkIds links;
    std::vector<int32_t> areaMembers;
    Ids ids;
    std::vector<int32_t> xs;
    LinkIds readLinks;
    int32_t readNextId;
    Ids readMembers;
};

void PrintTo(const SkippedCase& c, std::ostream* out) { *out << c.name; }

std::string RecordOf(const SkippedCase& c)
{
    // Extent 0 x 0 and node size 16 x 16, with the next identifier left to each case.
    std::string record = c.nextId + "00000000 00000000 10000000 10000000" + Zeros(128);
    record += Le(static_cast<int32_t>(c.stations.size()));
    for (const auto& [id, x] : c.stations)
        record += Le(id) + Le(x) + "00000000";
    record += Le(static_cast<int32_t>(c.links.size()));
    for (const auto& [from, to] : c.links)
        record += Le(from) + Le(to);
    for (size_t i = 0; i < c.stations.size(); ++i)
        record += kPlainData;
    // One area: count 1, name "A" of length 1, colour zero, then the member count and the members.
    record += "01000000 01000000 41 00000000" + Le(static_cast<int32_t>(c.areaMembers.size()));
    for (int32_t id : c.areaMembers)
        record += Le(id);
    return record + kNoPictures + kTail;
}

class SkippedParts : public ::testing::TestWithParam<SkippedCase> {};

TEST_P(SkippedParts, AreLeftOutOfAWellFormedModel)
{
    const SkippedCase& c = GetParam();
    WYNRouteMapModel model;
    const LoadResult result = Load(model, Hex(RecordOf(c)));
    ASSERT_TRUE(result.read);
    EXPECT_EQ(result.left, 0);
    EXPECT_EQ(IdsOf(model), c.ids);
    std::vector<int32_t> xs;
    for (GraphCell* node : NodesOf(model))
        xs.push_back(node->x);
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(LinkIdsOf(model), c.readLinks);
    EXPECT_EQ(model.NextId(), c.readNextId);
    ASSERT_EQ(AreasOf(model).size(), 1u);
    EXPECT_EQ(IdsOf(*AreasOf(model)[0]), c.readMembers);
    ExpectWellFormed(model);
}

// Among the cases: a repeated identifier 1 keeps the station at x 10 and drops the one at x 30.
// Identifiers 9 and 0 name no station, so only link 2 -> 1 survives. A next identifier of 1 below
// stations 5 and 7 becomes 8. A negative one in an empty map becomes 1. With a station at
// INT32_MAX the next identifier stays INT32_MAX, with no overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, SkippedParts,
    ::testing::Values(
        SkippedCase{"Nothing", "03000000", {{1, 10}, {2, 20}}, {{1, 2}}, {1, 2}, {1, 2}, {10, 20}, {{1, 2}}, 3, {1, 2}},
        SkippedCase{"RepeatedIdentifierKeepsTheFirstStation",
                    "04000000",
                    {{1, 10}, {2, 20}, {1, 30}, {3, 40}},
                    {{1, 2}, {3, 1}},
                    {1, 3},
                    {1, 2, 3},
                    {10, 20, 40},
                    {{1, 2}, {3, 1}},
                    4,
                    {1, 3}},
        SkippedCase{"LinksToMissingStations",
                    "03000000",
                    {{1, 10}, {2, 20}},
                    {{1, 9}, {9, 1}, {0, 2}, {2, 1}},
                    {},
                    {1, 2},
                    {10, 20},
                    {{2, 1}},
                    3,
                    {}},
        SkippedCase{"SelfAndRepeatedLinks",
                    "03000000",
                    {{1, 10}, {2, 20}},
                    {{1, 2}, {2, 2}, {1, 2}, {2, 1}, {1, 1}, {2, 1}},
                    {},
                    {1, 2},
                    {10, 20},
                    {{1, 2}, {2, 1}},
                    3,
                    {}},
        SkippedCase{"AreaEntriesNamingNoStation",
                    "03000000",
                    {{1, 10}, {2, 20}},
                    {},
                    {5, 2, 0, 1, -1},
                    {1, 2},
                    {10, 20},
                    {},
                    3,
                    {2, 1}},
        SkippedCase{"NextIdentifierBelowTheStations", "01000000", {{5, 10}, {7, 20}}, {{7, 5}}, {7}, {5, 7}, {10, 20},
                    {{7, 5}}, 8, {7}},
        SkippedCase{"NextIdentifierNegativeInAnEmptyMap", "F6FFFFFF", {}, {}, {}, {}, {}, {}, 1, {}},
        SkippedCase{"NextIdentifierAboveTheStationsIsKept", "64000000", {{5, 10}}, {}, {}, {5}, {10}, {}, 100, {}},
        SkippedCase{"StationsWithNegativeIdentifiers", "00000000", {{-3, 10}, {-1, 20}}, {{-3, -1}}, {-1},
                    {-3, -1}, {10, 20}, {{-3, -1}}, 1, {-1}},
        SkippedCase{"StationAtTheLargestIdentifier", "01000000", {{INT32_MAX, 10}, {4, 20}}, {{4, INT32_MAX}},
                    {INT32_MAX}, {INT32_MAX, 4}, {10, 20}, {{4, INT32_MAX}}, INT32_MAX, {INT32_MAX}},
        SkippedCase{"NextIdentifierAtTheLargest", "FFFFFF7F", {{1, 10}}, {}, {}, {1}, {10}, {}, INT32_MAX, {}}),
    [](const ::testing::TestParamInfo<SkippedCase>& info) { return std::string(info.param.name); });

// After a record that used the largest identifier, no station can be
// added, and the model says so.
TEST(SkippedPartsAtTheLargest, AddingAfterwardsIsRefused)
{
    // One station at INT32_MAX. The remaining fields are expectations that this test does not use.
    SkippedCase c{"", "01000000", {{INT32_MAX, 10}}, {}, {}, {}, {}, {}, 0, {}};
    WYNRouteMapModel model;
    ASSERT_TRUE(Load(model, Hex(RecordOf(c))).read);
    WYNRouteMapCell prototype;
    model.AddNode(&prototype);
    // AddNode assigns no identifier and adds nothing, leaving the prototype's id at 0 and the
    // model with its one station.
    EXPECT_EQ(prototype.id, 0);
    EXPECT_EQ(IdsOf(model), (Ids{INT32_MAX}));
    ExpectWellFormed(model);
}

// ---- Records that cannot be read back are not written ----

TEST(RouteMapRecordWrite, AnExtentNoPictureMayHaveIsNotWritten)
{
    // These extents are 16385 wide and -1 high, which the read side refuses as ExtentTooWide and
    // ExtentNegative. Write must return false and leave the writer empty rather than produce a
    // record that Read would reject.
    for (const ql::Extent& extent : {ql::Extent{16385, 1}, ql::Extent{1, -1}}) {
        WYNRouteMapModel model;
        model.SetExtent(&extent);
        test_support::ByteWriter writer;
        int version = 0;
        EXPECT_FALSE(model.Write(&writer, &version));
        EXPECT_TRUE(writer.bytes.empty());
    }
}

}  // namespace
}  // namespace route_map_test
