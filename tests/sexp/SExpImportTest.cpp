/*
 * Checks importing S-expression route map files into a model: entries go after what the model
 * holds, under its next identifiers, pieces that name nothing are skipped, and a file the
 * interpreter cannot load changes nothing. StationsOf, LinkIdsOf and AreaValuesOf flatten the
 * model into comparable values; text is written and imported through FormatTest, and exported text
 * must survive an import unchanged.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "SExpTestSupport.h"

namespace sexp_test {
namespace {

// What a station holds, flattened for comparison.
struct Station {
    // The identifier the model gave the station, not the number in the file's symbol.
    int32_t id;
    std::string name;
    int32_t x;
    int32_t y;
    std::string extraText;
    std::string stopEvent;
    std::string passEvent;
    bool stopOver;
    bool forcedStop;
    // Name of the station's area, or - when it has none.
    std::string area;

    // Compares every field, so any difference fails the test.
    bool operator==(const Station& other) const
    {
        return id == other.id && name == other.name && x == other.x && y == other.y &&
               extraText == other.extraText && stopEvent == other.stopEvent && passEvent == other.passEvent &&
               stopOver == other.stopOver && forcedStop == other.forcedStop && area == other.area;
    }
};

// Lets gtest print a station in failure messages; the two flags print as 0 or 1 side by side.
void PrintTo(const Station& s, std::ostream* out)
{
    *out << s.id << " " << s.name << " (" << s.x << ", " << s.y << ") " << s.extraText << "/" << s.stopEvent << "/"
         << s.passEvent << " " << s.stopOver << s.forcedStop << " area " << s.area;
}

// Gathers stations in the order NodesOf yields them, looking each area up through the model, and
// expects every visited station's textList to be empty.
std::vector<Station> StationsOf(WYNRouteMapModel& model)
{
    std::vector<Station> stations;
    for (GraphCell* node : NodesOf(model)) {
        auto* s = dynamic_cast<WYNRouteMapCell*>(node);
        WYNRouteMapArea* area = model.GetNodeArea(node);
        EXPECT_TRUE(s->textList.empty());
        stations.push_back(Station{s->id, s->name, s->x, s->y, s->extraText, s->stopEvent, s->passEvent, s->stopOver,
                                   s->forcedStop, area ? area->name : "-"});
    }
    return stations;
}

// An area's name with its four colour bytes in the order blue, green, red, zero.
struct AreaValue {
    std::string name;
    std::vector<int> colour;
    bool operator==(const AreaValue& other) const { return name == other.name && colour == other.colour; }
};

void PrintTo(const AreaValue& a, std::ostream* out)
{
    *out << a.name << " #(" << a.colour[0] << " " << a.colour[1] << " " << a.colour[2] << " " << a.colour[3] << ")";
}

// The member order matches the file's vector: #(10 20 30) for North reads back as 10, 20, 30, 0.
std::vector<AreaValue> AreaValuesOf(WYNRouteMapModel& model)
{
    std::vector<AreaValue> values;
    for (WYNRouteMapArea* area : AreasOf(model))
        values.push_back({area->name, {area->colour.blue, area->colour.green, area->colour.red, area->colour.zero}});
    return values;
}

// A model with one area of its own (the first default colour, grey) and
// its next identifier at 6.
void MakeUsedModel(WYNRouteMapModel& model)
{
    // Five stations take identifiers 1 to 5 and are removed again; NextId stays at 6, so
    // identifiers are not reused and an import must start at 6.
    model.AddArea()->SetName("Old");
    std::vector<GraphCell*> added;
    for (int i = 0; i < 5; ++i)
        added.push_back(AddStationAt(model, i, i));
    for (GraphCell* node : added)
        model.RemoveNode(node);
    ASSERT_EQ(model.NextId(), 6);
}

TEST_F(FormatTest, ImportAddsAfterWhatTheModelHoldsUnderItsNextIdentifiers)
{
    WYNRouteMapModel model;
    MakeUsedModel(model);
    ASSERT_TRUE(Import(model, kSmallMapText));
    EXPECT_EQ(StationsOf(model), (std::vector<Station>{
                                     {6, "Harbour", 10, -20, "quay", "stop-1", "pass-1", true, false, "South"},
                                     {7, "Mill", 0, 0, "", "", "", false, true, "-"},
                                     {8, "A", 40, 60, "", "", "", false, false, "North"},
                                 }));
    // Harbour, Mill and A are node-1, node-2 and node-3 in the file and become 6, 7 and 8, so the
    // links node-1 to node-3 and node-3 to node-2 become 6 to 8 and 8 to 7.
    EXPECT_EQ(LinkIdsOf(model), (LinkIds{{6, 8}, {8, 7}}));
    // Imported areas follow the model's own Old area, in file order.
    EXPECT_EQ(AreaValuesOf(model), (std::vector<AreaValue>{{"Old", {128, 128, 128, 0}},
                                                            {"North", {10, 20, 30, 0}},
                                                            {"South", {0, 128, 255, 0}}}));
    // Each imported area was a new default area first.
    EXPECT_EQ(model.areaCounter, 3);
    // Three stations were added from 6, so the next identifier is 9.
    EXPECT_EQ(model.NextId(), 9);
    ExpectWellFormed(model);
}

// Colour elements keep their low byte; the fourth byte is 0.
TEST_F(FormatTest, ColourElementsKeepTheirLowByte)
{
    WYNRouteMapModel model;
    // 300 keeps 44 (300 - 256), -1 keeps 255 and 256 keeps 0.
    ASSERT_TRUE(Import(model, Lines({"(define *areas* '((*a* . (\"X\" #(300 -1 256)))))"})));
    ASSERT_EQ(AreaValuesOf(model), (std::vector<AreaValue>{{"X", {44, 255, 0, 0}}}));
}

TEST_F(FormatTest, ExportImportExportGivesTheSameText)
{
    WYNRouteMapModel model;
    MakeSmallMap(model);
    WYNRouteMapCell* odd = AddStationAt(model, -7, 3);
    // Quotes, a backslash, two Shift-JIS pairs and a lone lead byte at the end all have to pass
    // through the writer's escapes and back.
    odd->SetName("say \"hi\" at C:\\dir \x95\x5C\x83\x7C\x95");
    odd->SetExtraText("\\");
    odd->SetStopEvent("\"");
    odd->SetPassEvent("line\r\nbreak");
    odd->stopOver = true;
    odd->forcedStop = true;
    model.AddNodeToArea(odd, AreasOf(model).front());
    model.AddLink(odd, model.FindNode(1));
    const std::string first = Exported(model);

    WYNRouteMapModel read;
    ASSERT_TRUE(Import(read, first));
    // The model read back must match the first in stations, links and areas, and its export must
    // match byte for byte.
    EXPECT_EQ(StationsOf(read), StationsOf(model));
    EXPECT_EQ(LinkIdsOf(read), LinkIdsOf(model));
    EXPECT_EQ(AreaValuesOf(read), AreaValuesOf(model));
    EXPECT_EQ(Exported(read), first);
}

// The mended cases: symbols that name nothing of the file are skipped, and
// the model's own rules drop a link to itself and a second one in the same
// direction.
TEST_F(FormatTest, SymbolsNamingNothingOfTheFileAreSkipped)
{
    WYNRouteMapModel model;
    // area-9 and node-9 name nothing of the file, and the string "*area-1*" is not the area's
    // symbol.
    ASSERT_TRUE(Import(model, Lines({
                                  "(define *areas* '((*area-1* . (\"North\" #(1 2 3)))))",
                                  "(define *nodes* '(",
                                  "  (*node-1* . (\"A\" 1 1 \"\" #f \"\" \"\" #f #f () *area-9*))",
                                  "  (*node-2* . (\"B\" 2 2 \"\" #f \"\" \"\" #f #f () *area-1*))",
                                  "  (*node-3* . (\"C\" 3 3 \"\" #f \"\" \"\" #f #f () \"*area-1*\"))))",
                                  "(define *links* '((*node-1* . *node-9*) (*node-9* . *node-2*)",
                                  "  (*node-1* . *node-1*) (*node-1* . *node-2*) (*node-1* . *node-2*)",
                                  "  (*node-2* . *node-1*) (\"*node-2*\" . *node-3*)))",
                              })));
    EXPECT_EQ(IdsOf(model), (Ids{1, 2, 3}));
    EXPECT_EQ(model.GetNodeArea(model.FindNode(1)), nullptr);
    EXPECT_EQ(model.GetNodeArea(model.FindNode(2)), AreasOf(model).front());
    EXPECT_EQ(model.GetNodeArea(model.FindNode(3)), nullptr) << "a string is not the area's symbol";
    // Only node-1 to node-2, once, and node-2 to node-1 remain: links through node-9 or a string
    // are skipped, the self link and the second 1 to 2 are dropped, and the reverse direction
    // counts as a link of its own.
    EXPECT_EQ(LinkIdsOf(model), (LinkIds{{1, 2}, {2, 1}}));
    ExpectWellFormed(model);
}

// Entries that are not pairs add nothing, what a short entry lacks reads as
// empty text, 0 and a flag that is off, and a missing symbol names nothing.
TEST_F(FormatTest, MalformedEntriesNameNothingAndShortOnesReadAsEmpty)
{
    WYNRouteMapModel model;
    // The bare 5, "x", 7 and 9 are not pairs; an entry keyed by () is still added, and (*n*) and
    // (*n* . ()) have no target symbol.
    ASSERT_TRUE(Import(model, Lines({
                                  "(define *areas* '(5 \"x\" (() . (\"Nameless\" #(1 2 3)))))",
                                  "(define *nodes* '(7 (*n* . (\"Short\" 2)) (() . (\"Odd\" 1 1 \"\" #f \"\" \"\" #t #t))))",
                                  "(define *links* '(9 (*n*) (*n* . ())))",
                              })));
    EXPECT_EQ(AreaValuesOf(model), (std::vector<AreaValue>{{"Nameless", {1, 2, 3, 0}}}));
    // Short gets x 2 and defaults for the rest; Odd reads its two flags as on though it lacks the
    // trailing list and area.
    EXPECT_EQ(StationsOf(model), (std::vector<Station>{
                                     {1, "Short", 2, 0, "", "", "", false, false, "-"},
                                     {2, "Odd", 1, 1, "", "", "", true, true, "-"},
                                 }));
    EXPECT_TRUE(LinksOf(model).empty());
    ExpectWellFormed(model);
}

// A part the file does not define, or defines as something else than a
// list, adds nothing; the other parts are read.
TEST_F(FormatTest, PartsThatAreMissingOrNotListsAddNothing)
{
    WYNRouteMapModel model;
    ASSERT_TRUE(Import(model, Lines({
                                  "(define *areas* 5)",
                                  "(define *nodes* '((*n* . (\"Only\" 4 5 \"\" #f \"\" \"\" #f #f () #f))))",
                              })));
    // Areas defined as 5 and links not defined at all add nothing, while the nodes are still read.
    EXPECT_TRUE(AreasOf(model).empty());
    EXPECT_EQ(IdsOf(model), (Ids{1}));
    EXPECT_TRUE(LinksOf(model).empty());
    // An empty file imports successfully and adds nothing.
    ASSERT_TRUE(Import(model, ""));
    EXPECT_EQ(IdsOf(model), (Ids{1}));
}

// A file the interpreter cannot load is refused whole: what it defined
// before the fault is not imported.
TEST_F(FormatTest, AFileThatDoesNotLoadImportsNothing)
{
    WYNRouteMapModel model;
    MakeUsedModel(model);
    const std::string broken = Lines({
        "(define *areas* '((*area-1* . (\"North\" #(1 2 3)))))",
        "(define *nodes* '(",
        "  (*node-1* . (\"A\" 1 1 \"\" #f \"\" \"\" #f #f () *area-1*))",
    });
    // The file stops inside the nodes list, so even the complete areas definition before it is not
    // imported; the model keeps its Old area, area counter, empty node list and next identifier 6.
    EXPECT_FALSE(Import(model, broken));
    EXPECT_EQ(AreaValuesOf(model), (std::vector<AreaValue>{{"Old", {128, 128, 128, 0}}}));
    EXPECT_EQ(model.areaCounter, 1);
    EXPECT_TRUE(NodesOf(model).empty());
    EXPECT_EQ(model.NextId(), 6);
    // A missing file, no path and a plain graph model are refused as well, and the graph gets no
    // nodes.
    EXPECT_FALSE(format->Import(&model, PathOf("missing.nbx").c_str(), nullptr));
    EXPECT_FALSE(format->Import(&model, nullptr, nullptr));
    GraphModel graph;
    EXPECT_FALSE(Import(graph, kSmallMapText));
    EXPECT_TRUE(NodesOf(graph).empty());
}

// A file's text and whether CanImportFile should accept it.
struct LoadCase {
    const char* name;
    const char* text;
    bool loads;
};

class ImportableFiles : public FormatTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ImportableFiles, AreThoseTheInterpreterLoads)
{
    const std::string path = Write("file.nbx", GetParam().text);
    // Only the path is given; the other two arguments are null.
    EXPECT_EQ(format->CanImportFile(nullptr, path.c_str(), nullptr), GetParam().loads);
}

// Text loads when it only defines quoted data or other variables; a procedure call, an unbound
// symbol or unbalanced text does not.
INSTANTIATE_TEST_SUITE_P(
    Table, ImportableFiles,
    ::testing::Values(LoadCase{"Empty", "", true}, LoadCase{"OnlyAComment", "; nothing here\r\n", true},
                      LoadCase{"OtherVariables", "(define *size* 3) (define *name* \"board\")", true},
                      LoadCase{"AreasOnly", "(define *areas* '())", true},
                      LoadCase{"UnterminatedList", "(define *nodes* '(", false},
                      LoadCase{"UnterminatedString", "(define *areas* '((*a* . (\"North #(1 2 3)))))", false},
                      LoadCase{"ProcedureCall", "(define *areas* (list 1 2))", false},
                      LoadCase{"UnboundSymbol", "(define *areas* *elsewhere*)", false},
                      LoadCase{"StrayClose", "(define *links* '()))", false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(FormatTest, TheSmallMapIsImportableAndAMissingFileIsNot)
{
    EXPECT_TRUE(format->CanImportFile(nullptr, Write("map.nbx", kSmallMapText).c_str(), nullptr));
    EXPECT_FALSE(format->CanImportFile(nullptr, PathOf("missing.nbx").c_str(), nullptr));
    EXPECT_FALSE(format->CanImportFile(nullptr, nullptr, nullptr));
    // A directory's path is refused like a missing file.
    EXPECT_FALSE(format->CanImportFile(nullptr, directory.string().c_str(), nullptr));
}

}  // namespace
}  // namespace sexp_test
