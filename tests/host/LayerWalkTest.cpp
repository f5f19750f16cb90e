// Layers of a page are numbered from 1 in document order, depth-first, each
// group before its children; a command names a layer by that number or by
// its name, and the tree the host prints uses the same numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Documents.h"
#include "support/NullParts.h"

namespace {

// Reporting children makes the walk descend into GetChildren.
class Group : public test_support::NullLayer {
public:
    bool HasChildren() override { return true; }
};

// The page
//   1 "A"
//   2 "G" (group)
//     3 "背景"
//     4 "H" (group)
//       5 "C"
//     6 "2"
//   7 "E"
class LayerTree : public testing::Test {
protected:
    // The layers are named first, then added in the order of the tree above. The order of the Add
    // calls is the order the walk visits, and so the numbers the layers get.
    LayerTree()
    {
        const std::pair<ql::ILayer*, const char*> names[] = {{&a, "A"},  {&g, "G"}, {&background, "背景"},
                                                               {&h, "H"},  {&c, "C"}, {&two, "2"},
                                                               {&e, "E"}};
        for (const auto& [layer, name] : names)
            layer->SetName(name);
        page.GetLayers()->Add(&a);
        page.GetLayers()->Add(&g);
        g.GetChildren()->Add(&background);
        g.GetChildren()->Add(&h);
        h.GetChildren()->Add(&c);
        g.GetChildren()->Add(&two);
        page.GetLayers()->Add(&e);
    }

    test_support::NullPage page;
    test_support::NullLayer a, background, c, two, e;
    Group g, h;
};

TEST_F(LayerTree, IsWalkedDepthFirstWithGroupsBeforeTheirChildren)
{
    std::vector<std::string> walked;
    // The visit gets each layer's number and its depth, 0 for top-level layers. A visit that never
    // returns true walks the whole page, and WalkLayers then returns nullptr.
    EXPECT_EQ(quorlin::WalkLayers(&page,
                                  [&](ql::ILayer* layer, int number, int depth) {
                                      walked.push_back(std::to_string(number) + ":" + std::to_string(depth) + ":" +
                                                       layer->GetName());
                                      return false;
                                  }),
              nullptr);
    EXPECT_EQ(walked, (std::vector<std::string>{"1:0:A", "2:0:G", "3:1:背景", "4:1:H", "5:2:C", "6:1:2", "7:0:E"}));
}

TEST_F(LayerTree, StopsWhereTheVisitSays)
{
    int visited = 0;
    // The walk stops at the first layer whose visit returns true and returns that layer; visited
    // being 5 shows that nothing after layer 5 was visited.
    EXPECT_EQ(quorlin::WalkLayers(&page, [&](ql::ILayer*, int number, int) { return ++visited, number == 5; }), &c);
    EXPECT_EQ(visited, 5);
}

// A number is tried before a name, so "2" finds G and never the layer named "2". Only a plain
// decimal within 1 to 7 counts as a number: "0", "-1", "01" and " 1" match neither a number nor a
// name.
TEST_F(LayerTree, LayersAreFoundByNumberOrName)
{
    const struct {
        const char* which;
        ql::ILayer* layer;
    } cases[] = {
        {"1", &a},
        {"4", &h},
        {"5", &c},
        {"7", &e},
        {"E", &e},
        {"H", &h},
        {reinterpret_cast<const char*>(u8"背景"), &background},  // names are typed as UTF-8
        {"2", &g},   // the number comes before the layer named "2"
        {"8", nullptr},
        {"0", nullptr},
        {"-1", nullptr},
        {"01", nullptr},
        {" 1", nullptr},
        {"", nullptr},
        {"Z", nullptr},
    };
    for (const auto& found : cases)
        EXPECT_EQ(quorlin::FindLayer(&page, found.which), found.layer) << "'" << found.which << "'";
}

TEST_F(LayerTree, NumbersAreWhereTheLayersAreFound)
{
    // LayerNumber undoes FindLayer for every number on the page.
    for (int number = 1; number <= 7; ++number) {
        ql::ILayer* layer = quorlin::FindLayer(&page, std::to_string(number));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(quorlin::LayerNumber(&page, layer), number);
    }
    test_support::NullLayer elsewhere;
    // A layer not on the page gets 0, which no layer ever has.
    EXPECT_EQ(quorlin::LayerNumber(&page, &elsewhere), 0);
}

TEST(EmptyPage, HasNoLayers)
{
    test_support::NullPage page;
    // On an empty page, "1" finds nothing.
    EXPECT_EQ(quorlin::FindLayer(&page, "1"), nullptr);
}

}  // namespace
