// A route map file as the S-expression format writes it, read back through
// the entry points exactly as the format walks it: symbols as table keys by
// their raw handles, elements of lists by cdr chains, vectors by index.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "NembTestSupport.h"

namespace nemb_test {
namespace {

// Element k of a list: k cdrs, stopping at a non-pair, then the car.
NBValue ElementOfList(NBContext context, NBValue list, int k)
{
    // Steps at most k times and stops early once the list is no longer a pair, so a short list
    // gives the car of wherever the walk stopped; for (a b c) and k = 2 the two cdrs reach (c) and
    // the car is c.
    for (int step = 0; step < k && NBIsPair(context, list); ++step)
        list = NBGetCdr(context, list);
    return NBGetCar(context, list);
}

// The colour parts are taken from positions 0, 1 and 2 of the area's vector and stored as blue,
// green and red in that order.
struct Area {
    std::string name;
    int blue, green, red;
};

// Filled from list elements 0, 1, 2, 3, 5, 6, 7, 8 and 10 of a node entry; elements 4 and 9 are
// read by nothing here.
struct Node {
    std::string name;
    int x, y;
    std::string extraText, stopEvent, passEvent;
    bool stopOver, forcedStop;
    int area;  // index into the areas, -1 for none
};

struct RouteMap {
    std::vector<Area> areas;
    std::vector<Node> nodes;
    std::vector<std::pair<int, int>> links;
};

// The format's import, with asserts where it would skip.
RouteMap Walk(NBContext context)
{
    RouteMap map;
    // Keyed by the raw symbol handle, which relies on the same symbol name giving the same handle
    // each time it is read, as the second test checks.
    std::map<NBValue, int> areaOfSymbol;
    std::map<NBValue, int> nodeOfSymbol;
    // Node entries use #f for no area, and it is compared with NBEq rather than by handle.
    const NBValue f = NBMakeBoolean(context, false);

    // Evaluates the variable by reading its symbol from a string; when the file does not define
    // it, the result is not a pair and the loop adds nothing, which the last test relies on.
    for (NBValue list = NBEval(context, NBReadFromString(context, "*areas*")); NBIsPair(context, list);
         list = NBGetCdr(context, list)) {
        const NBValue entry = NBGetCar(context, list);
        // Each entry is (symbol . data), so the cdr is the data list itself.
        const NBValue data = NBGetCdr(context, entry);
        const NBValue colour = ElementOfList(context, data, 1);
        map.areas.push_back({NBGetString(context, ElementOfList(context, data, 0)),
                             NBGetInteger(context, NBGetElement(context, colour, 0)),
                             NBGetInteger(context, NBGetElement(context, colour, 1)),
                             NBGetInteger(context, NBGetElement(context, colour, 2))});
        // Index of the area just pushed; a symbol that appeared twice would map to its later
        // index.
        areaOfSymbol[NBGetCar(context, entry)] = static_cast<int>(map.areas.size()) - 1;
    }

    for (NBValue list = NBEval(context, NBReadFromString(context, "*nodes*")); NBIsPair(context, list);
         list = NBGetCdr(context, list)) {
        const NBValue entry = NBGetCar(context, list);
        const NBValue data = NBGetCdr(context, entry);
        const auto element = [&](int k) { return ElementOfList(context, data, k); };
        Node node{NBGetString(context, element(0)),
                  NBGetInteger(context, element(1)),
                  NBGetInteger(context, element(2)),
                  NBGetString(context, element(3)),
                  NBGetString(context, element(5)),
                  NBGetString(context, element(6)),
                  NBGetBoolean(context, element(7)),
                  NBGetBoolean(context, element(8)),
                  -1};
        // Element 10 is either #f or an area symbol; with #f the node keeps area -1.
        if (!NBEq(context, element(10), f)) {
            const auto area = areaOfSymbol.find(element(10));
            // EXPECT rather than ASSERT, so an unknown symbol still adds the node, with area -1.
            EXPECT_NE(area, areaOfSymbol.end()) << "area symbol of node " << map.nodes.size();
            if (area != areaOfSymbol.end())
                node.area = area->second;
        }
        map.nodes.push_back(node);
        nodeOfSymbol[NBGetCar(context, entry)] = static_cast<int>(map.nodes.size()) - 1;
    }

    for (NBValue list = NBEval(context, NBReadFromString(context, "*links*")); NBIsPair(context, list);
         list = NBGetCdr(context, list)) {
        const NBValue entry = NBGetCar(context, list);
        // A link entry is a dotted pair of node symbols, so the target is the cdr itself, not the
        // car of a list.
        const auto from = nodeOfSymbol.find(NBGetCar(context, entry));
        const auto to = nodeOfSymbol.find(NBGetCdr(context, entry));
        EXPECT_TRUE(from != nodeOfSymbol.end() && to != nodeOfSymbol.end()) << "link " << map.links.size();
        if (from != nodeOfSymbol.end() && to != nodeOfSymbol.end())
            map.links.emplace_back(from->second, to->second);
    }
    return map;
}

// 表 and 能 end in the trail byte 0x5C, ポ in 0x7C; the second area's name
// holds a quote and a backslash, escaped as the format writes them.
const std::string kOmote = "\x95\x5C";
const std::string kNo = "\x94\x5C";
const std::string kPo = "\x83\x7C";

std::string RouteMapFile()
{
    return "(define *areas* '(\r\n"
           "    (*area-1* . (\"North\" #(10 20 300)))\r\n"
           "    (*area-2* . (\"" + kOmote + "\\\"q\\\\" + kOmote + "\" #(0 255 -5)))\r\n"
           "  ))\r\n"
           "\r\n"
           "(define *nodes* '(\r\n"
           "    (*node-3* . (\"A\" 40 60 \"\" #f \"\" \"\" #f #f () *area-1*))\r\n"
           "    (*node-4* . (\"" + kNo + "\" -5 2147483647 \"extra\" #f \"stop" + kOmote + "\" \"pass\" #t #t () #f))\r\n"
           "    (*node-9* . (\"" + kPo + "\" 0 -2147483648 \"\" #f \"\" \"\" #f #t () *area-2*))\r\n"
           "  ))\r\n"
           "\r\n"
           "(define *links* '(\r\n"
           "    (*node-3* . *node-4*)\r\n"
           "    (*node-9* . *node-3*)\r\n"
           "    (*node-4* . *node-9*)\r\n"
           "  ))\r\n"
           "\r\n";
}

TEST(NembRouteMapFile, ReadsBackAsTheFormatWalksIt)
{
    const auto context = MakeContext();
    FileLoader files;
    // Walking only makes sense once Load has returned 0.
    ASSERT_EQ(files.Load(context.get(), RouteMapFile()), 0);
    const RouteMap map = Walk(context.get());

    ASSERT_EQ(map.areas.size(), 2u);
    EXPECT_EQ(map.areas[0].name, "North");
    EXPECT_EQ(map.areas[0].blue, 10);
    EXPECT_EQ(map.areas[0].green, 20);
    EXPECT_EQ(map.areas[0].red, 300);
    EXPECT_EQ(map.areas[1].name, kOmote + "\"q\\" + kOmote);
    EXPECT_EQ(map.areas[1].red, -5);

    ASSERT_EQ(map.nodes.size(), 3u);
    EXPECT_EQ(map.nodes[0].name, "A");
    EXPECT_EQ(map.nodes[0].x, 40);
    EXPECT_EQ(map.nodes[0].y, 60);
    EXPECT_EQ(map.nodes[0].extraText, "");
    EXPECT_FALSE(map.nodes[0].stopOver);
    EXPECT_FALSE(map.nodes[0].forcedStop);
    // *area-1* was the first area read, so it maps to index 0.
    EXPECT_EQ(map.nodes[0].area, 0);
    EXPECT_EQ(map.nodes[1].name, kNo);
    EXPECT_EQ(map.nodes[1].x, -5);
    EXPECT_EQ(map.nodes[1].y, 2147483647);
    EXPECT_EQ(map.nodes[1].extraText, "extra");
    EXPECT_EQ(map.nodes[1].stopEvent, "stop" + kOmote);
    EXPECT_EQ(map.nodes[1].passEvent, "pass");
    EXPECT_TRUE(map.nodes[1].stopOver);
    EXPECT_TRUE(map.nodes[1].forcedStop);
    EXPECT_EQ(map.nodes[1].area, -1);
    EXPECT_EQ(map.nodes[2].name, kPo);
    // Written as -2147483647 - 1 because 2147483648 alone is not an int literal.
    EXPECT_EQ(map.nodes[2].y, -2147483647 - 1);
    EXPECT_FALSE(map.nodes[2].stopOver);
    EXPECT_TRUE(map.nodes[2].forcedStop);
    EXPECT_EQ(map.nodes[2].area, 1);

    // Node symbols get indexes in file order (node-3 is 0, node-4 is 1, node-9 is 2), so (*node-9*
    // . *node-3*) becomes {2, 0}.
    const std::vector<std::pair<int, int>> links{{0, 1}, {2, 0}, {1, 2}};
    EXPECT_EQ(map.links, links);
}

// The same symbol read in the file and from a string, or in two places of
// the file, is the same handle; #f is #f.
TEST(NembRouteMapFile, SymbolsAreOneHandleAndFalseIsEqToFalse)
{
    const auto context = MakeContext();
    const NBContext c = context.get();
    FileLoader files;
    ASSERT_EQ(files.Load(c, RouteMapFile()), 0);
    const NBValue areas = NBEval(c, NBReadFromString(c, "*areas*"));
    const NBValue nodes = NBEval(c, NBReadFromString(c, "*nodes*"));
    const NBValue links = NBEval(c, NBReadFromString(c, "*links*"));
    const NBValue area1 = NBGetCar(c, NBGetCar(c, areas));
    // Reading the symbol name afresh gives the handle stored in the loaded list.
    EXPECT_EQ(area1, NBReadFromString(c, "*area-1*"));
    EXPECT_EQ(ElementOfList(c, NBGetCdr(c, NBGetCar(c, nodes)), 10), area1);
    const NBValue node3 = NBGetCar(c, NBGetCar(c, nodes));
    EXPECT_EQ(NBGetCar(c, NBGetCar(c, links)), node3);
    // The second link is (*node-9* . *node-3*), whose cdr is node-3's symbol.
    EXPECT_EQ(NBGetCdr(c, ElementOfList(c, links, 1)), node3);
    EXPECT_NE(NBGetCar(c, ElementOfList(c, nodes, 1)), node3);

    const NBValue f = NBMakeBoolean(c, false);
    EXPECT_TRUE(NBEq(c, f, f));
    // Element 10 of node-4 is the #f meaning no area, and element 4 of node-3 is another #f in the
    // file.
    EXPECT_TRUE(NBEq(c, ElementOfList(c, NBGetCdr(c, ElementOfList(c, nodes, 1)), 10), f));
    EXPECT_TRUE(NBEq(c, ElementOfList(c, NBGetCdr(c, ElementOfList(c, nodes, 0)), 4), f));
    EXPECT_FALSE(NBEq(c, area1, f));
}

TEST(NembRouteMapFile, EmptyMapAndFileWithoutTheVariablesImportNothing)
{
    FileLoader files;
    // One file defines all three variables as empty lists; the other defines none of them.
    for (const std::string& file :
         {std::string("(define *areas* '(\r\n  ))\r\n\r\n(define *nodes* '(\r\n  ))\r\n\r\n"
                      "(define *links* '(\r\n  ))\r\n\r\n"),
          std::string("(define *other* '(1 2))\r\n")}) {
        // A fresh context per file keeps the first file's definitions out of the second walk.
        const auto context = MakeContext();
        ASSERT_EQ(files.Load(context.get(), file), 0);
        const RouteMap map = Walk(context.get());
        EXPECT_TRUE(map.areas.empty());
        EXPECT_TRUE(map.nodes.empty());
        EXPECT_TRUE(map.links.empty());
    }
}

}  // namespace
}  // namespace nemb_test
