#include <filesystem>
#include <string>

#include "SExpTestSupport.h"

namespace sexp_test {
namespace {

TEST_F(FormatTest, AnEmptyModelGivesTheThreeDefinitionsWithoutEntries)
{
    WYNRouteMapModel model;
    EXPECT_EQ(Exported(model), Lines({
                                   "(define *areas* '(",
                                   "  ))",
                                   "",
                                   "(define *nodes* '(",
                                   "  ))",
                                   "",
                                   "(define *links* '(",
                                   "  ))",
                                   "",
                               }));
}

TEST_F(FormatTest, ASmallMapGivesItsAreasNodesAndLinksLineByLine)
{
    WYNRouteMapModel model;
    MakeSmallMap(model);
    EXPECT_EQ(Exported(model), kSmallMapText);
}

// Areas are numbered in the file, not by the model: after the first area
// goes, the second is *area-1*, and a station of the removed one has none.
TEST_F(FormatTest, AreasAreNumberedInListOrderOfTheFile)
{
    WYNRouteMapModel model;
    WYNRouteMapArea* gone = model.AddArea();
    WYNRouteMapArea* kept = model.AddArea();
    kept->SetName("Kept");
    kept->SetColor(route_map::Colour{1, 2, 3, 4});
    WYNRouteMapCell* station = AddStationAt(model, 7, 8);
    station->SetName("S");
    model.AddNodeToArea(station, gone);
    model.AddNodeToArea(station, kept);
    model.RemoveArea(gone);
    WYNRouteMapCell* alone = AddStationAt(model, 9, 9);
    alone->SetName("T");
    model.AddNodeToArea(alone, model.AddArea());
    model.RemoveNodeFromArea(alone, AreasOf(model).back());
    const std::string text = Exported(model);
    EXPECT_NE(text.find("    (*area-1* . (\"Kept\" #(1 2 3)))\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    (*node-1* . (\"S\" 7 8 \"\" #f \"\" \"\" #f #f () *area-1*))\r\n"), std::string::npos);
    EXPECT_NE(text.find("    (*node-2* . (\"T\" 9 9 \"\" #f \"\" \"\" #f #f () #f))\r\n"), std::string::npos);
}

struct QuotedCase {
    const char* name;
    std::string text;
    std::string written;
};

void PrintTo(const QuotedCase& c, std::ostream* out) { *out << c.name; }

class QuotedTexts : public FormatTest, public ::testing::WithParamInterface<QuotedCase> {};

// A station's name as the file holds it, between its quotes.
TEST_P(QuotedTexts, EscapeQuotesAndBackslashesButNeverATwoByteCharacter)
{
    WYNRouteMapModel model;
    AddStationAt(model, 0, 0)->SetName(GetParam().text.c_str());
    const std::string line =
        "    (*node-1* . (" + GetParam().written + " 0 0 \"\" #f \"\" \"\" #f #f () #f))\r\n";
    EXPECT_NE(Exported(model).find(line), std::string::npos) << Exported(model);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuotedTexts,
    ::testing::Values(
        QuotedCase{"Plain", "Mill", "\"Mill\""},
        QuotedCase{"DoubleQuotes", "say \"hi\"", "\"say \\\"hi\\\"\""},
        QuotedCase{"Backslash", "C:\\dir", "\"C:\\\\dir\""},
        // 表 and ソ end in 5C, ポ in 7C: the pairs stay as they are.
        QuotedCase{"TrailByteBackslash", "\x95\x5C\x83\x5C", "\"\x95\x5C\x83\x5C\""},
        QuotedCase{"TrailBytePipe", "\x83\x7C", "\"\x83\x7C\""},
        QuotedCase{"PairThenQuote", "\x95\x5C\"", "\"\x95\x5C\\\"\""},
        // A lead byte without its trail byte would take the escape's
        // backslash as its trail: it is written as an escape of its own.
        QuotedCase{"LoneLeadBeforeQuote", "\x95\"", "\"\\x95;\\\"\""},
        QuotedCase{"LoneLeadAtTheEnd", "A\xE0", "\"A\\xE0;\""},
        QuotedCase{"LineBreakStaysRaw", "a\r\nb", "\"a\r\nb\""}),
    [](const ::testing::TestParamInfo<QuotedCase>& info) { return std::string(info.param.name); });

TEST_F(FormatTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    WYNRouteMapModel model;
    MakeSmallMap(model);
    const std::string missing = PathOf("no-such-directory/map.nbx");
    EXPECT_FALSE(format->Export(missing.c_str(), &model, nullptr));
    EXPECT_FALSE(std::filesystem::exists(PathOf("no-such-directory")));
    EXPECT_FALSE(format->Export(nullptr, &model, nullptr));
    // A file in the way is replaced whole.
    const std::string path = Write("map.nbx", "old text that is longer than nothing");
    ASSERT_TRUE(format->Export(path.c_str(), &model, nullptr));
    EXPECT_EQ(Read(path), kSmallMapText);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
}

}  // namespace
}  // namespace sexp_test
