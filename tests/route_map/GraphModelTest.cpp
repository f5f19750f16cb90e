/*
 * Checks the graph model, both plain and as the route map that builds on it, mostly through typed
 * tests that run each case against a fresh model of each kind. Nodes get identifiers from a
 * counter that starts at 1, never hands one out again and stops at the largest 32-bit value.
 * AddNode copies a prototype cell into a new node. Links join the model's own nodes, which are
 * found from cells that only carry identifiers. Further tests cover removal cascading to links,
 * CopyFrom, the plain graph's byte record read and written back, and how two cells compare by
 * identifier.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

#include "RouteMapTestSupport.h"

namespace route_map_test {
namespace {

// The graph's own behaviour holds for the plain graph and for the route
// map, which builds on it.
template <class Model>
class GraphBehaviour : public ::testing::Test {
protected:
    // Each typed test gets a fresh, empty model of the kind it runs for.
    Model model;
};

struct KindNames {
    template <class Model>
    static std::string GetName(int)
    {
        // Names the typed tests' suffixes, so a failure shows which kind of model failed.
        return std::is_same_v<Model, WYNRouteMapModel> ? "RouteMap" : "Graph";
    }
};

using Kinds = ::testing::Types<GraphModel, WYNRouteMapModel>;
TYPED_TEST_SUITE(GraphBehaviour, Kinds, KindNames);

// ---- Identifiers ----

TYPED_TEST(GraphBehaviour, NewModelIsEmptyWithNextIdOneAndSixteenSquareNodes)
{
    EXPECT_EQ(this->model.NextId(), 1);
    EXPECT_EQ(NodeSizeOf(this->model), (std::vector<int32_t>{16, 16}));
    EXPECT_EQ(ExtentOf(this->model), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(this->model.GetNodes()->GetCount(), 0);
    EXPECT_EQ(this->model.GetLinks()->GetCount(), 0);
}

TYPED_TEST(GraphBehaviour, NodesAreNumberedFromOneAndTheIdentifierIsWrittenIntoThePrototype)
{
    ql::Owned<ql::ICell> cell(this->model.CreateCell());
    auto* prototype = dynamic_cast<GraphCell*>(cell.get());
    // The prototype's own identifier 77 is ignored, because AddNode assigns the next one.
    prototype->id = 77;
    prototype->x = -3;
    prototype->y = 9;
    // AddNode stores a copy of the prototype, position included, and writes the new identifier
    // back into the prototype.
    this->model.AddNode(prototype);
    EXPECT_EQ(prototype->id, 1);
    GraphCell* first = this->model.FindNode(1);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, prototype);
    EXPECT_EQ(first->x, -3);
    EXPECT_EQ(first->y, 9);

    prototype->x = 4;
    // The prototype now carries 1, but it is not a node of the model, so it is copied again and
    // its identifier is overwritten with 2.
    this->model.AddNode(prototype);
    EXPECT_EQ(prototype->id, 2);
    EXPECT_EQ(this->model.FindNode(2)->x, 4);
    EXPECT_EQ(IdsOf(this->model), (Ids{1, 2}));
    // NextId is one past the last identifier handed out.
    EXPECT_EQ(this->model.NextId(), 3);
}

// A node of the model may be the prototype of another, as when a station
// is duplicated: the copy gets the next identifier and the node keeps its
// own, which the model's index and the areas go by.
TYPED_TEST(GraphBehaviour, ANodeOfTheModelAsPrototypeKeepsItsIdentifier)
{
    GraphCell* first = AddNodeAt(this->model, 4, 5);
    AddNodeAt(this->model, 6, 7);
    Link(this->model, 1, 2);
    // The copy gets identifier 3 and the position (4, 5), while `first` keeps 1 and is still what
    // FindNode(1) returns.
    this->model.AddNode(first);
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(this->model.FindNode(1), first);
    EXPECT_EQ(IdsOf(this->model), (Ids{1, 2, 3}));
    EXPECT_EQ(this->model.FindNode(3)->x, 4);
    EXPECT_EQ(this->model.FindNode(3)->y, 5);
    EXPECT_EQ(this->model.NextId(), 4);
    ExpectWellFormed(this->model);
    // Removing node 1 also removes its link to node 2.
    this->model.RemoveNode(first);
    EXPECT_EQ(IdsOf(this->model), (Ids{2, 3}));
    EXPECT_EQ(LinkIdsOf(this->model), (LinkIds{}));
    ExpectWellFormed(this->model);
}

TYPED_TEST(GraphBehaviour, RemovingTheHighestNodeDoesNotGiveItsIdentifierAgain)
{
    AddNodeAt(this->model, 0, 0);
    GraphCell* second = AddNodeAt(this->model, 1, 1);
    // Identifier 2 was the highest in use, yet the counter stays at 3 after its node goes.
    this->model.RemoveNode(second);
    EXPECT_EQ(this->model.FindNode(2), nullptr);
    EXPECT_EQ(AddNodeAt(this->model, 2, 2)->id, 3);
    EXPECT_EQ(IdsOf(this->model), (Ids{1, 3}));
}

TYPED_TEST(GraphBehaviour, ClearStartsTheIdentifiersAgainAndKeepsSizes)
{
    const ql::Extent extent{300, 200};
    this->model.SetExtent(&extent);
    SetNodeSize(this->model, 10, 12);
    AddNodeAt(this->model, 0, 0);
    AddNodeAt(this->model, 5, 5);
    Link(this->model, 1, 2);
    // Clear empties the nodes and links and resets the counter to 1, but keeps the extent and the
    // node size.
    this->model.Clear();
    EXPECT_EQ(this->model.GetNodes()->GetCount(), 0);
    EXPECT_EQ(this->model.GetLinks()->GetCount(), 0);
    EXPECT_EQ(this->model.FindNode(1), nullptr);
    EXPECT_EQ(this->model.NextId(), 1);
    EXPECT_EQ(ExtentOf(this->model), (std::vector<int32_t>{300, 200}));
    EXPECT_EQ(NodeSizeOf(this->model), (std::vector<int32_t>{10, 12}));
    EXPECT_EQ(AddNodeAt(this->model, 0, 0)->id, 1);
}

// The next identifier can only reach the largest 32-bit value through a
// record; from there no node can be added, and the prototype says so with 0.
TYPED_TEST(GraphBehaviour, AddNodeRefusesWhenTheIdentifiersAreUsedUp)
{
    // An empty record whose next identifier is one below the largest.
    std::string record = "FEFFFF7F 00000000 00000000 10000000 10000000" + Zeros(128) + "00000000 00000000";
    // The route map reads a section of its own after the graph's, which this record fills with
    // zeros.
    if (std::is_same_v<TypeParam, WYNRouteMapModel>)
        record += "00000000" + Zeros(24) + Zeros(1024);
    ASSERT_TRUE(Load(this->model, Hex(record)).read);
    EXPECT_EQ(this->model.NextId(), INT32_MAX - 1);

    // The last identifier is handed out; after that NextId sits at the largest value and gives out
    // no more.
    EXPECT_EQ(AddNodeAt(this->model, 0, 0)->id, INT32_MAX - 1);
    EXPECT_EQ(this->model.NextId(), INT32_MAX);

    ql::Owned<ql::ICell> cell(this->model.CreateCell());
    auto* prototype = dynamic_cast<GraphCell*>(cell.get());
    prototype->id = 5;
    this->model.AddNode(prototype);
    // A prototype from outside the model is refused: no node is added and its identifier is set to
    // 0.
    EXPECT_EQ(prototype->id, 0);
    // A node of the model given as the prototype keeps its identifier.
    this->model.AddNode(this->model.FindNode(INT32_MAX - 1));
    // Neither refused call added a node, and the counter did not move.
    EXPECT_EQ(IdsOf(this->model), (Ids{INT32_MAX - 1}));
    EXPECT_EQ(this->model.NextId(), INT32_MAX);
    ExpectWellFormed(this->model);
}

// ---- Links ----

// Link operations given with cells that only carry the nodes' identifiers,
// as a tool or a selection hands them over: "+1>2" adds a link from node 1
// to node 2, "-1>2" removes it. The model holds nodes 1 to 3.
struct LinkCase {
    const char* name;
    // Operations are separated by spaces, each a sign followed by "from>to" identifiers.
    const char* operations;
    // The links left, as (from, to) identifier pairs in the model's order.
    LinkIds links;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name << " (" << c.operations << ")"; }

class GraphLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(GraphLinks, OperationsGiveTheseLinksInOrder)
{
    const LinkCase& c = GetParam();
    // Each case runs on a plain graph and on a route map; only the chosen one is used, through its
    // GraphModel base.
    for (bool routeMap : {false, true}) {
        SCOPED_TRACE(routeMap ? "route map" : "graph");
        GraphModel plain;
        WYNRouteMapModel map;
        GraphModel& model = routeMap ? static_cast<GraphModel&>(map) : plain;
        for (int i = 0; i < 3; ++i)
            AddNodeAt(model, i * 10, 0);
        std::istringstream operations(c.operations);
        std::string operation;
        while (operations >> operation) {
            // The first character is the sign; any sign other than '+' removes.
            const char sign = operation[0];
            int from = 0;
            int to = 0;
            // sscanf must read both numbers after the sign, so "+1>2" gives from 1 and to 2.
            ASSERT_EQ(std::sscanf(operation.c_str() + 1, "%d>%d", &from, &to), 2) << operation;
            // Temporary cells that carry identifiers only, so the model must look up its own
            // nodes.
            GraphCell start = Carrying(from);
            GraphCell end = Carrying(to);
            if (sign == '+')
                model.AddLink(&start, &end);
            else
                model.RemoveLink(&start, &end);
        }
        EXPECT_EQ(LinkIdsOf(model), c.links);
        // The links join the model's own nodes, never the cells handed in.
        for (GraphLink* link : LinksOf(model)) {
            EXPECT_EQ(LeftOf(link), model.FindNode(LeftOf(link)->id));
            EXPECT_EQ(RightOf(link), model.FindNode(RightOf(link)->id));
        }
        ExpectWellFormed(model);
    }
}

// Links keep the order in which they were added, so a link removed and added again goes last, as
// 1>2 does after 2>3 and 3>1. Identifiers 9 and 0 name none of nodes 1 to 3, so in the last case
// only +1>3 takes effect.
INSTANTIATE_TEST_SUITE_P(
    Table, GraphLinks,
    ::testing::Values(LinkCase{"OneLink", "+1>2", {{1, 2}}},
                      LinkCase{"SelfLinkIsDropped", "+2>2", {}},
                      LinkCase{"SameDirectionTwiceIsOneLink", "+1>2 +1>2", {{1, 2}}},
                      LinkCase{"OtherDirectionIsASecondLink", "+1>2 +1>2 +2>1", {{1, 2}, {2, 1}}},
                      LinkCase{"RemovingTheOtherDirectionChangesNothing", "+1>2 -2>1", {{1, 2}}},
                      LinkCase{"RemovingOneDirectionKeepsTheOther", "+1>2 +2>1 -1>2", {{2, 1}}},
                      LinkCase{"RemovingASelfLinkChangesNothing", "+1>2 -1>1", {{1, 2}}},
                      LinkCase{"LinkAddedAgainGoesLast", "+1>2 +2>3 +3>1 -1>2 +1>2", {{2, 3}, {3, 1}, {1, 2}}},
                      LinkCase{"IdentifiersOfNoNodeAreIgnored", "+1>9 +9>1 +0>2 +1>3 -9>3", {{1, 3}}}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TYPED_TEST(GraphBehaviour, LinksAreFoundByTheirEnds)
{
    GraphCell* a = AddNodeAt(this->model, 0, 0);
    GraphCell* b = AddNodeAt(this->model, 5, 0);
    this->model.AddLink(a, b);
    // FindLink goes by direction: the link from a to b is not found when asked from b to a.
    GraphLink* link = this->model.FindLink(a, b);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(LeftOf(link), a);
    EXPECT_EQ(RightOf(link), b);
    EXPECT_EQ(this->model.FindLink(b, a), nullptr);
    if (std::is_same_v<TypeParam, WYNRouteMapModel>) {
        EXPECT_NE(dynamic_cast<route_map::WYNRouteMapLink*>(link), nullptr);
    }
    this->model.RemoveLink(a, b);
    EXPECT_EQ(this->model.FindLink(a, b), nullptr);
}

// Node 3 has links to and from nodes 1, 2 and 5; the links among the others
// stay, in the order they were added.
TYPED_TEST(GraphBehaviour, RemovingANodeRemovesItsLinksAndNoOther)
{
    for (int i = 0; i < 5; ++i)
        AddNodeAt(this->model, i, i);
    Link(this->model, 1, 2);
    Link(this->model, 3, 1);
    Link(this->model, 4, 5);
    Link(this->model, 2, 3);
    Link(this->model, 5, 1);
    Link(this->model, 3, 5);
    Link(this->model, 2, 4);
    // Links 3>1, 2>3 and 3>5 go, and the four others keep their order.
    this->model.RemoveNode(this->model.FindNode(3));
    EXPECT_EQ(IdsOf(this->model), (Ids{1, 2, 4, 5}));
    EXPECT_EQ(LinkIdsOf(this->model), (LinkIds{{1, 2}, {4, 5}, {5, 1}, {2, 4}}));
    EXPECT_EQ(this->model.FindNode(3), nullptr);
    ExpectWellFormed(this->model);

    // The links left are still found and removed by their ends.
    Link(this->model, 2, 1);
    // Node 1 takes 1>2, 5>1 and the new 2>1 with it.
    this->model.RemoveNode(this->model.FindNode(1));
    EXPECT_EQ(LinkIdsOf(this->model), (LinkIds{{4, 5}, {2, 4}}));
    ExpectWellFormed(this->model);
}

// A cell that is not the model's node object is not removed, even when it
// carries a node's identifier.
TYPED_TEST(GraphBehaviour, RemoveNodeTakesOnlyTheModelsOwnNode)
{
    AddNodeAt(this->model, 0, 0);
    AddNodeAt(this->model, 1, 1);
    Link(this->model, 1, 2);
    GraphCell stranger = Carrying(1);
    // RemoveNode matches by object, so a cell carrying identifier 1 matches nothing, and null is
    // ignored.
    this->model.RemoveNode(&stranger);
    this->model.RemoveNode(nullptr);
    EXPECT_EQ(IdsOf(this->model), (Ids{1, 2}));
    EXPECT_EQ(LinkIdsOf(this->model), (LinkIds{{1, 2}}));
}

// ---- Copies ----

TYPED_TEST(GraphBehaviour, CopyGivesTheSameNodesLinksAndSettings)
{
    TypeParam source;
    const ql::Extent extent{64, 48};
    source.SetExtent(&extent);
    SetNodeSize(source, 6, 8);
    for (int i = 0; i < 4; ++i)
        AddNodeAt(source, i * 3, 40 - i);
    // Node 2 is removed before copying, so the copy must keep the gap and the counter at 5 rather
    // than renumber.
    source.RemoveNode(source.FindNode(2));
    Link(source, 4, 1);
    Link(source, 1, 3);
    Link(source, 3, 4);

    AddNodeAt(this->model, 7, 7);
    // CopyFrom replaces the node already at (7, 7) with the source's content.
    this->model.CopyFrom(&source);
    EXPECT_EQ(IdsOf(this->model), (Ids{1, 3, 4}));
    // Node 4 was added with i = 3, so it sits at (9, 37).
    EXPECT_EQ(this->model.FindNode(4)->x, 9);
    EXPECT_EQ(this->model.FindNode(4)->y, 37);
    EXPECT_EQ(LinkIdsOf(this->model), (LinkIds{{4, 1}, {1, 3}, {3, 4}}));
    EXPECT_EQ(this->model.NextId(), 5);
    EXPECT_EQ(ExtentOf(this->model), (std::vector<int32_t>{64, 48}));
    EXPECT_EQ(NodeSizeOf(this->model), (std::vector<int32_t>{6, 8}));
    // The copy's nodes are new objects, not the source's.
    for (GraphCell* node : NodesOf(this->model))
        EXPECT_NE(node, source.FindNode(node->id));
    ExpectWellFormed(this->model);
}

// ---- The plain graph's record ----

// Two nodes, one link; each plain node's own data is one 32-bit 0.
TEST(GraphRecord, IsTheHeadTheNodesTheLinksAndEachNodesData)
{
    GraphModel model;
    const ql::Extent extent{0x120, 0x34};
    model.SetExtent(&extent);
    SetNodeSize(model, 8, 6);
    AddNodeAt(model, 5, -1);
    AddNodeAt(model, 0x100, 2);
    Link(model, 2, 1);
    // Each field is a 32-bit little-endian integer: the extent width 0x120 is written 20 01 00 00,
    // and y = -1 is written FF FF FF FF.
    const std::string record = "03000000"                     // next identifier
                               "20010000 34000000"            // extent
                               "08000000 06000000"            // node size
                               + Zeros(128) +                 // reserved
                               "02000000"                     // nodes
                               "01000000 05000000 FFFFFFFF"   // 1 at (5, -1)
                               "02000000 00010000 02000000"   // 2 at (256, 2)
                               "01000000"                     // links
                               "02000000 01000000"            // 2 -> 1
                               "00000000 00000000";           // the nodes' data
    // Comparing as hex text shows the differing bytes when the record does not match.
    EXPECT_EQ(HexText(Save(model)), HexText(Hex(record)));

    GraphModel read;
    const LoadResult result = Load(read, Hex(record));
    EXPECT_TRUE(result.read);
    // A `left` of 0 means the reader used the whole record.
    EXPECT_EQ(result.left, 0);
    // A record that is read and then saved again must give the same bytes.
    EXPECT_EQ(HexText(Save(read)), HexText(Hex(record)));
}

// ---- Cells ----

struct CompareCase {
    const char* name;
    int32_t left;
    int32_t right;
    int expected;
};

void PrintTo(const CompareCase& c, std::ostream* out) { *out << c.name; }

class CellCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CellCompare, IsTheIdentifierDifference)
{
    const CompareCase& c = GetParam();
    WYNRouteMapCell left;
    WYNRouteMapCell right;
    // Only the identifiers matter; x differs, so a comparison by position would fail the equal
    // case.
    left.id = c.left;
    right.id = c.right;
    left.x = 1;
    right.x = 2;
    EXPECT_EQ(left.Compare(&right), c.expected);
    // Compare also takes a plain GraphCell and gives the same result.
    GraphCell plain = Carrying(c.right);
    EXPECT_EQ(left.Compare(&plain), c.expected);
}

// Compare gives the left identifier minus the right one, held to the 32-bit range: 7 - 3 gives 4,
// INT32_MAX - (-2) would pass the largest value and gives INT32_MAX, and -2 - INT32_MAX gives
// INT32_MIN.
INSTANTIATE_TEST_SUITE_P(Table, CellCompare,
                         ::testing::Values(CompareCase{"SameIdentifierAtOtherPlaces", 4, 4, 0},
                                           CompareCase{"Larger", 7, 3, 4},
                                           CompareCase{"Smaller", 3, 7, -4},
                                           CompareCase{"HeldToTheLargest", INT32_MAX, -2, INT32_MAX},
                                           CompareCase{"HeldToTheSmallest", -2, INT32_MAX, INT32_MIN}),
                         [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace route_map_test
