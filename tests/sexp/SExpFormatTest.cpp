/*
 * Checks how the S-expression route map format presents itself to the host: its name, caption and
 * file filters, which file names it will import, which layer manager it collects and which models
 * it will export. Each test gets the format from the build's plug-ins through FormatTest, and the
 * table cases run as parameterised suites.
 */
#include <cstring>
#include <string>
#include <vector>

#include "SExpTestSupport.h"

namespace sexp_test {
namespace {

// Takes an explicit size so the NUL separators inside a filter are kept; a plain C string would
// stop at the first one.
std::string Span(const char* text, size_t size) { return std::string(text, size); }

// "Nemb S式": the kanji is the Shift-JIS pair 8E AE.
TEST_F(FormatTest, NamesItselfAndOffersOneFilterBothWays)
{
    EXPECT_STREQ(format->GetName(), "WYNRouteMapToSExpFormat");
    EXPECT_EQ(std::string(format->GetCaption()), "Nemb S\x8E\xAE");
    // The caption with (*.nbx), a NUL, the pattern *.nbx and two closing NULs; the same text must
    // serve import and export.
    const std::string filter = std::string("Nemb S\x8E\xAE(*.nbx)") + '\0' + "*.nbx" + '\0' + '\0';
    EXPECT_EQ(Span(format->GetImportFilter(), filter.size()), filter);
    EXPECT_EQ(Span(format->GetExportFilter(), filter.size()), filter);
}

struct NameCase {
    const char* path;
    bool importable;
};

class ImportNames : public FormatTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ImportNames, AreThoseWhoseLastDotIsFollowedByNbxInAnyCase)
{
    EXPECT_EQ(format->CanImportName(GetParam().path), GetParam().importable);
}

// Three hundred characters after the dot, refused like any other extension that is not nbx.
const std::string kLongExtension = "map." + std::string(300, 'x');

// Only the text after the last dot counts, in any case: .nbx alone is importable, dir.nbx/map is
// not since its last dot sits in the directory, and map. has an empty extension.
INSTANTIATE_TEST_SUITE_P(Table, ImportNames,
                         ::testing::Values(NameCase{"map.nbx", true}, NameCase{"MAP.NBX", true},
                                           NameCase{"map.Nbx", true}, NameCase{"old.map.nbx", true},
                                           NameCase{"dir.nbx/map.nbx", true}, NameCase{".nbx", true},
                                           NameCase{"map", false}, NameCase{"map.txt", false},
                                           NameCase{"map.", false}, NameCase{"map.nbx.txt", false},
                                           NameCase{"map.nbxx", false}, NameCase{"dir.nbx/map", false},
                                           NameCase{kLongExtension.c_str(), false}, NameCase{"", false}));

TEST_F(FormatTest, ANullNameIsNotImportable)
{
    EXPECT_FALSE(format->CanImportName(nullptr));
}

// The route map layer's manager is the one the format reads and writes.
TEST_F(FormatTest, CollectsTheRouteMapLayerManagerOnly)
{
    ql::TList out;
    format->CollectLayerManagers(&out, plugIns->GetLayerManagers(), nullptr);
    // Exactly one manager comes out of the full list, and it is the very object the plug-ins hold
    // for the route map layer.
    ASSERT_EQ(out.GetCount(), 1);
    auto* collected = dynamic_cast<ql::ILayerManager*>(out.Front());
    ASSERT_NE(collected, nullptr);
    EXPECT_STREQ(collected->GetLayerClassName(), "WYNRouteMapLayer");
    EXPECT_EQ(collected, plugIns->FindLayerManagerByProductClassName("WYNRouteMapLayer"));
}

TEST_F(FormatTest, ListsWithoutARouteMapLayerManagerAddNothing)
{
    ql::TList others;
    ql::ForEach(plugIns->GetLayerManagers(), [&](ql::IObject* object) {
        if (std::strcmp(dynamic_cast<ql::ILayerManager*>(object)->GetLayerClassName(), "WYNRouteMapLayer") != 0)
            others.Add(object);
    });
    ASSERT_GT(others.GetCount(), 0);
    ql::TPair kept;
    ql::TList out;
    // A marker already in the list shows that none of the calls below, with a list lacking the
    // route map manager, an empty list, no list or no output, adds or removes anything.
    out.Add(&kept);
    format->CollectLayerManagers(&out, &others, nullptr);
    ql::TList empty;
    format->CollectLayerManagers(&out, &empty, nullptr);
    format->CollectLayerManagers(&out, nullptr, nullptr);
    format->CollectLayerManagers(nullptr, plugIns->GetLayerManagers(), nullptr);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.Front(), &kept);
}

// Only a route map model can be written: not a plain graph, not the model
// of any other layer kind, not none.
TEST_F(FormatTest, ExportsRouteMapModelsOnly)
{
    WYNRouteMapModel map;
    EXPECT_TRUE(format->CanExport(&map));
    GraphModel graph;
    EXPECT_FALSE(format->CanExport(&graph));
    EXPECT_FALSE(format->CanExport(nullptr));
    int others = 0;
    // Each layer kind's fresh model must be refused unless the kind is the route map layer;
    // counting the others proves the loop met several.
    ql::ForEach(plugIns->GetLayerManagers(), [&](ql::IObject* object) {
        auto* kind = dynamic_cast<ql::ILayerManager*>(object);
        ql::Owned<ql::IModel> model(kind->CreateModel());
        const bool routeMap = std::strcmp(kind->GetLayerClassName(), "WYNRouteMapLayer") == 0;
        EXPECT_EQ(format->CanExport(model.get()), routeMap) << kind->GetLayerClassName();
        others += routeMap ? 0 : 1;
    });
    EXPECT_GE(others, 4);
    const std::string path = PathOf("graph.nbx");
    // A refused export writes no file at all.
    EXPECT_FALSE(format->Export(path.c_str(), &graph, nullptr));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace sexp_test
