/*
 * Checks TDocument's attribute store, its record layout, how it reads and refuses records, its
 * page and item naming counters, its property exchange and what its lists own. Record writes a
 * document through ByteWriter so the tests can compare the result against hand-written hex. As the
 * expected bytes show, a record holds the page counter, the auxiliary item counter and the
 * attribute count, then each attribute's key and value with a length before each, sorted by key
 * bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "documents/Document.h"
#include "support/ByteStream.h"
#include "support/NullParts.h"

namespace {

using test_support::ByteReader;
using test_support::Bytes;
using test_support::ByteWriter;
using test_support::Hex;
using test_support::RejectedRecord;

// Two structs with the same layout, so the property test shows that exchange depends on the
// property's type and not on its size.
struct TestDocumentData {
    int32_t value;
};
struct OtherData {
    int32_t value;
};

using TestDocument = ql::TDocument<ql::TProperty<ql::IDocumentProperty, TestDocumentData>>;
using TestDocumentProperty = ql::TProperty<ql::IDocumentProperty, TestDocumentData>;
using OtherProperty = ql::TProperty<ql::IDocumentProperty, OtherData>;

using TestPage = test_support::NullPage;

// Turns hex bytes into a string so that keys with bytes outside ASCII can be written as hex.
std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The version starts at 7 and must still be 7 afterwards, which shows that TDocument::Write leaves
// the version untouched.
Bytes Record(TestDocument& document)
{
    ByteWriter writer;
    int version = 7;
    EXPECT_TRUE(document.Write(&writer, &version));
    EXPECT_EQ(version, 7);
    return writer.bytes;
}

// The prefix that page and item names are expected to start with.
const std::string kPage = Text(Hex("83 79 81 5B 83 57"));

TEST(DocumentAttributes, AbsentKeyLeavesBufferUntouched)
{
    TestDocument document;
    char buffer[4] = {'w', 'x', 'y', 'z'};
    // A missing key answers false and writes nothing into the buffer.
    EXPECT_FALSE(document.GetAttribute("a", buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, 4), "wxyz");
}

TEST(DocumentAttributes, SettingAgainReplacesTheValue)
{
    TestDocument document;
    document.SetAttribute("a", "xyz", 3);
    document.SetAttribute("a", "q", 1);
    // Only one attribute is left, with count 1, and its value is the second one, "q" (71).
    EXPECT_EQ(Record(document), Hex("00 00 00 00  00 00 00 00  01 00 00 00"
                                    "  01 00 00 00 61  01 00 00 00 71"));
}

TEST(DocumentAttributes, LimitReachedFirstAddsNoTerminator)
{
    TestDocument document;
    document.SetAttribute("k", "0123456789", 10);
    char buffer[6] = {'.', '.', '.', '.', '.', '.'};
    // With a limit of 4, exactly the bytes "0123" are copied, and the two bytes after the limit
    // keep their dots.
    EXPECT_TRUE(document.GetAttribute("k", buffer, 4));
    EXPECT_EQ(std::string(buffer, 6), "0123..");
}

TEST(DocumentAttributes, CopyStopsAtZeroByteAndFillsWithZeros)
{
    TestDocument document;
    document.SetAttribute("k", "ab\0cd", 5);
    char buffer[7] = {'.', '.', '.', '.', '.', '.', '.'};
    EXPECT_TRUE(document.GetAttribute("k", buffer, 7));
    // Copying stops at the zero byte at index 2 and zeros fill up to the value's length of 5, so
    // indexes 5 and 6 keep their dots even though the limit is 7.
    EXPECT_EQ(std::string(buffer, 7), std::string("ab\0\0\0..", 7));
}

TEST(DocumentRecord, TwoAttributesAreWrittenInKeyOrder)
{
    TestDocument document;
    TestPage page;
    document.NameNewPage(&page);
    document.NameNewPage(&page);
    document.NameAuxiliaryItem(&page);
    document.SetAttribute("b", "xy", 2);
    document.SetAttribute("a", "z", 1);
    // The counters read 2 pages and 1 item, and "a" is written before "b" even though it was set
    // after it.
    EXPECT_EQ(Record(document), Hex("02 00 00 00  01 00 00 00  02 00 00 00"
                                    "  01 00 00 00 61  01 00 00 00 7A"
                                    "  01 00 00 00 62  02 00 00 00 78 79"));
}

TEST(DocumentRecord, KeysCompareAsBytesWithPrefixesFirst)
{
    TestDocument document;
    for (const std::string& key : {kPage, std::string("ab"), std::string("z"), std::string("a")})
        document.SetAttribute(key.c_str(), "", 0);
    // Keys are compared as unsigned bytes with a shorter prefix first: "a" before "ab" before "z",
    // and kPage comes last because its first byte, 83, is above 7A.
    EXPECT_EQ(Record(document), Hex("00 00 00 00  00 00 00 00  04 00 00 00"
                                    "  01 00 00 00 61  00 00 00 00"
                                    "  02 00 00 00 61 62  00 00 00 00"
                                    "  01 00 00 00 7A  00 00 00 00"
                                    "  06 00 00 00 83 79 81 5B 83 57  00 00 00 00"));
}

TEST(DocumentRecord, RoundTripRestoresCountersAndAttributes)
{
    TestDocument source;
    TestPage page;
    source.NameNewPage(&page);
    source.NameNewPage(&page);
    // The value has a zero byte inside it; because it is written with its length, the zero byte
    // must survive the round trip.
    source.SetAttribute("a", "\x01\x00\x02", 3);
    source.SetAttribute(kPage.c_str(), "xyz", 3);
    const Bytes record = Record(source);

    TestDocument copy;
    ByteReader reader(record);
    ASSERT_TRUE(copy.Read(&reader, 100));
    EXPECT_EQ(reader.RemainingBytes(), 0);
    EXPECT_EQ(Record(copy), record);
    // The page counter comes back as 2, so the next page is named with 3.
    copy.NameNewPage(&page);
    EXPECT_EQ(std::string(page.GetName()), kPage + "3");
}

TEST(DocumentRecord, ReadReplacesKnownKeysAndKeepsOthers)
{
    TestDocument document;
    document.SetAttribute("a", "old", 3);
    document.SetAttribute("b", "kept", 4);
    // The record lists key "a" twice, and the later value "2" (32) wins; "b" is not in the record
    // and is kept.
    ByteReader reader(Hex("00 00 00 00  00 00 00 00  02 00 00 00"
                          "  01 00 00 00 61  01 00 00 00 31"
                          "  01 00 00 00 61  01 00 00 00 32"));
    ASSERT_TRUE(document.Read(&reader, 100));
    EXPECT_EQ(Record(document), Hex("00 00 00 00  00 00 00 00  02 00 00 00"
                                    "  01 00 00 00 61  01 00 00 00 32"
                                    "  01 00 00 00 62  04 00 00 00 6B 65 70 74"));
}

class DocumentRejectedRecord : public testing::TestWithParam<RejectedRecord> {};

// A rejected record changes nothing and is not read beyond its lengths: a
// count or length beyond what the reader still holds refuses it before its
// bytes are allocated.
TEST_P(DocumentRejectedRecord, LeavesTheDocumentAsItWas)
{
    // The document starts with a page counter of 1 and an attribute, and each case carries a page
    // counter of 5, so applying any part of a refused record would show in the rewritten bytes.
    TestDocument document;
    TestPage page;
    document.NameNewPage(&page);
    document.SetAttribute("a", "old", 3);
    test_support::ExpectRefusedUnchanged(document, GetParam(), Record);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentRejectedRecord,
    testing::Values(
        RejectedRecord{"huge count", "05 00 00 00  00 00 00 00  FF FF FF 7F"},
        RejectedRecord{"negative key length", "05 00 00 00  00 00 00 00  01 00 00 00  FE FF FF FF"},
        RejectedRecord{"huge key length", "05 00 00 00  00 00 00 00  01 00 00 00  FF FF FF 7F"},
        RejectedRecord{"negative value length",
                       "05 00 00 00  00 00 00 00  01 00 00 00  01 00 00 00 61  00 00 00 80"},
        RejectedRecord{"value of 16 MiB in a short record",
                       "05 00 00 00  00 00 00 00  01 00 00 00  01 00 00 00 61  00 00 00 01"},
        RejectedRecord{"ends before the key length", "05 00 00 00  00 00 00 00  01 00 00 00"},
        RejectedRecord{"ends before the second attribute",
                       "05 00 00 00  00 00 00 00  02 00 00 00  01 00 00 00 61  01 00 00 00 62"},
        RejectedRecord{"ends inside a length", "05 00 00 00  00 00 00 00  01 00 00 00  01 00"},
        RejectedRecord{"key of 1 MiB in a short record", "05 00 00 00  00 00 00 00  01 00 00 00  00 00 10 00  61 62"},
        RejectedRecord{"value one byte longer than the data",
                       "05 00 00 00  00 00 00 00  01 00 00 00  01 00 00 00 61  03 00 00 00 62 63"},
        RejectedRecord{"second value longer than the data", "05 00 00 00  00 00 00 00  02 00 00 00"
                                                               "  01 00 00 00 61  00 00 00 00"
                                                               "  01 00 00 00 62  02 00 00 00 63"}),
    test_support::CaseName);

TEST(DocumentRecord, CountOfZeroOrLessReadsNoAttribute)
{
    for (const char* count : {"00 00 00 00", "FF FF FF FF", "00 00 00 80"}) {
        TestDocument document;
        // After a zero or negative count nothing more is read, so the trailing four bytes stay
        // unread while the counters 4 and 9 are still taken.
        ByteReader reader(Hex(std::string("04 00 00 00  09 00 00 00  ") + count + "  01 00 00 00"));
        ASSERT_TRUE(document.Read(&reader, 100)) << count;
        EXPECT_EQ(reader.RemainingBytes(), 4) << count;
        EXPECT_EQ(Record(document), Hex("04 00 00 00  09 00 00 00  00 00 00 00")) << count;
    }
}

TEST(DocumentNames, PagesAreNumberedFromOne)
{
    TestDocument document;
    TestPage page;
    // Each call moves the page counter on, and the name is the prefix followed by the new count.
    for (const char* digit : {"1", "2", "3"}) {
        document.NameNewPage(&page);
        EXPECT_EQ(std::string(page.GetName()), kPage + digit);
    }
}

// Counters read at the largest 32-bit value stay there: naming one more page
// or item must not overflow them.
TEST(DocumentNames, CountersAtTheLargestValueStayThere)
{
    // Both counters hold 7FFFFFFF, which is 2147483647, and the record has no attributes.
    const Bytes record = Hex("FF FF FF 7F  FF FF FF 7F  00 00 00 00");
    TestDocument document;
    ByteReader reader(record);
    ASSERT_TRUE(document.Read(&reader, 100));
    TestPage page;
    document.NameNewPage(&page);
    EXPECT_EQ(std::string(page.GetName()), kPage + "2147483647");
    document.NameAuxiliaryItem(&page);
    EXPECT_EQ(std::string(page.GetName()), kPage + "2147483647");
    // Neither counter moved, so the rewritten record is identical to the one read.
    EXPECT_EQ(Record(document), record);
}

TEST(DocumentNames, AuxiliaryItemsHaveTheirOwnCounter)
{
    TestDocument document;
    TestPage page;
    TestPage item;
    TestDocument notNamed;
    document.NameNewPage(&page);
    document.NameAuxiliaryItem(&item);
    // The item counter is separate from the page counter: an item named after one page still gets
    // 1.
    EXPECT_EQ(std::string(item.GetName()), kPage + "1");
    document.NameAuxiliaryItem(&notNamed);
    document.NameAuxiliaryItem(&item);
    // Naming notNamed still advanced the counter to 2, so this item gets 3, while notNamed itself
    // keeps an empty name.
    EXPECT_EQ(std::string(item.GetName()), kPage + "3");
    EXPECT_EQ(std::string(notNamed.GetName()), "");
}

TEST(DocumentProperty, ExchangesOnlyItsOwnDataType)
{
    TestDocument document;
    TestDocumentProperty own;
    own.data.value = 42;
    document.SetProperty(&own);

    OtherProperty other;
    other.data.value = 7;
    // A property of another type is answered with null, and its data is left as it was.
    EXPECT_EQ(document.GetProperty(&other), nullptr);
    EXPECT_EQ(other.data.value, 7);
    document.SetProperty(&other);

    TestDocumentProperty readBack;
    EXPECT_EQ(document.GetProperty(&readBack), &readBack);
    // The foreign SetProperty above was ignored, so the value set first, 42, is read back, and the
    // call returns the property it was given.
    EXPECT_EQ(readBack.data.value, 42);

    ql::IDocumentProperty* created = document.CreateProperty();
    EXPECT_NE(dynamic_cast<TestDocumentProperty*>(created), nullptr);
    // The created property belongs to the caller, who must Destroy it.
    created->Destroy();
}

TEST(DocumentLists, EndingTheDocumentLeavesItsPages)
{
    auto* document = new TestDocument();
    TestPage page;
    document->GetPages()->Add(&page);
    document->GetPalettes()->Add(&page);
    // The same page sits in both lists; destroying the document must not destroy it, which the
    // calls after this one show.
    document->Destroy();
    page.SetName("still here");
    EXPECT_EQ(std::string(page.GetName()), "still here");
}

TEST(DocumentNames, NameIsEmptyWhenMade)
{
    TestDocument document;
    // The name must be an empty string and not null, so callers can read it straight away.
    ASSERT_NE(document.GetName(), nullptr);
    EXPECT_EQ(std::string(document.GetName()), "");
}

}  // namespace
