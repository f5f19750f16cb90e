/*
 * Drives GraphMask through a table of selection operations on a five-node GraphModel, then through
 * copying, resolving, its kind, its record and a large map. A selection is a list of node entries
 * that may repeat. The helpers select by building a cell that only carries an identifier and
 * letting SelectNode find the model's node. CopyFrom takes identifiers rather than nodes, and
 * these enter the selection only when Resolve is called with a model; Resolve also drops entries
 * whose nodes are not in that model. Each test builds its own models and masks, so no state is
 * shared between tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GraphMask.h"
#include "RouteMapTestSupport.h"

namespace route_map_test {
namespace {

using route_map::GraphMask;

// The identifiers of the selected entries, in order.
Ids SelectedIds(GraphMask& mask)
{
    // The selection is read back as GraphCell pointers, so the identifiers come from the model's
    // nodes that the mask holds.
    Ids ids;
    for (GraphCell* node : ElementsOf<GraphCell>(mask.GetSelection()))
        ids.push_back(node->id);
    return ids;
}

void Select(GraphMask& mask, GraphModel& model, const Ids& ids)
{
    for (int32_t id : ids) {
        // `cell` is destroyed at the end of each pass, so the mask can only keep the node the
        // model finds for its identifier; identifiers of no node add nothing.
        GraphCell cell = Carrying(id);
        mask.SelectNode(&model, &cell);
    }
}

// A model of five nodes, identifiers 1 to 5 in list order; the mask starts
// with the nodes of `selected` selected, the other mask with those of
// `others`, and the operation runs on the mask.
struct MaskCase {
    // Shown as the test's name through PrintTo and the suffix lambda, so each name must be unique
    // and usable as a test name.
    const char* name;
    Ids selected;
    Ids others;
    // Gets both masks and the model, so a case can use the other mask or pass the mask to itself.
    std::function<void(GraphMask& mask, GraphMask& other, GraphModel& model)> operation;
    // Identifiers of the mask's entries after the operation, in order, duplicates included.
    Ids expected;
};

void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.name; }

class MaskOperations : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskOperations, LeaveTheseNodesSelectedInOrder)
{
    const MaskCase& c = GetParam();
    GraphModel model;
    // Nodes are added in list order to a new model, so their identifiers are 1 to 5.
    for (int i = 0; i < 5; ++i)
        AddNodeAt(model, i * 10, 0);
    GraphMask mask;
    GraphMask other;
    Select(mask, model, c.selected);
    Select(other, model, c.others);
    // For example, inverting {2, 4, 2} takes out the first entry of node 2 and of node 4, leaving
    // {2}, then appends the unselected 1, 3 and 5, giving {2, 1, 3, 5}. Subtracting {1, 5, 1} from
    // {1, 2, 1, 3} takes out both entries of 1 and ignores 5, giving {2, 3}.
    c.operation(mask, other, model);
    EXPECT_EQ(SelectedIds(mask), c.expected);
    // HasSelection must agree with the entry list, so a mask cannot report entries it no longer
    // lists.
    EXPECT_EQ(mask.HasSelection(), !c.expected.empty());
}

// Wraps Carrying for use inside the lambdas below.
GraphCell Cell(int32_t id) { return Carrying(id); }

INSTANTIATE_TEST_SUITE_P(
    Table, MaskOperations,
    ::testing::Values(
        MaskCase{"SelectAllTakesEveryNodeInListOrder", {4, 4, 2}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) { m.SelectAll(&g, true); }, {1, 2, 3, 4, 5}},
        MaskCase{"SelectAllFalseSelectsNothing", {4, 2}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) { m.SelectAll(&g, false); }, {}},
        MaskCase{"SelectMatchingAppendsTheNodeOfTheIdentifier", {3}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) {
                     GraphCell cell = Cell(3);
                     // Node 3 is already selected but still gets a second entry, giving {3, 3}.
                     m.SelectMatching(&g, &cell, 1000);
                 },
                 {3, 3}},
        MaskCase{"SelectMatchingAnIdentifierOfNoNodeSelectsNothing", {3}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) {
                     // Identifier 6 names none of the five nodes, so the selection stays {3}.
                     GraphCell cell = Cell(6);
                     m.SelectMatching(&g, &cell, 1000);
                 },
                 {3}},
        MaskCase{"InvertingNothingSelectsEveryNode", {}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) { m.InvertSelection(&g); }, {1, 2, 3, 4, 5}},
        MaskCase{"InvertingTakesOutTheFirstEntryOfEachSelectedNodeAndAppendsTheRest", {2, 4, 2}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) { m.InvertSelection(&g); }, {2, 1, 3, 5}},
        MaskCase{"InvertingEveryNodeSelectsNothing", {5, 3, 1, 2, 4}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) { m.InvertSelection(&g); }, {}},
        MaskCase{"MergingAppendsEveryEntryOfTheOther", {1}, {3, 1},
                 [](GraphMask& m, GraphMask& o, GraphModel&) { m.MergeSelection(&o); }, {1, 3, 1}},
        MaskCase{"MergingItselfDoublesTheSelection", {1, 2}, {},
                 [](GraphMask& m, GraphMask&, GraphModel&) { m.MergeSelection(&m); }, {1, 2, 1, 2}},
        MaskCase{"SubtractingTakesOutTheFirstEntryForEachEntryOfTheOther", {1, 2, 1}, {1},
                 [](GraphMask& m, GraphMask& o, GraphModel&) { m.SubtractSelection(&o); }, {2, 1}},
        MaskCase{"SubtractingANodeTwiceTakesOutTwoEntries", {1, 2, 1, 3}, {1, 5, 1},
                 [](GraphMask& m, GraphMask& o, GraphModel&) { m.SubtractSelection(&o); }, {2, 3}},
        MaskCase{"SubtractingItselfSelectsNothing", {1, 2, 1}, {},
                 [](GraphMask& m, GraphMask&, GraphModel&) { m.SubtractSelection(&m); }, {}},
        MaskCase{"SelectNodeAppendsEvenWhenSelected", {2}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) {
                     GraphCell cell = Cell(2);
                     // Node 2 gets a second entry even though it is already selected.
                     m.SelectNode(&g, &cell);
                 },
                 {2, 2}},
        MaskCase{"DeselectNodeTakesOutEveryEntryOfTheNode", {1, 2, 1, 3}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) {
                     GraphCell cell = Cell(1);
                     // Unlike subtraction, which takes out one entry per entry of the other mask,
                     // this takes out both entries of node 1.
                     m.DeselectNode(&g, &cell);
                 },
                 {2, 3}},
        MaskCase{"CellsOfNoNodeChangeNothing", {1, 2}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) {
                     GraphCell cell = Cell(9);
                     // Identifier 9 names no node, so neither call finds anything to add or
                     // remove.
                     m.SelectNode(&g, &cell);
                     m.DeselectNode(&g, &cell);
                 },
                 {1, 2}},
        MaskCase{"OperationsWithoutAModelOrCellChangeNothing", {1, 2}, {},
                 [](GraphMask& m, GraphMask&, GraphModel&) {
                     GraphCell cell = Cell(1);
                     // Given no model, or no other mask, each operation leaves {1, 2} as it was;
                     // even Resolve drops nothing.
                     m.SelectNode(nullptr, &cell);
                     m.DeselectNode(nullptr, &cell);
                     m.SelectMatching(nullptr, &cell, 0);
                     m.InvertSelection(nullptr);
                     m.MergeSelection(nullptr);
                     m.SubtractSelection(nullptr);
                     m.Resolve(nullptr);
                 },
                 {1, 2}},
        MaskCase{"FittingToTheModelSelectsNothing", {1, 2}, {},
                 [](GraphMask& m, GraphMask&, GraphModel& g) { m.FitToModel(&g); }, {}}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(MaskCopy, TakesIdentifiersThatSelectOnlyWhenResolved)
{
    GraphModel model;
    for (int i = 0; i < 4; ++i)
        AddNodeAt(model, i, i);
    GraphModel copy;
    // `copy` has the same identifiers as `model` but its own node objects.
    copy.CopyFrom(&model);
    GraphMask source;
    Select(source, model, {3, 1});
    GraphMask mask;
    Select(mask, copy, {2});
    // The mask takes the source's identifiers 3 and 1 but selects nothing yet, so it still lists
    // only its own node 2.
    mask.CopyFrom(&source);
    EXPECT_EQ(SelectedIds(mask), (Ids{2}));
    // Resolve finds 3 and 1 in `copy` and appends them after the entry the mask already had.
    mask.Resolve(&copy);
    EXPECT_EQ(SelectedIds(mask), (Ids{2, 3, 1}));
    // Each entry must be a node object of `copy`, not of `model`, where the source selected them.
    for (GraphCell* node : ElementsOf<GraphCell>(mask.GetSelection()))
        EXPECT_EQ(copy.FindNode(node->id), node) << "a node of the copied mask's own model";
}

TEST(MaskCopy, ResolvedAgainstAModelWithoutThoseIdentifiersSelectsNothingAndDropsNothing)
{
    GraphModel model;
    for (int i = 0; i < 4; ++i)
        AddNodeAt(model, i, i);
    GraphModel small;
    AddNodeAt(small, 0, 0);
    GraphMask source;
    Select(source, model, {3, 4});
    GraphMask mask;
    Select(mask, small, {1});
    mask.CopyFrom(&source);
    // Neither 3 nor 4 is in `small`, so nothing is added, and node 1 of `small` is kept.
    mask.Resolve(&small);
    EXPECT_EQ(SelectedIds(mask), (Ids{1}));
    // The identifiers were used up.
    mask.Resolve(&model);
    // Node 1 of `small` is not an object of `model`, so this resolve drops it as well, and nothing
    // is left.
    EXPECT_EQ(SelectedIds(mask), Ids{});
}

TEST(MaskCopy, CarriesTheIdentifiersAMaskWasStillWaitingFor)
{
    GraphModel model;
    for (int i = 0; i < 3; ++i)
        AddNodeAt(model, i, i);
    GraphMask first;
    Select(first, model, {2});
    GraphMask second;
    // `second` only waits for identifier 2, and copying it must pass that on to `third`.
    second.CopyFrom(&first);
    GraphMask third;
    third.CopyFrom(&second);
    // Copying a mask into itself keeps the identifiers it waits for.
    third.CopyFrom(&third);
    third.Resolve(&model);
    EXPECT_EQ(SelectedIds(third), (Ids{2}));
}

// Nodes that left the model are dropped by address, never reached: the
// sanitizers would see a removed node read.
TEST(MaskResolve, DropsTheEntriesOfNodesThatLeftTheModel)
{
    GraphModel model;
    std::vector<GraphCell*> nodes;
    for (int i = 0; i < 5; ++i)
        nodes.push_back(AddNodeAt(model, i, i));
    GraphMask mask;
    // Node 2 is selected twice, node 5 once.
    Select(mask, model, {4, 2, 5, 2, 1});
    model.RemoveNode(nodes[1]);
    model.RemoveNode(nodes[4]);
    // Every entry of nodes 2 and 5 goes, both entries of 2 included, and 4 and 1 keep their order.
    mask.Resolve(&model);
    EXPECT_EQ(SelectedIds(mask), (Ids{4, 1}));
}

TEST(MaskKind, AnswersAsANodeSelection)
{
    GraphModel model;
    AddNodeAt(model, 0, 0);
    GraphMask mask;
    Select(mask, model, {1});
    ql::Rect bounds{1, 2, 3, 4};
    // Returns false and leaves the rectangle untouched, as the unchanged values checked next show.
    EXPECT_FALSE(mask.GetSelectionBounds(&bounds));
    EXPECT_EQ(bounds, (ql::Rect{1, 2, 3, 4}));
    // NewInstance gives an owned mask of the same class with nothing selected.
    ql::Owned<ql::IMask> made(mask.NewInstance());
    auto* fresh = dynamic_cast<GraphMask*>(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->HasSelection());
    EXPECT_TRUE(mask.IsSameKind(fresh));
    ql::Owned<ql::IMaskProperty> property(mask.CreateProperty());
    EXPECT_NE(dynamic_cast<route_map::GraphMaskProperty*>(property.get()), nullptr);
}

// A selection is not saved: the record is empty whatever is selected, and
// reading takes nothing from the stream.
TEST(MaskRecord, IsEmptyAndReadsNothing)
{
    GraphModel model;
    for (int i = 0; i < 3; ++i)
        AddNodeAt(model, i, i);
    GraphMask mask;
    Select(mask, model, {3, 1, 3});
    const auto write = [](GraphMask& written) {
        test_support::ByteWriter writer(test_support::Access::BytesOnly);
        int version = 0;
        // Write reports success and sets the version to 100 whatever is selected.
        EXPECT_TRUE(written.Write(&writer, &version));
        EXPECT_EQ(version, 100);
        return writer.bytes;
    };
    const Bytes record = write(mask);
    EXPECT_EQ(HexText(record), HexText(Hex("")));
    // Five bytes are placed in the stream so that the reader's count can show Read took none of
    // them.
    test_support::ByteReader reader(Hex("01 00 00 00  FF"));
    GraphMask read;
    EXPECT_TRUE(read.Read(&reader, 100));
    EXPECT_EQ(reader.RemainingBytes(), 5);
    EXPECT_FALSE(read.HasSelection());
    // A mask that was read writes the same record again.
    EXPECT_EQ(write(read), record);
    // Writing leaves the written mask's selection, duplicates included, as it was.
    EXPECT_EQ(SelectedIds(mask), (Ids{3, 1, 3}));
}

// Operations on the whole selection of a large map walk it and the model
// once each: 100,000 stations selected, every other one taken out by
// subtraction, the rest inverted, the map shrunk and the mask resolved.
TEST(MaskOnALargeMap, StaysExact)
{
    constexpr int32_t kStations = 100000;
    GraphModel model;
    std::vector<GraphCell*> nodes;
    // nodes[i] has identifier i + 1; x wraps every 4096 nodes and y counts the wraps.
    for (int32_t i = 0; i < kStations; ++i)
        nodes.push_back(AddNodeAt(model, i % 4096, i / 4096));
    GraphMask mask;
    mask.SelectAll(&model, true);
    GraphMask odd;
    for (int32_t id = 1; id <= kStations; id += 2) {
        GraphCell cell = Carrying(id);
        odd.SelectNode(&model, &cell);
    }
    // Takes out each odd identifier once, leaving the even ones 2, 4, ..., 100000.
    mask.SubtractSelection(&odd);
    // Each even node loses its only entry, and the unselected odd nodes are appended in list
    // order, giving 1, 3, ..., 99999.
    mask.InvertSelection(&model);
    Ids expected;
    for (int32_t id = 1; id <= kStations; id += 2)
        expected.push_back(id);
    EXPECT_EQ(SelectedIds(mask), expected);
    // Removes nodes[0], nodes[4], ..., that is the identifiers 1, 5, 9, ..., so among the odd
    // identifiers only those of the form 4k + 3 stay, such as 3 and 7.
    for (int32_t i = 0; i < kStations; i += 4)
        model.RemoveNode(nodes[static_cast<size_t>(i)]);
    mask.Resolve(&model);
    Ids kept;
    for (int32_t id = 3; id <= kStations; id += 4)
        kept.push_back(id);
    EXPECT_EQ(SelectedIds(mask), kept);
}

}  // namespace
}  // namespace route_map_test
